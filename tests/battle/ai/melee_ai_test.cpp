// The melee fighters' AIs on a headless battle: the shared guard and range tests, and the sword
// fighter's decision to leap (where it lands in 1 s against the target's attack spot 0.8 s ahead).
#include "battle/ai/melee_ai.h"

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "battle/kinds/zazevovaro/zazevovaro_ai.h"
#include "battle/control/level.h"
#include "battle/core/battle.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint2.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/zazevovaro/zazevovaro.h"
#include "engine/core/object.h"
#include "engine/physics/rigidbody_2d.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::UnitBattle;

namespace {

constexpr float kGround = -3.5f;
// -3.5 * 4096 = -14336 exactly, so adding a case's dy to it in whole units loses nothing to
// rounding.
constexpr std::int32_t kGroundQ = -14336;  // kGround in 1/4096 units

// A sandbox counts as set up without statues, so the kind AIs' guard lets their step run.
void MarkSetUp(UnitBattle& battle) {
    battle.controller->hasSetup = true;
    battle.level->levelType = LevelType::SANDBOX;
}

// Dividing by 4096, a power of two, is exact while q fits a float's 24-bit mantissa. The cases
// depend on this: 12288 and 12289 must stay one unit apart after the trip through float.
float FromQ(std::int64_t q) { return static_cast<float>(q) / 4096.0f; }

// Throws instead of asserting because it returns a reference, and the ASSERT macros only work in
// functions returning void. GoogleTest reports the exception as a failure of the running test.
ZazevovaroAi& SwordAi(Unit& u) {
    auto* ai = dynamic_cast<ZazevovaroAi*>(u.ai.get());
    if (!ai) throw std::runtime_error("the sword fighter has no sword fighter's AI");
    return *ai;
}

// --- the shared range tests ---

struct BandCase {
    std::string name;
    std::int32_t dx, dy;  // target minus unit, 1/4096 units
    bool inBand;
};
// GoogleTest finds this by its name and argument types and prints the case name in failures
// instead of the struct's raw bytes.
void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

class Band : public ::testing::TestWithParam<BandCase> {};

TEST_P(Band, XInclusiveBothEndsHeightStrictlyBelow) {
    const BandCase& c = GetParam();
    UnitBattle battle;
    Unit& self = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    Unit& target = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {FromQ(c.dx), FromQ(kGroundQ + c.dy), 0.0f});
    const MeleeAi& ai = SwordAi(self);
    // The band is 12289 to 32767, just over 3 to just under 8 units, with both ends included. The
    // height limit of 2048 is half a unit and is itself excluded.
    EXPECT_EQ(ai.TargetInBand(&target, 12289, 32767, 2048), c.inBand);
    // No target is never in a band, even one that starts at 0.
    EXPECT_FALSE(ai.TargetInBand(nullptr, 0, 32767, 2048));
}

// Both distances count by size, not sign: dx -20000 is in the band although the target is behind,
// and dy -2048 fails just as 2048 does.
INSTANTIATE_TEST_SUITE_P(Cases, Band,
                         ::testing::Values(BandCase{"JustShort", 12288, 0, false}, BandCase{"Nearest", 12289, 0, true},
                                           BandCase{"Farthest", 32767, 0, true}, BandCase{"JustFar", 32768, 0, false},
                                           BandCase{"BehindCounts", -20000, 0, true},
                                           BandCase{"HeightBelow", 20000, 2047, true},
                                           BandCase{"HeightAt", 20000, 2048, false},
                                           BandCase{"HeightBelowUnit", 20000, -2048, false}),
                         [](const ::testing::TestParamInfo<BandCase>& info) { return info.param.name; });

TEST(MeleeAi, FacesTargetBySideWithAnEqualXCountingAsAhead) {
    UnitBattle battle;
    Unit& self = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    Unit& ahead = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {2.0f, kGround, 0.0f});
    Unit& behind = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {-2.0f, kGround, 0.0f});
    // Shares the unit's x and differs only in height, so the tie in x alone decides the result.
    Unit& level = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {0.0f, kGround + 1.0f, 0.0f});
    const MeleeAi& ai = SwordAi(self);
    self.directionFacing = 1.0f;
    EXPECT_TRUE(ai.FacesTarget(&ahead));
    EXPECT_FALSE(ai.FacesTarget(&behind));
    EXPECT_TRUE(ai.FacesTarget(&level));
    self.directionFacing = -1.0f;
    EXPECT_FALSE(ai.FacesTarget(&ahead));
    EXPECT_TRUE(ai.FacesTarget(&behind));
}

TEST(MeleeAi, GuardHoldsTheStepWhileTurnedToStone) {
    UnitBattle battle;
    Unit& self = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    const MeleeAi& ai = SwordAi(self);
    // Has to come before MarkSetUp, while the battle is still not set up.
    EXPECT_FALSE(ai.GuardPasses());  // before the battle is set up
    MarkSetUp(battle);
    ASSERT_TRUE(MeleeAi::BattleIsSetUp());
    EXPECT_TRUE(ai.GuardPasses());
    self.Stone(5.0f);
    EXPECT_FALSE(ai.GuardPasses());
    // Passing false leaves out the stone check, so the same petrified unit now passes.
    EXPECT_TRUE(ai.GuardPasses(false));
}

// --- the sword fighter's leap ---

struct LeapCase {
    std::string name;
    float speed;              // the unit's own x speed
    std::int32_t miss;        // landing point minus the predicted spot, 1/4096 units
    std::int32_t column = 0;  // colInFormation
    bool ableToUseAbilities = true;
    std::int32_t dy = 0;      // target height above the unit, 1/4096 units
    float targetSpeed = 0.0f;
    // Last in the struct, so a case that must not leap has to spell out each default before it.
    bool leaps = true;
};
void PrintTo(const LeapCase& c, std::ostream* os) { *os << c.name; }

