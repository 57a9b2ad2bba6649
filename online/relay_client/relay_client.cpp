/*
 * Runs the multiplayer session on a worker thread that alone touches the socket. Client and room
 * requests are posted to Core as tasks; run() executes them, hands out incoming messages and sends
 * pings. request() numbers a message and files its callback under that number, and onText() either
 * gives a reply to its callback or applies an event to the current room before raising it there.
 * Init() or Reconnect() has to open the connection before other requests can go out, and
 * dropSocket() answers what is still pending with a network failure. Ids, token and room are
 * shared under infoMutex.
 */
#include "online/relay_client/relay_client.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "online/relay_client/relay_event.h"
#include "platform/net/websocket.h"
#include "platform/settings/settings.h"

namespace ardenfall {

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;
namespace code = service_code;

class RelayRoom;

}  // namespace

struct RelayClient::Core : std::enable_shared_from_this<RelayClient::Core> {
    explicit Core(RelayClientOptions o) : options(std::move(o)) {}

    RelayClientOptions options;

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    bool activity = false;
    bool quit = false;
    std::thread thread;

    // The worker thread's own.
    std::unique_ptr<platform::WebSocket> socket;
    platform::WebSocket::State seen = platform::WebSocket::State::Closed;
    std::function<void(bool opened)> connecting;
    std::map<std::int64_t, std::function<void(const RelayEvent&)>> pending;
    std::int64_t nextRid = 1;
    Clock::time_point lastSent{};
    RelayEventLimits limits;

    // Read from any thread.
    mutable std::mutex infoMutex;
    std::string playerId, roomId, lastRoomId;
    platform::Secret token;
    std::shared_ptr<RelayRoom> room;
    // True while a socket that finished connecting is in use, even before the relay has accepted
    // the session. The worker writes it; other threads test it to refuse calls early.
    std::atomic<bool> open{false};

    void post(std::function<void()> task) {
        {
            std::lock_guard lock(mutex);
            tasks.push_back(std::move(task));
        }
        wake.notify_one();
    }
    void run();
    void connect(std::function<void(bool opened)> done);
    void dropSocket();
    void request(Json message, std::function<void(const RelayEvent&)> answered);
    void onText(const std::string& text);
    void onSocketEnd();
    std::shared_ptr<RelayRoom> currentRoom() const {
        std::lock_guard lock(infoMutex);
        return room;
    }
    std::shared_ptr<RelayRoom> enterRoom(const RoomInfo& info);
    void leaveRoomState() {
        std::lock_guard lock(infoMutex);
        room.reset();
        roomId.clear();
    }
};

namespace {

RelayEvent failure(int c) {
    RelayEvent ev;
    ev.code = c;
    return ev;
}

// Refers to Core weakly because Core owns the current room, and a strong link back would keep both
// alive. A room that outlives its client reports network failures.
class RelayRoom final : public ServiceRoom, public std::enable_shared_from_this<RelayRoom> {
public:
    RelayRoom(std::weak_ptr<RelayClient::Core> core, RoomInfo info) : core_(std::move(core)), info_(std::move(info)) {}

