#include "tools/host_standin/host_standin.h"

#include <algorithm>
#include <charconv>

#include <poll.h>
#include <sys/socket.h>

#include <deque>

#include <chrono>
#include <cstdio>
#include <limits>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

namespace ardenfall_tools {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

struct HostStandin::Io {
    net::io_context context;
    tcp::acceptor acceptor{context};
};

struct HostStandin::Session {
    explicit Session(tcp::socket socket) : ws(std::move(socket)) {}
    websocket::stream<tcp::socket> ws;
    // Host messages waiting for the session's own thread: only that thread uses the stream.
    std::mutex postMutex;
    std::deque<std::string> posts;
    std::atomic<bool> paired{false};
    std::atomic<bool> closed{false};
    int connection = 0;
    int fd = -1;
    std::thread thread;

    bool write(const std::string& text) {
        if (closed) return false;
        beast::error_code ec;
        ws.text(true);
        ws.write(net::buffer(text), ec);
        return !ec;
    }
    // Ends the connection at once, from any thread (the reader wakes with an error).
    void drop() {
        closed = true;
        if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
    }
};

const std::vector<HostStandin::Method>& HostStandin::Methods() {
    static const std::vector<Method> methods = {
        {"GetChannelState", ""},   {"SetLanguageid", ""},   {"JugeNetState", "i"},
        {"SplashOver", ""},        {"GetAndroidUsercode", ""}, {"GetPrivacyInfo", "i"},
        {"GetQvControlPara", ""},  {"Jin_IsSuppotQv", ""},  {"ShowAdv", "iiiisiiiis"},
        {"CloseAdv", "ii"},        {"QvgroupHaveOver", "i"}, {"GetAndroidNativeCtrltype", ""},
        {"ShowPurchase", "isis"},  {"RepairPurchase", ""},  {"ReportBattleState", "iiiii"},
        {"AddQvFreePackage", ""},  {"ClaimChannelGift", "s"}, {"JumpToGamecenter", ""},
        {"GetNewVersionInfo", ""},
    };
    return methods;
}

HostStandin::HostStandin(Options options) : options_(std::move(options)), io_(std::make_unique<Io>()) {
    desk_ = std::make_unique<PurchaseDesk>(
        options_.purchases,
        [this](const std::string& method, const std::string& text) {
            // The mini-game host names the product and its state only: "order#product#state"
            // becomes "product#state" (what is malformed stays malformed).
            if (options_.miniGame && method == "SavePurchaseData") {
                const auto hash = text.find('#');
                post("JSCall", "ClaimPurchase", hash == std::string::npos ? std::string() : text.substr(hash + 1));
                return;
            }
            post("QvPrefab", method, text);
        },
        [this] {
            std::lock_guard lock(mutex_);
            for (auto& s : sessions_) s->drop();
        });
}

HostStandin::~HostStandin() { stop(); }

void HostStandin::tell(const std::string& line) const {
    if (options_.log) options_.log(line);
    else std::fprintf(stderr, "host stand-in: %s\n", line.c_str());
}

bool HostStandin::start(std::string* error) {
    if (options_.pairingToken.empty()) {
        if (error) *error = "no pairing token: the stand-in serves no one without one";
        return false;
    }
    beast::error_code ec;
    const auto address = net::ip::make_address(options_.host, ec);
    if (ec || !address.is_loopback()) {
        if (error) *error = "the stand-in binds a loopback address only, not " + options_.host;
        return false;
    }
    tcp::endpoint endpoint(address, static_cast<unsigned short>(options_.port));
    io_->acceptor.open(endpoint.protocol(), ec);
    if (!ec) io_->acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) io_->acceptor.bind(endpoint, ec);
    if (!ec) io_->acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        if (error) *error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port) + ": " + ec.message();
        return false;
    }
    port_ = io_->acceptor.local_endpoint().port();
    acceptThread_ = std::thread([this] { acceptLoop(); });
    return true;
}

std::string HostStandin::address() const { return "ws://" + options_.host + ":" + std::to_string(port_); }

