/*
 * Runs a relay server and real clients in one process and turns the clients' callbacks into
 * blocking calls that return a code or a result. Room events take another path: `listen` binds
 * handlers that append to a locked `Recorded`, which tests poll with `eventually`. The fixture
 * starts the server first, then connects five players and fills the two rooms, and on the way down
 * it destroys the players before it stops the server. The server and the clients must share one
 * secret, app id and client id, or `init` is refused.
 */
#pragma once
// The relay server in this process and real relay clients against it: a two-room fixture
// (room A: two places, full; room B: four places, two taken) and an outsider.
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "online/relay_client/relay_client.h"
#include "tools/relay_server/relay_server.h"

namespace ardenfall::relay_test {

constexpr int kVersion = 31;
constexpr auto kWait = std::chrono::seconds(5);

// Gives 64 random hexadecimal digits. Two calls give different secrets for all practical purposes,
// so a second call can serve as a wrong credential.
inline std::string freshSecret() {
    std::random_device random;
    std::string s;
    for (int i = 0; i < 64; ++i) s += "0123456789ABCDEF"[random() % 16];
    return s;
}

// Waits (polling) until `done` holds; false after the time-out.
inline bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = kWait) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so it runs at least once even with a limit of
    // zero. It runs on the calling thread and must take any lock it needs itself.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// T must be default-constructible, because a time-out returns `T{}`. For an int that is 0, which
// reads as success, so it is the recorded failure that marks the test as failed.
template <class T>
T awaited(std::future<T>& f) {
    if (f.wait_for(kWait) != std::future_status::ready) {
        ADD_FAILURE() << "no answer in time";
        return T{};
    }
    return f.get();
}

// What one client's room raised, in order.
struct Recorded {
    // Guards all the lists below: the client's callbacks write them while the test's thread reads
    // them.
    std::mutex mutex;
    std::vector<RelayFrame> frames;
    std::vector<std::pair<std::string, std::string>> messages;  // sender, text
    std::vector<std::string> events;                            // "kind:player"
    std::vector<std::pair<std::string, int>> errors;            // "frame"/"send", code
    std::vector<std::string> properties;

    // Runs `f` under the lock and returns its result by value, so nothing in the record is
    // referred to after the unlock. The mutex is not recursive: `f` must not call `with`, `has`,
    // `frameCount` or `hasError`.
    template <class F>
    auto with(F f) {
        std::lock_guard lock(mutex);
        return f(*this);
    }
    // Matches the whole string, such as "status3:" followed by the player's id. "started" and
    // "dismissed" carry no player.
    bool has(const std::string& event) {
        return with([&](Recorded& r) { return std::find(r.events.begin(), r.events.end(), event) != r.events.end(); });
    }
    std::size_t frameCount() {
        return with([](Recorded& r) { return r.frames.size(); });
    }
    // Looks at the code alone, so a frame error and a send error with the same code both count.
    bool hasError(int code) {
        return with([&](Recorded& r) {
            return std::any_of(r.errors.begin(), r.errors.end(), [&](const auto& e) { return e.second == code; });
        });
    }
};

// One client with its room and its record. The calls that wait for an answer block the test's
// thread, so they must not be made from one of the client's own callbacks.
struct Player {
    std::unique_ptr<RelayClient> client;
    std::shared_ptr<ServiceRoom> room;
    std::shared_ptr<Recorded> seen = std::make_shared<Recorded>();