    std::string RoomId() const override {
        std::lock_guard lock(mutex_);
        return info_.roomId;
    }
    RoomInfo Info() const override {
        std::lock_guard lock(mutex_);
        return info_;
    }
    void SetEvents(RoomEvents events) override {
        std::lock_guard lock(mutex_);
        events_ = std::move(events);
    }
    // self keeps this room alive until the reply arrives. On a refusal the result still carries
    // the last known Info(), while the offline path returns a default one.
    void Refresh(std::function<void(const RoomResult&)> done) override {
        send(
            {{"op", "refresh"}},
            [this, self = keep(), done](const RelayEvent& ev) {
                RoomResult result{ev.code, ev.reason, {}};
                if (ev.code == 0 && ev.hasRoom) setInfo(ev.room);
                result.room = Info();
                if (done) done(result);
            },
            [done] {
                if (done) done(RoomResult{code::kNetworkFailure, "not connected", {}});
            });
    }
    void UpdateProperties(const std::string& properties, const std::string& ownerId,
                          std::function<void(int)> done) override {
        send(
            {{"op", "setRoomProperties"}, {"properties", properties}, {"ownerId", ownerId}},
            [this, self = keep(), properties, done](const RelayEvent& ev) {
                if (ev.code == 0) {
                    std::lock_guard lock(mutex_);
                    info_.customRoomProperties = properties;
                }
                if (done) done(ev.code);
            },
            [done] {
                if (done) done(code::kNetworkFailure);
            });
    }
    int StartFrameSync() override { return fire({{"op", "startSync"}}, nullptr); }
    int StopFrameSync() override { return fire({{"op", "stopSync"}}, nullptr); }
    int SendFrame(const std::vector<std::string>& texts) override {
        return fire({{"op", "frame"}, {"data", texts}}, &RoomEvents::onFrameRequestError);
    }
    int SendToClients(const std::string& text) override {
        return fire({{"op", "send"}, {"text", text}}, &RoomEvents::onSendToClientsFailed);
    }
    int ResetRoomFrameId(std::int32_t frameId) override {
        return fire({{"op", "resetFrame"}, {"frame", frameId}}, &RoomEvents::onFrameRequestError);
    }

    // Called on the client's thread.
    void setInfo(const RoomInfo& info) {
        std::lock_guard lock(mutex_);
        info_ = info;
    }
    // change runs with mutex_ held, so it must work on its argument and not call Info() or another
    // method that locks.
    template <class F>
    void update(F change) {
        std::lock_guard lock(mutex_);
        change(info_);
    }
    // Copies the handler under the lock and calls it outside, because it may call Info() or
    // SetEvents(), which take the same non-recursive mutex. A handler being replaced on another
    // thread can therefore still run once afterwards.
    template <class Member, class... Args>
    void raise(Member member, Args&&... args) {
        std::function handler = [&] {
            std::lock_guard lock(mutex_);
            return events_.*member;
        }();
        if (handler) handler(std::forward<Args>(args)...);
    }

private:
    using ErrorEvent = std::function<void(const std::string&, int, const std::string&)> RoomEvents::*;

    std::shared_ptr<RelayRoom> keep() { return shared_from_this(); }
    // Without an open connection, offline runs at once on the calling thread; otherwise answered
    // runs later on the client's thread. A connection lost in between still reaches answered,
    // through request().
    bool send(Json message, std::function<void(const RelayEvent&)> answered, std::function<void()> offline) {
        auto core = core_.lock();
        if (!core || !core->open) {
            if (offline) offline();
            return false;
        }
        core->post([core, message = std::move(message), answered = std::move(answered)]() mutable {
            core->request(std::move(message), std::move(answered));
        });
        return true;
    }
    // A request whose refusal comes as the room event `onRefused` (request number, code, reason).
    int fire(Json message, ErrorEvent onRefused) {
        auto core = core_.lock();
        if (!core || !core->open) return code::kNetworkFailure;
        std::weak_ptr<RelayClient::Core> weak = core;
        core->post([weak, message = std::move(message), onRefused]() mutable {
            auto c = weak.lock();
            if (!c) return;
            c->request(std::move(message), [weak, onRefused](const RelayEvent& ev) {
                auto c = weak.lock();
                if (!c || ev.code == 0 || !onRefused) return;
                if (auto room = c->currentRoom()) room->raise(onRefused, std::to_string(ev.rid), ev.code, ev.reason);
            });
        });
        // kOk means queued, not accepted. If SendFrame() went out as request 12 and is refused,
        // the current room gets onFrameRequestError with "12", the code and the reason; a success
        // raises nothing.
        return code::kOk;
    }

    std::weak_ptr<RelayClient::Core> core_;
    mutable std::mutex mutex_;
    RoomInfo info_;
    RoomEvents events_;
};

}  // namespace

