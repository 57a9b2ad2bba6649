#pragma once
// Rewarded videos played by our ad network over HTTP (tools/ad_server): the request names the
// place and the reward, the answer the video, its token and its length; the result is then
// awaited (the network answers when the video ends). Every answer is checked for size and
// shape before it counts; a video is reported watched at most once, whatever the network
// repeats. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "services/ads/rewarded_video.h"

namespace platform {
class HttpService;
}

namespace ardenfall {

class HttpRewardedVideo final : public RewardedVideoPort {
public:
    struct Options {
        std::string serverUrl;           // "http://127.0.0.1:7682"
        std::string device = "player";   // who asks, as the network records it
        int requestTimeoutMs = 5000;     // the request and the close
        int resultSlackMs = 10000;       // waited for the result beyond the video's length
    };
    static constexpr std::size_t kMaxAnswerBytes = 4096;

    // What the network said to a request for a video: playing (with its id, token and length)
    // or nothing to show; anything else is refused.
    struct VideoStart {
        bool playing = false;
        std::string video;
        std::string token;
        int lengthMs = 0;
    };
    static std::optional<VideoStart> ReadVideoAnswer(const std::string& text);
    // Whether a result answer says `video` was watched to its end.
    static bool ReadWatchedAnswer(const std::string& text, const std::string& video);

    explicit HttpRewardedVideo(Options options);
    ~HttpRewardedVideo() override;

    bool CreateVideo(std::int32_t showid, std::int32_t rewardnum, std::int32_t bannermode, AdvCallback advcallback,
                     std::int32_t delaytime, const std::string& tiptext, std::int32_t reporttype) override;
    bool IsVideoPending() const override { return pending_ != nullptr; }
    void ForceCloseHisQv(bool hideBannerCanvas) override;
    bool ShowBanner(std::int32_t place, std::int32_t delayMs, std::int32_t mode) override;
    bool ShowInterstitial(std::int32_t place) override;

    const Options& options() const { return options_; }

private:
    bool Show(const std::string& route, std::string body);
    struct Pending {
        std::uint64_t serial = 0;
        std::int32_t reward = 0;
        AdvCallback callback;
        std::string video;
        std::string token;
    };
    void awaitResult(std::uint64_t serial, int lengthMs);
    // Ends the pending video `serial` (nothing when it is no longer the pending one).
    void finish(std::uint64_t serial, std::int32_t state);

    Options options_;
    std::unique_ptr<platform::HttpService> http_;
    std::unique_ptr<Pending> pending_;
    std::uint64_t nextSerial_ = 1;
    // The videos already reported watched.
    std::set<std::string> granted_;
    // Answers that arrive after this object went away find it expired.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ardenfall
