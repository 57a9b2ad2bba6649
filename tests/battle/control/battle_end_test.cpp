// The end of a battle: the first of Win and Lose fixes the winner, the result step of the
// battle's game type runs 3 s later offline (online the local device's outcome is decided
// by its team), and each game type hands its result to progress, the modes, the online
// profile and the publisher, and fills the win panel.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/ai/personality.h"
#include "battle/control/win_menu.h"
#include "battle/core/match/fight_back.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/team.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/widget.h"
#include "tests/battle/control/results_fixture.h"

namespace ardenfall {
namespace {

using testing_support::BattleMode;
using testing_support::ResultBattle;
using testing_support::ResultPorts;

// Runs the battle for `seconds` of engine time in 0.1 s frames.
void RunFor(ResultBattle& b, float seconds) {
    // The bound sits 1e-4 below `seconds` because repeated additions of 0.1f are inexact: a sum
    // landing just under the target would otherwise run one frame too many. For 0.5 s the loop
    // runs at about 0, 0.1, 0.2, 0.3 and 0.4 and stops at 0.5, which makes five frames.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f) b.battle.Frame(0.1f);
}

// ---------------------------------------------------------------- once per battle

struct OnceCase {
    const char* name;
    // Chooses the call that must stick. The calls made after it are the same mix for both rows, so
    // each row meets the opposite outcome as well as a repeat of its own.
    bool winFirst;
};

class BattleEndOnce : public testing::TestWithParam<OnceCase> {};

// The time is split in three: 2.8 s in which no result may appear, 0.5 s that carries the clock
// past the 3 s delay, and 5 s more in which a second result would show up in the recorded lists.
TEST_P(BattleEndOnce, TheFirstEndIsFinalAndItsResultRunsOnce3sLater) {
    // Declared before the battle, so the recorders exist while the battle is built and, by reverse
    // destruction order, outlive it. The other tests here keep the same order.
    ResultPorts ports;
    ResultBattle b(GameType::CAMPAIGN);
    GameController& gc = b.gc();
    if (GetParam().winFirst) gc.Win(); else gc.Lose();
    // The pointer is kept so that the later calls can be compared with the very team fixed here,
    // not merely with the expected side.
    Team* winner = gc.WinningTeam;
    ASSERT_EQ(winner, GetParam().winFirst ? gc.FriendlyTeam : gc.EnemyTeam);
    EXPECT_TRUE(gc.HasEnded());
    // Calls after the first change nothing, however they are mixed.
    gc.Lose();
    gc.Win();
    gc.Lose();
    EXPECT_EQ(gc.WinningTeam, winner);

    RunFor(b, 2.8f);
    EXPECT_TRUE(ports.publisher.battleStates.empty()) << "the result came early";
    RunFor(b, 0.5f);
    RunFor(b, 5.0f);
    // An assertion that stops the test, since the next line indexes the first entry. Exactly one
    // entry after 8.3 s of frames means the result neither went missing nor ran twice.
    ASSERT_EQ(ports.publisher.battleStates.size(), 1u);
    // The publisher is told 1 for a win and 2 for a loss.
    EXPECT_EQ(ports.publisher.battleStates[0].first, GetParam().winFirst ? 1 : 2);
    if (GetParam().winFirst) {
        EXPECT_TRUE(b.Shown(b.hud->winScreen));
        EXPECT_FALSE(b.Shown(b.hud->defeatScreen));
        // Counted by name because other progress calls may be recorded around it. A win must
        // advance the campaign exactly once, while the defeat branch below expects zero.
        EXPECT_EQ(std::count(ports.progress.calls.begin(), ports.progress.calls.end(), "NextLevel"), 1);
    } else {
        EXPECT_TRUE(b.Shown(b.hud->defeatScreen));
        EXPECT_FALSE(b.Shown(b.hud->winScreen));
        EXPECT_EQ(std::count(ports.progress.calls.begin(), ports.progress.calls.end(), "NextLevel"), 0);
    }
    // The result stops the world's scaled time for both outcomes.
    EXPECT_EQ(b.battle.world.time().timeScale(), 0.0f);
    // The banner cycle closes with the end.
    EXPECT_EQ(gc.bannerBegintime, GameController::MaxWallTime());
    EXPECT_EQ(gc.bannerClosetime, GameController::MaxWallTime());
}

INSTANTIATE_TEST_SUITE_P(Ends, BattleEndOnce,
                         testing::Values(OnceCase{"WinThenLose", true}, OnceCase{"LoseThenWin", false}),
                         [](const testing::TestParamInfo<OnceCase>& i) { return std::string(i.param.name); });

TEST(BattleEndRewardState, AWinResetsTheGemsAndEarnsTulProgress) {
    ResultPorts ports;
    ResultBattle b(GameType::FIGHT_BACK);
    // Both accessors are static and give assignable references, so their values belong to no
    // single battle and can carry over from an earlier test. Seeding 55 makes the reset to 0
    // visible, and seeding 0 makes the expected 0.1 the step of one win.
    GameController::rewardgems() = 55;
    GameController::tulprocess() = 0.0f;
    // No frames are run afterwards: the two effects must come from Win itself, not from the result
    // step 3 s later.
    b.gc().Win();
    EXPECT_EQ(GameController::rewardgems(), 0);
    EXPECT_FLOAT_EQ(GameController::tulprocess(), 0.1f);
}

// ---------------------------------------------------------------- online outcome by team

struct OnlineCase {
    const char* name;
    // Which end the battle logic reports. As the case names tell, Win means the left side won and
    // Lose that the right side did, whichever device is asking.
    bool callWin;
    // The side the local device plays: 1 is left, -1 is right.
    std::int32_t teamId;
    // The opponent has gone, and the game had already ended. The second flag cancels the effect of
    // the first.
    bool otherOffline, isEndGame;
    bool localWins;
};

class BattleEndOnline : public testing::TestWithParam<OnlineCase> {};

// With team 1 the reported outcome stands, and with team -1 it is reversed: Win on the right
// device sets `lose`. If the opponent is offline the local side wins whichever call is made,
// unless the game had already ended, in which case the ordinary rule by team applies again.
TEST_P(BattleEndOnline, EachDeviceTranslatesTheOutcomeByItsTeam) {
    const OnlineCase& c = GetParam();
    ResultPorts ports;
    ResultBattle b(GameType::MATCH, BattleMode::Match);
    GameController& gc = b.gc();
    MatchManager& mm = MatchManager::instance();
    mm.isOnMatch = true;
    mm.teamId = c.teamId;
    mm.otherOffline = c.otherOffline;
    mm.isEndGame = c.isEndGame;
    // An arbitrary non-zero frame number, so that finding it in startFrameid proves it was copied
    // at the moment of the end.
    gc.frameid = 321;
    if (c.callWin) gc.Win(); else gc.Lose();
    // The two flags are checked separately because exactly one of them must be set; a device with
    // both or neither would have no clear result.
    EXPECT_EQ(gc.win, c.localWins);
    EXPECT_EQ(gc.lose, !c.localWins);
    EXPECT_EQ(gc.startFrameid, 321);
    // No engine delay online: the frame logic takes it from here.
    EXPECT_FALSE(gc.isInvoking("DelayedWin"));
    EXPECT_FALSE(gc.isInvoking("DelayedLose"));
    // The manager is a singleton that outlives this battle, so the fields set above are put back
    // for the tests that follow. The checks before this point are EXPECTs, which do not return, so
    // a failed case still gets here.
    mm.isOnMatch = false;
    mm.otherOffline = mm.isEndGame = false;
    mm.teamId = 1;
}

INSTANTIATE_TEST_SUITE_P(
    Teams, BattleEndOnline,
    testing::Values(OnlineCase{"LeftWinsOnTheLeft", true, 1, false, false, true},
                    OnlineCase{"LeftWinsOnTheRight", true, -1, false, false, false},
                    OnlineCase{"LeftWinsOnTheRightOpponentGone", true, -1, true, false, true},
                    OnlineCase{"LeftWinsOnTheRightOpponentGoneAfterTheEnd", true, -1, true, true, false},
                    OnlineCase{"RightWinsOnTheRight", false, -1, false, false, true},
                    OnlineCase{"RightWinsOnTheLeft", false, 1, false, false, false},
                    OnlineCase{"RightWinsOnTheLeftOpponentGone", false, 1, true, false, true}),
    [](const testing::TestParamInfo<OnlineCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- win results by game type

struct WinCase {
    const char* name;
    GameType type;
    bool screen;  // the win screen comes up
    // Puts the ports into the state the row needs. It may be null, which leaves them at their
    // defaults.
    std::function<void(ResultPorts&)> arrange;
    // The row's own checks. It is called without a null test, and an empty std::function throws
    // when called, so a row must supply one.
    std::function<void(ResultPorts&, ResultBattle&)> check;
};

class BattleWinResults : public testing::TestWithParam<WinCase> {};

// Covers the whole path from Win through the 3 s delay to the result step. Checks common to the
// rows stand here, split by whether the win screen is expected, and what differs by game type is
// left to the row.
TEST_P(BattleWinResults, HandTheResultOnAndFillThePanel) {
    const WinCase& c = GetParam();
    ResultPorts ports;
    // Runs before the battle is constructed, so the battle finds the ports already in the row's
    // state.
    if (c.arrange) c.arrange(ports);
    ResultBattle b(c.type);
    // 72.4 s of battle at the win, 75.5 s at its result 3 s later.
    b.gc().sceneLoadedAt = b.battle.world.time().time() - 72.4f;
    // Static state, set by hand so that a row does not depend on what ran before it.
    GameController::_isfirst() = true;
    b.gc().Win();
    // Thirty-one frames, just enough to pass the 3 s delay. The battle time then stands near 72.4
    // + 3.1 = 75.5 s, the figure the rows check.
    RunFor(b, 3.1f);
    EXPECT_EQ(b.Shown(b.hud->winScreen), c.screen);
    if (c.screen) {
        // Gems are generated once for a shown win. The size is asserted first because the next
        // line, and several rows, read entry 0.
        ASSERT_EQ(ports.progress.gemTypes.size(), 1u);
        EXPECT_EQ(ports.progress.gemTypes[0], c.type);
        EXPECT_EQ(GameController::rewardgems(), ports.progress.generated);
        EXPECT_EQ(b.battle.world.time().timeScale(), 0.0f);
    } else {
        // Game types without a win screen must not generate gems either.
        EXPECT_TRUE(ports.progress.gemTypes.empty());
    }
    c.check(ports, b);
}

// Rows in the order name, game type, whether the win screen shows, arrange, check. The two
// functions are lambdas without captures and work only on the ports and battle passed to them, so
// rows cannot affect one another through this table.
const std::vector<WinCase> kWinCases = {
    {"Campaign", GameType::CAMPAIGN, true, nullptr,
     [](ResultPorts& p, ResultBattle& b) {
         EXPECT_EQ(std::count(p.progress.calls.begin(), p.progress.calls.end(), "NextLevel"), 1);
         EXPECT_EQ(p.progress.gemLevels[0], 3);
         // The tolerance of 0.2 s allows for the result step falling a 0.1 s frame earlier or
         // later than the nominal 75.5 s.
         EXPECT_NEAR(p.progress.campaignTime, 75.5f, 0.2f);
         EXPECT_NEAR(p.progress.campaignTotal, 75.5f, 0.2f);
         EXPECT_EQ(p.progress.starsAwarded, std::vector<std::int32_t>{2});
         // The clock text drops the fraction: 75.5 s is one minute and 15 whole seconds, not
         // 01:16.
         EXPECT_EQ(b.PanelText(&WinMenu::timeText), "01:15");
         EXPECT_EQ(b.PanelText(&WinMenu::winMessageText), "Well fought");
         EXPECT_TRUE(WinMenu::IsActive(b.Panel()->titleText));
         // The title and the tournament profiles exclude each other; the tournament row below
         // expects the opposite pair.
         EXPECT_FALSE(WinMenu::IsActive(b.Panel()->tournamentModeProfiles));
         // An ordinary campaign win fades once and loads no scene. The next row, where the
         // campaign has just been completed, expects the reverse.
         EXPECT_EQ(p.frontend.fades, 1);
         EXPECT_TRUE(p.frontend.scenes.empty());
     }},
    {"CampaignJustCompleted", GameType::CAMPAIGN, true,
     [](ResultPorts& p) { p.progress.completion = 1.0f; },
     [](ResultPorts& p, ResultBattle&) {
         // Completion has reached 1 while finishedMode was not arranged, so this win ends the
         // campaign: the ending scene is loaded in place of the fade, and CampaignComplete is
         // reported to progress.
         EXPECT_EQ(p.frontend.scenes, std::vector<std::string>{"EndOfGame"});
         EXPECT_EQ(p.frontend.fades, 0);
         EXPECT_NE(std::find(p.progress.calls.begin(), p.progress.calls.end(), "CampaignComplete"),
                   p.progress.calls.end());
     }},
    {"CampaignCompletedBefore", GameType::CAMPAIGN, true,
     [](ResultPorts& p) {
         p.progress.completion = 1.0f;
         // The one difference from the row above. With the mode already finished, full completion
         // no longer triggers the ending, and the win is treated as an ordinary one with a fade.
         p.progress.finishedMode = true;
     },
     [](ResultPorts& p, ResultBattle&) {
         EXPECT_TRUE(p.frontend.scenes.empty());
         EXPECT_EQ(p.frontend.fades, 1);
     }},
    {"Saga", GameType::SAGA, true, nullptr,
     [](ResultPorts& p, ResultBattle& b) {
         // The whole list is compared, so an extra or repeated call to the modes fails as surely
         // as a missing one.
         EXPECT_EQ(p.modes.calls, std::vector<std::string>{"LevelCompleted"});
         EXPECT_EQ(p.progress.starsAwarded, std::vector<std::int32_t>{3});
         EXPECT_EQ(p.progress.gemLevels[0], 1);
         EXPECT_EQ(b.PanelText(&WinMenu::winMessageText), "Well done!");
         EXPECT_EQ(b.PanelText(&WinMenu::timeText), "01:15");
         // Checked as the last entry, which fixes the order: no other recorded progress call may
         // follow it.
         EXPECT_EQ(p.progress.calls.back(), "SagaFinish6");
     }},
    {"SagaWithoutData", GameType::SAGA, false, [](ResultPorts& p) { p.modes.missionData = false; },
     [](ResultPorts& p, ResultBattle&) { EXPECT_TRUE(p.progress.starsAwarded.empty()); }},
    {"TournamentRound", GameType::TOURNAMENT, true, nullptr,
     [](ResultPorts& p, ResultBattle& b) {
         EXPECT_EQ(p.modes.calls, std::vector<std::string>{"NextRound"});
         EXPECT_EQ(p.progress.starsAwarded, std::vector<std::int32_t>{4});
         // In a tournament the profiles take the place of the title on the panel.
         EXPECT_FALSE(WinMenu::IsActive(b.Panel()->titleText));
         EXPECT_TRUE(WinMenu::IsActive(b.Panel()->tournamentModeProfiles));
         EXPECT_EQ(b.PanelText(&WinMenu::timeText), "01:15");
     }},
    {"TournamentWon", GameType::TOURNAMENT, true, [](ResultPorts& p) { p.modes.tournamentWon = true; },
     [](ResultPorts& p, ResultBattle&) { EXPECT_EQ(p.progress.starsAwarded, std::vector<std::int32_t>{9}); }},
    {"EndlessGhouls", GameType::ENDLESS_GHOULS, true, nullptr,
     [](ResultPorts& p, ResultBattle& b) {
         EXPECT_EQ(p.progress.upgradePoints, 2);
         EXPECT_EQ(p.progress.starsAwarded, std::vector<std::int32_t>{2});
         const std::string message = b.PanelText(&WinMenu::winMessageText);
         // rfind with start position 0 can match only at the beginning, so this is a starts-with
         // test. The number and the space after it are fixed, while the wording behind them is
         // left free.
         EXPECT_EQ(message.rfind("20 ", 0), 0u) << message;
         // The leading line break requires 120 to open a later line of the message, so the same
         // digits elsewhere in the text would not count.
         EXPECT_NE(message.find("\n120 "), std::string::npos) << message;
         WinMenu* panel = b.Panel();
         EXPECT_TRUE(WinMenu::IsActive(panel->endlessBackground));
         // The endless panel lands its gems on the tournament pad; the normal pad and the gem text
         // must be off, so that the two layouts never show together.
         EXPECT_TRUE(WinMenu::IsActive(panel->gemLandingPadTournament));
         EXPECT_FALSE(WinMenu::IsActive(panel->gemLandingPad));
         EXPECT_FALSE(WinMenu::IsActive(panel->gemsText));
         EXPECT_FALSE(WinMenu::IsActive(panel->titleText));
     }},
    {"TowerNext", GameType::TOWER, true,
     [](ResultPorts& p) {
         // Level 2 is the last one finished and level 3 is being played, so the win is new
         // progress: towerFinished moves to 3, two upgrade points are earned and the time is
         // recorded.
         p.progress.towerFinished = 2;
         p.progress.mapLevel = 3;
     },
     [](ResultPorts& p, ResultBattle& b) {
         EXPECT_EQ(p.progress.towerFinished, 3);
         EXPECT_EQ(p.progress.upgradePoints, 2);
         EXPECT_EQ(p.progress.gemLevels[0], 3);
         EXPECT_EQ(b.PanelText(&WinMenu::gemsText), "17");
         EXPECT_NEAR(p.progress.campaignTime, 75.5f, 0.2f);
     }},
    {"TowerReplayed", GameType::TOWER, true,
     [](ResultPorts& p) {
         // Level 3 lies below the 5 already finished. The win still brings up its screen and gems,
         // but progress stays at 5, with no upgrade points and no recorded time.
         p.progress.towerFinished = 5;
         p.progress.mapLevel = 3;
         p.modes.towerMax = 5;
     },
     [](ResultPorts& p, ResultBattle&) {
         EXPECT_EQ(p.progress.towerFinished, 5);
         EXPECT_EQ(p.progress.upgradePoints, 0);
         // An exact comparison is fine here because the value is expected to stay at its untouched
         // zero, not to be the result of a calculation.
         EXPECT_EQ(p.progress.campaignTime, 0.0f);
     }},
    {"Replay", GameType::FIGHT_BACK, false, nullptr,
     [](ResultPorts& p, ResultBattle&) { EXPECT_TRUE(p.progress.starsAwarded.empty()); }},
};

INSTANTIATE_TEST_SUITE_P(GameTypes, BattleWinResults, testing::ValuesIn(kWinCases),
                         [](const testing::TestParamInfo<WinCase>& i) { return std::string(i.param.name); });

// A won match: the message by how the opponent left, the ladder, the profile request and
// the replay upload from the configured minimum length.
struct MatchWinCase {
    const char* name;
    bool surrender, offline;
    // The replay's length and the shortest length to upload, both in seconds. A minimum of 0
    // switches uploading off; it does not mean that any length will do.
    std::int32_t gameTime, minimum;
    const char* message;
    bool uploaded;
};

class BattleWinMatch : public testing::TestWithParam<MatchWinCase> {};

// Calls the match's result step directly, without Win and its delay, so the numbers depend only on
// what is seeded here. The replay length governs two separate things: the upload, by the
// configured minimum, and the share button, by a fixed two minutes.
TEST_P(BattleWinMatch, SettlesTheLadderAndUploadsLongEnoughReplays) {
    const MatchWinCase& c = GetParam();
    ResultPorts ports;
    ports.publisher.fightBackTime = c.minimum;
    // Seeds that tell the counters apart: a win must take winTimes from 4 to 5 and the run from 1
    // to 2, while the profile request repeats the 9 fights as its allTimes.
    ports.online.profile.winTimes = 4;
    ports.online.profile.winRepeatedly = 1;
    ports.online.profile.fightTimes = 9;
    ResultBattle b(GameType::MATCH);
    MatchManager& mm = MatchManager::instance();
    // The singleton owns the replay. It is released again at the end, so that no later test finds
    // it.
    mm.fightBack = std::make_unique<FightBack>();
    mm.fightBack->gameTime = c.gameTime;
    mm.surrender = c.surrender;
    mm.otherOffline = c.offline;
    b.gc().WinMatch(b.gc().PrepareWinMenu());
    EXPECT_EQ(b.PanelText(&WinMenu::winMessageText), c.message);
    // The surrender flag is used up by the result; left set, it would colour the message of the
    // next match.
    EXPECT_FALSE(mm.surrender);
    // The minimum is inclusive: 60 s against 60 uploads and 59 s against 60 does not. With a
    // minimum of 0, even 500 s is not uploaded.
    EXPECT_EQ(ports.publisher.uploads.size(), c.uploaded ? 1u : 0u);
    EXPECT_EQ(ports.online.ladder["WIN"], 1);
    EXPECT_EQ(ports.online.ladder["FIGHT"], 1);
    EXPECT_EQ(ports.online.profile.score, 1234);
    EXPECT_EQ(ports.online.profile.winTimes, 5);
    EXPECT_EQ(ports.online.profile.winRepeatedly, 2);
    ASSERT_EQ(ports.social.requests.size(), 1u);
    EXPECT_EQ(ports.social.requests[0].first, 3);
    EXPECT_EQ(ports.social.requests[0].second["fightType"], "win");
    EXPECT_EQ(ports.social.requests[0].second["allTimes"], 9);
    // The replay may be shared once it is two minutes long (the win raised the score).
    EXPECT_EQ(mm.fightBack->res, 1234);
    // Lengths of 200 s and 500 s show the button, 59 s and 60 s hide it. The 500 s row has uploads
    // switched off, so sharing does not depend on the upload setting.
    EXPECT_EQ(WinMenu::IsActive(b.Panel()->shareBtn), c.gameTime >= 120);
    mm.otherOffline = false;
    mm.fightBack.reset();
}

INSTANTIATE_TEST_SUITE_P(
    Opponents, BattleWinMatch,
    testing::Values(MatchWinCase{"Surrendered", true, false, 200, 60, "对手投降", true},
                    MatchWinCase{"WentOffline", false, true, 59, 60, "对手逃跑", false},
                    MatchWinCase{"Beaten", false, false, 60, 60, "战胜对手", true},
                    MatchWinCase{"UploadsOff", false, false, 500, 0, "战胜对手", false}),
    [](const testing::TestParamInfo<MatchWinCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- campaign unlocks and times

struct UnlockCase {
    std::int32_t mapLevel;
    // The unit the level unlocks, or NONE for a level without one.
    UnitType unit;
    bool addedToTeams;
    // What the armory points to afterwards. It equals the unlocked unit except at level 1, which
    // unlocks ZAZEVOVARO but highlights ARCHER.
    UnitType highlight;
};

class BattleCampaignUnlocks : public testing::TestWithParam<UnlockCase> {};

TEST_P(BattleCampaignUnlocks, FirstReachingAMapLevelUnlocksItsUnit) {
    const UnlockCase& c = GetParam();
    ResultPorts ports;
    ports.progress.mapLevel = c.mapLevel;
    // One below the level being won, which makes this the first time it is reached. Level 1 starts
    // from 0.
    ports.online.maxLevel = c.mapLevel - 1;
    ResultBattle b(GameType::CAMPAIGN);
    b.gc().WinCampaign(b.gc().PrepareWinMenu());
    EXPECT_EQ(ports.online.maxLevel, c.mapLevel);
    EXPECT_EQ(ports.online.armory, c.highlight);
    if (c.unit != UnitType::NONE) {
        EXPECT_EQ(ports.progress.unlock[c.unit], 9);
    } else {
        // Rows without a unit need their own check: asking the map for NONE with the index
        // operator would itself insert an entry.
        EXPECT_TRUE(ports.progress.unlock.empty());
    }
    // Comparing the whole list shows that the unit was added just once and that nothing else came
    // with it. Levels 8, 10 and 11 unlock a unit without adding it to the teams.
    EXPECT_EQ(ports.online.addedToTeams,
              c.addedToTeams ? std::vector<UnitType>{c.unit} : std::vector<UnitType>{});

    // Winning it again unlocks nothing more.
    ResultPorts again;
    again.progress.mapLevel = c.mapLevel;
    // The highest level now equals the one being won, so it is no longer new.
    again.online.maxLevel = c.mapLevel;
    b.gc().WinCampaign(b.gc().PrepareWinMenu());
    // A repeated win is expected to leave MINER here. That differs from first reaching a level
    // without a unit, such as 3, where the highlight is expected to become NONE.
    EXPECT_EQ(again.online.armory, UnitType::MINER);
    EXPECT_TRUE(again.progress.unlock.empty());
}

INSTANTIATE_TEST_SUITE_P(
    MapLevels, BattleCampaignUnlocks,
    testing::Values(UnlockCase{1, UnitType::ZAZEVOVARO, true, UnitType::ARCHER},
                    UnlockCase{2, UnitType::ARCHER, true, UnitType::ARCHER},
                    UnlockCase{3, UnitType::NONE, false, UnitType::NONE},
                    UnlockCase{4, UnitType::RARUZEZE, true, UnitType::RARUZEZE},
                    UnlockCase{5, UnitType::NONE, false, UnitType::NONE},
                    UnlockCase{6, UnitType::DORURURU, true, UnitType::DORURURU},
                    UnlockCase{7, UnitType::NONE, false, UnitType::NONE},
                    UnlockCase{8, UnitType::NOKTARIS, false, UnitType::NOKTARIS},
                    UnlockCase{9, UnitType::GIANT, true, UnitType::GIANT},
                    UnlockCase{10, UnitType::VESPARO, false, UnitType::VESPARO},
                    UnlockCase{11, UnitType::ZOMBIE_RISER, false, UnitType::ZOMBIE_RISER},
                    UnlockCase{12, UnitType::NONE, false, UnitType::NONE},
                    UnlockCase{13, UnitType::NONE, false, UnitType::NONE}),
    [](const testing::TestParamInfo<UnlockCase>& i) { return "Level" + std::to_string(i.param.mapLevel); });

TEST(BattleCampaignUnlocksOwned, AnOwnedUnitHighlightsOnlyOnTheFirstLevel) {
    for (std::int32_t mapLevel : {1, 2, 9}) {
        ResultPorts ports;
        ports.progress.mapLevel = mapLevel;
        ports.online.maxLevel = mapLevel - 1;
        const UnitType unit = mapLevel == 1 ? UnitType::ZAZEVOVARO : mapLevel == 2 ? UnitType::ARCHER : UnitType::GIANT;
        // The unit is owned before the level is first won, recorded with the same value 9 that the
        // unlock itself writes.
        ports.progress.unlock[unit] = 9;
        ResultBattle b(GameType::CAMPAIGN);
        b.gc().WinCampaign(b.gc().PrepareWinMenu());
        // For an owned unit the highlight stays off at levels 2 and 9. Level 1 highlights ARCHER,
        // which is not the unit it unlocks, so owning ZAZEVOVARO does not suppress it.
        EXPECT_EQ(ports.online.armory, mapLevel == 1 ? UnitType::ARCHER : UnitType::NONE) << mapLevel;
        EXPECT_TRUE(ports.online.addedToTeams.empty()) << mapLevel;
    }
}

struct BestTimeCase {
    const char* name;
    float finish;
    // When false, level 12 has no stored time, so the sum over the campaign cannot be formed.
    bool allTwelve;
    double stored;
    bool uploaded;
};

class BattleCampaignBestTime : public testing::TestWithParam<BestTimeCase> {};

// Two decisions are tested apart: a finish replaces the stored time only when it is lower, and the
// sum is uploaded only when a time was improved and all twelve levels have one.
TEST_P(BattleCampaignBestTime, KeepsTheBestAndUploadsTheSumOfAllTwelve) {
    const BestTimeCase& c = GetParam();
    ResultPorts ports;
    ports.progress.mapLevel = 5;
    // Already above level 5, so the unlock step for newly reached levels stays out of this test.
    ports.online.maxLevel = 12;
    // Best times of the twelve levels: 60.7, 61.7, ... (level 5's is 95.2).
    for (std::int32_t l = 1; l <= 12; ++l)
        if (c.allTwelve || l != 12) ports.online.times["totalTime_NORMAL_" + std::to_string(l)] = 59.7 + l;
    // Replaces the 64.7 that the loop stored for level 5, so that 94.9 s is an improvement and
    // 95.6 s is not.
    ports.online.times["totalTime_NORMAL_5"] = 95.2;
    ResultBattle b(GameType::CAMPAIGN);
    // Moves the scene's start back, so the battle appears to have lasted `finish` seconds without
    // running any frames.
    b.gc().sceneLoadedAt = b.battle.world.time().time() - c.finish;
    b.gc().WinCampaign(b.gc().PrepareWinMenu());
    // The finish time goes through float subtraction while the stored values are doubles, hence a
    // small tolerance. Fractions are kept: only the uploaded sum works in whole seconds.
    EXPECT_NEAR(ports.online.times["totalTime_NORMAL_5"], c.stored, 1e-3);
    if (c.uploaded) {
        ASSERT_EQ(ports.social.requests.size(), 1u);
        EXPECT_EQ(ports.social.requests[0].first, 14);
        // 60 + 61 + 62 + 63 + 94 + 65 + ... + 71: whole seconds of each best time.
        std::int64_t sum = 0;
        // Each time is cut to whole seconds before adding: 60.7 counts as 60, and the improved
        // 94.9 as 94. The sum is 816; rounding instead, or adding first and cutting afterwards,
        // would give a larger number.
        for (std::int32_t l = 1; l <= 12; ++l) sum += l == 5 ? 94 : 59 + l;
        EXPECT_EQ(ports.social.requests[0].second["singleRankData"], sum);
        EXPECT_EQ(ports.social.requests[0].second["rankType"], "totalTime");
    } else {
        // Reached in two ways: the slower finish changes nothing, while the faster one without
        // level 12 is stored but leaves the total incomplete.
        EXPECT_TRUE(ports.social.requests.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Times, BattleCampaignBestTime,
    testing::Values(BestTimeCase{"Slower", 95.6f, true, 95.2, false},
                    BestTimeCase{"Faster", 94.9f, true, 94.9, true},
                    BestTimeCase{"FasterWithoutLevel12", 94.9f, false, 94.9, false}),
    [](const testing::TestParamInfo<BestTimeCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- lose results

struct LoseCase {
    const char* name;
    GameType type;
    // None is for game types that end without a defeat screen: the tournament, which loads a scene
    // instead, and the replay.
    enum class Screen { None, Defeat, EndlessDefeat } screen;
    std::vector<std::string> modeCalls;
    std::vector<std::string> scenes;
};

class BattleLoseResults : public testing::TestWithParam<LoseCase> {};

// The two defeat screens are compared separately, so showing the wrong one, or both, fails. The
// mode calls and scenes are compared as whole lists, which makes an empty list in a row mean that
// nothing may be recorded.
TEST_P(BattleLoseResults, ShowTheDefeatScreenOfTheGameType) {
    const LoseCase& c = GetParam();
    ResultPorts ports;
    ResultBattle b(c.type);
    b.gc().Lose();
    RunFor(b, 3.1f);
    EXPECT_EQ(b.Shown(b.hud->defeatScreen), c.screen == LoseCase::Screen::Defeat);
    EXPECT_EQ(b.Shown(b.hud->endlessGhoulsDefeatScreen), c.screen == LoseCase::Screen::EndlessDefeat);
    EXPECT_FALSE(b.Shown(b.hud->winScreen));
    EXPECT_EQ(ports.modes.calls, c.modeCalls);
    EXPECT_EQ(ports.frontend.scenes, c.scenes);
    // Time stops in all rows, including those that show no screen.
    EXPECT_EQ(b.battle.world.time().timeScale(), 0.0f);
    EXPECT_TRUE(ports.progress.gemTypes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    GameTypes, BattleLoseResults,
    testing::Values(LoseCase{"Campaign", GameType::CAMPAIGN, LoseCase::Screen::Defeat, {}, {}},
                    LoseCase{"Saga", GameType::SAGA, LoseCase::Screen::Defeat, {}, {}},
                    // Straight back to the ladder, the tournament over.
                    LoseCase{"Tournament", GameType::TOURNAMENT, LoseCase::Screen::None,
                             {"FinishTournament", "FinishTournament"}, {"Tournament"}},
                    LoseCase{"EndlessGhouls", GameType::ENDLESS_GHOULS, LoseCase::Screen::EndlessDefeat, {}, {}},
                    LoseCase{"Tower", GameType::TOWER, LoseCase::Screen::Defeat, {}, {}},
                    LoseCase{"Replay", GameType::FIGHT_BACK, LoseCase::Screen::None, {}, {}}),
    [](const testing::TestParamInfo<LoseCase>& i) { return std::string(i.param.name); });

TEST(BattleLoseMatch, SettlesTheLossAndBreaksTheRun) {
    ResultPorts ports;
    // A run of three wins, so that its fall to 0 can be seen.
    ports.online.profile.winRepeatedly = 3;
    ResultBattle b(GameType::MATCH);
    // Runs the result step at once, in place of Lose followed by 3 s of frames.
    b.gc().DelayedLose();
    EXPECT_TRUE(b.Shown(b.hud->defeatScreen));
    EXPECT_EQ(ports.online.ladder["FIGHT"], 1);
    // Uses count because the index operator would create the missing entry.
    EXPECT_EQ(ports.online.ladder.count("WIN"), 0u);
    EXPECT_EQ(ports.online.profile.winRepeatedly, 0);
    EXPECT_EQ(ports.online.profile.score, 1134);
    ASSERT_EQ(ports.social.requests.size(), 1u);
    EXPECT_EQ(ports.social.requests[0].second["fightType"], "lose");
}

TEST(BattleLoseCampaign, CountsThePlayTimeOfAnUnfinishedCampaign) {
    for (bool finished : {false, true}) {
        ResultPorts ports;
        ports.progress.campaignFinished = finished;
        ResultBattle b(GameType::CAMPAIGN);
        // The scene began 40 s ago. That time is added to the campaign's total only while the
        // campaign is unfinished, and a loss leaves campaignTime, which a win fills, at 0 in both
        // runs.
        b.gc().sceneLoadedAt = b.battle.world.time().time() - 40.0f;
        b.gc().DelayedLose();
        EXPECT_NEAR(ports.progress.campaignTotal, finished ? 0.0f : 40.0f, 0.01f);
        EXPECT_EQ(ports.progress.campaignTime, 0.0f);
    }
}

// The defeat screen tells the battle's time as the win screen does: 72.4 s at the fall,
// 75.5 s when the screen comes up.
TEST(BattleLoseTime, TheDefeatScreenShowsTheBattlesTimeLikeTheWinScreen) {
    // These are the types that end on the ordinary defeat screen. Endless ghouls has a screen of
    // its own, and the tournament and the replay show none.
    for (GameType type : {GameType::CAMPAIGN, GameType::SAGA, GameType::TOWER, GameType::MATCH}) {
        // Adds the type's number to a failure message, since the checks below do not tell which
        // pass of the loop they belong to.
        SCOPED_TRACE(static_cast<int>(type));
        ResultPorts ports;
        ResultBattle b(type);
        b.gc().sceneLoadedAt = b.battle.world.time().time() - 72.4f;
        b.gc().Lose();
        RunFor(b, 3.1f);
        ASSERT_TRUE(b.Shown(b.hud->defeatScreen));
        auto* menu = b.hud->defeatScreen->getComponent<DefeatMenu>();
        // Both pointers are asserted before use; the text read below would otherwise dereference a
        // null menu.
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->timeText, nullptr);
        EXPECT_EQ(WinMenu::GetText(menu->timeText), "01:15");
    }
}

// In a match the battle runs on match time, which the scene's clock does not follow: the
// defeat screen tells the match's 75 s, as the win screen does.
TEST(BattleLoseTime, TheDefeatScreenOfAMatchShowsTheMatchTime) {
    ResultPorts ports;
    ResultBattle b(GameType::MATCH);
    MatchManager& match = MatchManager::instance();
    match.isOnMatch = true;
    // Match time counts 4096 to the second, so this is 75 s and a small fraction (100/4096, about
    // 0.02 s) that the text must drop.
    match.frameTime = 75 * 4096 + 100;
    // By the scene's clock the battle has lasted no time at all, so a screen that used the wrong
    // clock would not show 01:15.
    b.gc().sceneLoadedAt = b.battle.world.time().time();
    b.gc().DelayedLose();
    // The results are copied into locals first and the singleton is restored next. Only then come
    // the checks, because a failed ASSERT returns and would leave the match switched on for later
    // tests.
    const bool shown = b.Shown(b.hud->defeatScreen);
    auto* menu = b.hud->defeatScreen->getComponent<DefeatMenu>();
    const std::string text = menu ? WinMenu::GetText(menu->timeText) : "";
    match.isOnMatch = false;
    match.frameTime = 0;
    ASSERT_TRUE(shown);
    EXPECT_EQ(text, "01:15");
}

// ---------------------------------------------------------------- helpers of the results

struct LevelnumCase {
    GameType type;
    std::int32_t day;
    std::int32_t expected;
};

class BattleCurLevelnum : public testing::TestWithParam<LevelnumCase> {};

// The campaign gives the map level itself, and endless ghouls derives its number from the day: day
// 1 gives 2000, day 11 gives 2002 and day 12, which has no number, gives 0. The tournament, saga
// and match rows expect fixed numbers.
TEST_P(BattleCurLevelnum, NamesTheLevelForReportsAndRestarts) {
    ResultPorts ports;
    ports.progress.mapLevel = 7;
    ports.modes.day = GetParam().day;
    ResultBattle b(GetParam().type);
    EXPECT_EQ(b.gc().GetCurLevelnum(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Types, BattleCurLevelnum,
                         testing::Values(LevelnumCase{GameType::CAMPAIGN, 0, 7},
                                         LevelnumCase{GameType::ENDLESS_GHOULS, 11, 2002},
                                         LevelnumCase{GameType::ENDLESS_GHOULS, 1, 2000},
                                         LevelnumCase{GameType::ENDLESS_GHOULS, 12, 0},
                                         LevelnumCase{GameType::TOURNAMENT, 0, 1001},
                                         LevelnumCase{GameType::SAGA, 0, 3001},
                                         LevelnumCase{GameType::MATCH, 0, 5001}));

TEST(BattlePersonalityLostMessage, IsOneOfTheOpponentsDefeatLines) {
    ResultPorts ports;
    ResultBattle b(GameType::TOURNAMENT);
    // With no personality on the level the message is empty. The second check, below, covers a
    // personality that has no lines yet.
    EXPECT_EQ(b.gc().PersonalityLostMessage(), "");
    engine::Object& o = b.battle.world.createObject("Opponent");
    Personality& opponent = o.addComponent<Personality>();
    b.level->personality = &opponent;
    EXPECT_EQ(b.gc().PersonalityLostMessage(), "");
    opponent.aiLost = {"Not again", "You were lucky", "Next time"};
    std::set<std::string> seen;
    // Enough draws to meet all three lines: if they are equally likely, one of them stays unseen
    // with a chance of (2/3)^200, which is practically zero. Comparing the sets also shows that
    // nothing outside the list is returned.
    for (int i = 0; i < 200; ++i) seen.insert(b.gc().PersonalityLostMessage());
    EXPECT_EQ(seen, std::set<std::string>(opponent.aiLost.begin(), opponent.aiLost.end()));
}

TEST(BattleTournamentProfiles, ShowOnlyTheOpponentsProfile) {
    ResultPorts ports;
    ResultBattle b(GameType::TOURNAMENT);
    WinMenu* panel = b.gc().PrepareWinMenu();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->tournamentModeProfiles, nullptr);
    engine::Object& o = b.battle.world.createObject("Opponent");
    Personality& opponent = o.addComponent<Personality>();
    // Written in capitals while the matching child is called "Default", so the profile must be
    // found without regard to case.
    opponent.name = "DEFAULT";
    b.level->personality = &opponent;
    b.gc().WinTournament(panel);
    const auto& profiles = panel->tournamentModeProfiles->children();
    // Without this, an empty list of profiles would pass the loop below without checking anything.
    ASSERT_FALSE(profiles.empty());
    for (const auto& child : profiles) EXPECT_EQ(child->active, child->name == "Default") << child->name;
}

TEST(BattleHudCanvases, AResultHidesEveryTopLevelElement) {
    ResultPorts ports;
    ResultBattle b(GameType::CAMPAIGN);
    engine::Object& canvasObject = b.battle.world.createObject("HudCanvas");
    auto& canvas = canvasObject.addComponent<engine::ui::CanvasComponent>();
    auto& panel = canvas.canvas().add<engine::ui::Widget>("Panel");
    auto& inner = panel.add<engine::ui::Widget>("Inner");
    canvas.canvas().add<engine::ui::Widget>("Other");
    b.hud->canvases = {&canvas};
    b.gc().DisableAllHudElementsFromCanvases();
    for (const auto& child : canvas.canvas().children()) EXPECT_FALSE(child->active) << child->name;
    // Only the direct children are switched off. A nested widget keeps its own flag and disappears
    // with its parent, so switching the parent on again brings it back as it was.
    EXPECT_TRUE(inner.active);
}

}  // namespace
}  // namespace ardenfall