// Makes a new room with no handlers on each call, even for an id entered before, so whoever
// receives it has to call SetEvents() again.
std::shared_ptr<RelayRoom> RelayClient::Core::enterRoom(const RoomInfo& info) {
    auto made = std::make_shared<RelayRoom>(weak_from_this(), info);
    std::lock_guard lock(infoMutex);
    room = made;
    roomId = info.roomId;
    lastRoomId = info.roomId;
    return made;
}

// Each round runs tasks, reports an opened socket, dispatches messages, handles a close and pings,
// in that order. Tasks still queued when quit is seen are not run.
void RelayClient::Core::run() {
    std::unique_lock lock(mutex);
    while (true) {
        const auto heartbeat = std::chrono::milliseconds(options.heartbeatMs);
        wake.wait_for(lock, heartbeat, [&] { return quit || activity || !tasks.empty(); });
        if (quit) break;
        // Cleared before dispatching, so activity that arrives during this round wakes the next
        // one.
        activity = false;
        std::deque<std::function<void()>> batch;
        // Taking the whole queue lets tasks run unlocked; they may call post(), which locks the
        // same mutex.
        batch.swap(tasks);
        lock.unlock();
        for (auto& task : batch) task();
        if (socket) {
            const auto state = socket->state();
            if (state == platform::WebSocket::State::Open && seen != state) {
                seen = state;
                if (auto done = std::move(connecting)) {
                    connecting = nullptr;
                    done(true);
                }
            }
            // Dispatching first delivers messages that came ahead of a close. socket is tested
            // again at each step because a callback may have dropped it, as a refused Init() does.
            if (socket) socket->dispatchMessageQueue();
            if (socket && socket->state() == platform::WebSocket::State::Closed) onSocketEnd();
            // The ping can come later than heartbeatMs. With 2000, a request at 0 ms and a wake-up
            // at 1500 ms restart the wait, so an otherwise idle connection pings at 3500 ms.
            if (socket && open && Clock::now() - lastSent >= heartbeat) request({{"op", "ping"}}, nullptr);
        }
        lock.lock();
    }
    lock.unlock();
    dropSocket();
}

// Ends any earlier attempt or session, then starts a new one without waiting. done is called later
// on this thread: with true when run() sees the socket open, with false when dropSocket() discards
// it first.
void RelayClient::Core::connect(std::function<void(bool)> done) {
    dropSocket();
    platform::WebSocketOptions o;
    o.connectTimeoutMs = options.connectTimeoutMs;
    o.maxMessageBytes = options.maxMessageBytes;
    std::weak_ptr<Core> weak = weak_from_this();
    // The flag is set under the mutex so that run() can't test its condition, miss the change and
    // sleep through the notification.
    o.onActivity = [weak] {
        if (auto c = weak.lock()) {
            {
                std::lock_guard lock(c->mutex);
                c->activity = true;
            }
            c->wake.notify_one();
        }
    };
    socket = std::make_unique<platform::WebSocket>(options.url, o);
    seen = platform::WebSocket::State::Connecting;
    connecting = std::move(done);
    socket->onMessage = [this](const std::string& text) { onText(text); };
    socket->connect();
}

// Clears the connection state before running callbacks, because they can come back here: a failed
// Init() reply calls dropSocket() again, which then returns at the null socket. The current room
// stays, so Reconnect() can resume it.
void RelayClient::Core::dropSocket() {
    if (!socket) return;
    socket.reset();
    open = false;
    seen = platform::WebSocket::State::Closed;
    auto waiting = std::move(pending);
    pending.clear();
    for (auto& [rid, answered] : waiting)
        if (answered) answered(failure(code::kNetworkFailure));
    if (auto done = std::move(connecting)) {
        connecting = nullptr;
        done(false);
    }
}