void HostStandin::stop() {
    if (!acceptThread_.joinable()) return;
    stopping_ = true;
    stopped_.notify_all();
    // Wakes the blocked accept with a connection of our own.
    {
        beast::error_code ec;
        net::io_context wake;
        tcp::socket s(wake);
        s.connect(tcp::endpoint(net::ip::make_address(options_.host), static_cast<unsigned short>(port_)), ec);
    }
    acceptThread_.join();
    std::vector<std::shared_ptr<Session>> sessions;
    {
        std::lock_guard lock(mutex_);
        sessions.swap(sessions_);
    }
    for (auto& s : sessions) s->drop();
    for (auto& s : sessions)
        if (s->thread.joinable()) s->thread.join();
}

void HostStandin::acceptLoop() {
    while (!stopping_) {
        tcp::socket socket(io_->context);
        beast::error_code ec;
        io_->acceptor.accept(socket, ec);
        if (stopping_) break;
        if (ec) continue;
        // A host message right after an answer goes out at once, not after the delayed ack.
        socket.set_option(tcp::no_delay(true), ec);
        auto session = std::make_shared<Session>(std::move(socket));
        session->fd = session->ws.next_layer().native_handle();
        {
            std::lock_guard lock(mutex_);
            session->connection = nextConnection_++;
            sessions_.push_back(session);
        }
        session->thread = std::thread([this, session] { serve(session); });
    }
    beast::error_code ec;
    io_->acceptor.close(ec);
}

bool HostStandin::sleepUnlessStopped(int ms) {
    std::unique_lock lock(mutex_);
    return !stopped_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_.load(); });
}

void HostStandin::setChannelState(std::string text) {
    std::lock_guard lock(mutex_);
    options_.channelState = std::move(text);
}

void HostStandin::setVersionInfo(std::string text) {
    std::lock_guard lock(mutex_);
    options_.versionInfo = std::move(text);
}

void HostStandin::setFault(const std::string& method, Fault fault) {
    std::lock_guard lock(mutex_);
    faults_[method] = fault;
}

void HostStandin::clearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

HostStandin::Fault HostStandin::faultOf(const std::string& method) const {
    std::lock_guard lock(mutex_);
    if (auto it = faults_.find(method); it != faults_.end()) return it->second;
    if (auto it = faults_.find("*"); it != faults_.end()) return it->second;
    return {};
}

std::vector<HostStandin::Call> HostStandin::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

int HostStandin::pairedConnections() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& s : sessions_) n += s->paired && !s->closed;
    return n;
}

int HostStandin::refusedPairings() const {
    std::lock_guard lock(mutex_);
    return refused_;
}

void HostStandin::post(const std::string& object, const std::string& method, const std::string& arg) {
    std::vector<std::shared_ptr<Session>> sessions;
    {
        std::lock_guard lock(mutex_);
        sessions = sessions_;
    }
    const std::string text = nlohmann::json{{"object", object}, {"method", method}, {"arg", arg}}.dump();
    for (auto& s : sessions) {
        if (!s->paired) continue;
        std::lock_guard lock(s->postMutex);
        s->posts.push_back(text);
    }
}

const std::vector<std::string_view>& HostStandin::MiniGameMessages() {
    static const std::vector<std::string_view> names = {"ClaimAdv",      "ClaimPurchase", "ClaimScreenshot",
                                                        "ClaimOpenid",   "ClaimWxOpenid", "UpdateWxState",
                                                        "SendToIosPayMsg", "ClaimInviteInfo"};
    return names;
}

bool HostStandin::sendMiniGame(const std::string& method, const std::string& arg) {
    const auto& names = MiniGameMessages();
    if (!options_.miniGame || std::find(names.begin(), names.end(), method) == names.end()) return false;
    post("JSCall", method, arg);
    return true;
}

namespace {

bool isInt32(const nlohmann::json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= 2147483647u;
    if (!v.is_number_integer()) return false;
    const auto n = v.get<std::int64_t>();
    return n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max();
}

const char* kPrivacyTexts[] = {
    "User agreement of the stand-in host: this device plays offline and keeps its records to itself.",
    "Privacy policy of the stand-in host: nothing leaves this machine.",
    "Children's privacy notice of the stand-in host: no personal data is collected.",
    "Partner list of the stand-in host: none.",
};

}  // namespace

