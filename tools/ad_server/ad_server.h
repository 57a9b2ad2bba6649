#pragma once
// A local ad network for rewarded videos, standing in for the channel's ad service. A video
// is asked for, plays for a set length and then ends in success or failure; the network may
// have nothing to show ("no fill"). One video is pending at a time: until its result was
// fetched (or it was closed, or it went stale) a new request is refused.
//
//   POST /videos               {"device","place","reward"} (exactly these keys, in this order)
//                              -> {"status":"playing","video","token","lengthMs"} | {"status":"nofill"}
//                                 409 {"error":"pending"} while another video is pending
//   GET  /videos/<id>/result   header "X-Video-Token": waits until the video ended
//                              -> {"video","status":"completed"|"failed","reward"}
//   POST /videos/<id>/close    header "X-Video-Token": the viewer left; the video fails
//   POST /banners              {"device","place","mode","delayMs"} -> {"status":"shown","banner"}
//   POST /interstitials        {"device","place"} -> {"status":"shown"} | {"status":"nofill"}
//                              (banners and interstitials pay nothing; each shown one is kept)
//   GET  /health
//   POST /control              {"outcome","lengthMs","fault":{"route","kind","delayMs"}}
// The control route exists only when a control token is set and answers only a request that
// carries it in the "X-Control-Token" header. Every request is recorded.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/result.h"

namespace httplib {
class Server;
}

namespace ardenfall_tools {

// How the next videos end.
enum class VideoOutcome { Success, Failure, NoFill };
// What a route meets, for tests of the game's failure handling.
enum class AdFault { None, Refuse, Delay, Drop, Malformed, Duplicate, Crash };

class AdServer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;  // 0 = any free port
        int videoLengthMs = 1500;
        VideoOutcome outcome = VideoOutcome::Success;
        std::string controlToken;  // "" = no control route
        // A video whose result nobody fetched stops being pending this long after it ended.
        int staleAfterMs = 30000;
        // What the crash fault does; unset = the process ends at once.
        std::function<void()> onCrash;
    };
    // The routes faults are set on.
    static constexpr const char* kCreateRoute = "create";
    static constexpr const char* kResultRoute = "result";
    static constexpr const char* kCloseRoute = "close";
    static constexpr std::size_t kMaxBodyBytes = 4096;

    struct Fault {
        AdFault kind = AdFault::None;
        int delayMs = 0;
    };
    struct Record {
        std::string method;
        std::string path;
        std::string body;
        int status = 0;
    };

    explicit AdServer(Options options);
    ~AdServer();
    AdServer(const AdServer&) = delete;
    AdServer& operator=(const AdServer&) = delete;

    // Binds and serves on a thread of its own.
    platform::Status start();
    // Blocks serving (the command-line tool).
    platform::Status run();
    void stop();
    int port() const { return port_; }
    std::string url() const;

    void setOutcome(VideoOutcome outcome);
    void setVideoLengthMs(int ms);
    void setFault(const std::string& route, Fault fault);
    // Every request so far, each recorded as its answer leaves.
    std::vector<Record> requests() const;
    // Videos that were started, ended in success and had their result fetched.
    int videosRewarded() const;
    // The banners and interstitials shown, in order.
    struct Shown {
        std::string kind;  // "banner" or "interstitial"
        std::string device;
        std::int64_t place = 0;
        std::int64_t mode = 0;
    };
    std::vector<Shown> shown() const;
    // Why the body of a banner (or interstitial) request is refused; "" when it is right.
    static std::string CheckBannerRequest(const std::string& body, bool interstitial);

    // Why the body of a video request is refused; "" when it is of the right shape.
    static std::string CheckVideoRequest(const std::string& body);
    static std::optional<VideoOutcome> ParseOutcome(const std::string& text);
    static std::optional<AdFault> ParseFault(const std::string& text);

private:
    struct Video {
        std::string id;
        std::string token;
        std::int32_t reward = 0;
        std::chrono::steady_clock::time_point ends;
        VideoOutcome outcome = VideoOutcome::Success;
        bool closed = false;
        bool collected = false;
        bool rewardCounted = false;
    };
    platform::Status bind();
    void routes();
    // Under mutex_: the pending video, if any (a stale or collected one is dropped).
    Video* pending(std::chrono::steady_clock::time_point now);
    Fault faultOf(const std::string& route);

    Options options_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Video> videos_;
    std::string pendingId_;
    std::map<std::string, Fault> faults_;
    std::vector<Record> records_;
    std::vector<Shown> shown_;
    int rewarded_ = 0;
    std::atomic<bool> stopping_{false};
};

}  // namespace ardenfall_tools