void RelayClient::Core::onSocketEnd() {
    // Read before dropSocket() clears it: only a connection that had opened raises room events,
    // while a failed attempt is reported through its connect callback alone.
    const bool wasOpen = open;
    dropSocket();
    if (!wasOpen) return;
    engine::logger("relay")->info("connection to the relay lost");
    if (auto r = currentRoom()) {
        const std::string me = [&] {
            std::lock_guard lock(infoMutex);
            return playerId;
        }();
        r->raise(&RoomEvents::onPlayerStatusChanged, me, kPlayerDisconnected);
        r->raise(&RoomEvents::onDisconnected, me);
    }
}

// Must run on the worker thread, since socket, pending and nextRid have no lock. Numbers start at
// 1, count pings too and continue across connections, so a late reply can't match a newer request.
void RelayClient::Core::request(Json message, std::function<void(const RelayEvent&)> answered) {
    if (!socket || socket->state() != platform::WebSocket::State::Open) {
        if (answered) answered(failure(code::kNetworkFailure));
        return;
    }
    const std::int64_t rid = nextRid++;
    message["rid"] = rid;
    if (answered) pending[rid] = std::move(answered);
    lastSent = Clock::now();
    if (!socket->send(message.dump())) {
        if (auto it = pending.find(rid); it != pending.end()) {
            auto cb = std::move(it->second);
            pending.erase(it);
            cb(failure(code::kNetworkFailure));
        }
    }
}

void RelayClient::Core::onText(const std::string& text) {
    RelayEvent ev;
    if (std::string error = decodeRelayEvent(text, limits, ev); !error.empty()) {
        engine::logger("relay")->warn("refused a relay message of {} bytes: {}", text.size(), error);
        return;
    }
    using K = RelayEvent::Kind;
    if (ev.kind == K::Reply) {
        auto it = pending.find(ev.rid);
        if (it == pending.end()) return;  // a ping, or an answer nobody waits for
        auto answered = std::move(it->second);
        // Erased before the call, because the callback may drop the socket and empty pending,
        // which would invalidate the iterator.
        pending.erase(it);
        answered(ev);
        return;
    }
    auto r = currentRoom();
    if (ev.kind == K::Server) {
        if (r) r->raise(&RoomEvents::onServerMessage, ev.text);
        return;
    }
    // Room events that arrive after the room was left find no current room and end here.
    if (!r) return;
    switch (ev.kind) {
        case K::Frames: r->raise(&RoomEvents::onRelayFrames, ev.frames); break;
        case K::Message: r->raise(&RoomEvents::onClientMessage, ev.playerId, ev.text); break;
        case K::Joined:
            // Here and below, the info changes before the event goes out, so a handler that reads
            // Info() sees the new state.
            r->update([&](RoomInfo& info) { info.players.push_back({ev.playerId, 0, {}}); });
            r->raise(&RoomEvents::onPlayerJoined, ev.playerId);
            break;
        case K::Left:
            r->update([&](RoomInfo& info) {
                std::erase_if(info.players, [&](const RoomPlayer& p) { return p.playerId == ev.playerId; });
                // Ownership passes to the first player still listed. With players A, B, C and
                // owner A, A's leaving makes B the owner, so the erase has to come first.
                if (info.ownerId == ev.playerId)
                    info.ownerId = info.players.empty() ? "" : info.players.front().playerId;
            });
            r->raise(&RoomEvents::onPlayerLeft, ev.playerId);
            break;
        case K::Connected: r->raise(&RoomEvents::onConnected, ev.playerId); break;
        case K::Disconnected: r->raise(&RoomEvents::onDisconnected, ev.playerId); break;
        case K::Status:
            r->update([&](RoomInfo& info) {
                for (RoomPlayer& p : info.players)
                    if (p.playerId == ev.playerId) p.status = ev.status;
            });
            r->raise(&RoomEvents::onPlayerStatusChanged, ev.playerId, ev.status);
            break;
        case K::Properties:
            r->update([&](RoomInfo& info) { info.customRoomProperties = ev.text; });
            r->raise(&RoomEvents::onRoomPropertiesChanged, ev.text);
            break;
        case K::SyncStarted:
            r->update([](RoomInfo& info) { info.roomStatus = kRoomFrameSyncRunning; });
            r->raise(&RoomEvents::onFrameSyncStarted);
            break;
        case K::SyncStopped:
            r->update([](RoomInfo& info) { info.roomStatus = 0; });
            r->raise(&RoomEvents::onFrameSyncStopped);
            break;
        case K::Dismissed:
            // r still holds the room after Core lets go of it, so its handler can run, and
            // RoomId() of the client is already cleared by then.
            leaveRoomState();
            r->raise(&RoomEvents::onRoomDismissed);
            break;
        default: break;
    }
}