HostStandin::Answer HostStandin::answer(const std::string& method, const nlohmann::json& args) {
    // The control of the mini-game mode: not a host method, so not in the table.
    if (method == "MiniGamePost") {
        if (!options_.miniGame) return {false, {}, "MiniGamePost: the stand-in is not in mini-game mode"};
        if (!args.is_array() || args.size() != 2 || !args[0].is_string() || !args[1].is_string())
            return {false, {}, "MiniGamePost takes a method and an argument text"};
        const auto& names = MiniGameMessages();
        if (std::find(names.begin(), names.end(), args[0].get<std::string>()) == names.end())
            return {false, {}, "MiniGamePost: no mini-game message of that name"};
        return {true, true, {}};  // sent by serve() once answered
    }
    const Method* m = nullptr;
    for (const auto& entry : Methods())
        if (entry.name == method) m = &entry;
    if (!m) return {false, {}, "no host method " + method};
    if (!args.is_array() || args.size() != m->args.size())
        return {false, {}, method + " takes " + std::to_string(m->args.size()) + " arguments"};
    for (std::size_t i = 0; i < m->args.size(); ++i) {
        const bool ok = m->args[i] == 'i' ? isInt32(args[i]) : args[i].is_string();
        if (!ok)
            return {false, {}, method + " argument " + std::to_string(i) + " must be " +
                                   (m->args[i] == 'i' ? "a 32-bit integer" : "a text")};
    }
    std::lock_guard lock(mutex_);
    if (method == "GetChannelState") return {true, options_.channelState, {}};
    if (method == "SetLanguageid") return {true, 0, {}};
    if (method == "JugeNetState") return {true, 1, {}};
    if (method == "SplashOver") return {true, true, {}};
    if (method == "GetAndroidUsercode") return {true, options_.usercode, {}};
    if (method == "GetPrivacyInfo") {
        const int type = args[0].get<int>();
        return {true, type >= 0 && type < 4 ? kPrivacyTexts[type] : "", {}};
    }
    if (method == "GetNewVersionInfo") return {true, options_.versionInfo, {}};
    if (Answer ad; answerAd(method, args, ad)) return ad;
    if (method == "AddQvFreePackage") return {true, true, {}};
    if (method == "JumpToGamecenter") return {true, -1, {}};
    return {true, 0, {}};
}

namespace {

// Compares the whole token whatever its first difference, so the time taken tells nothing.
bool sameToken(const std::string& given, const std::string& token) {
    unsigned char diff = given.size() == token.size() ? 0 : 1;
    for (std::size_t i = 0; i < given.size(); ++i)
        diff |= static_cast<unsigned char>(given[i] ^ token[i % (token.empty() ? 1 : token.size())]);
    return diff == 0 && !token.empty();
}

std::string malformedChannelState(HostStandin::Malformed kind) {
    switch (kind) {
        case HostStandin::Malformed::NonInteger: return "standin#x#1#1#1#31";
        case HostStandin::Malformed::FewFields: return "standin#0#1";
        case HostStandin::Malformed::UnreadableField5: return "standin#1#0#0#0#x";
        case HostStandin::Malformed::Overlong: return std::string(256 * 1024, '#');
        default: return "standin#0";
    }
    return {};
}

std::string malformedVersionInfo(HostStandin::Malformed kind) {
    switch (kind) {
        case HostStandin::Malformed::EmptyVersion: return "#新的关卡#更快的战斗";
        case HostStandin::Malformed::HashOnly: return "#";
        case HostStandin::Malformed::ShortNote: return "2026.12.1#新关卡修正";
        case HostStandin::Malformed::Overlong: return "2026.12.2#" + std::string(256 * 1024, 'n');
        default: return "2026.12.3";
    }
}

}  // namespace

