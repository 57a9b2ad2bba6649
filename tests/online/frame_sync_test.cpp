// The room's events and the peer control texts: the start sequence, who may say what, and
// departures, drops and dismissal.
#include "online/frame_sync.h"

#include <functional>
#include <memory>

#include "battle/core/match/fight_back.h"
#include "online/levels/match_deadless.h"
#include "tests/online/online_room_fixture.h"

namespace online_test {
namespace {

struct TextCase {
    const char* name;
    std::function<void(OnlineRoom&)> setup;  // after "me" sits in a room owned by "them"
    const char* from;
    const char* text;
    std::function<void(OnlineRoom&)> check;
};

class ControlTextTest : public OnlineRoom, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ControlTextTest, ActsOnTheTextFromItsSender) {
    const TextCase& c = GetParam();
    InRoom("them", {"them", "me"});
    // The room filled: the owner plays team 1, this device team -1.
    FrameSync::instance().AssignSeats(room->Info());
    mm.teamId = -1;
    if (c.setup) c.setup(*this);
    Say(c.from, c.text);
    c.check(*this);
}

void Prepared(OnlineRoom& t) { t.mm.isCanStart = true; }
void Owner(OnlineRoom& t) {
    t.room->info.ownerId = "me";
    FrameSync::instance().AssignSeats(t.room->Info());
    t.mm.teamId = 1;
}
void PropertiesStored(OnlineRoom& t) {
    t.room->info.customRoomProperties =
        R"({"map":2,"levelMode":4,"shouldOpenTimeController":true,"timeControllerGold":5000,"timeControllerTime":90})";
}

const TextCase kTexts[] = {
    {"StartWhenPrepared", Prepared, "them", "start",
     [](OnlineRoom& t) {
         EXPECT_EQ(t.room->starts, 1);
         EXPECT_EQ(FrameSync::instance().startId, (std::vector<std::string>{"them"}));
     }},
    {"StartTwiceCountsOnce",
     [](OnlineRoom& t) {
         Prepared(t);
         t.Say("them", "start");
     },
     "them", "start", [](OnlineRoom& t) { EXPECT_EQ(FrameSync::instance().startId.size(), 1u); }},
    // A guest not yet prepared reads the properties first, and asks again when they are missing.
    {"EarlyStartWithoutProperties", nullptr, "them", "start",
     [](OnlineRoom& t) {
         EXPECT_EQ(t.room->starts, 0);
         EXPECT_TRUE(t.SentText("SET_AGAIN"));
         EXPECT_FALSE(t.config.isGoGame);
     }},
    {"EarlyStartWithProperties", PropertiesStored, "them", "start",
     [](OnlineRoom& t) {
         EXPECT_TRUE(t.config.isGoGame);
         EXPECT_EQ(t.mm.map, 2);
     }},
    {"TeamOfTheOtherSide", nullptr, "them", "teamid1", [](OnlineRoom& t) { EXPECT_FALSE(t.mm.isSameDir); }},
    // The seats say who plays which side; a peer claiming ours is not believed.
    {"PeerClaimsOurTeam", nullptr, "them", "teamid-1", [](OnlineRoom& t) { EXPECT_FALSE(t.mm.isSameDir); }},
    {"SameTeamWithoutSeats", [](OnlineRoom& t) { t.config.ClearSeats(); }, "them", "teamid-1",
     [](OnlineRoom& t) { EXPECT_TRUE(t.mm.isSameDir); }},
    {"SuccessMakesTheOwnerWrite", Owner, "them", "IS_SUCCESS_MATCH",
     [](OnlineRoom& t) {
         EXPECT_TRUE(t.mm.isSucceseMatchOther);
         EXPECT_EQ(t.room->writes.size(), 1u);
         t.Drain();  // the write's result
         EXPECT_TRUE(t.SentText("SET_FINISH"));
     }},
    {"SuccessToAGuestWritesNothing", nullptr, "them", "IS_SUCCESS_MATCH",
     [](OnlineRoom& t) {
         EXPECT_TRUE(t.mm.isSucceseMatchOther);
         EXPECT_TRUE(t.room->writes.empty());
     }},
    {"Cancelled",
     [](OnlineRoom& t) {
         t.mm.map = 1;
         t.config.isGoGame = true;
     },
     "them", "IS_CANCELED_MATCH",
     [](OnlineRoom& t) {
         EXPECT_TRUE(t.mm.isCancelMatchOther);
         EXPECT_EQ(t.client->leaves, 1);
         EXPECT_EQ(t.mm.map, -1);
         EXPECT_FALSE(t.config.isGoGame);
     }},
    {"FinishFromTheOwner", PropertiesStored, "them", "SET_FINISH",
     [](OnlineRoom& t) {
         EXPECT_TRUE(t.config.isGoGame);
         EXPECT_EQ(t.config.levelMode, LevelMode::NORMAL);
         EXPECT_EQ(t.mm.timeControllerGold, 5000);
     }},
    {"FinishWithoutProperties", nullptr, "them", "SET_FINISH",
     [](OnlineRoom& t) {
         EXPECT_FALSE(t.config.isGoGame);
         EXPECT_TRUE(t.SentText("SET_AGAIN"));
     }},
    {"FinishFromANonOwner",
     [](OnlineRoom& t) {
         PropertiesStored(t);
         t.room->info.players.push_back({"intruder", 0, "{}"});
     },
     "intruder", "SET_FINISH",
     [](OnlineRoom& t) {
         EXPECT_FALSE(t.config.isGoGame);
         EXPECT_EQ(t.mm.map, -1);
     }},
    {"AgainMakesTheOwnerWrite", Owner, "them", "SET_AGAIN",
     [](OnlineRoom& t) { EXPECT_EQ(t.room->writes.size(), 1u); }},
    // Texts no device of ours sends are not followed.
    {"MapTextIgnored", nullptr, "them", "map1",
     [](OnlineRoom& t) {
         EXPECT_EQ(t.mm.map, -1);
         EXPECT_FALSE(t.config.isGoGame);
         EXPECT_FALSE(t.config.isGetRoomCustomRoomProperties);
     }},
    {"FriendBattleStartIgnored",
     [](OnlineRoom& t) { MatchConfig::hooks.startFriendBattle = [&t] { t.winners.push_back(99); }; },
     "them", "WEBSOCKET_ROOM_STARTGAME", [](OnlineRoom& t) { EXPECT_TRUE(t.winners.empty()); }},
    {"End", nullptr, "them", "END", [](OnlineRoom& t) { EXPECT_TRUE(t.mm.isEndGame); }},
    {"SurrenderOfTheOtherTeam", nullptr, "them", "surrender",
     [](OnlineRoom& t) {
         EXPECT_TRUE(t.mm.surrender);
         EXPECT_EQ(t.winners, (std::vector<std::int32_t>{-1})) << "team -1, the local side, wins";
     }},
    // The winner's replay stays its own and names the side that gave up, and when.
    {"SurrenderIsKeptInTheRecord",
     [](OnlineRoom& t) {
         t.mm.fightBack = std::make_unique<FightBack>();
         t.mm.fightBack->teamid = t.mm.teamId;
         t.mm.frameid = 321;
     },
     "them", "surrender",
     [](OnlineRoom& t) {
         // Taken out, so that no later case of the process finds a record of this one.
         const std::unique_ptr<FightBack> record = std::move(t.mm.fightBack);
         ASSERT_TRUE(record);
         EXPECT_TRUE(record->surrender);
         EXPECT_EQ(record->surrenderframe, 321);
         EXPECT_EQ(record->surrenderTeam, -t.mm.teamId);
         EXPECT_EQ(record->teamid, t.mm.teamId) << "still the local side's replay";
     }},
    {"SurrenderToTheOwner", Owner, "them", "surrender",
     [](OnlineRoom& t) { EXPECT_EQ(t.winners, (std::vector<std::int32_t>{1})); }},
    {"SurrenderFromNoSeat", nullptr, "stranger", "surrender",
     [](OnlineRoom& t) {
         EXPECT_FALSE(t.mm.surrender);
         EXPECT_TRUE(t.winners.empty());
     }},
    {"OwnTextRelayedBack", Prepared, "me", "start", [](OnlineRoom& t) { EXPECT_EQ(t.room->starts, 0); }},
    {"BackFromTheOpponent",
     [](OnlineRoom& t) {
         t.mm.otherOffline = true;
         t.mm.canEndGame = true;
     },
     "them", "IM_BACK",
     [](OnlineRoom& t) {
         EXPECT_FALSE(t.mm.otherOffline);
         EXPECT_FALSE(t.mm.canEndGame);
     }},
};
INSTANTIATE_TEST_SUITE_P(Texts, ControlTextTest, ::testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

// Two against two: seats 0 and 2 against 1 and 3; only the other team can surrender to us,
// and only the teammate's leaving and return count as the teammate's.
class TwoPerTeamTest : public OnlineRoom {
public:
    void SetUp() override {
        OnlineRoom::SetUp();
        config.gameMode = GameMode::MULTIPLE_MATCH_PLAYER;
        mm.isOnMatch = true;
        InRoom("a", {"a", "b", "me", "d"});
        config.state = MatchState::IN_ROOM;
        room->Raise([](const RoomEvents& e) { e.onPlayerJoined("d"); });
        Drain();
    }
};

TEST_F(TwoPerTeamTest, TheFourthJoinSeatsEveryone) {
    EXPECT_EQ(mm.teamId, 1);
    EXPECT_EQ(mm.playerId, 2);
    EXPECT_EQ(config.groupFriendId, "a");
    EXPECT_TRUE(SentText("IS_SUCCESS_MATCH"));
    const std::pair<std::int32_t, std::int32_t> expected[] = {{1, 1}, {-1, 1}, {1, 2}, {-1, 2}};
    for (std::int32_t seat = 0; seat < 4; ++seat) {
        const SeatSide* side = config.SideOfSeat(seat);
        ASSERT_NE(side, nullptr) << seat;
        EXPECT_EQ(side->team, expected[seat].first) << seat;
        EXPECT_EQ(side->teamPlayerId, expected[seat].second) << seat;
    }
}

TEST_F(TwoPerTeamTest, TheThirdJoinWaits) {
    config.ResetForTests();
    mm.Reply(true);
    config.gameMode = GameMode::MULTIPLE_MATCH_PLAYER;
    InRoom("a", {"a", "b", "me"});
    config.state = MatchState::IN_ROOM;
    room->Raise([](const RoomEvents& e) { e.onPlayerJoined("me"); });
    Drain();
    EXPECT_EQ(config.state, MatchState::IN_ROOM);
    EXPECT_FALSE(SentText("IS_SUCCESS_MATCH"));
}

TEST_F(TwoPerTeamTest, OnlyTheOtherTeamSurrendersToUs) {
    Say("a", "surrender");  // the teammate
    EXPECT_FALSE(mm.surrender);
    EXPECT_TRUE(winners.empty());
    Say("b", "surrender");
    EXPECT_TRUE(mm.surrender);
    EXPECT_EQ(winners, (std::vector<std::int32_t>{1}));
}

TEST_F(TwoPerTeamTest, OnlyTheTeammateLeavesAndComesBack) {
    mm.friednOffline = true;
    Say("b", "IM_BACK");
    EXPECT_TRUE(mm.friednOffline);
    Say("b", "MULTIP_LEAVE");
    EXPECT_FALSE(mm.friendSurrender);
    Say("a", "IM_BACK");
    EXPECT_FALSE(mm.friednOffline);
    Say("a", "MULTIP_LEAVE");
    EXPECT_TRUE(mm.friendSurrender);
    EXPECT_EQ(shown, (std::vector<std::string>{"你的队友已经退出"}));
}

// One opponent leaving a room of four leaves its teammate playing; the computer takes the
// other team over only when the whole team is gone.
TEST_F(TwoPerTeamTest, TheDropCheckTakesOverOnlyAWholeTeamGone) {
    battleLevel = true;
    config.isSatrtFrame = true;
    room->info.players = {{"a", 0, "{}"}, {"me", 0, "{}"}, {"d", 0, "{}"}};
    config.CheckUserInGame();
    Drain();
    EXPECT_FALSE(mm.otherOffline);
    EXPECT_TRUE(takenOverFor.empty());
    room->info.players = {{"a", 0, "{}"}, {"me", 0, "{}"}};
    config.CheckUserInGame();
    Drain();
    EXPECT_TRUE(mm.otherOffline);
    EXPECT_TRUE(mm.canEndGame);
    EXPECT_EQ(takenOverFor, (std::vector<std::int32_t>{1}));
}

TEST_F(OnlineRoom, OneAgainstOneJoinSeatsTheOwnerOnTeamOne) {
    InRoom("them", {"them", "me"});
    config.state = MatchState::MATCH_SUSSCES;
    room->Raise([](const RoomEvents& e) { e.onPlayerJoined("me"); });
    Drain();
    EXPECT_EQ(mm.teamId, -1);
    EXPECT_EQ(config.state, MatchState::IN_ROOM);
    EXPECT_TRUE(SentText("IS_SUCCESS_MATCH"));
    ASSERT_NE(config.SideOfSeat(0), nullptr);
    EXPECT_EQ(config.SideOfSeat(0)->playerId, "them");
    EXPECT_EQ(config.SideOfSeat(0)->team, 1);
    EXPECT_EQ(config.SideOfSeat(1)->team, -1);

    // After the start a join changes nothing.
    mm.isStart = true;
    room->messages.clear();
    room->Raise([](const RoomEvents& e) { e.onPlayerJoined("me"); });
    Drain();
    EXPECT_TRUE(room->messages.empty());
}

// A matched room comes full, with no join event after it: the match answer alone seats both
// players and says the match succeeded, and only a full room does.
TEST_F(OnlineRoom, AFullMatchedRoomSeatsBothWithoutAJoinEvent) {
    struct Case {
        std::vector<std::string> players;
        bool seated;
    };
    for (const Case& c : {Case{{"them", "me"}, true}, Case{{"me"}, false}}) {
        SCOPED_TRACE(c.players.size());
        InRoom("them", c.players);
        room->messages.clear();
        MatchResult result;
        result.roomId = "room-1";
        FrameSync::instance().OnMatch(result, room);
        EXPECT_EQ(SentText("IS_SUCCESS_MATCH"), c.seated);
        EXPECT_EQ(config.SideOfSeat(0) != nullptr, c.seated);
        if (c.seated) {
            EXPECT_EQ(mm.teamId, -1);
        }
        config.ResetForTests();
    }
}

// The co-operative room is two players of one team: a single "start" of the partner starts.
TEST_F(OnlineRoom, TheCooperativeRoomStartsOnThePartnersStart) {
    config.gameMode = GameMode::WEBSOCKET_CREATE_ROOM;
    config.levelMode = LevelMode::DEADLESS;
    InRoom("them", {"them", "me"});
    room->Raise([](const RoomEvents& e) { e.onPlayerJoined("me"); });
    Drain();
    EXPECT_EQ(mm.teamId, 1);
    EXPECT_EQ(mm.playerId, 2);
    mm.isCanStart = true;
    Say("them", "start");
    EXPECT_EQ(room->starts, 1);
}

// The relay's word of a newcomer names it only: the owner of a friends' room looks at the
// room again for the newcomer's loadout before the match is agreed, once.
TEST_F(OnlineRoom, TheFriendsRoomOwnerReadsTheNewcomersLoadoutFromTheRoom) {
    config.gameMode = GameMode::WEBSOCKET_CREATE_ROOM;
    config.levelMode = LevelMode::DEADLESS;
    InRoom("me", {"me", "them"});
    {
        std::lock_guard lock(room->mutex);
        room->info.players[1].customPlayerProperties.clear();
    }
    room->Raise([](const RoomEvents& e) { e.onPlayerJoined("them"); });
    Drain();
    EXPECT_EQ(room->refreshes, 1);
    EXPECT_FALSE(SentText("IS_SUCCESS_MATCH")) << "not agreed on an unread loadout";
    {
        std::lock_guard lock(room->mutex);
        room->info.players[1].customPlayerProperties = "{}";
    }
    Drain();
    EXPECT_EQ(room->refreshes, 1);
    EXPECT_TRUE(SentText("IS_SUCCESS_MATCH"));
    EXPECT_EQ(mm.teamId, 1);
    EXPECT_EQ(mm.playerId, 1);
}

struct DropCase {
    const char* name;
    const char* who;
    bool frameSync;
    bool battle;
    std::vector<std::string> tips, overlay;
    bool reconnects, goBack, endAllowed;
};

class DisconnectTest : public OnlineRoom, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DisconnectTest, ReconnectsOrLeaves) {
    const DropCase& c = GetParam();
    InRoom("them", {"them", "me"});
    config.isSatrtFrame = c.frameSync;
    battleLevel = c.battle;
    mm.isOnMatch = true;
    room->Raise([&](const RoomEvents& e) { e.onDisconnected(c.who); });
    Drain();
    EXPECT_EQ(client->reconnects > 0, c.reconnects);
    EXPECT_EQ(config.shouldGoBack, c.goBack);
    EXPECT_EQ(mm.canEndGame, c.endAllowed);
    EXPECT_EQ(tips, c.tips);
    EXPECT_EQ(overlay, c.overlay);
}

const DropCase kDrops[] = {
    {"MineDuringTheMatch", "me", true, true, {}, {"你已掉线,重连中..."}, true, false, false},
    {"MineBeforeTheMatch", "me", false, true, {"你已掉线,本局无效,稍等退出..."}, {}, false, true, false},
    {"MineWithoutABattle", "me", false, false, {}, {}, false, false, false},
    {"TheirsDuringTheMatch", "them", true, true, {}, {}, false, false, true},
    {"TheirsBeforeTheMatch", "them", false, true, {"对方已掉线,本局无效,稍等退出..."}, {}, false, true, false},
};
INSTANTIATE_TEST_SUITE_P(Drops, DisconnectTest, ::testing::ValuesIn(kDrops),
                         [](const auto& info) { return std::string(info.param.name); });

// The opponent leaving a running match: the relay goes on closing frames for the one left, so
// the departure itself lets the player end the battle and puts the computer on the other side,
// once however often it is told. Before the start the room is left instead.
TEST_F(OnlineRoom, AnOpponentLeavingARunningMatchIsTakenOverOnce) {
    InRoom("them", {"them", "me"});
    mm.isOnMatch = true;
    mm.teamId = -1;
    room->Raise([](const RoomEvents& e) { e.onPlayerLeft("them"); });
    Drain();
    EXPECT_TRUE(config.shouldGoBack) << "not started: back to the lobby";
    EXPECT_TRUE(takenOverFor.empty());

    config.shouldGoBack = false;
    mm.isStart = true;
    battleLevel = true;
    for (int i = 0; i < 2; ++i) {
        room->Raise([](const RoomEvents& e) { e.onPlayerLeft("them"); });
        Drain();
    }
    EXPECT_FALSE(config.shouldGoBack);
    EXPECT_TRUE(mm.canEndGame);
    EXPECT_TRUE(mm.otherOffline);
    EXPECT_TRUE(mm.isDebug);
    EXPECT_EQ(takenOverFor, (std::vector<std::int32_t>{-1}));
    EXPECT_EQ(shown, (std::vector<std::string>{"对方已经离开房间,可以主动结束战斗或者对方由ai接管"}));
}

// The co-operative partner is no opponent and no two-a-side team mate: its leaving a running
// night is seen all the same, the night goes on here alone, and the undead side is handed to
// nobody (the partner's own units stay with this player, which the game's co-op test shows).
TEST_F(OnlineRoom, ThePartnerLeavingARunningCooperativeNightIsSeen) {
    config.gameMode = GameMode::WEBSOCKET_CREATE_ROOM;
    config.levelMode = LevelMode::DEADLESS;
    InRoom("them", {"them", "me"});
    mm.isOnMatch = true;
    mm.isStart = true;
    battleLevel = true;
    room->Raise([](const RoomEvents& e) { e.onPlayerLeft("them"); });
    Drain();
    EXPECT_FALSE(config.shouldGoBack);
    EXPECT_TRUE(mm.otherOffline);
    EXPECT_TRUE(mm.isDebug) << "the night is played on here";
    EXPECT_TRUE(mm.canEndGame);
    EXPECT_TRUE(takenOverFor.empty()) << "the undead side is the level's";
    EXPECT_EQ(shown, (std::vector<std::string>{MatchDeadless::kPartnerLeft})) << "no computer is announced";
}

TEST_F(OnlineRoom, ADismissedRoomAllowsTheEndOnlyOnceStarted) {
    InRoom("them", {"them", "me"});
    mm.isOnMatch = true;
    room->Raise([](const RoomEvents& e) { e.onRoomDismissed(); });
    Drain();
    EXPECT_TRUE(config.shouldGoBack);
    EXPECT_EQ(tips, (std::vector<std::string>{"未知原因,服务崩溃,直接退出"}));

    config.shouldGoBack = false;
    mm.isStart = true;
    battleLevel = true;
    room->Raise([](const RoomEvents& e) { e.onRoomDismissed(); });
    Drain();
    EXPECT_FALSE(config.shouldGoBack);
    EXPECT_TRUE(mm.canEndGame);
    EXPECT_EQ(shown, (std::vector<std::string>{"未知原因,服务崩溃,可直接结算"}));
}

TEST_F(OnlineRoom, AStoppedFrameSyncPlaysOnInLoopBack) {
    InRoom("them", {"them", "me"});
    config.isSatrtFrame = true;
    room->Raise([](const RoomEvents& e) { e.onFrameSyncStopped(); });
    Drain();
    EXPECT_FALSE(config.isSatrtFrame);
    EXPECT_TRUE(mm.isDebug);
}

TEST_F(OnlineRoom, OnlyAFrameGapResetsTheFrameId) {
    InRoom("them", {"them", "me"});
    mm.frameid = 120;
    room->Raise([](const RoomEvents& e) { e.onFrameRequestError("r1", 500, "busy"); });
    Drain();
    EXPECT_TRUE(room->resets.empty());
    room->Raise([](const RoomEvents& e) { e.onFrameRequestError("r2", service_code::kFrameGap, "gap"); });
    Drain();
    EXPECT_EQ(room->resets, (std::vector<std::int32_t>{120}));
}

}  // namespace
}  // namespace online_test