// --- RelayClient ----------------------------------------------------------------------------

RelayClient::RelayClient(RelayClientOptions options) : core_(std::make_shared<Core>(std::move(options))) {
    // Set before the thread starts, since the worker reads limits without a lock. The raw pointer
    // holds because Destroy() joins the thread before core_ can go away.
    core_->limits.maxMessageBytes = core_->options.maxMessageBytes;
    Core* core = core_.get();
    core_->thread = std::thread([core] { core->run(); });
}

RelayClient::~RelayClient() { Destroy(); }

// Must not be called from a callback on the worker thread, which it joins. Pending requests are
// failed during the join, so the caller mustn't hold a lock their callbacks need. A second call
// finds no joinable thread and returns.
void RelayClient::Destroy() {
    if (!core_->thread.joinable()) return;
    {
        std::lock_guard lock(core_->mutex);
        core_->quit = true;
    }
    core_->wake.notify_one();
    core_->thread.join();
    core_->leaveRoomState();
}

// Works in two steps on the worker: connect, then send the account as an init request. done gets
// kNetworkFailure if the socket never opens, otherwise the code of the reply.
void RelayClient::Init(std::function<void(int)> done) {
    std::weak_ptr<Core> weak = core_;
    core_->post([weak, done] {
        auto c = weak.lock();
        if (!c) return;
        c->connect([weak, done](bool opened) {
            auto c = weak.lock();
            if (!c) return;
            if (!opened) {
                if (done) done(code::kNetworkFailure);
                return;
            }
            const ServiceClientConfig& a = c->options.account;
            Json init{{"op", "init"},           {"appId", a.appId},
                      {"clientId", a.clientId}, {"clientSecret", a.clientSecret.reveal()},
                      {"openId", a.openId},     {"version", a.protocolVersion}};
            {
                std::lock_guard lock(c->infoMutex);
                if (!c->token.empty()) init["token"] = c->token.reveal();
            }
            // Set as soon as the socket is up, not when the relay agrees, so a loss while waiting
            // for the reply counts as a lost connection and heartbeats already run.
            c->open = true;
            c->request(std::move(init), [weak, done](const RelayEvent& ev) {
                auto c = weak.lock();
                if (!c) return;
                if (ev.code == 0) {
                    std::lock_guard lock(c->infoMutex);
                    c->playerId = ev.playerId;
                    c->token = platform::Secret(ev.token);
                    c->lastRoomId = ev.lastRoomId;
                } else {
                    engine::logger("relay")->warn("the relay refused the session (code {})", ev.code);
                    c->dropSocket();
                }
                if (done) done(ev.code);
            });
        });
    });
}

std::string RelayClient::PlayerId() const {
    std::lock_guard lock(core_->infoMutex);
    return core_->playerId;
}

std::string RelayClient::RoomId() const {
    std::lock_guard lock(core_->infoMutex);
    return core_->roomId;
}

std::string RelayClient::LastRoomId() const {
    std::lock_guard lock(core_->infoMutex);
    return core_->lastRoomId;
}

std::shared_ptr<ServiceRoom> RelayClient::Room() const { return core_->currentRoom(); }

