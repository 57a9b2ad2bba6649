#include "battle/core/level/game_rules.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace ardenfall {
namespace {

// A level file whose game type is no kind of battle must not be played as a campaign level:
// it ends without a result step, leaves nowhere, pays and reports nothing.
TEST(GameRulesOfBrokenData, ANumberThatIsNoKindOfBattleDoesNothingAroundTheFight) {
    for (const std::int32_t n : {-1, 7, 99, INT32_MIN}) {
        const GameRules& rules = GameRulesOf(static_cast<GameType>(n));
        SCOPED_TRACE("game type " + std::to_string(n));
        EXPECT_EQ(rules.win, GameRules::WinStep::NONE);
        EXPECT_EQ(rules.loss, GameRules::LossStep::NONE);
        EXPECT_EQ(rules.leave, GameRules::LeaveRoute::STAY);
        EXPECT_EQ(rules.levelNumber, GameRules::LevelNumber::BY_TYPE);
        EXPECT_EQ(rules.points.For(20, 2), 0);
        EXPECT_STREQ(rules.funnel.tag, "");
        EXPECT_EQ(rules.unitPanelPastLevel, GameRules::kNever);
        EXPECT_EQ(rules.kindPanelPastLevel, GameRules::kNever);
        EXPECT_FALSE(rules.quitLosesNight || rules.undeadNights || rules.towerCapture || rules.fightBack ||
                     rules.restartGivesUp);
    }
}

// Every kind that ends with a result screen also says where leaving it goes, or is left by the
// match's own lobby: a row without one would strand the player on the result screen.
TEST(GameRulesOfEveryKind, AKindWithAResultHasAWayOut) {
    for (std::int32_t n = 0; n <= static_cast<std::int32_t>(GameType::FIGHT_BACK); ++n) {
        const GameRules& rules = GameRulesOf(static_cast<GameType>(n));
        SCOPED_TRACE("game type " + std::to_string(n));
        if (rules.win == GameRules::WinStep::NONE || rules.win == GameRules::WinStep::MATCH) continue;
        EXPECT_NE(rules.leave, GameRules::LeaveRoute::STAY);
        if (rules.leave == GameRules::LeaveRoute::SCENE || rules.leave == GameRules::LeaveRoute::TOURNAMENT_LADDER) {
            EXPECT_STRNE(rules.leaveScene, "");
        }
    }
}

}  // namespace
}  // namespace ardenfall
