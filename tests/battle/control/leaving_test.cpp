// Leaving the battle: the scene each game type leads to (and what is done on the way), the
// settlement of an online match, the price of surrendering, the endless night's save and
// quit, quitting the app mid-night, and a whole offline battle from the statue's fall to
// the scene after the win screen.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/root/game_wiring.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/win_menu.h"
#include "battle/core/match/fight_back.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/widget.h"
#include "frontend/loading_screen.h"
#include "tests/battle/control/results_fixture.h"
#include "tests/startup/startup_fixture.h"

namespace ardenfall {
namespace {

using testing_support::BattleMode;
using testing_support::ResultBattle;
using testing_support::ResultPorts;

// One finished battle and what leaving it must do. The fields from won to campaignFinished set up
// the result and the player's progress; the rest are the expected effects.
struct QuitCase {
    const char* name;
    GameType type;
    bool won;
    std::int32_t day, gems, upgradePoints;
    bool campaignFinished;
    // Compared as a whole list, so a second scene load fails the case just as a wrong one does. An
    // empty list means that no scene is loaded.
    std::vector<std::string> scenes;
    int overlays;
    // Set for an endless win that goes to the Armory, but not for a campaign win that goes there
    // to spend points. The scene name alone does not tell the two apart.
    bool redirectToArmory;
    // The calls that the modes port must have recorded, in order. Empty means that leaving changes
    // nothing in the mode's run.
    std::vector<std::string> modeCalls;
};

class LeavingByGameType : public testing::TestWithParam<QuitCase> {};

// Runs Quit on a battle whose result is already decided and compares everything the recording
// ports saw with the row. The ports are declared before the battle, so they are destroyed after
// it.
TEST_P(LeavingByGameType, GoesToTheSceneOfTheGameType) {
    const QuitCase& c = GetParam();
    ResultPorts ports;
    ports.modes.day = c.day;
    ports.progress.gems = c.gems;
    ports.progress.upgradePoints = c.upgradePoints;
    ports.progress.campaignFinished = c.campaignFinished;
    ResultBattle b(c.type);
    GameController& gc = b.gc();
    // Setting the winner by hand stands for playing the battle out. Quit then reads it to tell a
    // win from a loss, as in the endless, campaign and tournament rows.
    gc.WinningTeam = c.won ? gc.FriendlyTeam : gc.EnemyTeam;
    gc.Quit();
    EXPECT_EQ(ports.frontend.scenes, c.scenes);
    EXPECT_EQ(ports.frontend.overlays, c.overlays);
    EXPECT_EQ(ports.frontend.redirectToArmory, c.redirectToArmory);
    EXPECT_EQ(ports.modes.calls, c.modeCalls);
    // Checked for each game type: leaving must not let the old battle run on while the next scene
    // loads.
    EXPECT_EQ(b.battle.world.time().timeScale(), 0.0f);
}

// Neighbouring rows change one input at a time. Endless day 5 with 150 gems leads to the Shop, but
// 100 gems on the same day or 150 gems on day 4 lead to the Armory, so both the day and the gems
// count. A won campaign with 2 upgrade points goes to the Armory, unless the campaign is finished;
// a lost one goes to the Map even with points in hand.
INSTANTIATE_TEST_SUITE_P(
    Scenes, LeavingByGameType,
    testing::Values(
        QuitCase{"EndlessWonShopDay", GameType::ENDLESS_GHOULS, true, 5, 150, 0, false, {"Shop"}, 0, false, {}},
        QuitCase{"EndlessWonShopDayFewGems", GameType::ENDLESS_GHOULS, true, 5, 100, 0, false, {"Armory"}, 0, true, {}},
        QuitCase{"EndlessWonOtherDay", GameType::ENDLESS_GHOULS, true, 4, 150, 0, false, {"Armory"}, 0, true, {}},
        QuitCase{"EndlessLost", GameType::ENDLESS_GHOULS, false, 4, 0, 0, false, {"EndOfGhouls"}, 1, false,
                 {"FinishEndless", "NewEndless0"}},
        QuitCase{"CampaignWonNoPoints", GameType::CAMPAIGN, true, 0, 0, 0, false, {"Map"}, 0, false, {}},
        QuitCase{"CampaignWonWithPoints", GameType::CAMPAIGN, true, 0, 0, 2, false, {"Armory"}, 0, false, {}},
        QuitCase{"CampaignWonFinished", GameType::CAMPAIGN, true, 0, 0, 2, true, {"Map"}, 0, false, {}},
        QuitCase{"CampaignLost", GameType::CAMPAIGN, false, 0, 0, 2, false, {"Map"}, 0, false, {}},
        QuitCase{"Saga", GameType::SAGA, true, 0, 0, 0, false, {"SagaMenu"}, 0, false, {}},
        QuitCase{"TournamentWon", GameType::TOURNAMENT, true, 0, 0, 0, false, {"Tournament"}, 1, false, {}},
        QuitCase{"TournamentLost", GameType::TOURNAMENT, false, 0, 0, 0, false, {"Tournament"}, 1, false,
                 {"FinishTournament"}},
        QuitCase{"Tower", GameType::TOWER, false, 0, 0, 0, false, {"TowerMap"}, 0, false, {}},
        // A replay level played offline has nowhere to go; the battle stays frozen.
        QuitCase{"ReplayOffline", GameType::FIGHT_BACK, true, 0, 0, 0, false, {}, 0, false, {}}),
    [](const testing::TestParamInfo<QuitCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- restarting

struct RestartCase {
    // The fields up to campaignFinished are the setup. The others are the effects expected from
    // Restart, with scenes and modeCalls compared as whole lists.
    const char* name;
    GameType type;
    bool campaignFinished;
    std::vector<std::string> scenes;
    int overlays;
    std::vector<std::string> modeCalls;
    // Seconds expected on top of the starting total of 100, so 42 means the total ends at 142 and
    // 0 means it stays at 100.
    float totalTimeAdded;
};

class RestartingByGameType : public testing::TestWithParam<RestartCase> {};

// A restart lets time run again and plays the battle again, adding the 42 s played so far to
// the campaign's total time while the campaign is not finished; a tournament battle gives the
// run up and goes back to the ladder instead.
TEST_P(RestartingByGameType, PlaysTheBattleAgainAndCountsItsTime) {
    const RestartCase& c = GetParam();
    ResultPorts ports;
    ports.progress.campaignFinished = c.campaignFinished;
    ports.progress.campaignTotal = 100.0f;
    ResultBattle b(c.type);
    // Frozen first, as behind a result screen, so that the check for 1 after Restart proves that
    // Restart itself set the time scale.
    b.battle.world.time().setTimeScale(0.0f);
    // Back-dating the load makes the battle 42 s old without running frames. What counts is the
    // difference to the current time, so it does not matter if the value is negative.
    b.level->loadedAt = engine::currentTime().time() - 42.0f;
    b.gc().Restart();
    EXPECT_EQ(b.battle.world.time().timeScale(), 1.0f);
    EXPECT_EQ(ports.frontend.scenes, c.scenes);
    EXPECT_EQ(ports.frontend.overlays, c.overlays);
    EXPECT_EQ(ports.modes.calls, c.modeCalls);
    // The tolerance covers float rounding in the clock difference, for example 100 + 42 = 142 for
    // an unfinished campaign.
    EXPECT_NEAR(ports.progress.campaignTotal, 100.0f + c.totalTimeAdded, 0.01f);
}

// The two campaign rows differ in campaignFinished alone, which turns 42 added seconds into 0. The
// saga row adds its time to the same total, while the tournament row adds none although its
// campaign is unfinished too.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RestartingByGameType,
    testing::Values(RestartCase{"Campaign", GameType::CAMPAIGN, false, {"Game"}, 0, {}, 42.0f},
                    RestartCase{"CampaignFinished", GameType::CAMPAIGN, true, {"Game"}, 0, {}, 0.0f},
                    RestartCase{"Saga", GameType::SAGA, false, {"Game"}, 0, {}, 42.0f},
                    RestartCase{"Tournament", GameType::TOURNAMENT, false, {"Tournament"}, 1, {"FinishTournament"}, 0.0f}),
    [](const testing::TestParamInfo<RestartCase>& i) { return std::string(i.param.name); });

// No level is being played: nothing to restart, only the time scale comes back.
TEST(Restarting, WithoutALevelLeavesNothing) {
    ResultPorts ports;
    ResultBattle b(GameType::CAMPAIGN);
    b.battle.world.time().setTimeScale(0.0f);
    // Cleared after the battle is built, so the controller and its teams exist and the level alone
    // is missing when Restart looks for it.
    Level::Instance = nullptr;
    b.gc().Restart();
    EXPECT_EQ(b.battle.world.time().timeScale(), 1.0f);
    EXPECT_TRUE(ports.frontend.scenes.empty());
    EXPECT_FLOAT_EQ(ports.progress.campaignTotal, 0.0f);
}

// ---------------------------------------------------------------- online settlement

struct TaskCase {
    // One way of leaving an online match, with the kills and match length reached by then and the
    // upgrade points it must pay.
    const char* name;
    bool surrendered;
    std::int32_t kills;
    float matchSeconds;
    // Each task met is worth 2 points, so meeting both the kill task and the time task gives 4.
    std::int32_t points;
};

class LeavingAMatch : public testing::TestWithParam<TaskCase> {};

// Both ways out must lead to MatchScene and stop the frame sync once, but the task rewards depend
// on which way was taken: Quit settles them and MatchQuit does not.
TEST_P(LeavingAMatch, SettlesTheTasksOfThePlayerWhoStayed) {
    const TaskCase& c = GetParam();
    ResultPorts ports;
    // The targets are 4 controller kills and 120 s. The OTHER task has a target of 0 and must
    // still pay nothing, or the KillsShort row would not end at 0 points.
    ports.online.tasks = {{MatchTaskKind::CONTROLLER_KILL, 4}, {MatchTaskKind::LOSE_IN_TIME, 120}, {MatchTaskKind::OTHER, 0}};
    ResultBattle b(GameType::MATCH, BattleMode::Match);
    MatchManager& mm = MatchManager::instance();
    mm.isOnMatch = true;
    mm.teamId = 1;
    // Free surrenders are left, so the surrendering row tests the missing reward without a gem
    // penalty coming into it.
    mm.canExitTimes = 2;
    // The match clock counts 4096 units to the second: 30 s becomes 122880 and 120 s becomes
    // 491520, exactly the time task's limit.
    mm.frameTime = static_cast<std::int32_t>(c.matchSeconds * 4096.0f);
    const bool loopBack = mm.isDebug;
    mm.isDebug = false;  // frame sync is stopped only with a real relay
    b.gc().FriendlyTeam->controllerUnitKill = c.kills;
    if (c.surrendered) b.gc().MatchQuit();
    else b.gc().Quit();
    EXPECT_EQ(ports.progress.upgradePoints, c.points);
    EXPECT_EQ(ports.frontend.scenes, std::vector<std::string>{"MatchScene"});
    EXPECT_EQ(std::count(ports.online.calls.begin(), ports.online.calls.end(), "StopSyncFrame"), 1);
    // The match manager is one shared instance that outlives this test, so its flags are put back
    // or later tests would start inside a match.
    mm.isOnMatch = false;
    mm.isDebug = loopBack;
}

// The rows sit on the edges of the targets: 4 kills pay and 3 do not, and exactly 120 s already
// meets the time task. The surrendering row meets both targets and still gets 0.
INSTANTIATE_TEST_SUITE_P(
    Tasks, LeavingAMatch,
    testing::Values(TaskCase{"KillsMet", false, 4, 30.0f, 2}, TaskCase{"KillsShort", false, 3, 30.0f, 0},
                    TaskCase{"BothMet", false, 4, 120.0f, 4}, TaskCase{"TimeMet", false, 0, 121.0f, 2},
                    TaskCase{"SurrenderedGetsNothing", true, 4, 200.0f, 0}),
    [](const testing::TestParamInfo<TaskCase>& i) { return std::string(i.param.name); });

// The free surrenders and gems held before giving up, and the gems that must remain afterwards.
struct SurrenderCase {
    const char* name;
    std::int32_t freeLeft, gems, gemsAfter;
};

class LeavingBySurrender : public testing::TestWithParam<SurrenderCase> {};

// Checks everything a surrender touches: gems, the count of free exits, the frame noted in the
// fight-back record, the winning streak and score in the profile, and the report.
TEST_P(LeavingBySurrender, CostsGemsOnceTheFreeSurrendersAreUsed) {
    const SurrenderCase& c = GetParam();
    ResultPorts ports;
    ports.progress.gems = c.gems;
    ports.online.profile.winRepeatedly = 5;
    ResultBattle b(GameType::MATCH, BattleMode::Match);
    MatchManager& mm = MatchManager::instance();
    mm.isOnMatch = true;
    mm.canExitTimes = c.freeLeft;
    // The surrender writes its frame into this record, so one has to exist before MatchQuit is
    // called. The frame id set below is the value expected in it.
    mm.fightBack = std::make_unique<FightBack>();
    mm.frameid = 77;
    b.gc().MatchQuit();
    EXPECT_EQ(ports.progress.gems, c.gemsAfter);
    // The count goes down even when nothing free is left, so it runs below zero: 0 becomes -1 and
    // -1 becomes -2.
    EXPECT_EQ(mm.canExitTimes, c.freeLeft - 1);
    EXPECT_EQ(mm.fightBack->surrenderframe, 77);
    EXPECT_EQ(ports.online.profile.winRepeatedly, 0);
    EXPECT_EQ(ports.online.profile.score, 1134);
    // The surrender is reported once, with the relay lag and the population gap.
    ASSERT_EQ(ports.publisher.Codes(), std::vector<std::int32_t>{60003});
    EXPECT_NE(ports.publisher.reports[0].remark.find('|'), std::string::npos);
    mm.isOnMatch = false;
    // Owned by the shared match manager, so without the reset the record would stay there for the
    // tests that follow.
    mm.fightBack.reset();
}

// One free surrender left still costs nothing; from 0 on the price is 30 gems, 100 becoming 70. It
// is capped at what the player has, so 12 gems become 0 and not -18.
INSTANTIATE_TEST_SUITE_P(Penalty, LeavingBySurrender,
                         testing::Values(SurrenderCase{"Free", 2, 100, 100}, SurrenderCase{"LastFree", 1, 100, 100},
                                         SurrenderCase{"ThirdCostsThirty", 0, 100, 70},
                                         SurrenderCase{"ThirdTakesWhatIsLeft", 0, 12, 0},
                                         SurrenderCase{"NoGems", -1, 0, 0}),
                         [](const testing::TestParamInfo<SurrenderCase>& i) { return std::string(i.param.name); });

// Tries both sides of the match, with the opponent present and gone. MatchEnd alone must not
// decide the battle while the other device is still there.
TEST(LeavingMatchEnd, TheStayingDeviceWinsWhenTheOtherWentOffline) {
    for (std::int32_t team : {1, -1}) {
        for (bool offline : {false, true}) {
            ResultPorts ports;
            ResultBattle b(GameType::MATCH, BattleMode::Match);
            MatchManager& mm = MatchManager::instance();
            mm.isOnMatch = true;
            mm.teamId = team;
            mm.otherOffline = offline;
            b.gc().MatchEnd();
            EXPECT_EQ(b.gc().HasEnded(), offline);
            if (offline) {
                EXPECT_TRUE(b.gc().win) << team;
                // win is seen from this device, so it is true for both team ids, while WinningTeam
                // names a side: team 1 is FriendlyTeam and team -1 is EnemyTeam.
                EXPECT_EQ(b.gc().WinningTeam, team == 1 ? b.gc().FriendlyTeam : b.gc().EnemyTeam);
            }
            mm.isOnMatch = mm.otherOffline = false;
            mm.teamId = 1;
        }
    }
}

// ---------------------------------------------------------------- endless nights

TEST(LeavingEndlessSaveAndQuit, IsOnlyPossibleInTheFirst30Seconds) {
    // One value on each side of the limit: at 29 s the night can still be saved and left, at 31 s
    // the request is refused and the notice appears instead.
    for (float seconds : {29.0f, 31.0f}) {
        ResultPorts ports;
        ResultBattle b(GameType::ENDLESS_GHOULS);
        // A local widget lent to the HUD. It is destroyed before the battle that holds the HUD, so
        // the pointer is cleared at the end of each pass.
        engine::ui::Widget notice("notice");
        notice.active = false;
        b.hud->endlessGhoulsCanNotSaveAndQuit = &notice;
        // Moves the scene's load time into the past instead of running half a minute of frames.
        b.gc().sceneLoadedAt = b.battle.world.time().time() - seconds;
        b.gc().SaveAndQuitForEndlessGhouls();
        if (seconds < 30.0f) {
            EXPECT_EQ(ports.frontend.scenes, std::vector<std::string>{"EndlessGhoulsPlay"});
            EXPECT_FALSE(notice.active);
        } else {
            EXPECT_TRUE(ports.frontend.scenes.empty());
            EXPECT_TRUE(notice.active);
        }
        b.hud->endlessGhoulsCanNotSaveAndQuit = nullptr;
    }
}

// Closing the app during an open night must count as losing it, with the same two mode calls as
// quitting a lost night. A night with a winner is left alone, and so is a battle of another game
// type.
TEST(LeavingByQuittingTheApp, AbandonsAnUndecidedNight) {
    for (bool decided : {false, true}) {
        ResultPorts ports;
        ResultBattle b(GameType::ENDLESS_GHOULS);
        if (decided) b.gc().WinningTeam = b.gc().FriendlyTeam;
        b.gc().onApplicationQuit();
        const std::vector<std::string> lost{"FinishEndless", "NewEndless0"};
        EXPECT_EQ(ports.modes.calls, decided ? std::vector<std::string>() : lost);
    }
    ResultPorts ports;
    ResultBattle campaign(GameType::CAMPAIGN);
    campaign.gc().onApplicationQuit();
    EXPECT_TRUE(ports.modes.calls.empty());
}

// ---------------------------------------------------------------- a whole battle

// An offline campaign battle: the enemy statue falls, the win is taken by the level's own
// condition, the result step comes 3 s later with the win screen, and its Continue button
// leads to the scene of the game type.
TEST(LeavingAfterAWholeBattle, StatueFallsWinScreenContinueLeaves) {
    // The points choose between the two scenes a won campaign can lead to: 0 gives the Map and 2
    // gives the Armory.
    for (std::int32_t points : {0, 2}) {
        ResultPorts ports;
        ports.progress.upgradePoints = points;
        ResultBattle b(GameType::CAMPAIGN);
        GameController& gc = b.gc();
        gc.StartGame();
        // A frame with the statue still standing shows that the win below comes from its fall and
        // not from the start of the battle.
        b.battle.Frame(0.1f);
        ASSERT_FALSE(gc.HasEnded());

        b.enemyStatue->SetHealth(0.0f);
        b.battle.Frame(0.1f);
        b.battle.Frame(0.1f);
        ASSERT_TRUE(gc.HasEnded());
        EXPECT_EQ(gc.WinningTeam, gc.FriendlyTeam);
        // The battle is decided at this point, but the screen has to wait for the result step.
        EXPECT_FALSE(b.Shown(b.hud->winScreen));

        // These 27 frames make 2.7 s. With the two frames since the statue fell, at most 2.9 s
        // have passed, just short of the 3 s. The five frames after the check bring it to at least
        // 3.2 s, past the delay whichever of the two frames took the win.
        for (int i = 0; i < 27; ++i) b.battle.Frame(0.1f);
        EXPECT_FALSE(b.Shown(b.hud->winScreen)) << "before the 3 s";
        for (int i = 0; i < 5; ++i) b.battle.Frame(0.1f);
        ASSERT_TRUE(b.Shown(b.hud->winScreen));
        EXPECT_EQ(ports.publisher.battleStates.back().first, 1);

        WinMenu* panel = b.Panel();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->continueButton, nullptr);
        EXPECT_FALSE(WinMenu::IsActive(panel->shareBtn));
        // Showing the win screen must not leave the battle by itself; the scene change waits for
        // the button.
        EXPECT_TRUE(ports.frontend.scenes.empty());
        // Calls the button's handlers directly, so the test covers what the panel wired to it
        // without needing a pointer or a layout.
        for (auto& click : panel->continueButton->onClick) click();
        EXPECT_EQ(ports.frontend.scenes, std::vector<std::string>{points > 0 ? "Armory" : "Map"});
    }
}

TEST(LeavingAfterADefeat, RetryReloadsTheBattleAndQuitLeaves) {
    ResultPorts ports;
    ResultBattle b(GameType::SAGA);
    b.gc().Lose();
    // 32 frames of 0.1 s make 3.2 s, enough for the defeat screen to come up after Lose.
    for (int i = 0; i < 32; ++i) b.battle.Frame(0.1f);
    ASSERT_TRUE(b.Shown(b.hud->defeatScreen));
    auto* menu = b.hud->defeatScreen->getComponent<DefeatMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->retryButton, nullptr);
    ASSERT_NE(menu->quitButton, nullptr);
    for (auto& click : menu->retryButton->onClick) click();
    // Checked between the two clicks, because Quit freezes time again and would hide what the
    // retry did.
    EXPECT_EQ(b.battle.world.time().timeScale(), 1.0f);
    // The ports just record the scene names, so the battle is still there after the retry and the
    // second button can be tried on the same screen. The list below therefore holds both scenes in
    // click order.
    for (auto& click : menu->quitButton->onClick) click();
    EXPECT_EQ(ports.frontend.scenes, (std::vector<std::string>{"Game", "SagaMenu"}));
}

}  // namespace
}  // namespace ardenfall