namespace {

// A successful reply that carries a room makes it current before done runs; otherwise done gets a
// null room. Calling SetEvents() inside done misses no later event, because further messages wait
// for this thread.
template <class Result>
void roomRequest(const std::shared_ptr<RelayClient::Core>& core, Json message,
                 std::function<void(const Result&, std::shared_ptr<ServiceRoom>)> done) {
    std::weak_ptr<RelayClient::Core> weak = core;
    core->post([weak, message = std::move(message), done]() mutable {
        auto c = weak.lock();
        if (!c) return;
        c->request(std::move(message), [weak, done](const RelayEvent& ev) {
            auto c = weak.lock();
            if (!c) return;
            std::shared_ptr<ServiceRoom> room;
            if (ev.code == 0 && ev.hasRoom) room = c->enterRoom(ev.room);
            Result result;
            result.code = ev.code;
            result.message = ev.reason;
            if constexpr (std::is_same_v<Result, MatchResult>) result.roomId = ev.room.roomId;
            else result.room = ev.room;
            if (done) done(result, room);
        });
    });
}

}  // namespace

namespace {

// The version a create or join request carries: the player's own when it names one, else the session's.
int versionOf(const PlayerConfig& player, const ServiceClientConfig& account) {
    // Zero counts as naming no version: player 0 with account 3 gives 3, player 5 with account 3
    // gives 5.
    return player.protocolVersion != 0 ? player.protocolVersion : account.protocolVersion;
}

}  // namespace

void RelayClient::MatchPlayer(const MatchPlayerConfig& match, const PlayerConfig& player,
                              std::function<void(const MatchResult&, std::shared_ptr<ServiceRoom>)> done) {
    // rankLevel is optional in matchParams, so the lookup is compared with end() before it is
    // read. The version comes from the match settings, not from versionOf().
    auto rank = match.matchParams.find("rankLevel");
    roomRequest<MatchResult>(core_,
                             {{"op", "match"},
                              {"rule", match.matchCode},
                              {"rankLevel", rank == match.matchParams.end() ? "" : rank->second},
                              {"version", match.protocolVersion},
                              {"maxPlayers", match.maxPlayers},
                              {"playerProperties", player.customPlayerProperties}},
                             std::move(done));
}

// Has no result: when offline, request() drops it silently. The callback given to MatchPlayer()
// stays pending until the relay answers that request or the connection ends.
void RelayClient::CancelMatch() {
    std::weak_ptr<Core> weak = core_;
    core_->post([weak] {
        if (auto c = weak.lock()) c->request({{"op", "cancelMatch"}}, nullptr);
    });
}

void RelayClient::CreateRoom(int maxPlayers, const PlayerConfig& player,
                             std::function<void(const RoomResult&, std::shared_ptr<ServiceRoom>)> done) {
    roomRequest<RoomResult>(core_,
                            {{"op", "createRoom"},
                             {"maxPlayers", maxPlayers},
                             {"version", versionOf(player, core_->options.account)},
                             {"playerProperties", player.customPlayerProperties}},
                            std::move(done));
}

void RelayClient::JoinRoom(const JoinRoomConfig& join, const PlayerConfig& player,
                           std::function<void(const RoomResult&, std::shared_ptr<ServiceRoom>)> done) {
    Json message{{"op", "joinRoom"},
                 {"version", versionOf(player, core_->options.account)},
                 {"playerProperties", player.customPlayerProperties}};
    // A room code wins over a room id when both are given.
    if (!join.roomCode.empty()) message["roomCode"] = join.roomCode;
    else message["roomId"] = join.roomId;
    roomRequest<RoomResult>(core_, std::move(message), std::move(done));
}

// Forgets the room right away on the calling thread and tells the relay afterwards. kOk therefore
// means the request was queued, and lastRoomId is kept.
int RelayClient::LeaveRoom() {
    if (!core_->open) return code::kNetworkFailure;
    core_->leaveRoomState();
    std::weak_ptr<Core> weak = core_;
    core_->post([weak] {
        if (auto c = weak.lock()) c->request({{"op", "leaveRoom"}}, nullptr);
    });
    return code::kOk;
}

