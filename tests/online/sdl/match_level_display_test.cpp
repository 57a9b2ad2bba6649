// A loop-back match on the tower rules' match level through the SDL software renderer, as
// `--level match/MatchLevel` starts it, and then its replay on the replay level: the second
// map's backgrounds, the centre tower, both armies. Two reference pictures, fifteen seconds of
// match time in: the match with the player's interface, the replay with its controls.
// ARDENFALL_UPDATE_SCREENSHOTS=1 rewrites them after a deliberate change (look at them
// before committing).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battle/control/fight_back_match_level.h"
#include "battle/control/game_controller.h"
#include "battle/core/match/fight_back.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/team.h"
#include "online/levels/match_level.h"
#include "online/match_config.h"
#include "frontend/main_menu.h"
#include "online/profile/rank_config.h"
#include "battle/ports/online_port.h"
#include "online/profile/match_data.h"
#include "battle/core/match/match_handle.h"
#include "battle/control/hud/hud.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/support/reference_picture.h"

// The system's D-Bus library keeps one buffer for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace ardenfall {
namespace {

const std::string kData = std::string(ARDENFALL_SOURCE_DIR) + "/tests/online/sdl/data/";
constexpr std::int32_t kShownFrame = 300;  // 15 s of match time


// Steps the battle until its match reaches the logic frame; false when it never does.
bool PlayTo(testing_support::BattleOnScreen& screen, std::int32_t frame) {
    for (int i = 0; i < 3000; ++i) {
        if (MatchManager::instance().frameid >= frame) return true;
        screen.Unseen(1);
    }
    return false;
}

TEST(MatchLevelOnScreen, ALoopBackMatchAndItsReplayOnTheSecondMap) {
    std::optional<FightBack> kept;
    {
        testing_support::BattleOnScreen screen;
        ASSERT_TRUE(screen.opened) << screen.error;
        MatchConfig::instance().levelMode = LevelMode::TOWER;
        LoopBackMatch::requested = true;
        LoopBackMatch::rules = {1, false, 0, 0};
        // Started as the player starts it: the settings in force, the game's own stores.
        MainMenu::levelOnStart = "match/MatchLevel";
        ASSERT_TRUE(screen.StartAsThePlayer()) << screen.error;
        for (int i = 0; i < 1200 && !(GameController::Instance && GameController::Instance->inited()); ++i)
            screen.Frames(1);
        ASSERT_TRUE(GameController::Instance && GameController::Instance->inited());
        auto* level = MatchLevel::Current();
        ASSERT_NE(level, nullptr) << "the match template plays on a match level";
        // The game's start installs the replay ids' user id: the profile's.
        ASSERT_TRUE(FightBack::userId);
        EXPECT_EQ(FightBack::userId(), MatchData::Instance().userId);
        // ... and the battle's online answers: the profile, and the ladder's settlement.
        ASSERT_NE(Online().Profile(), nullptr);
        EXPECT_EQ(Online().Profile()->userId, MatchData::Instance().userId);
        EXPECT_EQ(Online().SettleAccounts(1000, 0, 1, false), RankConfig::Instance().SettleAccounts(1000, 0, 1, false));
        EXPECT_NE(Online().SettleAccounts(1000, 0, 1, false), 1000) << "a lost match costs ladder points";
        EXPECT_EQ(level->GetGameType(), GameType::MATCH);
        ASSERT_TRUE(PlayTo(screen, kShownFrame));
        screen.Frames(1);
        EXPECT_EQ(MatchManager::instance().map, 1);
        ASSERT_NE(GameController::Instance->FriendlyTeam->tower, nullptr) << "the tower rules' centre tower";
        testing_support::ExpectLooksLike(screen.device().readPixels({0, 0, 1280, 720}), kData + "match_level.png",
                                         "ardenfall_match_level.png", 5);
        MatchManager& mm = MatchManager::instance();
        ASSERT_TRUE(mm.fightBack);
        kept = *mm.fightBack;
        kept->gameTime = mm.frameTime / 4096;
    }
    {
        testing_support::BattleOnScreen screen;
        ASSERT_TRUE(screen.opened) << screen.error;
        MatchConfig::instance().levelMode = LevelMode::TOWER;
        FightBackMatchLevel::fightBack = *kept;
        ASSERT_TRUE(screen.StartBattle(FightBackMatchLevel::LevelFor(kept->levelMode)));
        ASSERT_NE(FightBackMatchLevel::Playing(), nullptr);
        ASSERT_TRUE(PlayTo(screen, kShownFrame));
        screen.Frames(1);
        EXPECT_EQ(MatchManager::instance().map, 1) << "the replay stands on its match's map";
        testing_support::ExpectLooksLike(screen.device().readPixels({0, 0, 1280, 720}), kData + "replay_level.png",
                                         "ardenfall_replay_level.png", 5);
    }
}

// The normal rules' time controller on its match level: the panel counts down to the minute
// (one second left at 59.9 s), the attack control is out of view and the battle refuses
// attacks until then; and a match message stays 8 s of match time after its last request.
TEST(MatchLevelOnScreen, TheTimeControllerCountsDownAndMessagesStayEightSeconds) {
    testing_support::BattleOnScreen screen;
    ASSERT_TRUE(screen.opened) << screen.error;
    MatchConfig::instance().levelMode = LevelMode::NORMAL;
    LoopBackMatch::requested = true;
    LoopBackMatch::rules = {0, true, 5000, 60};
    ASSERT_TRUE(screen.StartBattle("match/MatchNormalLevel"));
    MatchLevel* level = MatchLevel::Current();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(PlayTo(screen, 100));
    EXPECT_FALSE(level->openAttack);
    EXPECT_FALSE(GameController::Instance->hud->attackButton.IsShown());
    EXPECT_FALSE(GameController::Instance->FriendlyTeam->Attack(1, {}, true)) << "attacking is closed";

    // A message requested twice: the second shows, and the 8 s count from it.
    level->ShowMessage(MatchLevel::kOpponentLeft);
    screen.Frames(1);
    EXPECT_EQ(level->tutorialMessage, MatchLevel::kOpponentLeft);
    ASSERT_TRUE(PlayTo(screen, 200));
    level->ShowMessage("second");
    ASSERT_TRUE(PlayTo(screen, 300));
    screen.Frames(1);
    EXPECT_EQ(level->tutorialMessage, "second");
    ASSERT_TRUE(PlayTo(screen, 361));
    screen.Frames(1);
    EXPECT_EQ(level->tutorialMessage, "") << "gone 160 logic frames after the second request";

    // 59.9 s: one second left.
    ASSERT_TRUE(PlayTo(screen, 1175));  // 58.5 s
    bool sawLastSecond = false;
    while (MatchHandle::time() < 60.0f) {
        screen.Unseen(1);
        if (MatchHandle::time() >= 59.0f && level->attackCountdown == "00:01后可进攻") sawLastSecond = true;
    }
    EXPECT_TRUE(sawLastSecond);
    screen.Unseen(20);
    EXPECT_TRUE(level->openAttack) << "the first check at or after 60 s opens attacking";
    EXPECT_EQ(level->attackCountdown, "");
    EXPECT_TRUE(GameController::Instance->hud->attackButton.IsShown());
    EXPECT_TRUE(GameController::Instance->FriendlyTeam->Attack(1, {}, true));

    // The other player leaves a relayed match: the computer takes their side, the match plays
    // on here, and the player may end the battle.
    MatchManager& mm = MatchManager::instance();
    mm.isDebug = false;
    level->SetTeamAi(GameController::Instance->EnemyTeam, nullptr);
    ASSERT_EQ(level->enemyAi, nullptr);
    level->OpponentLeft();
    EXPECT_NE(level->enemyAi, nullptr);
    EXPECT_TRUE(mm.isDebug && mm.canEndGame && mm.otherOffline);
    const std::int32_t before = mm.frameid;
    screen.Unseen(30);
    EXPECT_GT(mm.frameid, before) << "the match goes on without relay frames";
    EXPECT_EQ(level->tutorialMessage, MatchLevel::kOpponentLeft);
}

}  // namespace
}  // namespace ardenfall
