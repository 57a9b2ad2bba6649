// A unit's creation from the pool and its per-spawn set-up.
#include <gtest/gtest.h>

#include "battle/core/match/unit_status.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using namespace ardenfall::testing_support;

namespace {

TEST_F(UnitFixture, SpawnGivesAnInitialisedUnitOnItsSide) {
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    EXPECT_TRUE(u.hasInited);
    EXPECT_EQ(u.team, battle.friendly.get());
    EXPECT_EQ(u.type, UnitType::ZAZEVOVARO);
    EXPECT_NE(u.skeletonAnimation, nullptr);
}

}  // namespace

namespace {

TEST(UnitBattleTest, MatchModeSpawnsRunLogicFrames) {
    UnitBattle battle(BattleMode::Match);
    Unit& u = battle.SpawnEnemy(UnitType::MINER, {5.0f, -3.5f, 0.0f});
    ASSERT_NE(u.unitStatus, nullptr);
    EXPECT_EQ(u.unitStatus->GetState(0), UnitStatus::STAND);
    const int before = MatchManager::instance().frameid;
    battle.LogicFrames(3);
    EXPECT_EQ(MatchManager::instance().frameid, before + 3);
    EXPECT_NE(u.healthBar, nullptr);
}

}  // namespace