// Unlike LeaveRoom(), keeps the local room until the relay confirms, so a refusal leaves the
// player in it.
int RelayClient::DismissRoom() {
    if (!core_->open) return code::kNetworkFailure;
    std::weak_ptr<Core> weak = core_;
    core_->post([weak] {
        if (auto c = weak.lock())
            c->request({{"op", "dismissRoom"}}, [weak](const RelayEvent& ev) {
                if (auto c = weak.lock(); c && ev.code == 0) c->leaveRoomState();
            });
    });
    return code::kOk;
}

// Opens a new socket and presents the token kept from Init(). A refusal drops that socket again,
// and done gets the reply's code either way.
void RelayClient::Reconnect(std::function<void(int)> done) {
    std::weak_ptr<Core> weak = core_;
    core_->post([weak, done] {
        auto c = weak.lock();
        if (!c) return;
        c->connect([weak, done](bool opened) {
            auto c = weak.lock();
            if (!c) return;
            if (!opened) {
                if (done) done(code::kNetworkFailure);
                return;
            }
            std::string token;
            {
                std::lock_guard lock(c->infoMutex);
                token = c->token.reveal();
            }
            c->open = true;
            c->request({{"op", "reconnect"}, {"token", token}}, [weak, done](const RelayEvent& ev) {
                auto c = weak.lock();
                if (!c) return;
                if (ev.code == 0 && ev.hasRoom) {
                    // For the same room the existing object is updated in place, so its handlers
                    // and the pointers callers hold stay in use; a different room gets a new
                    // object without handlers.
                    if (auto r = c->currentRoom(); r && r->RoomId() == ev.room.roomId) r->setInfo(ev.room);
                    else c->enterRoom(ev.room);
                } else if (ev.code == code::kReconnectRoomGone) {
                    c->leaveRoomState();
                }
                if (ev.code != 0) c->dropSocket();
                if (done) done(ev.code);
            });
        });
    });
}

void RelayClient::DropConnection() {
    std::weak_ptr<Core> weak = core_;
    core_->post([weak] {
        if (auto c = weak.lock()) c->onSocketEnd();
    });
}

// An address with a scheme is returned unchanged. Otherwise the host is what precedes the last
// colon, which keeps [::1] whole when a port follows: localhost:9000 gets ws, relay:9000 gets wss.
std::string relayUrlOf(const std::string& address) {
    if (address.find("://") != std::string::npos) return address;
    const std::string host = address.substr(0, address.rfind(':'));
    const bool loopback = host == "127.0.0.1" || host == "localhost" || host == "[::1]";
    return std::string(loopback ? "ws://" : "wss://") + address + "/";
}

ServiceClientFactory relayClientFactory(const platform::Settings& settings) {
    RelayClientOptions base;
    base.url = relayUrlOf(settings.multiplayer.relayAddress);
    base.maxMessageBytes = static_cast<std::size_t>(settings.limits.webSocketMaxMessageBytes);
    // base is captured by value, so the factory doesn't depend on settings staying alive.
    return [base](const ServiceClientConfig& account) {
        RelayClientOptions o = base;
        o.account = account;
        return std::make_unique<RelayClient>(std::move(o));
    };
}

// The returned client has its worker thread running but stays unconnected until Init() or
// Reconnect() is called.
std::unique_ptr<ServiceClient> makeRelayClient(const platform::Settings& settings, const std::string& openId) {
    ServiceClientConfig account;
    account.appId = settings.multiplayer.appId;
    account.clientId = settings.multiplayer.clientId;
    account.clientSecret = settings.multiplayer.clientSecret;
    account.openId = openId;
    account.protocolVersion = settings.channel.onlineProtocolVersion;
    return relayClientFactory(settings)(account);
}

}  // namespace ardenfall
