#pragma once
// Our stand-in for the host app's channel SDK: a loopback WebSocket server (Boost.Beast)
// that answers the host methods the game's bridge calls, checks each call's arguments
// against the method table, records every call and can play the host's faults. Only a
// client that presents the run's pairing token is served. The protocol is in README.md.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/host_standin/purchase_desk.h"

namespace ardenfall_tools {

class HostStandin {
public:
    // The host's methods and their argument kinds ('i' a 32-bit integer, 's' a text).
    struct Method {
        std::string_view name;
        std::string_view args;
    };
    static const std::vector<Method>& Methods();

    enum class FaultKind { None, Refuse, Delay, Drop, Malformed };
    // Malformed channel-state texts.
    // The channel state's shapes, then the version notes' (an empty version, a lone "#", a
    // note of five characters); Overlong is an oversized answer of either.
    enum class Malformed { NonInteger, FewFields, UnreadableField5, Overlong, EmptyVersion, HashOnly, ShortNote };
    struct Fault {
        FaultKind kind = FaultKind::None;
        int delayMs = 0;  // Delay: answer this late
        Malformed malformed = Malformed::NonInteger;
    };

    struct Call;
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;  // 0 = any free port
        std::string pairingToken;  // required; never logged
        std::string channelState = "standin#0#1#2#1#31";
        std::string usercode = "standin-0001";
        std::string versionInfo;
        std::size_t maxMessageBytes = 1u << 20;
        // Runs for every call as it is recorded (the stand-in's own threads).
        std::function<void(const Call&)> onCall;
        // Where refusals are told (never a token or an argument); unset = stderr.
        std::function<void(const std::string&)> log;
        // The purchase side: the local store that settles payments and where unfinished
        // orders are kept.
        PurchaseDesk::Options purchases;
        // Answers as the WeChat mini-game host: ad and purchase results go to "JSCall" as
        // "ClaimAdv" "<groupid>#<flag>" and "ClaimPurchase" "<index>#<state>", and the
        // mini-game messages can be sent on request.
        bool miniGame = false;
        // Mini-game mode: what the host tells a client as soon as it pairs, as a mini-game
        // host does at launch: the login data ("ClaimOpenid", "#" fields) and the open id
        // ("ClaimWxOpenid"). Empty: not sent.
        std::string loginData;
        std::string openId;
    };

    struct Call {
        int connection = 0;
        std::string method;
        nlohmann::json args;  // as received
        bool accepted = false;
    };

    explicit HostStandin(Options options);
    ~HostStandin();
    HostStandin(const HostStandin&) = delete;
    HostStandin& operator=(const HostStandin&) = delete;

    // Binds and starts serving; false with the reason in `error` when it cannot bind.
    bool start(std::string* error = nullptr);
    void stop();
    int port() const { return port_; }
    std::string address() const;

    // Test controls (any thread).
    void setChannelState(std::string text);
    void setVersionInfo(std::string text);
    // Faults of one method ("*": every method).
    void setFault(const std::string& method, Fault fault);
    void clearFaults();
    // Sends a host message {"object","method","arg"} to every paired client.
    void post(const std::string& object, const std::string& method, const std::string& arg);
    std::vector<Call> calls() const;
    // The messages the mini-game host sends when told (mini-game mode only).
    static const std::vector<std::string_view>& MiniGameMessages();
    // Sends one of them to "JSCall"; false (nothing sent) outside mini-game mode or for
    // another method. Paired clients reach the same through the call "MiniGamePost".
    bool sendMiniGame(const std::string& method, const std::string& arg);
    bool miniGame() const { return options_.miniGame; }
    // The purchase side (its faults, unfinished orders and the results it sent).
    PurchaseDesk& purchases() { return *desk_; }
    int pairedConnections() const;
    int refusedPairings() const;

    // The answer to one call (or an error text); exposed for the checks of the table.
    struct Answer {
        bool ok = true;
        nlohmann::json value;
        std::string error;
    };
    Answer answer(const std::string& method, const nlohmann::json& args);

    // ---- the ad side (host_standin_ads.cpp)
    // How the stand-in plays a shown interstitial or rewarded video: ShowAdv answers a rising
    // group id (or -1 when refused), then after `resultDelayMs` it sends "DoQvCallBack"
    // "0#id#0#flag" to "QvPrefab" (in mini-game mode "ClaimAdv" "id#flag" to "JSCall").
    // Banners get an id and no result until closed.
    enum class AdFault {
        None,
        Refuse,     // ShowAdv answers -1
        FlagZero,   // the result carries flag 0 (no result)
        FlagFail,   // the result carries flag -1
        Drop,       // no result is ever sent
        Duplicate,  // the result is sent twice
    };
    struct AdOptions {
        int resultDelayMs = 1500;
        std::int64_t controlWord = 90156532;
        int supported = 1;          // Jin_IsSuppotQv
        int nativeCtrlType = 0;     // GetAndroidNativeCtrltype
        int firstGroupId = 1;
    };
    void setAdOptions(AdOptions options);
    void setAdFault(AdFault fault);
    // A host message of the ad side, sent at once ("DoQvCallBack" or "RegisterSecondAdv";
    // in mini-game mode "ClaimAdv" goes to "JSCall").
    void postAdMessage(const std::string& method, const std::string& arg);
    // The ad messages sent so far, as {method, arg}.
    std::vector<std::pair<std::string, std::string>> adMessages() const;
    // The ads shown and not yet closed, by group id.
    std::vector<int> openAds() const;

private:
    struct Session;
    void acceptLoop();
    void serve(std::shared_ptr<Session> session);
    void tell(const std::string& line) const;
    Fault faultOf(const std::string& method) const;
    bool sleepUnlessStopped(int ms);

    // Ad side, under mutex_.
    bool answerAd(const std::string& method, const nlohmann::json& args, Answer& out);
    void flushDueAdResults();
    struct DueAdResult {
        std::chrono::steady_clock::time_point due;
        int groupId = 0;
        int flag = 1;
        bool repeat = false;  // a duplicate goes out even after the ad closed
    };
    AdOptions adOptions_;
    AdFault adFault_ = AdFault::None;
    int nextGroupId_ = 1;
    bool groupIdsStarted_ = false;
    std::vector<DueAdResult> dueAdResults_;
    std::vector<int> openAds_;
    std::vector<std::pair<std::string, std::string>> adMessages_;

    Options options_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    std::map<std::string, Fault> faults_;
    std::vector<Call> calls_;
    std::vector<std::shared_ptr<Session>> sessions_;
    int nextConnection_ = 1;
    int refused_ = 0;
    struct Io;
    std::unique_ptr<Io> io_;
    std::unique_ptr<PurchaseDesk> desk_;
    std::thread acceptThread_;
};

}  // namespace ardenfall_tools