void HostStandin::serve(std::shared_ptr<Session> session) {
    auto& ws = session->ws;
    beast::error_code ec;
    ws.read_message_max(options_.maxMessageBytes);
    ws.accept(ec);
    if (ec) return session->drop();
    beast::flat_buffer buffer;
    // The first message pairs the client; nothing else is served before it.
    ws.read(buffer, ec);
    if (ec) return session->drop();
    const auto hello = nlohmann::json::parse(beast::buffers_to_string(buffer.data()), nullptr, false);
    buffer.consume(buffer.size());
    const bool paired = hello.is_object() && hello.contains("pair") && hello["pair"].is_string() &&
                        sameToken(hello["pair"].get<std::string>(), options_.pairingToken);
    if (!paired) {
        {
            std::lock_guard lock(mutex_);
            ++refused_;
        }
        tell("connection " + std::to_string(session->connection) + " refused: no valid pairing token");
        session->write(R"({"paired":false})");
        ws.close(websocket::close_reason(websocket::close_code::policy_error, "pairing refused"), ec);
        session->closed = true;
        return;
    }
    session->write(R"({"paired":true})");
    session->paired = true;
    if (options_.miniGame) {
        // The launch messages of a mini-game host, to this client only.
        std::lock_guard lock(session->postMutex);
        for (const auto& [method, arg] : {std::pair{"ClaimOpenid", &options_.loginData},
                                          std::pair{"ClaimWxOpenid", &options_.openId}})
            if (!arg->empty())
                session->posts.push_back(nlohmann::json{{"object", "JSCall"}, {"method", method}, {"arg", *arg}}.dump());
    }
    while (!stopping_ && !session->closed) {
        flushDueAdResults();
        // Host messages go out between calls; the bridge sends one call at a time.
        pollfd pfd{session->fd, POLLIN, 0};
        if (::poll(&pfd, 1, 20) == 0) {
            std::deque<std::string> posts;
            {
                std::lock_guard lock(session->postMutex);
                posts.swap(session->posts);
            }
            for (const auto& text : posts) session->write(text);
            continue;
        }
        ws.read(buffer, ec);
        if (ec) break;
        const std::string text = beast::buffers_to_string(buffer.data());
        buffer.consume(buffer.size());
        const auto request = nlohmann::json::parse(text, nullptr, false);
        if (!request.is_object() || !request.contains("id") || !request["id"].is_number_integer() ||
            !request.contains("method") || !request["method"].is_string()) {
            tell("connection " + std::to_string(session->connection) + ": a message that is no call (" +
                 std::to_string(text.size()) + " bytes)");
            session->write(R"({"id":null,"error":"not a call"})");
            continue;
        }
        const auto id = request["id"];
        const std::string method = request["method"].get<std::string>();
        const nlohmann::json args = request.contains("args") ? request["args"] : nlohmann::json();
        Answer a = answer(method, args);
        {
            std::lock_guard lock(mutex_);
            calls_.push_back({session->connection, method, args, a.ok});
            if (options_.onCall) options_.onCall(calls_.back());
        }
        const Fault fault = faultOf(method);
        if (fault.kind == FaultKind::Drop) {
            session->drop();
            break;
        }
        if (fault.kind == FaultKind::Delay && !sleepUnlessStopped(fault.delayMs)) break;
        if (fault.kind == FaultKind::Refuse && a.ok) a = {false, {}, method + " refused by the host"};
        if (fault.kind == FaultKind::Malformed && a.ok && method == "GetChannelState")
            a.value = malformedChannelState(fault.malformed);
        if (fault.kind == FaultKind::Malformed && a.ok && method == "GetNewVersionInfo")
            a.value = malformedVersionInfo(fault.malformed);
        nlohmann::json reply = {{"id", id}};
        if (a.ok) reply["result"] = a.value;
        else reply["error"] = a.error;
        if (!session->write(reply.dump())) break;
        // The purchase side answers later, by message, as a host's payment screen would.
        if (a.ok && method == "ShowPurchase") {
            std::int32_t product = 0;
            const std::string paycode = args[1].get<std::string>();
            std::from_chars(paycode.data(), paycode.data() + paycode.size(), product);
            desk_->purchase(product, args[3].get<std::string>());
        } else if (a.ok && method == "RepairPurchase") {
            desk_->repair();
        } else if (a.ok && method == "MiniGamePost") {
            post("JSCall", args[0].get<std::string>(), args[1].get<std::string>());
        }
        // Results of this call go out now rather than at the next idle turn.
        std::deque<std::string> posts;
        {
            std::lock_guard lock(session->postMutex);
            posts.swap(session->posts);
        }
        for (const auto& text : posts) session->write(text);
    }
    session->drop();
}

}  // namespace ardenfall_tools
