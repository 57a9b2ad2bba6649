#pragma once
// The channel's rewarded videos (CombinQvManager::CreateVideo and its close): the game asks for
// one video at a time and hears how it ended. The game installs the ad network it talks to at
// start-up; until then, and after InstallRewardedVideoPort(nullptr), no video is available.
#include <cstdint>
#include <functional>
#include <string>

namespace ardenfall {

class RewardedVideoPort {
public:
    // (state, reward count): state 3 when the video was watched to its end, -1 otherwise
    // (failed, closed, nothing to show, no answer).
    using AdvCallback = std::function<void(std::int32_t state, std::int32_t rewardnum)>;
    static constexpr std::int32_t kWatched = 3;
    static constexpr std::int32_t kFailed = -1;

    RewardedVideoPort() = default;
    RewardedVideoPort(const RewardedVideoPort&) = delete;
    RewardedVideoPort& operator=(const RewardedVideoPort&) = delete;
    virtual ~RewardedVideoPort() = default;

    // Requests a rewarded video for the place `showid`. False, with the callback never run,
    // when a video is pending or ads are unavailable; otherwise the callback runs once, on
    // the main thread.
    virtual bool CreateVideo(std::int32_t showid, std::int32_t rewardnum, std::int32_t bannermode,
                             AdvCallback advcallback, std::int32_t delaytime, const std::string& tiptext,
                             std::int32_t reporttype) {
        return false;
    }
    virtual bool IsVideoPending() const { return false; }
    // Closes the pending video (its callback then reports -1).
    virtual void ForceCloseHisQv(bool hideBannerCanvas) {}
    // A banner (place, delay before it shows, banner mode) and a full-screen advertisement;
    // neither pays anything. False when ads are unavailable.
    virtual bool ShowBanner(std::int32_t place, std::int32_t delayMs, std::int32_t mode) { return false; }
    virtual bool ShowInterstitial(std::int32_t place) { return false; }
};

// The installed ad network, else the inert base.
RewardedVideoPort& RewardedVideos();
// Null puts the inert base back. The port must outlive its installation.
void InstallRewardedVideoPort(RewardedVideoPort* port);

}  // namespace ardenfall
