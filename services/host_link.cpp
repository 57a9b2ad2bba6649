/*
 * Carries calls to the host over one WebSocket and waits for each answer. call() checks the
 * arguments, connects and pairs when needed, sends a numbered request and then dispatches incoming
 * messages until the reply with that number turns up. Incoming text is sorted by Read() into
 * pairing results, answers kept in replies_, and host messages passed on to QvCallback. The
 * socket's activity callback only raises a counter under the mutex, which wakes the waiting loops.
 * Install() puts a link behind the QvCallback hooks, and Uninstall() takes the hooks away before
 * the link is destroyed.
 */
#include "services/host_link.h"

#include <chrono>
#include <limits>

#include "engine/core/log.h"
#include "platform/net/websocket.h"
#include "platform/settings/settings.h"
#include "services/qv_callback.h"

namespace ardenfall {

namespace {

std::unique_ptr<HostLink>& installedLink() {
    static std::unique_ptr<HostLink> link;
    return link;
}

// Runs before any connecting, so a call with an unknown name, a wrong count or a wrong kind fails
// without touching the link.
void checkArgs(const std::string& method, const HostArgs& args) {
    const HostMethod* m = FindHostMethod(method);
    if (!m) throw HostError("no host method \"" + method + "\"");
    bool ok = args.size() == m->args.size();
    // Both sides are yes-or-no answers that must agree: an 'i' needs an integer, any other letter
    // needs a text.
    for (std::size_t i = 0; ok && i < args.size(); ++i)
        ok = (m->args[i] == 'i') == std::holds_alternative<std::int32_t>(args[i]);
    if (!ok) throw HostError("host method \"" + method + "\" takes (" + std::string(m->args) + ")");
}

}  // namespace

// Nothing is opened here; the first call(), or poll() on a listen-only link, connects.
HostLink::HostLink(Options options) : options_(std::move(options)) {}

// The socket goes first because its activity callback uses mutex_ and activity_, which are
// declared after it and would otherwise be destroyed before it.
HostLink::~HostLink() { socket_.reset(); }

// An open socket is not enough: until the host has accepted the pairing the link counts as closed.
bool HostLink::open() const { return socket_ && socket_->state() == platform::WebSocket::State::Open && paired_ == 1; }

std::uint64_t HostLink::activitySeen() {
    std::lock_guard lock(mutex_);
    return activityCount_;
}

// Comparing the counter with `seen` means activity that came between reading it and waiting here
// is noticed at once instead of being slept through.
bool HostLink::waitUntil(std::chrono::steady_clock::time_point deadline, std::uint64_t seen) {
    std::unique_lock lock(mutex_);
    return activity_.wait_until(lock, deadline, [&] { return activityCount_ != seen; }) ||
           std::chrono::steady_clock::now() < deadline;
}

void HostLink::connect() {
    // One deadline covers both opening the socket and pairing, so the two together take no longer
    // than one call time-out.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.callTimeoutMs);
    platform::WebSocketOptions ws;
    ws.connectTimeoutMs = options_.callTimeoutMs;
    // The margin leaves room for the JSON around a text of full length; with the default limit
    // this is 65536 + 4096 = 69632 bytes.
    ws.maxMessageBytes = options_.maxTextBytes + 4096;
    ws.onActivity = [this] {
        {
            std::lock_guard lock(mutex_);
            // Only the count changes under the lock, which is released before the notify so that a
            // woken waiter does not block on it.
            ++activityCount_;
        }
        activity_.notify_all();
    };
    // Answers and pairing state belong to the old socket, so they are cleared before the new one
    // can deliver its own.
    socket_.reset();
    replies_.clear();
    paired_ = 0;
    socket_ = std::make_unique<platform::WebSocket>(options_.address, ws);
    socket_->onMessage = [this](const std::string& text) { onMessage(text); };
    // Read before connect(), so progress made during that call already counts as new.
    std::uint64_t seen = activitySeen();
    socket_->connect();
    while (socket_->state() == platform::WebSocket::State::Connecting) {
        if (!waitUntil(deadline, seen)) throw HostError("the host at " + options_.address + " did not answer in time");
        seen = activitySeen();
    }
    if (socket_->state() != platform::WebSocket::State::Open)
        throw HostError("the host at " + options_.address + " cannot be reached");
    socket_->send(nlohmann::json{{"pair", options_.pairingToken.reveal()}}.dump());
    while (paired_ == 0) {
        // The counter is read before dispatching: a message that arrives just after the dispatch
        // then ends the wait at once.
        seen = activitySeen();
        socket_->dispatchMessageQueue();
        if (paired_ != 0) break;
        if (socket_->state() != platform::WebSocket::State::Open) break;
        if (!waitUntil(deadline, seen)) throw HostError("the host did not pair in time");
    }
    // Reached with -1 after a refusal, or with 0 when the socket closed before any pairing answer.
    if (paired_ != 1) {
        socket_.reset();
        throw HostError("the host refused the pairing");
    }
}

HostLink::Incoming HostLink::Read(const std::string& text) {
    Incoming in;
    // Parsing without exceptions turns bad JSON into a value that is no object, which leaves the
    // kind at Unreadable.
    auto message = nlohmann::json::parse(text, nullptr, false);
    if (!message.is_object()) return in;
    // The order of the checks decides mixed messages: a boolean "paired" wins over an "id", and an
    // "id" over "object" and "method".
    if (auto it = message.find("paired"); it != message.end() && it->is_boolean()) {
        in.kind = Incoming::Kind::Pairing;
        in.paired = it->get<bool>();
        return in;
    }
    if (auto it = message.find("id"); it != message.end() && it->is_number_integer()) {
        in.kind = Incoming::Kind::Answer;
        in.id = it->get<std::int64_t>();
        in.answer = std::move(message);
        return in;
    }
    auto textOf = [&](const char* key) -> const std::string* {
        auto it = message.find(key);
        return it != message.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
    };
    const std::string* object = textOf("object");
    const std::string* method = textOf("method");
    if (!object || !method) return in;
    const std::string* arg = textOf("arg");
    in.kind = Incoming::Kind::Message;
    // The pointers refer into the parsed message, so the texts are copied out before it ends. A
    // missing "arg" becomes an empty text, while "object" and "method" are required.
    in.message = {*object, *method, arg ? *arg : std::string()};
    return in;
}

void HostLink::onMessage(const std::string& text) {
    Incoming in = Read(text);
    switch (in.kind) {
        case Incoming::Kind::Pairing: paired_ = in.paired ? 1 : -1; break;
        case Incoming::Kind::Answer: replies_[in.id] = std::move(in.answer); break;
        case Incoming::Kind::Message: QvCallback::PostHostMessage(std::move(in.message)); break;
        case Incoming::Kind::Unreadable:
            engine::logger("services")->warn("host link: a message that is neither an answer nor a host message ({} bytes)",
                                             text.size());
            break;
    }
}

nlohmann::json HostLink::call(const std::string& method, const HostArgs& args) {
    checkArgs(method, args);
    if (!open()) connect();
    // The numbering goes on across reconnects, so no number is used twice by one HostLink.
    const std::int64_t id = nextId_++;
    nlohmann::json request = {{"id", id}, {"method", method}, {"args", nlohmann::json::array()}};
    for (const HostArg& a : args) {
        if (const auto* i = std::get_if<std::int32_t>(&a)) request["args"].push_back(*i);
        else request["args"].push_back(std::get<std::string>(a));
    }
    if (!socket_->send(request.dump())) throw HostError("the host link is closed");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.callTimeoutMs);
    while (true) {
        const std::uint64_t seen = activitySeen();
        socket_->dispatchMessageQueue();
        // Answers are looked up before the socket state is checked, so one that arrived just
        // before the link closed still counts.
        if (auto it = replies_.find(id); it != replies_.end()) {
            nlohmann::json reply = std::move(it->second);
            replies_.clear();  // late answers of earlier calls are of no use now
            if (auto e = reply.find("error"); e != reply.end())
                throw HostError("host " + method + ": " + (e->is_string() ? e->get<std::string>() : e->dump()));
            if (!reply.contains("result")) throw HostError("host " + method + ": an answer without a result");
            nlohmann::json result = std::move(reply["result"]);
            // Only a result that is itself a text is measured; texts inside an object or array are
            // not.
            if (result.is_string() && result.get_ref<const std::string&>().size() > options_.maxTextBytes)
                throw HostError("host " + method + ": a text longer than " + std::to_string(options_.maxTextBytes) +
                                " bytes");
            return result;
        }
        if (socket_->state() == platform::WebSocket::State::Closed ||
            socket_->state() == platform::WebSocket::State::Closing) {
            socket_.reset();
            throw HostError("host " + method + ": the link dropped during the call");
        }
        if (!waitUntil(deadline, seen)) {
            // A late answer would meet the next call: that one starts on a fresh link.
            socket_.reset();
            throw HostError("host " + method + ": no answer within " + std::to_string(options_.callTimeoutMs) + " ms");
        }
    }
}

