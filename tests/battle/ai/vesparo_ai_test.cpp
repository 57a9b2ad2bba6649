// The stealth swordsman's AI in a loop-back match: it fights like any unit (finds and strikes
// its enemy) but never parries or hides, which are the player's alone; and it does nothing
// before the battle is set up or while turned to stone.
#include "battle/kinds/vesparo/vesparo_ai.h"

#include <vector>

#include <gtest/gtest.h>

#include "battle/control/level.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/team.h"
#include "battle/kinds/vesparo/vesparo.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::UnitBattle;

namespace {

constexpr float kGround = -3.5f;

class VesparoAiTest : public ::testing::Test {
protected:
    VesparoAiTest() : battle(BattleMode::Match) {
        battle.controller->hasSetup = true;
        battle.level->levelType = LevelType::SANDBOX;
        battle.LogicFrames(80);  // the parry clock would be ready
        vesparo = dynamic_cast<Vesparo*>(&battle.SpawnFriendly(UnitType::VESPARO, {0.0f, kGround, 0.0f}));
        vesparo->stance = Team::Stance::ATTACK;
        foe = &battle.SpawnEnemy(UnitType::ZAZEVOVARO, {2.0f, kGround, 0.0f});
        foe->IsAiDisabled(true);
        foe->maxHealth = foe->health = 100000.0f;
        // Only the foe on the other side: the miners the match made stay out of it.
        std::erase_if(battle.enemy->units, [this](const Unit* u) { return u != foe; });
    }
    UnitBattle battle;
    Vesparo* vesparo = nullptr;
    Unit* foe = nullptr;
};

TEST_F(VesparoAiTest, FightsButNeverParriesOrHides) {
    ASSERT_NE(vesparo, nullptr);
    ASSERT_NE(dynamic_cast<VesparoAi*>(vesparo->ai.get()), nullptr);
    bool attacked = false;
    for (int i = 0; i < 200; ++i) {
        battle.LogicFrames(1);
        const auto s = vesparo->unitStatus->GetState(0);
        attacked = attacked || s == UnitStatus::ATTACK || s == UnitStatus::ATTACK_SECEND;
        EXPECT_NE(s, UnitStatus::PARRY);
        EXPECT_FALSE(vesparo->isInStealth);
    }
    EXPECT_TRUE(attacked);
    EXPECT_LT(foe->health, foe->maxHealth);
}

TEST_F(VesparoAiTest, NothingBeforeTheBattleIsSetUpOrWhileTurnedToStone) {
    Ai& ai = *vesparo->ai;
    battle.controller->hasSetup = false;
    ai.Update();
    EXPECT_EQ(ai.target, nullptr);
    battle.controller->hasSetup = true;
    vesparo->isInStone = true;
    vesparo->stoneEndTime = MatchHandle::time() + 5.0f;
    ai.Update();
    EXPECT_EQ(ai.target, nullptr);
    vesparo->isInStone = false;
    ai.Update();
    EXPECT_EQ(ai.target, foe);
}

}  // namespace
