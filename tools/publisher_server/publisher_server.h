#pragma once
// The local stand-in for the publisher's HTTPS servers: the report host, the partner host, the
// game host (replays) and the publisher root all answer on one loopback port, with a
// certificate from a throwaway CA made at start (only the CA certificate is written, to
// caFile(); keys stay in memory). Every request's query keys are checked in the order the
// game sends them; a request of the wrong shape is answered 400 and recorded as refused.
//
//   GET  /ardenfall/ardenfall.php?type=action&action=&id=&system=&remark=&scene=&query=  -> "1" (event kept)
//   GET  /ardenfall/AdvApiClient.php?type=&usercode=&data=&channel=  -> kind 1: the ad origin; else "1"
//   GET  /ardenfall/IllegalWord.php?type=1                          -> the extra word list
//   GET  /serv/ardenfall.php?type=qvadv&appid=&data=                -> the "|" ad configuration
//   POST /ardenfall/fightback.php?type=upload&id=  form data, info  -> "1"; GET ?type=get&id= -> stored
//   GET  /wxpay/wxUserSelectPayInfo.php?openid=&type=select|del     -> the unpaid list (JSON) | "1"
//   POST /social/session   {"userId"}                           -> {"token"}: a random session token
//   POST /social/userdata  header X-Session-Token {"type","data"} -> {"ok":true,"id"}: the change is
//                  stored under the token's user (a sender field in the body is never read)
//   POST /control  header X-Control-Token  {"fault":{"route","kind","delayMs","shape"},
//                  "adConfig","adOrigin","words","unpaid":{"openid":[codes]}}
// Faults per route: refuse (500), delay, drop (close before the answer), dropmid (cut inside
// the body), malformed (html, truncated, overlong, separators, empty; for the ad configuration
// also few-offsets, bad-offsets, unnamed-entry, long-list), duplicate (the pay list is not
// cleared by "del").
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ardenfall_tools {

enum class PublisherFault { None, Refuse, Delay, Drop, DropMidBody, Malformed, Duplicate };

class PublisherServer {
public:
    using Query = std::vector<std::pair<std::string, std::string>>;  // decoded, in order

    struct Record {
        std::string method;
        std::string route;   // one of kRoutes, or "" for an unknown path
        std::string target;  // as received (still percent-encoded)
        Query query;
        Query form;
        int status = 0;
    };
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;           // 0 = any free port
        std::string runDir;     // where the CA certificate goes; "" = a fresh temporary folder
        std::string controlToken;  // "" = no control route
        // Fields 9 and 10: the close-button offsets of the WeChat banner and native forms;
        // field 11: the promotion entries "wxid#name#tip#id" joined by "@".
        std::string adConfig =
            "90156532||||||1|180|50|0,0,0,-10|0,0,0,6|"
            "wxstonekeep#Stone Keep#Hold the keep for three nights#1@"
            "wxtiderunners#Tide Runners#Race the tide along the cliffs#2@"
            "wxemberfield#Ember Field#Plant a field that burns back#3";
        std::string adOrigin = "1095";  // the kind-1 ad-API answer
        std::string words = "badword|worseword";
        std::size_t maxRequestBytes = 64 * 1024;
        // Runs for every request as it is recorded (the server's own threads).
        std::function<void(const Record&)> onRecord;
    };
    // Route names faults are set on.
    static constexpr const char* kRoutes[] = {"report",    "advapi",  "illegalword", "qvadv",   "fightback",
                                              "payselect", "paydel", "session",     "userdata"};
    // One stored user-data change: the user the token names, its type and its data.
    struct UserDataChange {
        std::int64_t id = 0;
        std::string userId;
        std::int32_t type = 0;
        std::string data;  // the JSON object as received
    };

    struct Fault {
        PublisherFault kind = PublisherFault::None;
        int delayMs = 0;
        std::string shape;  // Malformed: html, truncated, overlong, separators, empty, few-offsets,
                            // bad-offsets, unnamed-entry, long-list
    };

    explicit PublisherServer(Options options);
    ~PublisherServer();
    PublisherServer(const PublisherServer&) = delete;
    PublisherServer& operator=(const PublisherServer&) = delete;

    // Makes the CA, writes its certificate, binds and serves on threads of its own. False
    // with the reason in `error`.
    bool start(std::string* error = nullptr);
    void stop();
    int port() const { return port_; }
    // "127.0.0.1:PORT": the value of each publisher host setting.
    std::string hostSetting() const;
    std::string caFile() const { return caFile_; }

    void setFault(const std::string& route, Fault fault);
    void clearFaults();
    void setAdConfig(std::string text);
    void setAdOrigin(std::string text);
    void setWords(std::string text);
    // Pay codes the pay query answers for an open id until a "del" clears them.
    void addUnpaid(const std::string& openid, std::int32_t code);
    std::vector<std::int32_t> unpaid(const std::string& openid) const;
    std::vector<UserDataChange> userDataChanges() const;
    std::vector<Record> requests() const;
    std::vector<Record> requests(const std::string& route) const;
    void clearRequests();
    // Connections accepted so far (a reused connection counts once).
    int connections() const { return connections_; }

    static std::optional<PublisherFault> ParseFault(const std::string& text);
    static std::string PercentDecode(const std::string& text);
    static Query ParseQuery(const std::string& text);

    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain; charset=utf-8";
        bool drop = false;
        bool dropMid = false;
    };
    // The answer to one request (exposed for the checks of the routes' shapes).
    Answer handle(const std::string& method, const std::string& target, const std::string& body,
                  const std::string& controlToken, Record& record, const std::string& sessionToken = {});

private:
    struct Io;
    void acceptLoop();
    void serve(int fd);
    Fault faultOf(const std::string& route) const;
    Answer control(const std::string& body);

    Options options_;
    std::string caFile_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::map<std::string, Fault> faults_;
    std::map<std::string, std::vector<std::int32_t>> unpaid_;
    std::map<std::string, std::pair<std::string, std::string>> replays_;
    std::vector<Record> records_;
    std::map<std::string, std::string> sessions_;  // token -> user id
    std::vector<UserDataChange> changes_;
    void saveChanges() const;  // under the run folder, so a restart keeps them
    void loadChanges();
    std::unique_ptr<Io> io_;
    std::thread acceptThread_;
    std::vector<std::thread> workers_;
    std::vector<int> openFds_;
};

}  // namespace ardenfall_tools
