// The battle's start: offline it lets time run and builds each side's starting units (the
// enemy's extra miners of a standard level last), once however often it is started; a
// match builds nothing there and keeps time still.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "tests/battle/core/unit_fixture.h"

namespace ardenfall {
namespace {

using testing_support::UnitBattle;

// The side's units' kinds in the order they were built (ids count up with each build; the
// side's own list is kept in formation order).
std::vector<UnitType> KindsOf(const Team& side) {
    std::vector<const Unit*> built(side.units.begin(), side.units.end());
    std::sort(built.begin(), built.end(), [](const Unit* a, const Unit* b) { return a->id < b->id; });
    std::vector<UnitType> kinds;
    for (const Unit* u : built) kinds.push_back(u->type);
    return kinds;
}

struct PreStartCase {
    Level::LEVEL_TYPE levelType;
    std::int32_t extraMiners;
    std::vector<UnitType> enemy;
};

class GameControllerStart : public testing::TestWithParam<PreStartCase> {};

TEST_P(GameControllerStart, OfflineBuildsTheStartingUnitsOnceAndLetsTimeRun) {
    const PreStartCase& c = GetParam();
    UnitBattle battle;
    battle.friendlyVars.startingUnits = {UnitType::MINER, UnitType::ZAZEVOVARO, UnitType::ARCHER};
    battle.enemyVars.startingUnits = {UnitType::ZAZEVOVARO};
    battle.level->levelType = c.levelType;
    battle.level->difficultyModifiers.extraMiners = c.extraMiners;
    battle.world.time().setTimeScale(0.0f);

    battle.controller->StartGame();
    EXPECT_TRUE(battle.controller->isGameStarted);
    EXPECT_EQ(battle.world.time().timeScale(), 1.0f);
    const std::vector<UnitType> friendly{UnitType::MINER, UnitType::ZAZEVOVARO, UnitType::ARCHER};
    EXPECT_EQ(KindsOf(*battle.friendly), friendly);
    EXPECT_EQ(KindsOf(*battle.enemy), c.enemy);
    for (const Unit* u : battle.friendly->units) EXPECT_EQ(u->teamPlayerId, 1);

    // The start-of-battle scroll and the start-up both start the battle.
    battle.controller->StartGame();
    battle.controller->PreStartGame();
    EXPECT_EQ(KindsOf(*battle.friendly), friendly);
    EXPECT_EQ(KindsOf(*battle.enemy), c.enemy);
    EXPECT_EQ(battle.controller->frameid, 0);
}

INSTANTIATE_TEST_SUITE_P(
    LevelKinds, GameControllerStart,
    testing::Values(
        PreStartCase{Level::LEVEL_TYPE::STANDARD, 2, {UnitType::ZAZEVOVARO, UnitType::MINER, UnitType::MINER}},
        PreStartCase{Level::LEVEL_TYPE::STANDARD, 0, {UnitType::ZAZEVOVARO}},
        PreStartCase{Level::LEVEL_TYPE::DEFENCE, 2, {UnitType::ZAZEVOVARO}}));

TEST(GameControllerStartInAMatch, BuildsNothingAndKeepsTimeStill) {
    UnitBattle battle;
    battle.friendlyVars.startingUnits = {UnitType::MINER};
    battle.enemyVars.startingUnits = {UnitType::MINER};
    battle.level->difficultyModifiers.extraMiners = 1;
    battle.world.time().setTimeScale(0.0f);
    MatchManager::instance().isOnMatch = true;
    battle.controller->StartGame();
    MatchManager::instance().isOnMatch = false;
    EXPECT_TRUE(battle.controller->isGameStarted);
    EXPECT_EQ(battle.world.time().timeScale(), 0.0f);
    EXPECT_TRUE(battle.friendly->units.empty());
    EXPECT_TRUE(battle.enemy->units.empty());
    // The pre-start has had its one turn: an offline start later builds nothing either.
    battle.controller->StartGame();
    EXPECT_TRUE(battle.friendly->units.empty());
}

}  // namespace
}  // namespace ardenfall
