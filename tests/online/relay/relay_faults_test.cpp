// The relay's test controls as the client meets them: slow, doubled and swapped deliveries, a
// player cut at a frame, a crash, and a player who goes silent.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "tests/online/relay/relay_fixture.h"

namespace ardenfall::relay_test {
namespace {

using Faults = ardenfall_tools::RelayServer::Faults;

// Copies the ids while the record is locked, so a test can index a fixed list while the client's
// callbacks go on appending.
std::vector<int> frameIds(Player& p) {
    return p.seen->with([](Recorded& r) {
        std::vector<int> ids;
        for (const RelayFrame& f : r.frames) ids.push_back(f.frameId);
        return ids;
    });
}

TEST_F(RelayFixture, DuplicatedDeliveriesBringEveryFrameTwice) {
    Faults f;
    f.duplicate = true;
    server->setFaults(f);
    ASSERT_EQ(a1().room->StartFrameSync(), 0);
    // The loop below reads indexes 0 to 19, so it needs twenty recorded frames before the copy is
    // taken.
    ASSERT_TRUE(eventually([&] { return a2().seen->frameCount() >= 20; }));
    const auto ids = frameIds(a2());
    // Steps over pairs: i = 0 expects frame 1 at indexes 0 and 1, and the last step, i = 18,
    // expects frame 10 at 18 and 19. Comparing with i / 2 + 1 also shows that no frame was skipped
    // or came out of order.
    for (std::size_t i = 0; i + 1 < 20; i += 2) {
        EXPECT_EQ(ids[i], ids[i + 1]);
        EXPECT_EQ(ids[i], static_cast<int>(i / 2 + 1));
    }
}

TEST_F(RelayFixture, ReorderedDeliveriesSwapNeighbouringFrames) {
    Faults f;
    f.reorder = true;
    server->setFaults(f);
    ASSERT_EQ(a1().room->StartFrameSync(), 0);
    ASSERT_TRUE(eventually([&] { return a2().seen->frameCount() >= 10; }));
    const auto ids = frameIds(a2());
    // Frames 1, 2, 3, 4 arrive as 2, 1, 4, 3. Four ids are enough to show two separate swaps, and
    // the wait for ten frames keeps `begin() + 4` inside the list.
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 4), (std::vector<int>{2, 1, 4, 3}));
}

TEST_F(RelayFixture, LatencyHoldsEveryDeliveryBack) {
    Faults f;
    f.latencyMs = 150;
    f.jitterMs = 20;
    server->setFaults(f);
    // Taken before the send, so the measured time covers the whole delivery. Polling can only
    // lengthen it, which is why the test sets a lower bound of 150 ms and no upper one.
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_EQ(a1().room->SendToClients("start"), 0);
    ASSERT_TRUE(eventually([&] { return a2().seen->with([](Recorded& r) { return !r.messages.empty(); }); }));
    EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(150));
}

TEST_F(RelayFixture, APlayerDroppedAtAFrameHearsNothingAfterIt) {
    Faults f;
    f.dropPlayer = a2().id();
    f.dropAtFrame = 20;
    server->setFaults(f);
    ASSERT_EQ(a1().room->StartFrameSync(), 0);
    // The drop is seen from both sides: the other player gets a status change to 3, and the
    // dropped client reports its own disconnection. The frame list is read only after both.
    ASSERT_TRUE(eventually([&] { return a1().seen->has("status3:" + a2().id()); }));
    ASSERT_TRUE(eventually([&] { return a2().seen->has("disconnected:" + a2().id()); }));
    EXPECT_LE(frameIds(a2()).back(), 20);
    // Frame sync must go on for the player who stays, well past the frame at which the other was
    // cut.
    EXPECT_TRUE(eventually([&] { return a1().seen->frameCount() > 30; }));
}

// A dropped player kept away: its reconnects are refused as a network failure for the time
// asked, then taken with its token.
TEST_F(RelayFixture, ADroppedPlayerKeptAwayComesBackAfterTheTime) {
    Faults f;
    f.dropPlayer = a2().id();
    f.dropAtFrame = 5;
    f.dropForMs = 600;
    server->setFaults(f);
    ASSERT_EQ(a1().room->StartFrameSync(), 0);
    ASSERT_TRUE(eventually([&] { return a2().seen->has("disconnected:" + a2().id()); }));
    // Asked straight after the cut, inside the 600 ms, so the refusal must come as a network
    // failure and not as a lost place in the room.
    EXPECT_EQ(a2().reconnect(), service_code::kNetworkFailure);
    // 700 ms is past the 600 ms of the fault and still below the fixture's `reconnectGraceMs` of
    // 1500. A change to one of these times has to keep that order.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_EQ(a2().reconnect(), service_code::kOk);
    EXPECT_TRUE(eventually([&] { return a1().seen->has("connected:" + a2().id()); }));
}