void HostLink::poll() {
    if (options_.listenOnly && !open()) {
        // Nothing calls a mini-game host, so the link opens itself; a host that is not there
        // is tried again now and then rather than every frame.
        const auto now = std::chrono::steady_clock::now();
        if (now < nextConnectTry_) return;
        // Set before the attempt, so the pause runs from its start: a try that times out after
        // 2000 ms is followed by the next one 1000 ms later.
        nextConnectTry_ = now + std::chrono::milliseconds(kReconnectMs);
        try {
            connect();
            toldAbsent_ = false;
            engine::logger("services")->info("host link: paired with the mini-game host at {}", options_.address);
        } catch (const HostError& e) {
            // A failed connect() can leave an unpaired socket behind, which must not be dispatched
            // later.
            socket_.reset();
            // Told once per absence, not at every try.
            if (!toldAbsent_) engine::logger("services")->warn("host link: {}", e.what());
            toldAbsent_ = true;
            return;
        }
    }
    // A link that is not listen-only is never opened here; before its first call there is no
    // socket and nothing happens.
    if (socket_) socket_->dispatchMessageQueue();
}

HostLink* HostLink::Install(const platform::Settings& settings) {
    // The old link and its hooks go first, even when the new settings ask for none.
    Uninstall();
    const bool miniGame = settings.host.mode == "mini-game";
    if (settings.host.mode != "channel-sdk" && !miniGame) return nullptr;
    Options o;
    o.address = settings.host.address;
    o.callTimeoutMs = settings.host.callTimeoutMs > 0 ? settings.host.callTimeoutMs : 2000;
    o.pairingToken = settings.host.pairingToken;
    o.listenOnly = miniGame;
    installedLink() = std::make_unique<HostLink>(std::move(o));
    // The hooks hold this plain pointer while installedLink() owns the link, so they must not
    // outlive it.
    HostLink* link = installedLink().get();
    // The mini-game host only sends messages: the bridge keeps answering its calls' defaults.
    if (!miniGame)
        QvCallback::hostCall = [link](const std::string& method, const HostArgs& args) { return link->call(method, args); };
    QvCallback::pollHost = [link] { link->poll(); };
    return link;
}

void HostLink::Uninstall() {
    // Without an installed link the hooks are left alone, so ones set by other code survive.
    if (!installedLink()) return;
    QvCallback::hostCall = nullptr;
    QvCallback::pollHost = nullptr;
    installedLink().reset();
}

}  // namespace ardenfall
