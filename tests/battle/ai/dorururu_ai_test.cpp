// The mage's AI in a loop-back match: its two-sided agro range, its attack test without facing,
// the reach it stands off at (half against a statue), and when it summons.
#include "battle/kinds/dorururu/dorururu_ai.h"

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "battle/control/level.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/dorururu/dorururu.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::UnitBattle;

namespace {

// Checks the mage's AI by placing units at chosen x positions and asking its range tests directly,
// or by running one update and watching the summon stamp. The shared fixture spawns the mage at x
// 0 in an attacking stance, with round reach values that the expected distances are worked out
// from. Parameterised cases cover the ranges and the stand-off distance, while the single tests
// cover null targets, walls and summoning.
constexpr float kGround = -3.5f;

class DorururuAiTest : public ::testing::Test {
protected:
    DorururuAiTest() : battle(BattleMode::Match) {
        battle.controller->hasSetup = true;
        battle.level->levelType = LevelType::SANDBOX;
        battle.LogicFrames(2);
        Unit& u = battle.SpawnFriendly(UnitType::DORURURU, {0.0f, kGround, 0.0f});
        mage = dynamic_cast<Dorururu*>(&u);
        if (!mage) throw std::runtime_error("the mage's template does not make a Dorururu");
        ai = dynamic_cast<DorururuAi*>(mage->ai.get());
        if (!ai) throw std::runtime_error("a mage does not get the mage's AI");
        Stance(Team::Stance::ATTACK);
        // These are set after the spawn so that they replace the template's values. With a
        // multiplier of 1, the reach stays exactly 5, or 2.5 for the second line.
        mage->attackRange = 5.0f;
        mage->attackRangeSecondLine = 2.5f;
        mage->attackRangeMultiplier = 1.0f;
        mage->FaceDirection(1.0f);
    }
    // Sets the stance on the mage and on its side together, so a test gives the same answer
    // whichever of the two the AI reads.
    void Stance(Team::Stance s) {
        mage->stance = s;
        battle.friendly->stance = s;
    }
    Unit& Enemy(float x, UnitType kind = UnitType::ZAZEVOVARO) {
        Unit& e = battle.SpawnEnemy(kind, {x, kGround, 0.0f});
        // With its own AI off, the enemy does not decide anything for itself, and the mage's
        // decisions are the only ones under test.
        e.IsAiDisabled(true);
        return e;
    }
    // A stamp long enough ago that the summon is ready.
    void SummonReady() { mage->lastSummonCast = MatchHandle::time() - 100.0f; }