class Leap : public ::testing::TestWithParam<LeapCase> {};

// Puts the unit so that, running at c.speed for 1 s, it lands c.miss past the target's attack
// spot moved 0.8 s ahead; returns whether its AI would leap.
bool Decide(UnitBattle& battle, const LeapCase& c) {
    const bool match = battle.onMatch();
    Unit& self = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    Unit& target = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f, FromQ(kGroundQ + c.dy), 0.0f});
    ZazevovaroAi& ai = SwordAi(self);
    // Set before the attack spot is read below, since GetTargetAttackSpot takes no target
    // argument.
    ai.target = &target;
    ai.colInFormation = c.column;
    self.isAbleToUseAbilities = c.ableToUseAbilities;
    // Both speeds are turned into whole 1/4096 units first, so the offline and match branches
    // below start from the same values.
    const std::int32_t vx = FixedPoint::FloatToQ12(c.speed);
    const std::int32_t tvx = FixedPoint::FloatToQ12(c.targetSpeed);
    if (match) {
        self.analogPhysics->Velocity(FixedPoint::VInt2(vx, 0));
        target.analogPhysics->Velocity(FixedPoint::VInt2(tvx, 0));
    } else {
        self.rigidbody2d->setVelocity({FromQ(vx), 0.0f});
        target.rigidbody2d->setVelocity({FromQ(tvx), 0.0f});
    }
    // The lead is worked out in integers and truncated: a target at 1.5 units a second has tvx
    // 6144, and 6144 * 8 / 10 = 4915.
    const std::int64_t spot = FixedPoint::FloatToQ12(ai.GetTargetAttackSpot().x) + std::int64_t{tvx} * 8 / 10;
    // Stepping back by one second of running puts the landing at spot + miss. At speed 4, vx is
    // 16384, so with no miss the unit starts 4 units short of the spot.
    self.transform().setPosition({FromQ(spot - vx + c.miss), kGround, 0.0f});
    // The move was made on the transform, so the match physics must be brought in line before the
    // AI decides.
    if (self.analogPhysics) self.analogPhysics->SyncPositionToPhysics();
    return ai.ShouldJumpAttack();
}

TEST_P(Leap, LandsOnThePredictedSpot) {
    UnitBattle battle;
    EXPECT_EQ(Decide(battle, GetParam()), GetParam().leaps);
}

// Runs the same table with velocities held by the analog physics instead of the rigidbody, so each
// limit must fall on the same 1/4096 unit in both modes.
TEST_P(Leap, SameDecisionInAMatch) {
    UnitBattle battle(BattleMode::Match);
    EXPECT_EQ(Decide(battle, GetParam()), GetParam().leaps);
}

// Pairs of cases pin each limit: a miss of 203 (about 0.05 units) leaps and 204 does not, a height
// of 1228 (just under 0.3) passes and 1229 fails, and the speed must exceed 2. In
// MovingTargetOldSpot the miss of -4915 cancels the target's lead exactly.
INSTANTIATE_TEST_SUITE_P(
    Cases, Leap,
    ::testing::Values(LeapCase{"OnTheSpot", 4.0f, 0}, LeapCase{"Short203", 4.0f, -203},
                      LeapCase{"Short204", 4.0f, -204, 0, true, 0, 0.0f, false}, LeapCase{"Past203", 4.0f, 203},
                      LeapCase{"Past204", 4.0f, 204, 0, true, 0, 0.0f, false},
                      LeapCase{"AtTwoUnitsASecond", 2.0f, 0, 0, true, 0, 0.0f, false},
                      LeapCase{"JustOverTwo", 2.0f + 1.0f / 4096.0f, 0},
                      LeapCase{"SecondColumn", 4.0f, 0, 1}, LeapCase{"ThirdColumn", 4.0f, 0, 2, true, 0, 0.0f, false},
                      LeapCase{"MayNotUseAbilities", 4.0f, 0, 0, false, 0, 0.0f, false},
                      LeapCase{"HeightAtLimit", 4.0f, 0, 0, true, 1228}, LeapCase{"HeightBelowAtLimit", 4.0f, 0, 0, true, -1228},
                      LeapCase{"TooHigh", 4.0f, 0, 0, true, 1229, 0.0f, false},
                      LeapCase{"MovingTarget", 4.0f, 0, 0, true, 0, 1.5f},
                      // Where the target was, not where it will be, is too short.
                      LeapCase{"MovingTargetOldSpot", 4.0f, -4915, 0, true, 0, 1.5f, false}),
    [](const ::testing::TestParamInfo<LeapCase>& info) { return info.param.name; });

TEST(ZazevovaroAi, StepLeapsWhenTheLandingFitsAndNotInStone) {
    for (bool stone : {false, true}) {
        SCOPED_TRACE(stone);
        // A new battle for each pass, so neither the leap nor the stone carries over.
        UnitBattle battle;
        MarkSetUp(battle);
        LeapCase c{"OnTheSpot", 4.0f, 0};
        ASSERT_TRUE(Decide(battle, c));
        // Decide spawned the only friendly unit, so the last one in the list is the unit it
        // placed.
        Unit* self = battle.friendly->units.back();
        self->stance = Team::Stance::ATTACK;
        // Turned to stone only after Decide has confirmed that the leap fits, so the stone is the
        // only difference between the two passes.
        if (stone) self->Stone(5.0f);
        auto& sword = dynamic_cast<Zazevovaro&>(*self);
        SwordAi(*self).Update();
        EXPECT_EQ(sword.IsInJumpAttack(), !stone);
    }
}

}  // namespace
