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
        ASSERT_TRUE(screen.StartBattle("match/MatchLevel"));
        auto* level = MatchLevel::Current();
        ASSERT_NE(level, nullptr) << "the match template plays on a match level";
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

}  // namespace
}  // namespace ardenfall