    UnitBattle battle;
    Dorururu* mage = nullptr;
    DorururuAi* ai = nullptr;
};

struct RangeCase {
    std::string name;
    // The mage stands at x 0, so this is also the target's x position. A negative value puts the
    // target behind the mage, which faces right.
    float dx;                // target minus mage
    Team::Stance stance;
    int column;              // colInFormation
    bool agro;
    bool attacks;
};
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

// The parameter comes through WithParamInterface because TestWithParam would bring in a second
// Test base beside the fixture's.
class MageRanges : public DorururuAiTest, public ::testing::WithParamInterface<RangeCase> {};

// Reach 5, second-line reach 2.5: agro within 5 either way, attack within 4 (2 in column 1).
TEST_P(MageRanges, AgroAndAttackByXDistanceOnly) {
    const RangeCase& c = GetParam();
    Stance(c.stance);
    ai->colInFormation = c.column;
    Unit& target = Enemy(c.dx);
    // Agro uses the full reach even in column 1: at 2.1 the target is inside 5 but outside 2.5 *
    // 0.8 = 2, so agro holds and the attack does not.
    EXPECT_EQ(ai->InAgroRange(&target, mage), c.agro);
    EXPECT_EQ(ai->CanAttack(&target, mage), c.attacks);
}

// The limits themselves are excluded: 5 * 0.8 = 4, so 3.99 attacks and 4.0 does not, and agro
// likewise ends just short of 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, MageRanges,
    ::testing::Values(RangeCase{"Near", 1.0f, Team::Stance::ATTACK, 0, true, true},
                      RangeCase{"BehindCountsToo", -3.0f, Team::Stance::ATTACK, 0, true, true},
                      RangeCase{"JustUnderFourFifths", 3.99f, Team::Stance::ATTACK, 0, true, true},
                      RangeCase{"FourFifthsIsOut", 4.0f, Team::Stance::ATTACK, 0, true, false},
                      RangeCase{"JustInAgro", 4.99f, Team::Stance::ATTACK, 0, true, false},
                      RangeCase{"AgroIsStrict", 5.0f, Team::Stance::ATTACK, 0, false, false},
                      RangeCase{"SecondLineReach", 1.9f, Team::Stance::ATTACK, 1, true, true},
                      RangeCase{"BeyondSecondLineReach", 2.1f, Team::Stance::ATTACK, 1, true, false},
                      // Garrisoned, the mage falls back: neither agro nor attack.
                      RangeCase{"FallingBack", 1.0f, Team::Stance::GARRISON, 0, false, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(DorururuAiTest, NoTargetAndWallsStopTheAttack) {
    EXPECT_FALSE(ai->InAgroRange(nullptr, mage));
    EXPECT_FALSE(ai->CanAttack(nullptr, mage));
    // A target behind its own wall (the right side's at 34).
    Unit& sheltered = Enemy(36.0f);
    // The gap is 36 - 33 = 3, inside the attack limit of 4, so distance alone would allow the
    // attack. The wall at 34 between the two is what refuses it.
    mage->Position({33.0f, kGround, 0.0f});
    EXPECT_FALSE(ai->CanAttack(&sheltered, mage));
    // The mage behind its own wall (the left side's at -34).
    Unit& near = Enemy(-34.0f);
    // Here the gap is only 2, so again the refusal cannot come from distance.
    mage->Position({-36.0f, kGround, 0.0f});
    EXPECT_FALSE(ai->CanAttack(&near, mage));
}

struct StandOffCase {
    std::string name;
    float range;
    float multiplier;
    UnitType target;
    float expected;
};
void PrintTo(const StandOffCase& c, std::ostream* os) { *os << c.name; }

class MageStandOff : public DorururuAiTest, public ::testing::WithParamInterface<StandOffCase> {};

// trunc(r * 256) * 179 * trunc(m * 256) / 2^24, halved against a statue.
TEST_P(MageStandOff, ReachTimes179Over256HalfAgainstAStatue) {
    // For reach 5 and multiplier 1 the sum is 1280 * 179 * 256 / 2^24 = 3.49609375. Reach 1.003 is
    // cut to 256 steps and gives 256 * 179 / 65536 = 0.69921875, where the uncut reach would give
    // about 0.7013.
    const StandOffCase& c = GetParam();
    mage->attackRange = c.range;
    mage->attackRangeMultiplier = c.multiplier;
    Unit& target = Enemy(3.0f);
    // Only the type is overwritten on an ordinary spawned unit, so the statue case differs from
    // the plain one in nothing else.
    target.type = c.target;
    // AttackFromRange takes no argument and works from the AI's current target, so this must be
    // set before the call.
    ai->target = &target;
    EXPECT_FLOAT_EQ(ai->AttackFromRange(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MageStandOff,
    ::testing::Values(StandOffCase{"Unit", 5.0f, 1.0f, UnitType::ZAZEVOVARO, 3.49609375f},
                      StandOffCase{"Statue", 5.0f, 1.0f, UnitType::STATUE, 1.748046875f},
                      StandOffCase{"HalfMultiplier", 5.0f, 0.5f, UnitType::ZAZEVOVARO, 1.748046875f},
                      // 1.003 is 256.768/256: the reach is cut to 1/256 first.
                      StandOffCase{"CutReach", 1.003f, 1.0f, UnitType::ZAZEVOVARO, 0.69921875f}),
    [](const auto& info) { return info.param.name; });

TEST_F(DorururuAiTest, SummonsWhenAllowedButNotFromAGarrison) {
    EXPECT_TRUE(ai->ShouldCastSummon());
    Stance(Team::Stance::GARRISON);
    EXPECT_FALSE(ai->ShouldCastSummon());
    SummonReady();
    // A summon moves the stamp to the current match time, 100 seconds later than this, so an
    // unchanged stamp means that none was cast.
    const float stamp = mage->lastSummonCast;
    ai->Update();
    EXPECT_FLOAT_EQ(mage->lastSummonCast, stamp);

    // The garrison step has to come first, because a cast here uses up the readiness that it
    // relies on. No frames run in between, so the stance is the only change.
    Stance(Team::Stance::ATTACK);
    ai->Update();
    EXPECT_FLOAT_EQ(mage->lastSummonCast, MatchHandle::time());
}

TEST_F(DorururuAiTest, OnlyTheDorururuKindSummonsOnItsOwn) {
    Unit& u = battle.SpawnFriendly(UnitType::MAGIS, {2.0f, kGround, 0.0f});
    // The cast succeeds because this kind shares the mage's class. The unit is attacking with its
    // summon long ready, so the difference in kind is what keeps the stamp still.
    auto* magis = dynamic_cast<Dorururu*>(&u);
    ASSERT_NE(magis, nullptr);
    magis->stance = Team::Stance::ATTACK;
    magis->lastSummonCast = MatchHandle::time() - 100.0f;
    const float stamp = magis->lastSummonCast;
    magis->ai->Update();
    EXPECT_FLOAT_EQ(magis->lastSummonCast, stamp);
}

TEST_F(DorururuAiTest, NothingBeforeTheBattleIsSetUp) {
    // The fixture leaves the mage attacking and the summon is made ready below, so the cleared
    // flag alone holds the update back.
    battle.controller->hasSetup = false;
    SummonReady();
    const float stamp = mage->lastSummonCast;
    ai->Update();
    EXPECT_FLOAT_EQ(mage->lastSummonCast, stamp);
}

}  // namespace
