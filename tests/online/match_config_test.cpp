// The multiplayer client: initialisation, matchmaking and its failure codes, sending, leaving,
// the hand-over of everything the service raises, reconnects and the drop check.
#include "online/match_config.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/online/online_room_fixture.h"

namespace online_test {
namespace {

using MatchConfigTest = OnlineRoom;

// With no factory, Init must still finish, leaving both flags false so that the client isn't stuck
// in initialising. The calls after it find neither a client nor a room and have to return without
// touching either.
TEST_F(MatchConfigTest, WithoutAServiceTheClientStaysOffline) {
    MatchConfig::clientFactory = nullptr;
    config.Init();
    Drain();
    EXPECT_FALSE(config.isInitSuccess);
    EXPECT_FALSE(config.isIniting);
    // Nothing else acts before a successful initialisation.
    config.MatchPlayer();
    config.SendMessage("start");
    EXPECT_EQ(config.state, MatchState::NO_MATCH);
}

// A client whose initialisation failed with code 7 is not destroyed on shutdown. The second half
// succeeds with code 0, after which exactly one destroy is expected and the success flag is
// cleared again.
TEST_F(MatchConfigTest, QuittingDestroysOnlyAnInitialisedClient) {
    initCode = 7;
    config.Init();
    Drain();
    config.Shutdown();
    EXPECT_EQ(client->destroys, 0);
    initCode = 0;
    Ready();
    config.Shutdown();
    EXPECT_EQ(client->destroys, 1);
    EXPECT_FALSE(config.isInitSuccess);
}

// Init raises isIniting at once, but its result is applied only by Drain. A call in between is
// ignored, a failure clears the flag so that the next Init makes a second client, and a success
// makes any further Init do nothing.
TEST_F(MatchConfigTest, InitialisesOnceAndRetriesAfterAFailure) {
    MatchData::Instance().score = 420;
    initCode = 7;
    config.Init();
    EXPECT_TRUE(config.isIniting);
    config.Init();  // under way: nothing
    EXPECT_EQ(clientsMade, 1);
    EXPECT_FALSE(config.isInitSuccess) << "the result waits for the drain";
    Drain();
    EXPECT_FALSE(config.isInitSuccess);
    EXPECT_FALSE(config.isIniting);

    initCode = 0;
    // The stored room id has to be in place before Init, because the successful result is what
    // triggers leaving that room.
    lastRoomId = "old-room";
    config.Init();
    Drain();
    EXPECT_EQ(clientsMade, 2);
    EXPECT_TRUE(config.isInitSuccess);
    EXPECT_EQ(config.playerId, "me");
    EXPECT_EQ(client->leaves, 1) << "the room of an earlier run is left";
    EXPECT_EQ(seenConfig.appId, "app");
    EXPECT_EQ(seenConfig.openId, MatchData::Instance().userId);
    EXPECT_FALSE(seenConfig.openId.empty());
    // Creating and joining rooms carry the version matching does.
    EXPECT_EQ(seenConfig.protocolVersion, QvCallback::onlineVesion);
    EXPECT_EQ(config.matchPlayerConfig.matchCode, "rule-general");
    // The score 420 appears as 3100420, that is 3100000 plus the score.
    EXPECT_EQ(config.matchPlayerConfig.matchParams.at("rankLevel"), "3100420");
    config.Init();
    EXPECT_EQ(clientsMade, 2);
}

// The first fields describe the request to make; rule and rankLevel are what the service must then
// receive.
struct MatchRequestCase {
    const char* name;
    const char* channel;
    GameMode mode;
    const char* roomNumber;  // null: random matchmaking
    const char* rule;
    const char* rankLevel;
};

// WithParamInterface is used instead of TestWithParam because OnlineRoom already brings in the
// gtest base class.
class MatchRequestTest : public OnlineRoom, public ::testing::WithParamInterface<MatchRequestCase> {};

TEST_P(MatchRequestTest, SendsTheRuleTheScoreAndTheVersion) {
    const MatchRequestCase& c = GetParam();
    QvCallback::Channel = c.channel;
    MatchData::Instance().score = 1234;
    Ready();
    // The mode must be set before MatchPlayer, since it decides which rule the request carries.
    config.gameMode = c.mode;
    if (c.roomNumber) {
        config.MatchPlayer(c.roomNumber);
    } else {
        config.MatchPlayer();
    }
    EXPECT_EQ(config.state, MatchState::MATCHING);
    ASSERT_EQ(client->matches.size(), 1u);
    const MatchPlayerConfig& sent = client->matches[0];
    EXPECT_EQ(sent.matchCode, c.rule);
    EXPECT_EQ(sent.matchParams.at("rankLevel"), c.rankLevel);
    EXPECT_EQ(sent.playerId, "me");
    EXPECT_EQ(sent.protocolVersion, QvCallback::onlineVesion);
    EXPECT_EQ(config.playerConfig.protocolVersion, QvCallback::onlineVesion);
}

// A score of 1234 gives 3101234, but on the demo channel the value is 3100400 whatever the score.
// A room number replaces the score entirely, so two players who type 4242 send the same value.
const MatchRequestCase kMatchRequests[] = {
    {"Random", "test", GameMode::MATCH_PLAYER, nullptr, "rule-random", "3101234"},
    {"RandomDeveloper", "demo", GameMode::MATCH_PLAYER, nullptr, "rule-random", "3100400"},
    {"TwoAgainstTwo", "test", GameMode::MULTIPLE_MATCH_PLAYER, nullptr, "rule-general", "3101234"},
    {"RoomNumber", "test", GameMode::MATCH_PLAYER, "4242", "rule-number", "4242"},
};
// gtest accepts only letters, digits and underscores in these names and needs them to be unique,
// hence the joined words in the table.
INSTANTIATE_TEST_SUITE_P(Requests, MatchRequestTest, ::testing::ValuesIn(kMatchRequests),
                         [](const auto& info) { return std::string(info.param.name); });

// The requests include the first one, so 2 means the answer led to another search. The state is
// compared only for rows with a single request, and leaves counts only those caused by the answer.
struct MatchAnswerCase {
    const char* name;
    int code;
    bool restartFlag;
    MatchState state;
    int requests;  // matchmaking requests in all
    int leaves;
};

class MatchAnswerTest : public OnlineRoom, public ::testing::WithParamInterface<MatchAnswerCase> {};

TEST_P(MatchAnswerTest, HandlesEachCode) {
    const MatchAnswerCase& c = GetParam();
    Ready();
    config.MatchPlayer();
    // The cancelled code is the service's reply to a cancel, so the cancel has to come first. Its
    // flag is remembered until the reply arrives and decides whether the search starts again.
    if (c.code == service_code::kMatchCancelled) config.CancelMatch(c.restartFlag);
    // CancelMatch itself sets teamId to 1, so the marker -1 is written after it. A 1 seen later
    // must then come from handling the answer.
    mm.teamId = -1;
    const int leavesBefore = client->leaves;
    client->AnswerMatch(c.code);
    EXPECT_EQ(client->matches.size(), 1u) << "nothing before the drain";
    Drain();
    EXPECT_EQ(static_cast<int>(client->matches.size()), c.requests);
    EXPECT_EQ(client->leaves - leavesBefore, c.leaves);
    if (c.code == 0) {
        EXPECT_EQ(config.room, room);
        EXPECT_EQ(FrameSync::instance().lastRoomid, "room-1");
        EXPECT_EQ(room->bound, 1);
    } else {
        // The team goes back to 1 on every failure in the table, also on those that search again.
        EXPECT_EQ(mm.teamId, 1);
    }
    if (c.requests == 1) {
        EXPECT_EQ(config.state, c.state);
    }
}

// A player still in a room leaves it once and then searches again, giving two requests and one
// leave. A timeout searches again without leaving, and an unknown code such as 55555 ends the
// search.
const MatchAnswerCase kMatchAnswers[] = {
    {"Matched", 0, false, MatchState::MATCH_SUSSCES, 1, 0},
    {"CancelledWithRestart", service_code::kMatchCancelled, true, MatchState::MATCHING, 2, 0},
    {"CancelledForGood", service_code::kMatchCancelled, false, MatchState::NO_MATCH, 1, 0},
    {"TimedOut", service_code::kMatchTimeout, false, MatchState::MATCHING, 2, 0},
    {"StillInARoom", service_code::kPlayerInRoom, false, MatchState::MATCHING, 2, 1},
    {"AnyOtherFailure", 55555, false, MatchState::NO_MATCH, 1, 0},
};
INSTANTIATE_TEST_SUITE_P(Answers, MatchAnswerTest, ::testing::ValuesIn(kMatchAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

// The first cancel finds no search running and must not reach the service. The second takes effect
// on the local state at once, with no drain in between.
TEST_F(MatchConfigTest, CancelsOnlyARunningMatchmaking) {
    Ready();
    config.CancelMatch(true);
    EXPECT_EQ(client->cancels, 0);
    config.MatchPlayer();
    mm.teamId = -1;
    config.CancelMatch(false);
    EXPECT_EQ(client->cancels, 1);
    EXPECT_EQ(config.state, MatchState::NO_MATCH);
    EXPECT_EQ(mm.teamId, 1);
}

// The first SendFrame comes before there is a room and must simply do nothing. In the replay phase
// a room exists, so only isFightBack can be what holds the messages back.
TEST_F(MatchConfigTest, SendsOnlyInARoomAndNotInReplays) {
    Ready();
    config.SendFrame({"a"});
    InRoom("me", {"me", "them"});
    mm.isFightBack = true;
    config.SendFrame({"a"});
    config.SendMessage("start");
    EXPECT_TRUE(room->frames.empty());
    EXPECT_TRUE(room->messages.empty());
    mm.isFightBack = false;
    config.SendFrame({"a"});
    config.SendMessage("start");
    EXPECT_EQ(room->frames.size(), 1u);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"start"}));
}

// Who owns the room decides between dismissing it and leaving it.
TEST_F(MatchConfigTest, TheOwnerDismissesAGuestLeavesAndNoRoomIdKeepsTheState) {
    InRoom("me", {"me", "them"});
    config.state = MatchState::IN_ROOM;
    config.isSatrtFrame = true;
    config.CancelRoom();
    EXPECT_EQ(client->dismisses, 1);
    EXPECT_EQ(config.state, MatchState::NO_MATCH);
    EXPECT_FALSE(config.isSatrtFrame);

    // The fake is put back in a room because the dismissal ended the first one. With another owner
    // the same call must now leave, and the dismissal is not repeated.
    client->inRoom = true;
    room->info.ownerId = "them";
    config.CancelRoom();
    EXPECT_EQ(client->leaves, 1);

    // With no room reported, the call must change nothing. Resetting the state here would lose a
    // search that is still running.
    config.state = MatchState::MATCHING;
    config.CancelRoom();  // the service reports no room
    EXPECT_EQ(client->leaves, 1);
    EXPECT_EQ(config.state, MatchState::MATCHING);
}

// Everything the service raises waits for the drain and then runs in the order raised: the
// start of frame sync empties the relay-frame cache, so a frame raised after it must be
// stored after it, and one raised before is gone with the old match.
TEST_F(MatchConfigTest, HandOverKeepsTheServiceOrder) {
    // Frame 40 stands for leftovers of an earlier match. On the drain, frame 7 is stored first and
    // then wiped together with 40 by the start, while frame 1 comes after the start and survives.
    // Handling the start last would lose frame 1 as well.
    InRoom("me", {"me", "them"});
    mm.Relay().CacheOperFromServer(40, {"stale"});
    RelayFrame before{7, {{"them", 1, {"old"}}}};
    RelayFrame after{1, {{"me", 0, {"a"}}, {"them", 1, {"b", "c"}}}};
    room->Raise([&](const RoomEvents& e) { e.onRelayFrames({before}); });
    room->Raise([&](const RoomEvents& e) { e.onFrameSyncStarted(); });
    room->Raise([&](const RoomEvents& e) { e.onRelayFrames({after}); });
    EXPECT_FALSE(config.isSatrtFrame);
    EXPECT_TRUE(mm.Relay().IsHas(40));
    EXPECT_EQ(config.handOver().Size(), 3u);
    Drain();
    EXPECT_TRUE(config.isSatrtFrame);
    EXPECT_EQ(config.state, MatchState::MATCH_GAME);
    EXPECT_FALSE(mm.Relay().IsHas(40));
    EXPECT_FALSE(mm.Relay().IsHas(7));
    const RelayCommands* frame = mm.Relay().Find(1);
    ASSERT_NE(frame, nullptr);
    // The commands of all players are flattened into one list, with seats running parallel to
    // texts. One text from seat 0 and two from seat 1 give the seats 0, 1, 1.
    EXPECT_EQ(frame->texts, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(frame->seats, (std::vector<std::int32_t>{0, 1, 1}));
    EXPECT_TRUE(SentText("teamid1"));
}

// A service thread delivering frames while the main thread drains: every frame arrives
// whole, in place and in order, and max never runs ahead of what is stored.
TEST_F(MatchConfigTest, FramesFromAServiceThreadArriveWholeAndInOrder) {
    // Two threads meet only at the hand-over queue: the service thread raises frames, and this
    // thread alone drains and reads the relay cache.
    InRoom("me", {"me", "them"});
    constexpr int kFrames = 3000;
    RoomEvents events;
    {
        // The callbacks are copied under the room's lock, so the service thread can call its copy
        // without taking that lock for each frame.
        std::lock_guard lock(room->mutex);
        events = room->events;
    }
    std::atomic<bool> done{false};
    std::thread service([&] {
        for (int f = 1; f <= kFrames; ++f) events.onRelayFrames({RelayFrame{f, {{"them", 1, {std::to_string(f), "x"}}}}});
        done = true;
    });
    int next = 1;
    // The deadline turns a lost frame into a failed check on next instead of an endless loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (next <= kFrames && std::chrono::steady_clock::now() < deadline) {
        Drain();
        // Reading goes up to max each time, so a max raised before its frame was stored, or a gap
        // in the numbers, shows up as a null Find.
        for (; next <= mm.Relay().max(); ++next) {
            const RelayCommands* frame = mm.Relay().Find(next);
            ASSERT_NE(frame, nullptr) << next;
            ASSERT_EQ(frame->texts.size(), 2u);
            ASSERT_EQ(frame->texts[0], std::to_string(next));
        }
        std::this_thread::yield();
    }
    service.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(next, kFrames + 1);
    EXPECT_EQ(mm.Relay().max(), kFrames);
}

// One row gives the service's answers and what the client must have done by the end of the
// simulated time.
struct ReconnectCase {
    const char* name;
    std::vector<int> codes;  // the service's answers in turn; the last one repeats
    int attempts;
    int attemptsBy5s;  // the retries are spaced out: 0, 0.5, 1.5, 3.5, 7.5 s ...
    bool endAllowed;
    bool back;  // "IM_BACK" sent
};

class ReconnectTest : public OnlineRoom, public ::testing::WithParamInterface<ReconnectCase> {};

// A failing reconnect is tried again with growing delays, a bounded number of times; then
// the player may end the battle.
TEST_P(ReconnectTest, RetriesSpacedOutThenAllowsTheEnd) {
    const ReconnectCase& c = GetParam();
    InRoom("me", {"me", "them"});
    battleLevel = true;
    mm.Relay().CacheOperFromServer(1, std::vector<std::string>{});
    mm.useFrame = 1;
    client->reconnectCodes.assign(c.codes.begin(), c.codes.end());
    // When the listed codes run out, the last one is given again, so a single network failure in a
    // row stands for a network that never returns.
    client->repeatLastReconnectCode = true;
    mm.frameid = 77;
    config.Reconnect();
    const double start = now;
    int by5s = 0;
    // Time is the fixture's own value, so 200 steps of 0.25 cover 50 seconds without waiting. The
    // gaps between retries double from 0.5, so attempts at 0, 0.5, 1.5 and 3.5 fall within the
    // first 5 seconds and the one at 7.5 does not.
    for (int i = 0; i < 200; ++i) {
        now += 0.25;
        Drain();
        if (now - start <= 5.0) by5s = client->reconnects;
    }
    EXPECT_EQ(by5s, c.attemptsBy5s);
    EXPECT_EQ(client->reconnects, c.attempts);
    EXPECT_EQ(mm.canEndGame, c.endAllowed);
    EXPECT_EQ(SentText("IM_BACK"), c.back);
    if (c.back) {
        // Once back, the client asks the room to resume from the frame it had reached, 77, and
        // does so exactly once.
        EXPECT_EQ(room->resets, (std::vector<std::int32_t>{77}));
    }
}

// Two failures followed by success take three attempts, the last at 1.5 seconds. Only the network
// failure is retried: code 12345 stops after one attempt and does not by itself allow ending the
// battle.
const ReconnectCase kReconnects[] = {
    {"BackAtOnce", {0}, 1, 1, false, true},
    {"BackAfterTwoFailures", {service_code::kNetworkFailure, service_code::kNetworkFailure, 0}, 3, 3, false, true},
    {"NetworkGoneForGood", {service_code::kNetworkFailure}, MatchConfig::kMaxAttempts, 4, true, false},
    {"AnotherCodeStops", {12345}, 1, 1, false, false},
};
INSTANTIATE_TEST_SUITE_P(Codes, ReconnectTest, ::testing::ValuesIn(kReconnects),
                         [](const auto& info) { return std::string(info.param.name); });

// A room that is gone for reconnecting is entered again by joining it under the stored id. Two
// drains are run because the join is requested only while the reconnect's answer is being handled,
// and its own answer arrives through the same queue.
TEST_F(MatchConfigTest, AReconnectToAGoneRoomRejoinsTheLastRoom) {
    lastRoomId = "room-9";
    InRoom("them", {"them", "me"});
    room->info.roomStatus = kRoomFrameSyncRunning;
    client->reconnectCodes = {service_code::kReconnectRoomGone};
    mm.frameid = 30;
    config.Reconnect();
    Drain();
    Drain();
    ASSERT_EQ(client->joins.size(), 1u);
    EXPECT_EQ(client->joins[0].roomId, "room-9");
    // The room was bound once by InRoom and a second time by the rejoin, since its events have to
    // be attached again.
    EXPECT_EQ(room->bound, 2);
    EXPECT_TRUE(SentText("IM_BACK"));
    EXPECT_EQ(room->starts, 1);
    EXPECT_EQ(room->resets, (std::vector<std::int32_t>{30}));
}

// The drop check during a running match: the opponent gone from the room lets the player end
// the battle and puts the computer on the other side; this device marked disconnected
// reconnects.
TEST_F(MatchConfigTest, TheDropCheckSeesWhoIsGone) {
    // The fake's player list is cut down to this player alone, which is how a departed opponent
    // appears to the check.
    InRoom("me", {"me", "them"});
    battleLevel = true;
    config.isSatrtFrame = true;
    mm.teamId = 1;
    room->info.players = {{"me", 0, "{}"}};
    config.CheckUserInGame();
    Drain();
    EXPECT_TRUE(mm.otherOffline);
    EXPECT_TRUE(mm.canEndGame);
    EXPECT_TRUE(mm.isDebug);
    EXPECT_EQ(takenOverFor, (std::vector<std::int32_t>{1}));
    ASSERT_FALSE(shown.empty());
    // The text tells the player that the other side has left, and that they may end the battle or
    // let the computer take over.
    EXPECT_EQ(shown.back(), "对方已经离开房间,可以主动结束战斗或者对方由ai接管");

    // Now both players are listed, but this one carries the disconnected mark. otherOffline is
    // cleared by hand so that the first half leaves nothing behind for the second.
    room->info.players = {{"me", kPlayerDisconnected, "{}"}, {"them", 0, "{}"}};
    mm.otherOffline = false;
    config.CheckUserInGame();
    Drain();
    EXPECT_TRUE(mm.mineOffline);
    EXPECT_EQ(client->reconnects, 1);
    EXPECT_EQ(overlay, (std::vector<std::string>{"你已掉线,重连中..."}));
}

// The two results are independent: a room whose frame sync already runs both starts the match here
// and sends the text again.
struct StartCheckCase {
    const char* name;
    int roomStatus;
    std::vector<std::string> players;
    bool started;     // the match started as if frame sync had just begun
    bool startAgain;  // "start" sent again
};

class StartCheckTest : public OnlineRoom, public ::testing::WithParamInterface<StartCheckCase> {};

// The waiting match level's start check re-drives a start whose texts crossed or were lost.
TEST_P(StartCheckTest, ReDrivesTheStart) {
    const StartCheckCase& c = GetParam();
    // The other player owns the room in every row, so this device is the guest.
    InRoom("them", c.players);
    room->info.roomStatus = c.roomStatus;
    config.CheckGameStart();
    Drain();
    EXPECT_EQ(mm.isStart, c.started);
    EXPECT_EQ(SentText("start"), c.startAgain);
}

// A player alone in the room has nobody to answer, so nothing is sent and nothing starts.
const StartCheckCase kStartChecks[] = {
    {"OpponentNotPrepared", 0, {"them", "me"}, false, true},
    {"FrameSyncAlreadyRuns", kRoomFrameSyncRunning, {"them", "me"}, true, true},
    {"Alone", 0, {"me"}, false, false},
};
INSTANTIATE_TEST_SUITE_P(Rooms, StartCheckTest, ::testing::ValuesIn(kStartChecks),
                         [](const auto& info) { return std::string(info.param.name); });

// Both players of the co-operative room are team 1: the undead side is the level's own and is
// never handed to the computer player of a departed partner.
TEST_F(MatchConfigTest, ThePartnerLeavingTheCooperativeRoomHandsNoSideOver) {
    // Apart from the level mode, the setup matches the drop check above. The player may still end
    // the battle, but takenOverFor must stay empty.
    config.levelMode = LevelMode::DEADLESS;
    InRoom("me", {"me", "them"});
    battleLevel = true;
    config.isSatrtFrame = true;
    room->info.players = {{"me", 0, "{}"}};
    config.CheckUserInGame();
    Drain();
    EXPECT_TRUE(mm.otherOffline);
    EXPECT_TRUE(mm.canEndGame);
    EXPECT_TRUE(takenOverFor.empty());
}

// The kill target is twice the fight number, so 1 gives 2 and 3 gives 6, while the tower task for
// fight 2 is 120. Fight numbers 0 and 4 yield an empty map, as does a mode without tasks, so
// callers must be ready for no task at all.
TEST_F(MatchConfigTest, MatchTasksByFightsAndRuleSet) {
    using Task = std::map<MatchTask, std::int32_t>;
    EXPECT_EQ(config.CreateTask(1, LevelMode::NORMAL), (Task{{MatchTask::CONTROLLER_KILL, 2}}));
    EXPECT_EQ(config.CreateTask(3, LevelMode::NORMAL), (Task{{MatchTask::CONTROLLER_KILL, 6}}));
    EXPECT_EQ(config.CreateTask(2, LevelMode::TOWER), (Task{{MatchTask::LOSE_IN_TIME, 120}}));
    EXPECT_TRUE(config.CreateTask(0, LevelMode::TOWER).empty());
    EXPECT_TRUE(config.CreateTask(4, LevelMode::NORMAL).empty());
    EXPECT_TRUE(config.CreateTask(1, LevelMode::GOLD_RUSH).empty());
}

}  // namespace
}  // namespace online_test
