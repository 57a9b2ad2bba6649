#pragma once
// The bridge's link to a host app over a loopback WebSocket (our stand-in on Linux). A call
// is synchronous: it sends {"id","method","args"} and blocks for {"id","result"} or
// {"id","error"} up to the call time-out; an error, a time-out or a dropped link raises
// HostError. Host messages {"object","method","arg"} go to the bridge's message queue,
// which the main thread dispatches each frame. The link pairs with the host's token first.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/log/secret.h"
#include "services/host_call.h"

namespace platform {
class WebSocket;
struct Settings;
}  // namespace platform

namespace ardenfall {

class HostLink {
public:
    struct Options {
        std::string address;
        std::int32_t callTimeoutMs = 2000;
        platform::Secret pairingToken;
        // A host text longer than this is refused as malformed.
        std::size_t maxTextBytes = 64 * 1024;
        // Only takes host messages: poll() opens (and re-opens) the link itself.
        bool listenOnly = false;
    };
    // How long a listen-only link waits before it tries an absent host again.
    static constexpr int kReconnectMs = 3000;

    explicit HostLink(Options options);
    ~HostLink();
    HostLink(const HostLink&) = delete;
    HostLink& operator=(const HostLink&) = delete;

    // One host method with arguments of the kinds its table entry names; connects (and
    // pairs) first when the link is not open. Throws HostError.
    nlohmann::json call(const std::string& method, const HostArgs& args);
    // Hands the host messages received so far to the bridge's queue (main thread).
    void poll();
    bool open() const;

    // One message from the host as the link reads it.
    struct Incoming {
        enum class Kind { Unreadable, Pairing, Answer, Message } kind = Kind::Unreadable;
        bool paired = false;      // Pairing
        std::int64_t id = 0;      // Answer
        nlohmann::json answer;    // Answer: the whole {"id", "result" | "error"}
        HostMessage message;      // Message
    };
    static Incoming Read(const std::string& text);

    // Installs the link the settings ask for as the bridge's host ("channel-sdk") or as a
    // listen-only link to the mini-game host ("mini-game": no host calls), or removes it
    // ("none"); returns the link installed, or null.
    static HostLink* Install(const platform::Settings& settings);
    static void Uninstall();

private:
    void connect();
    // Waits for the socket to make progress; false at the deadline.
    // Waits for activity after `seen`; false at the deadline.
    bool waitUntil(std::chrono::steady_clock::time_point deadline, std::uint64_t seen);
    std::uint64_t activitySeen();
    void onMessage(const std::string& text);

    Options options_;
    std::unique_ptr<platform::WebSocket> socket_;
    std::mutex mutex_;
    std::condition_variable activity_;
    std::uint64_t activityCount_ = 0;
    std::int64_t nextId_ = 1;
    std::map<std::int64_t, nlohmann::json> replies_;
    int paired_ = 0;  // 0 waiting, 1 paired, -1 refused
    std::chrono::steady_clock::time_point nextConnectTry_{};
    bool toldAbsent_ = false;
};

}  // namespace ardenfall