    Player(int port, const std::string& secret, const std::string& openId, int version = kVersion,
           const std::string& appId = "ardenfall-test", int heartbeatMs = 2000) {
        RelayClientOptions o;
        o.heartbeatMs = heartbeatMs;
        o.url = "ws://127.0.0.1:" + std::to_string(port) + "/";
        o.account.appId = appId;
        o.account.clientId = "client-test";
        o.account.clientSecret = platform::Secret(secret);
        o.account.openId = openId;
        o.account.protocolVersion = version;
        client = std::make_unique<RelayClient>(std::move(o));
    }
    int init() {
        // The promise is shared with the callback, so an answer that comes after `awaited` has
        // given up still finds a live promise to set. The other waiting calls do the same.
        auto p = std::make_shared<std::promise<int>>();
        auto f = p->get_future();
        client->Init([p](int c) { p->set_value(c); });
        return awaited(f);
    }
    std::string id() const { return client->PlayerId(); }
    // Binds the recording handlers to the current room. `create` and `join` call it themselves;
    // after `match` the test has to call it, or nothing is recorded.
    void listen() {
        if (!room) return;
        // The handlers hold the record weakly: an event raised after the player has gone finds no
        // record and is dropped, and the handlers do not keep it alive.
        std::weak_ptr<Recorded> w = seen;
        // Builds a handler for one kind of event, so `note("joined")` called with player p records
        // "joined:p".
        auto note = [w](std::string kind) {
            return [w, kind](const std::string& player) {
                if (auto r = w.lock()) r->with([&](Recorded& x) { x.events.push_back(kind + ":" + player); });
            };
        };
        RoomEvents ev;
        ev.onRelayFrames = [w](const std::vector<RelayFrame>& frames) {
            if (auto r = w.lock())
                r->with([&](Recorded& x) { x.frames.insert(x.frames.end(), frames.begin(), frames.end()); });
        };
        ev.onClientMessage = [w](const std::string& from, const std::string& text) {
            if (auto r = w.lock()) r->with([&](Recorded& x) { x.messages.emplace_back(from, text); });
        };
        ev.onPlayerJoined = note("joined");
        ev.onPlayerLeft = note("left");
        ev.onConnected = note("connected");
        ev.onDisconnected = note("disconnected");
        ev.onFrameSyncStarted = [w] {
            if (auto r = w.lock()) r->with([](Recorded& x) { x.events.push_back("started"); });
        };
        ev.onRoomDismissed = [w] {
            if (auto r = w.lock()) r->with([](Recorded& x) { x.events.push_back("dismissed"); });
        };
        ev.onPlayerStatusChanged = [w](const std::string& player, int status) {
            if (auto r = w.lock())
                r->with([&](Recorded& x) { x.events.push_back("status" + std::to_string(status) + ":" + player); });
        };
        ev.onRoomPropertiesChanged = [w](const std::string& props) {
            if (auto r = w.lock()) r->with([&](Recorded& x) { x.properties.push_back(props); });
        };
        ev.onFrameRequestError = [w](const std::string&, int c, const std::string&) {
            if (auto r = w.lock()) r->with([&](Recorded& x) { x.errors.emplace_back("frame", c); });
        };
        ev.onSendToClientsFailed = [w](const std::string&, int c, const std::string&) {
            if (auto r = w.lock()) r->with([&](Recorded& x) { x.errors.emplace_back("send", c); });
        };
        room->SetEvents(std::move(ev));
    }
    int create(int maxPlayers, const std::string& props = "{}") {
        auto p = std::make_shared<std::promise<std::pair<RoomResult, std::shared_ptr<ServiceRoom>>>>();
        auto f = p->get_future();
        // The callback's `room` parameter hides the member. The member is set further down, on the
        // test's thread, once the answer has been handed over through the promise.
        client->CreateRoom(maxPlayers, {props, 0}, [p](const RoomResult& r, std::shared_ptr<ServiceRoom> room) {
            p->set_value({r, room});
        });
        auto [result, made] = awaited(f);
        // A refused request brings no room, so the member keeps what it held before and only the
        // returned code tells of the refusal.
        if (made) room = made, listen();
        return result.code;
    }
    int join(const JoinRoomConfig& join, const std::string& props = "{}") {
        auto p = std::make_shared<std::promise<std::pair<RoomResult, std::shared_ptr<ServiceRoom>>>>();
        auto f = p->get_future();
        client->JoinRoom(join, {props, 0}, [p](const RoomResult& r, std::shared_ptr<ServiceRoom> room) {
            p->set_value({r, room});
        });
        auto [result, made] = awaited(f);
        if (made) room = made, listen();
        return result.code;
    }
    // Leaves the first field empty, so the room is looked up by its code alone.
    int joinCode(const std::string& code) { return join({"", code}); }
    // Starts matching; the answer comes in the future.
    std::future<MatchResult> match(const std::string& rule, const std::string& rankLevel, int version = kVersion,
                                   int places = 2) {
        auto p = std::make_shared<std::promise<MatchResult>>();
        auto f = p->get_future();
        MatchPlayerConfig m;
        m.maxPlayers = places;
        m.matchCode = rule;
        // The client's own id goes into the request, so `init` must have succeeded first.
        m.playerId = id();
        m.matchParams = {{"rankLevel", rankLevel}};
        m.protocolVersion = version;
        // Here the member is set inside the callback, before the promise, so whoever has taken the
        // result from the future also sees the room. The callback captures `this`: the player must
        // stay alive until the answer comes.
        client->MatchPlayer(m, {"{}", 0}, [this, p](const MatchResult& r, std::shared_ptr<ServiceRoom> made) {
            if (made) room = made;
            p->set_value(r);
        });
        return f;
    }
    // The owner is passed as given, so a test can also claim an id that is not the owner's. A room
    // must already be held.
    int setProperties(const std::string& props, const std::string& owner) {
        auto p = std::make_shared<std::promise<int>>();
        auto f = p->get_future();
        room->UpdateProperties(props, owner, [p](int c) { p->set_value(c); });
        return awaited(f);
    }
    // Returns the room part of the answer and drops its code, so a test that cares about a refusal
    // has to call `Refresh` on the room.
    RoomInfo refresh() {
        auto p = std::make_shared<std::promise<RoomResult>>();
        auto f = p->get_future();
        room->Refresh([p](const RoomResult& r) { p->set_value(r); });
        return awaited(f).room;
    }
    int reconnect() {
        auto p = std::make_shared<std::promise<int>>();
        auto f = p->get_future();
        client->Reconnect([p](int c) { p->set_value(c); });
        return awaited(f);
    }
};

