#pragma once
// The user-data changes the game sends to the publisher's social service (a ranking change,
// type 14, among them): queued in the preferences store, so a change made before a restart
// still goes, and sent one at a time beside the frames, never waiting in one. A refused or
// unanswered change stays first in the queue and is tried again after a growing pause (1 s
// doubling to 30 s). The service stamps the sender from a session token it issues; the
// token is kept in memory only and asked for again after a restart or a 401.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/ports/social_port.h"
#include "engine/core/world.h"

namespace platform {
class HttpService;
}

namespace ardenfall {

class UserDataChanges final : public SocialPort, public engine::FrameHooks {
public:
    static constexpr const char* kQueueKey = "userDataChangesPending";
    static constexpr std::size_t kMaxQueued = 64;

    UserDataChanges();
    ~UserDataChanges() override;

    // "https://host[:port]" of the game host, and the extra CA file ("" for the system's).
    void Configure(std::string baseUrl, std::string caFile);
    bool configured() const { return !baseUrl_.empty(); }

    // Queued (oldest dropped beyond kMaxQueued) and saved; sent by the frames.
    void ChangeServerData(std::int32_t type, const std::string& userId, const nlohmann::json& data) override;
    // One step of the sender at `now` seconds: starts the next request when none is in
    // flight and its pause is over.
    void Pump(double now);
    void beginFrame(engine::World&) override;

    std::size_t Pending() const;
    bool InFlight() const { return inFlight_; }
    std::int32_t Sent() const { return sent_; }
    std::int32_t Failures() const { return failures_; }

private:
    nlohmann::json Queue() const;
    void SaveQueue(const nlohmann::json& queue);
    void Failed(double now, const std::string& why);

    std::string baseUrl_;
    std::string caFile_;
    std::unique_ptr<platform::HttpService> service_;
    std::string token_;
    std::string tokenUser_;
    bool inFlight_ = false;
    double nextTry_ = 0.0;
    double pause_ = 1.0;
    double lastNow_ = 0.0;
    std::int32_t sent_ = 0;
    std::int32_t failures_ = 0;
};

}  // namespace ardenfall