// ---------------------------------------------------------------- menus not built yet

namespace ardenfall {
namespace {

// Leaving for a scene the content lacks and no stand-in covers (a broken name) keeps the
// player where they were, with a line in the log and the overlay gone, instead of a screen
// frozen behind the loading overlay.
TEST(LeavingForAMissingScene, StaysInTheSceneItCameFrom) {
    // The game's own loading screen answers (a test before may have put the inert one back).
    InstallGamePorts();
    // The content is written and staged before the game starts on it, and is declared first so
    // that it is still there while the game shuts down.
    testing_support::StartupContent content;
    content.writeAssets("v1");
    content.stage("v1", "shipped");
    testing_support::CapturedLog log;
    testing_support::StartupWorld game(content);
    game.start();
    // Waits for the loading screen as well as the menu, since the lines below use its instance
    // without a null check.
    ASSERT_TRUE(game.runUntil([&] { return game.activeScene() == "MainMenu" && LoadingScreen::instance; }, 900));
    Frontend().LoadScene("NoSuchScreen");
    // The load may still be under way behind the overlay or may already have failed, so either the
    // overlay or a logged error is accepted here.
    EXPECT_TRUE(LoadingScreen::instance->IsShown() || !log.atLeast(spdlog::level::err).empty());
    ASSERT_TRUE(game.runUntil([] { return !LoadingScreen::instance->IsShown(); }, 60));
    EXPECT_EQ(game.activeScene(), "MainMenu");
    // The log must name the scene that was asked for, so that a broken name can be traced from the
    // log alone.
    EXPECT_NE(log.atLeast(spdlog::level::err).find("scene NoSuchScreen did not load"), std::string::npos)
        << log.atLeast(spdlog::level::warn);
}

// The battle scene brings its result screens, hidden, with every part of the win panel.
TEST(LeavingScreensInTheBattleScene, AreThereHiddenWithTheirParts) {
    // The game's own loading screen answers (a test before may have put the inert one back).
    InstallGamePorts();
    testing_support::StartupContent content;
    content.writeAssets("v1");
    content.stage("v1", "shipped");
    testing_support::StartupWorld game(content);
    game.start();
    ASSERT_TRUE(game.runUntil([&] { return game.activeScene() == "MainMenu"; }, 900));
    Frontend().LoadScene("Game");
    // The controller's instance appearing is the sign that the battle scene has loaded; the
    // screens are asked for through it.
    ASSERT_TRUE(game.runUntil([] { return GameController::Instance != nullptr; }, 900));
    GameController& gc = *GameController::Instance;
    using Kind = GameController::ResultScreenKind;
    // Each kind is paired with its object's name, so a mix-up between the two defeat screens fails
    // even though both exist.
    for (auto [kind, name] : {std::pair{Kind::Win, "WinScreen"}, std::pair{Kind::Defeat, "DefeatScreen"},
                              std::pair{Kind::EndlessDefeat, "EndlessGhoulsDefeatScreen"}}) {
        engine::Object* screen = gc.ResultScreen(kind);
        ASSERT_NE(screen, nullptr) << name;
        EXPECT_EQ(screen->name(), name);
        EXPECT_FALSE(screen->activeSelf()) << name;
    }
    auto* panel = gc.ResultScreen(Kind::Win)->getComponent<WinMenu>();
    ASSERT_NE(panel, nullptr);
    // The part pointers are filled by this call, and the test makes it itself because the win
    // screen is still hidden and has not been opened.
    panel->BindWidgets();
    for (engine::ui::Widget* part : {panel->titleText, panel->tournamentModeProfiles, panel->endlessBackground,
                                     panel->gemsEndlessText, panel->gemsText, panel->timeText, panel->gemLandingPad,
                                     panel->gemLandingPadTournament, panel->winMessageText, panel->shareBtn})
        EXPECT_NE(part, nullptr);
    EXPECT_NE(panel->continueButton, nullptr);
    EXPECT_NE(panel->restartButton, nullptr);
    // The share button has to exist as a part, as checked above, and yet stay hidden.
    EXPECT_FALSE(WinMenu::IsActive(panel->shareBtn));
}

}  // namespace
}  // namespace ardenfall