class RelayFixture : public ::testing::Test {
public:
    // Called from `SetUp`, not from a constructor, so a derived fixture's override takes effect
    // before the server starts.
    virtual ardenfall_tools::RelayServer::Options options() {
        ardenfall_tools::RelayServer::Options o;
        o.tickMs = 5;
        o.appId = "ardenfall-test";
        o.clientId = "client-test";
        o.clientSecret = secret;
        o.matchTimeoutMs = 800;
        o.reconnectGraceMs = 1500;
        o.historyFrames = 300;
        o.log = [](const std::string&) {};
        return o;
    }
    void SetUp() override {
        server = std::make_unique<ardenfall_tools::RelayServer>(options());
        ASSERT_EQ(server->start(), "");
        // The order fixes the indexes that `a1` to `x` use below. The last player, x, is connected
        // but enters no room.
        for (const char* name : {"a1", "a2", "b1", "b2", "x"}) {
            players.push_back(std::make_unique<Player>(server->port(), secret, name));
            ASSERT_EQ(players.back()->init(), 0) << name;
        }
        // Each room is created before its second player joins, because the join code comes from
        // the creator's room. Room A has two places and is then full, while room B still has two
        // free.
        ASSERT_EQ(a1().create(2), 0);
        ASSERT_EQ(a2().joinCode(a1().room->Info().roomCode), 0);
        ASSERT_EQ(b1().create(4), 0);
        ASSERT_EQ(b2().joinCode(b1().room->Info().roomCode), 0);
    }
    void TearDown() override {
        // Clients go first, while the server is still running, so they do not see its stop as a
        // lost connection.
        players.clear();
        server->stop();
    }
    // The caller owns the player and it is not added to `players`, so one held in a test's local
    // variable is gone before `TearDown` stops the server.
    std::unique_ptr<Player> newPlayer(const std::string& openId, int version = kVersion) {
        auto p = std::make_unique<Player>(server->port(), secret, openId, version);
        EXPECT_EQ(p->init(), 0);
        return p;
    }
    Player& a1() { return *players[0]; }
    Player& a2() { return *players[1]; }
    Player& b1() { return *players[2]; }
    Player& b2() { return *players[3]; }
    Player& x() { return *players[4]; }

    // Set when the fixture object is built, so both `options` and the players created in `SetUp`
    // find the same value.
    std::string secret = freshSecret();
    std::unique_ptr<ardenfall_tools::RelayServer> server;
    std::vector<std::unique_ptr<Player>> players;
};

}  // namespace ardenfall::relay_test