TEST_F(RelayFixture, ACrashCutsEveryClient) {
    server->crash();
    // Takes players from both rooms, so the crash is shown to end connections across the whole
    // server.
    for (Player* p : {&a1(), &a2(), &b1(), &b2()})
        EXPECT_TRUE(eventually([&] { return p->seen->has("disconnected:" + p->id()); }));
    EXPECT_EQ(a2().reconnect(), service_code::kNetworkFailure);
}

// Runs its own server, because the test needs a heartbeat time-out of 400 ms, which the shared
// fixture does not set.
TEST(RelayHeartbeat, ASilentPlayerIsMarkedDisconnected) {
    const std::string secret = freshSecret();
    ardenfall_tools::RelayServer::Options o;
    o.tickMs = 5;
    o.appId = "ardenfall-test";
    o.clientId = "client-test";
    o.clientSecret = secret;
    o.heartbeatTimeoutMs = 400;
    o.log = [](const std::string&) {};
    ardenfall_tools::RelayServer server(o);
    ASSERT_EQ(server.start(), "");
    // The talker's 50 ms interval fits eight times into the 400 ms time-out. The silent player's
    // first beat would be due after 60 seconds, long after the test has ended.
    Player talker(server.port(), secret, "talker", kVersion, "ardenfall-test", 50);
    Player silent(server.port(), secret, "silent", kVersion, "ardenfall-test", 60000);
    ASSERT_EQ(talker.init(), 0);
    ASSERT_EQ(silent.init(), 0);
    ASSERT_EQ(talker.create(2), 0);
    ASSERT_EQ(silent.joinCode(talker.room->Info().roomCode), 0);
    EXPECT_TRUE(eventually([&] { return talker.seen->has("status3:" + silent.id()); }));
    EXPECT_FALSE(talker.seen->has("status3:" + talker.id()));
    // The server's own list must agree with the events: the creator comes first with status 0, the
    // player who joined second and disconnected.
    std::vector<int> statuses;
    for (const RoomPlayer& p : talker.refresh().players) statuses.push_back(p.status);
    EXPECT_EQ(statuses, (std::vector<int>{0, kPlayerDisconnected}));
}

}  // namespace
}  // namespace ardenfall::relay_test

namespace ardenfall::relay_test {
namespace {

TEST(RelayRoomLog, IsWrittenWhenSyncStopsAndKeptAfterTheRoomCloses) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running at the same time out of each other's
    // directories.
    const fs::path dir = fs::temp_directory_path() / ("relay-log-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string secret = freshSecret();
    ardenfall_tools::RelayServer::Options o;
    o.tickMs = 5;
    o.appId = "ardenfall-test";
    o.clientId = "client-test";
    o.clientSecret = secret;
    o.roomLogDir = dir.string();
    o.log = [](const std::string&) {};
    ardenfall_tools::RelayServer server(o);
    ASSERT_EQ(server.start(), "");
    Player a(server.port(), secret, "a"), b(server.port(), secret, "b");
    ASSERT_EQ(a.init(), 0);
    ASSERT_EQ(b.init(), 0);
    ASSERT_EQ(a.create(2), 0);
    ASSERT_EQ(b.joinCode(a.room->Info().roomCode), 0);
    const std::string roomId = a.room->RoomId();
    ASSERT_EQ(a.room->StartFrameSync(), 0);
    ASSERT_TRUE(eventually([&] { return b.seen->frameCount() >= 3; }));
    b.room->SendFrame({"build"});
    ASSERT_TRUE(eventually([&] { return server.roomLog(roomId).commands.size() == 1; }));
    // Waits until the log has gone past the command's closing frame: with a `closingFrame` of 7 it
    // needs at least eight frames. Stopping sync earlier could write the file before the command
    // shows up in a frame.
    ASSERT_TRUE(eventually([&] {
        const auto log = server.roomLog(roomId);
        return static_cast<std::int64_t>(log.frames.size()) > log.commands[0].closingFrame;
    }));
    a.room->StopFrameSync();
    const fs::path file = dir / ("room-" + roomId + ".json");
    ASSERT_TRUE(eventually([&] { return fs::exists(file); }));
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"text\":\"build\""), std::string::npos);
    // Once as the frame's data, once as the command's arrival.
    std::size_t count = 0;
    // The quotes are part of the search, so only the complete text `build` counts. Starting again
    // at `at + 1` moves past the last hit.
    for (auto at = text.find("\"build\""); at != std::string::npos; at = text.find("\"build\"", at + 1)) ++count;
    EXPECT_EQ(count, 2u);
    a.client->LeaveRoom();
    b.client->LeaveRoom();
    // The log is asked for once more only after the server lists no rooms, which proves that it
    // outlives the room it belongs to.
    ASSERT_TRUE(eventually([&] { return server.roomIds().empty(); }));
    EXPECT_EQ(server.roomLog(roomId).commands.size(), 1u);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ardenfall::relay_test
