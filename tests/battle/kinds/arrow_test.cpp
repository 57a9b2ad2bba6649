// Arrows: the depth tolerance, walls, statue and head-bonus arithmetic, the crowd rule for stuck
// arrows, the integer box test of a match, and a match arrow meeting real units.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/battle_hooks.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_state_hash.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/projectiles/arrow_projectile.h"
#include "battle/kinds/projectiles/arrow_rules.h"
#include "battle/kinds/projectiles/match_box.h"
#include "battle/kinds/archer/archer.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody_2d.h"
#include "startup/cache/memory_manager.h"
#include "startup/cache/pools.h"
#include "startup/effects/effects_registry.h"
#include "startup/effects/scene_effects.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using MatchBoxes::Box;
using MatchBoxes::Point;
using MatchBoxes::Touch;
using testing_support::BattleMode;
using testing_support::UnitBattle;

namespace {

// ---------------------------------------------------------------- depth tolerance

struct ToleranceCase {
    // Doubles as the gtest instance name through the lambda at the end of the suite, so it must be
    // unique in the list and hold no spaces or punctuation.
    const char* name;
    bool hasShooter;
    bool aimsAtUnit;
    std::int32_t misses;  // < 0: not an AI-driven plain archer
    // Q12 fixed point, where 4096 is one world unit: 1638 is 0.4 units (0.4 x 4096 = 1638.4, cut),
    // 4096 is 1.0 and 20480 is 5.0.
    std::int32_t expected;
};

class ArrowTolerance : public ::testing::TestWithParam<ToleranceCase> {};

TEST_P(ArrowTolerance, DepthLaneWidthInQ12) {
    const ToleranceCase& c = GetParam();
    EXPECT_EQ(ArrowRules::DepthToleranceQ12(c.hasShooter, c.aimsAtUnit, c.misses), c.expected);
}

// The lane starts at 1638, or at 4096 when the shooter aims at the unit under test, and n misses
// add (n - 1) x 4096 once n is above 1. Three misses on the own target give 4096 + 8192 = 12288.
// Forty would give 163840, so the cap of 20480 applies. Without a shooter the other two inputs are
// ignored, which is why 7 misses still yield 1638.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArrowTolerance,
    ::testing::Values(ToleranceCase{"NoShooter", false, true, 7, 1638},
                      ToleranceCase{"ShooterAimsElsewhere", true, false, -1, 1638},
                      ToleranceCase{"ShooterAimsAtUnit", true, true, -1, 4096},
                      ToleranceCase{"FirstMissAddsNothing", true, true, 1, 4096},
                      ToleranceCase{"NoMissAddsNothing", true, false, 0, 1638},
                      ToleranceCase{"EachLaterMissAddsOne", true, true, 3, 4096 + 2 * 4096},
                      ToleranceCase{"MissesOnAnOffTarget", true, false, 2, 1638 + 4096},
                      ToleranceCase{"CappedAtFive", true, true, 40, 20480}),
    [](const auto& info) { return std::string(info.param.name); });

// Both arguments are Q12 distances. The comparison is strict, so a unit exactly 1638 away is
// already out of the lane, and the sign of the distance does not matter.
TEST(ArrowLane, StrictlyInsideTheToleranceOnEitherSide) {
    EXPECT_TRUE(ArrowRules::InLane(1637, 1638));
    EXPECT_TRUE(ArrowRules::InLane(-1637, 1638));
    EXPECT_FALSE(ArrowRules::InLane(1638, 1638));
    EXPECT_FALSE(ArrowRules::InLane(-1638, 1638));
}

// ---------------------------------------------------------------- walls

struct WallCase {
    float unitX, wallX;
    // The way the unit's side faces: 1 for the left-hand side, whose units must be right of their
    // wall to be hit, and -1 for the mirrored side.
    std::int32_t direction;
    bool hittable;
};

// Standing exactly on the wall line counts as behind it. With direction 1 and the wall at -34, a
// unit at -30 can be hit, while units at -34 and -36 cannot; the second row mirrors this for the
// other side.
TEST(ArrowWall, UnitsBehindTheirOwnWallAreSafe) {
    const WallCase cases[] = {
        {-30.0f, -34.0f, 1, true},  {-34.0f, -34.0f, 1, false}, {-36.0f, -34.0f, 1, false},
        {30.0f, 34.0f, -1, true},   {34.0f, 34.0f, -1, false},  {36.0f, 34.0f, -1, false},
    };
    for (const WallCase& c : cases)
        EXPECT_EQ(ArrowRules::InFrontOfOwnWall(c.unitX, c.wallX, c.direction), c.hittable)
            << c.unitX << " wall " << c.wallX << " dir " << c.direction;
}

// ---------------------------------------------------------------- damage arithmetic

TEST(ArrowDamage, StatueTakesThirtyPercent) {
    // The offline rule works in plain floats, so here the share is 30 percent to within float
    // precision.
    EXPECT_FLOAT_EQ(ArrowRules::StatueDamage(100.0f), 30.0f);
    // (409600 x 1228) / 2^24, not 0.3 exactly.
    EXPECT_FLOAT_EQ(ArrowRules::StatueDamageMatch(100.0f), 29.98046875f);
    // 15 is 61440 in Q12, and 61440 x 1228 / 2^24 = 4.4970703. The factor 1228 is 0.3 x 4096 with
    // the fraction cut, which is why match damage comes out slightly below the offline 4.5.
    EXPECT_FLOAT_EQ(ArrowRules::StatueDamageMatch(15.0f), 4.497070312f);
}

TEST(ArrowDamage, HeadBonusIsReducedOnMassiveUnitsOnly) {
    EXPECT_FLOAT_EQ(ArrowRules::HeadBonus(30.0f, false), 30.0f);
    // Massive units take 66 percent of the bonus: 30 x 0.66 = 19.8. The match form below uses
    // 2703, which is 0.66 x 4096 = 2703.36 cut to an integer.
    EXPECT_FLOAT_EQ(ArrowRules::HeadBonus(30.0f, true), 19.8f);
    EXPECT_EQ(ArrowRules::HeadBonusQ12(30.0f, false), 122880);
    EXPECT_EQ(ArrowRules::HeadBonusQ12(30.0f, true), 81090);  // 122880 x 2703 / 4096
    // Truncation happens twice: 0.1 becomes 409 rather than 409.6, and 409 x 2703 / 4096 = 269.9
    // becomes 269. Working in floats and converting at the end would give 270, so this case pins
    // the order of the steps.
    EXPECT_EQ(ArrowRules::HeadBonusQ12(0.1f, true), 269);      // 409 x 2703 / 4096, truncated
}

TEST(ArrowDamage, MatchAmountAddsTheBonusOnlyOnTheHead) {
    // The base amount is a float but the bonus is already in Q12. The sum is formed in Q12 and
    // converted back at the end: (81920 + 81090) / 4096 is about 39.8. For a hit off the head the
    // bonus argument is passed all the same and must have no effect.
    EXPECT_FLOAT_EQ(ArrowRules::MatchHitAmount(20.0f, 81090, true), (81920.0f + 81090.0f) / 4096.0f);
    EXPECT_FLOAT_EQ(ArrowRules::MatchHitAmount(20.0f, 81090, false), 20.0f);
}

// ---------------------------------------------------------------- staying in the ground

struct CrowdCase {
    const char* name;
    // The spare arrows the rule looks at are created minus active.
    std::int32_t archers, created, active;
    float expected;
};

// The rule starts at ten archers, with ten included. From there, if half the spare count (integer
// division) is below the number of archers, the wait drops to 5 s, or to 1 s when the archers
// outnumber the spare arrows. Otherwise the full wait passed in, here 45 s, stays. With 12
// archers, 20 spare arrows give 5 s and 5 spare arrows give 1 s.
TEST(ArrowCrowd, WaitingTimeShrinksWithManyArchers) {
    const CrowdCase cases[] = {
        {"TwelveArchersFewSpare", 12, 20, 15, 1.0f},  // spare 5: 2 < 12 and 12 > 5
        {"NineArchersNoRule", 9, 20, 15, 45.0f},
        {"PlentySpare", 12, 40, 10, 45.0f},            // spare 30: 15 >= 12
        {"SomeSpare", 12, 30, 10, 5.0f},               // spare 20: 10 < 12, 12 <= 20
        {"TenArchersExactly", 10, 10, 10, 1.0f},
    };
    for (const CrowdCase& c : cases)
        EXPECT_FLOAT_EQ(ArrowRules::CrowdWaitingTime(45.0f, c.archers, c.created, c.active), c.expected) << c.name;
}

// The wait falls in a straight line, wait x (1 - n / 60), so 30 arrows halve 5 s to 2.5 s. Past 60
// the factor would turn negative, and 90 arrows must still give 0 rather than -2.5.
TEST(ArrowCrowd, WaitingTimeScalesDownToZeroAtSixtyEnabledArrows) {
    EXPECT_FLOAT_EQ(ArrowRules::ScaledWaitingTime(5.0f, 0), 5.0f);
    EXPECT_FLOAT_EQ(ArrowRules::ScaledWaitingTime(5.0f, 30), 2.5f);
    EXPECT_FLOAT_EQ(ArrowRules::ScaledWaitingTime(5.0f, 60), 0.0f);
    EXPECT_FLOAT_EQ(ArrowRules::ScaledWaitingTime(5.0f, 90), 0.0f);
}

// The size of the new velocity comes from the two arguments, 3 and 4, and the old velocity
// supplies only the signs. A component of zero counts as positive, so an arrow at rest is sent off
// with (-3, -4).
TEST(ArrowRebound, NewVelocityOpposesBothComponents) {
    struct Case {
        engine::Vec3 v;
        float sx, sy;
    } cases[] = {{{3, 2, 0}, -1, -1}, {{-3, 2, 0}, 1, -1}, {{3, -2, 0}, -1, 1}, {{0, 0, 0}, -1, -1}};
    for (const Case& c : cases) {
        const engine::Vec3 n = ArrowRules::ReboundVelocity(c.v, 3.0f, 4.0f);
        EXPECT_FLOAT_EQ(n.x, c.sx * 3.0f);
        EXPECT_FLOAT_EQ(n.y, c.sy * 4.0f);
    }
}

// ---------------------------------------------------------------- the box test

Box At(std::int32_t x, std::int32_t y, std::int32_t hw, std::int32_t hh) { return {{x, y}, hw, hh}; }

// Edges are inclusive on both axes: x = 100 is inside a box of half width 100 and x = 101 is not.
// A box of zero size therefore still contains its own centre, which the tests below rely on.
TEST(ArrowMatchBox, CornerOnAnEdgeIsInside) {
    const Box b = At(0, 0, 100, 50);
    EXPECT_TRUE(MatchBoxes::Contains(b, {100, 50}));
    EXPECT_TRUE(MatchBoxes::Contains(b, {-100, -50}));
    EXPECT_TRUE(MatchBoxes::Contains(b, {100, 0}));
    EXPECT_FALSE(MatchBoxes::Contains(b, {101, 0}));
    EXPECT_FALSE(MatchBoxes::Contains(b, {0, -51}));
}

// The order is right top, right bottom, left top, left bottom. FirstTouch reports the index of the
// touching corner and stops at the first one, so changing this order would change which hit wins.
TEST(ArrowMatchBox, CornersInTestOrder) {
    const auto c = MatchBoxes::Corners(At(10, 20, 3, 4));
    EXPECT_EQ(c[0].x, 13); EXPECT_EQ(c[0].y, 24);
    EXPECT_EQ(c[1].x, 13); EXPECT_EQ(c[1].y, 16);
    EXPECT_EQ(c[2].x, 7);  EXPECT_EQ(c[2].y, 24);
    EXPECT_EQ(c[3].x, 7);  EXPECT_EQ(c[3].y, 16);
}

TEST(ArrowMatchBox, HeadBeforeBodyForEachCornerInTurn) {
    // Arrow head around (0, 0) with half size 10: P1 (10, 10), P2 (10, -10), P3 (-10, 10), P4 (-10, -10).
    const auto corners = MatchBoxes::Corners(At(0, 0, 10, 10));
    // Far from every corner, so it stands for a head or body that is not touched.
    const Box nowhere = At(10000, 10000, 1, 1);
    // With inclusive edges a box of half size 0 holds exactly one point, so this one is touched by
    // P1 and by no other corner.
    const Box aroundP1 = At(10, 10, 0, 0);
    const Box aroundP2 = At(10, -10, 0, 0);
    const Box everything = At(0, 0, 50, 50);

    // The same corner in both: the head wins.
    auto t = MatchBoxes::FirstTouch(corners, everything, everything);
    EXPECT_EQ(t.touch, Touch::Head);
    EXPECT_EQ(t.corner, 0);
    // P1 in the body, P2 in the head: P1 is tested first and gives a body hit.
    t = MatchBoxes::FirstTouch(corners, aroundP2, aroundP1);
    EXPECT_EQ(t.touch, Touch::Body);
    EXPECT_EQ(t.corner, 0);
    // P1 in neither, P2 in the head: a head hit at P2.
    t = MatchBoxes::FirstTouch(corners, aroundP2, nowhere);
    EXPECT_EQ(t.touch, Touch::Head);
    EXPECT_EQ(t.corner, 1);
    // With no touch only the result kind is checked; the corner index has no agreed value then.
    t = MatchBoxes::FirstTouch(corners, nowhere, nowhere);
    EXPECT_EQ(t.touch, Touch::None);
}

TEST(ArrowMatchBox, StructureBoxesInListOrder) {
    const auto corners = MatchBoxes::Corners(At(0, 0, 10, 10));
    // The list order of the boxes outranks the order of the corners. Box 2 contains all four
    // corners, P1 among them, yet box 1 is reported although just the last corner, P4 at (-10,
    // -10), lies in it. An implementation that looped over corners first would return 2.
    EXPECT_EQ(MatchBoxes::FirstStructureBox(corners, {At(500, 0, 5, 5), At(-10, -10, 0, 0), At(0, 0, 99, 99)}), 1);
    EXPECT_EQ(MatchBoxes::FirstStructureBox(corners, {At(500, 0, 5, 5)}), -1);
    // An empty list is valid input and gives the same -1 as a list without a touch.
    EXPECT_EQ(MatchBoxes::FirstStructureBox(corners, {}), -1);
}

// ---------------------------------------------------------------- a match arrow and real units

class ArrowInMatch : public ::testing::Test {
protected:
    UnitBattle b{BattleMode::Match};

    // A still arrow of the friendly side with its head box at `head`, launched at `launchY`.
    ArrowProjectile& ArrowAt(engine::Vec3 head, float launchY) {
        // Built by hand instead of from a template, so the parts a template would wire, such as
        // the physics component and the size of the head box, are set here.
        engine::Object& o = b.world.createObject("Arrow");
        o.addComponent<AnalogPhysics>();
        auto& a = o.addComponent<ArrowProjectile>();
        a.analogPhysics = o.getComponent<AnalogPhysics>();
        // Without gravity, and with the zero launch below, the arrow stays where the test puts it
        // and the overlap with a unit does not depend on flight.
        a.analogPhysics->gravityScale = 0;
        a.arrowHeadWidth = 0.1f;
        a.arrowHeadHeight = 0.1f;
        o.transform().setPosition(head);
        // The side must be set before Init, because the launch adds the arrow to that side's count
        // and list.
        a.team = b.friendly.get();
        a.launchY = launchY;
        a.damage = 10.0f;
        // Zero direction and zero strength, so no speed at all. The null is the shooter: tests
        // that need one set `inflictor` afterwards, and without one the lane is 0.4 units wide on
        // either side.
        a.Init({0.0f, 0.0f, 0.0f}, 0.0f, nullptr, ArrowType::NONE, false);
        return a;
    }
};

// A zero vector has no length to normalise by. The launch must still add the arrow to its side
// once and leave a velocity of exactly zero.
TEST_F(ArrowInMatch, ZeroVectorLaunchStillRegisters) {
    const std::int32_t before = b.friendly->numActiveArrows;
    ArrowProjectile& a = ArrowAt({0.0f, 0.0f, 0.0f}, -3.5f);
    EXPECT_EQ(b.friendly->numActiveArrows, before + 1);
    ASSERT_EQ(b.friendly->arrows.size(), 1u);
    EXPECT_EQ(b.friendly->arrows[0], &a);
    EXPECT_EQ(a.analogPhysics->Velocity().x, 0);
    EXPECT_EQ(a.analogPhysics->Velocity().y, 0);
}

TEST_F(ArrowInMatch, OutOfLaneUnitListedFirstDoesNotShieldTheOneInLane) {
    // Both bodies overlap the arrow's head on screen; only the second stands in the arrow's lane.
    Unit& outOfLane = b.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f, -2.9f, 0.0f});
    Unit& inLane = b.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f, -3.5f, 0.0f});
    // With an empty body box the arrow could not hit either unit, and the checks below would fail
    // for a reason that has nothing to do with lanes.
    ASSERT_GT(inLane.matchBodyCollider.height, 0.0f);
    // The front unit is set by hand because boxes are tested only once the arrow is near the
    // enemy's front.
    b.enemy->mostForwardUnit = &outOfLane;
    const float h1 = outOfLane.health, h2 = inLane.health;
    // Depth is measured from launchY, not from the arrow's present height. At y -2.7 the arrow is
    // just 0.2 from the first unit's feet and 0.8 from the second's, so comparing the wrong height
    // would pick the wrong victim.
    ArrowProjectile& a = ArrowAt({10.0f, -2.7f, 0.0f}, -3.5f);
    a.FixedUpdateLogic();
    EXPECT_TRUE(a.hasStopped);
    EXPECT_EQ(a.damageUnit, &inLane);
    EXPECT_FLOAT_EQ(outOfLane.health, h1);
    EXPECT_LT(inLane.health, h2);
}

TEST_F(ArrowInMatch, UnitBehindItsWallIsPassedBy) {
    // The enemy's wall is at x 34 and it faces left: at x 36 a unit stands behind it.
    Unit& behind = b.SpawnEnemy(UnitType::ZAZEVOVARO, {36.0f, -3.5f, 0.0f});
    b.enemy->mostForwardUnit = &behind;
    const float h = behind.health;
    // The arrow's launch height equals the unit's depth and the unit is the front itself, so
    // neither the lane nor the distance to the front can explain the miss. The wall rule is what
    // is left.
    ArrowProjectile& a = ArrowAt({36.0f, -3.0f, 0.0f}, -3.5f);
    a.FixedUpdateLogic();
    EXPECT_FALSE(a.hasStopped);
    EXPECT_FLOAT_EQ(behind.health, h);
}

TEST_F(ArrowInMatch, NothingIsTestedShortOfTheEnemyFront) {
    Unit& far = b.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f, -3.5f, 0.0f});
    Unit& front = b.SpawnEnemy(UnitType::ZAZEVOVARO, {20.0f, -3.5f, 0.0f});
    b.enemy->mostForwardUnit = &front;
    const float h = far.health;
    // A unit stands right at the arrow, but the front is at x 20, ten units further on, so the
    // arrow has not come close enough for any unit to be tested.
    ArrowProjectile& a = ArrowAt({10.0f, -3.0f, 0.0f}, -3.5f);
    a.FixedUpdateLogic();
    EXPECT_FALSE(a.hasStopped);
    EXPECT_FLOAT_EQ(far.health, h);
    // This field changes when a test pass runs, so its untouched 0 shows that the pass was skipped
    // and not merely that it found nothing.
    EXPECT_EQ(a.lastGoToPhysX, 0);
}

// ---------------------------------------------------------------- shipped templates

// The projectile and effect templates pooled the way the game pools them.
struct ShippedArrows {
    explicit ShippedArrows(UnitBattle& b) {
        // Must come before the templates are loaded, since they carry effect components that have
        // to be known by then.
        registerEffectComponents();
        for (const char* file : {"projectiles/Arrow", "projectiles/Spear", "effects/ArrowImpact", "effects/ArrowFlame",
                                 "effects/Teather", "effects/VFX_Parry"}) {
            engine::TemplateRef t = testing_support::ShippedTemplate(file);
            EXPECT_TRUE(t) << file;
            // The failed check above does not end the constructor, so a missing template is
            // skipped here before it would be dereferenced.
            if (!t) continue;
            // The pool is handed a bare pointer to the template's root. Holding the reference for
            // the lifetime of this object keeps that pointer valid.
            kept.push_back(t);
            Pools::AddEffectPool(&t->root());
        }
        (void)b;
    }
    // A pooled arrow of the left-hand side, launched to the right from the ground line.
    static ArrowProjectile* LaunchFromTheGround(UnitBattle& b) {
        engine::Object* o = Pools::GetEffect("Arrow");
        // A static helper that returns a value cannot use the ASSERT macros, so it hands the null
        // on and the callers assert on it.
        if (!o) return nullptr;
        auto* a = o->getComponent<ArrowProjectile>();
        // Side and launch height are set before Init, as for the hand-built arrow. The damage is
        // left as the template has it.
        a->team = b.friendly.get();
        a->launchY = -3.5f;
        a->Init({1.0f, 0.0f, 0.0f}, 1.0f, nullptr, ArrowType::NONE, false);
        return a;
    }
    std::vector<engine::TemplateRef> kept;
};

TEST(ArrowTemplates, ProjectilesComeWithTheirPartsWired) {
    UnitBattle b;
    ShippedArrows shipped(b);
    for (const char* name : {"Arrow", "Spear"}) {
        engine::Object* o = Pools::GetEffect(name);
        ASSERT_NE(o, nullptr) << name;
        auto* a = o->getComponent<ArrowProjectile>();
        ASSERT_NE(a, nullptr) << name;
        EXPECT_NE(a->inFlightArrow, nullptr) << name;
        EXPECT_NE(a->arrowHead, nullptr) << name;
        EXPECT_NE(a->trail, nullptr) << name;
        // The two variants that can stand in for the flying arrow once it is in the ground.
        EXPECT_EQ(a->inGroundArrows.size(), 2u) << name;
        EXPECT_NE(a->analogPhysics, nullptr) << name;
        EXPECT_GT(a->damage, 0.0f) << name;
        // The head box sits ahead of the arrow's centre, in its flight direction.
        EXPECT_GT(a->arrowHead->transform().localPosition().x, 0.0f) << name;
    }
    for (const char* name : {"ArrowImpact", "VFX_Parry"}) EXPECT_NE(Pools::GetEffect(name), nullptr) << name;
    engine::Object* tie = Pools::GetEffect("Teather");
    ASSERT_NE(tie, nullptr);
    // Asserted on its own, because the next line reads through the component.
    ASSERT_NE(tie->getComponent<TeaTher>(), nullptr);
    EXPECT_NE(tie->getComponent<TeaTher>()->line, nullptr);
}

TEST(ArrowTemplates, StructuresHaveMatchBoxesAndFightersHaveAnchors) {
    UnitBattle b;
    for (const char* file : {"structures/FriendlyStatue", "structures/EnemyStatue", "structures/Tower", "units/Barricade"}) {
        engine::TemplateRef t = testing_support::ShippedTemplate(file);
        ASSERT_TRUE(t) << file;
        // The object is only instantiated and never given to a side with Init, so its match boxes
        // have to be present without that step.
        engine::Object& o = b.world.instantiate(*t);
        const Unit* u = o.getComponent<Unit>();
        ASSERT_NE(u, nullptr) << file;
        // An empty list would make the loop below pass without checking anything.
        ASSERT_FALSE(u->matchBoxes.empty()) << file;
        for (const Rect& r : u->matchBoxes) {
            EXPECT_GT(r.width, 0.0f) << file;
            EXPECT_GT(r.height, 0.0f) << file;
        }
    }
    for (const char* file : {"units/Giant", "units/King", "units/Miner"}) {
        engine::TemplateRef t = testing_support::ShippedTemplate(file);
        ASSERT_TRUE(t) << file;
        engine::Object& o = b.world.instantiate(*t);
        const Unit* u = o.getComponent<Unit>();
        ASSERT_NE(u, nullptr) << file;
        // Both anchors are asserted because the checks below read their positions; a fighter
        // without one must stop the test here.
        ASSERT_NE(u->headArrowPos, nullptr) << file;
        ASSERT_NE(u->bodyArrowPos, nullptr) << file;
        // Anchors belong to the unit's own figure and sit inside their boxes.
        EXPECT_NE(u->headArrowPos->parent(), nullptr) << file;
        // Only the height is compared. A rect's y is its lower edge and y + height its upper one,
        // and an anchor exactly on an edge is accepted.
        const Rect& h = u->matchHeadCollider;
        const engine::Vec3 hp = u->headArrowPos->transform().localPosition();
        EXPECT_GE(hp.y, h.y) << file;
        EXPECT_LE(hp.y, h.y + h.height) << file;
        const Rect& body = u->matchBodyCollider;
        const engine::Vec3 bp = u->bodyArrowPos->transform().localPosition();
        EXPECT_GE(bp.y, body.y) << file;
        EXPECT_LE(bp.y, body.y + body.height) << file;
    }
}

// ---------------------------------------------------------------- stopping and staying

TEST_F(ArrowInMatch, TestingStartsTwoUnitsEarlyAgainstAGiantFrontAndOneOtherwise) {
    // The pairs bracket each limit from both sides. With the front at x 20, an ordinary front
    // starts the tests for an arrow at 19.1 but not at 18.9, and a giant starts them at 18.1 but
    // not at 17.9.
    struct Case {
        UnitType front;
        float shortBy;  // how far the arrow is short of the front
        bool tested;
    } cases[] = {{UnitType::ZAZEVOVARO, 0.9f, true}, {UnitType::ZAZEVOVARO, 1.1f, false},
                 {UnitType::GIANT, 1.9f, true}, {UnitType::GIANT, 2.1f, false}};
    for (const Case& c : cases) {
        Unit& front = b.SpawnEnemy(c.front, {20.0f, -3.5f, 0.0f});
        b.enemy->mostForwardUnit = &front;
        // At height 30 the arrow is far above every unit, so no hit can stop it. What is observed
        // is whether the test pass ran, not what it found.
        ArrowProjectile& a = ArrowAt({20.0f - c.shortBy, 30.0f, 0.0f}, -3.5f);
        a.lastGoToPhysX = -409600;  // far behind: only the arrow's own place counts
        a.FixedUpdateLogic();
        // The pass overwrites lastGoToPhysX, so any value other than the planted -409600 (x -100
        // in Q12) means that testing took place.
        EXPECT_EQ(a.lastGoToPhysX != -409600, c.tested) << static_cast<int>(c.front) << " short by " << c.shortBy;
        // Takes the arrow out of play before the next case spawns a new front.
        a.SetInActive();
    }
}

TEST_F(ArrowInMatch, UnitBoxesFollowFacingAndFigureScale) {
    Unit& u = b.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f, -3.5f, 0.0f});
    u.matchBodyCollider = {0.2f, 0.0f, 0.4f, 1.0f};  // centre 0.4 ahead of the feet, 0.5 up
    ASSERT_NE(u.skeletonAnimation, nullptr);
    // The scale sits on the figure and not on the unit, so the box code has to read it from there.
    u.skeletonAnimation->transform().setLocalScale({2.0f, 2.0f, 1.0f});
    for (const float facing : {1.0f, -1.0f}) {
        u.directionFacing = facing;
        const Box body = MatchBoxes::BodyBox(u);
        // 40960 is the unit's x of 10 in Q12. Facing right puts the centre at 44236 and facing
        // left at 37684: the offset is mirrored while the feet stay put.
        EXPECT_EQ(body.centre.x, 40960 + static_cast<std::int32_t>(facing) * 3276) << facing;  // 0.4 x 2 = 0.8
        // The vertical offset ignores the facing: -3.5 x 4096 = -14336 for the feet, plus 4096.
        EXPECT_EQ(body.centre.y, -14336 + 4096) << facing;                                     // 0.5 x 2 = 1.0
        EXPECT_EQ(body.halfWidth, 1638) << facing;   // trunc(0.4 x 4096) x 8192 / 8192
        EXPECT_EQ(body.halfHeight, 4096) << facing;  // 1.0 x 2 / 2
    }
    // A kind without a head box cannot be touched through one.
    u.matchHeadCollider = {};
    // The point asked about is the unit's own feet. A zero rect turned into a box of zero size at
    // the feet would contain that point, because edges are inclusive, so HeadBox has to return
    // something that cannot be touched there.
    EXPECT_FALSE(MatchBoxes::Contains(MatchBoxes::HeadBox(u), {40960, -14336}));
}

TEST_F(ArrowInMatch, BarricadeIsHitAtAnyDepth) {
    Unit& barricade = b.SpawnEnemy(UnitType::BARRICADE, {0.0f, -1.0f, 0.0f});
    const float h = barricade.health;
    ArrowProjectile& a = ArrowAt({0.0f, -0.5f, 0.0f}, -3.5f);  // 2.5 units out of the arrow's lane
    // Calling the hit rule directly leaves out the front and box tests of FixedUpdateLogic. The
    // returned bool tells whether the arrow accepted the hit.
    EXPECT_TRUE(a.OnTriggerEnterBox2D(&barricade, false, &barricade.gameObject()));
    EXPECT_TRUE(a.hasStopped);
    EXPECT_LT(barricade.health, h);
}

TEST_F(ArrowInMatch, UnitOutOfLaneIsPassedByThroughTheHitRule) {
    Unit& u = b.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f, -3.0f, 0.0f});  // 0.5 from the lane, tolerance 0.4
    const float h = u.health;
    ArrowProjectile& a = ArrowAt({10.0f, -2.5f, 0.0f}, -3.5f);
    // A refused hit must have no side effects: the arrow flies on and the unit keeps its health.
    EXPECT_FALSE(a.OnTriggerEnterBox2D(&u, false, &u.gameObject()));
    EXPECT_FALSE(a.hasStopped);
    EXPECT_FLOAT_EQ(u.health, h);
}

TEST_F(ArrowInMatch, OwnSideIsNeverHit) {
    // In front of its own wall and at the launch depth, so the lane and the wall would both allow
    // the hit. Belonging to the arrow's side is what prevents it.
    Unit& own = b.SpawnFriendly(UnitType::ZAZEVOVARO, {-10.0f, -3.5f, 0.0f});
    const float h = own.health;
    ArrowProjectile& a = ArrowAt({-10.0f, -3.0f, 0.0f}, -3.5f);
    EXPECT_FALSE(a.OnTriggerEnterBox2D(&own, false, &own.gameObject()));
    EXPECT_FLOAT_EQ(own.health, h);
}

TEST_F(ArrowInMatch, HitArrowSticksInTheAnchorAndLeavesAfterItsWait) {
    Unit& u = b.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f, -3.5f, 0.0f});
    ArrowProjectile& a = ArrowAt({10.0f, -3.0f, 0.0f}, -3.5f);
    ASSERT_TRUE(a.OnTriggerEnterBox2D(&u, false, &u.gameObject()));
    // In a match the arrow hangs on the unit itself and moves with it. Offline it hangs on the
    // collider's object, as the ArrowOfflineHit tests show.
    EXPECT_EQ(a.transform().parent(), &u.transform());
    // 3 s in a unit, against 5 s for a match arrow in the ground.
    EXPECT_FLOAT_EQ(a._timeToWaitUntilFadesOut, 3.0f);
    EXPECT_FALSE(a.ShouldCollide);
    ASSERT_EQ(b.friendly->arrows.size(), 1u);
    // Twenty logic frames make one second, so 80 cover the wait of 3 s with a second to spare for
    // the arrow to leave.
    b.LogicFrames(80);  // about 4 s of match time
    // Leaving means both things: the arrow is off its side's list and its object is inactive. An
    // entry left in the list would refer to an arrow no longer in play.
    EXPECT_TRUE(b.friendly->arrows.empty());
    EXPECT_FALSE(a.gameObject().activeSelf());
}

TEST_F(ArrowInMatch, ReboundDrawsFromTheMatchSource) {
    ArrowProjectile& a = ArrowAt({0.0f, 0.0f, 0.0f}, -3.5f);
    // 5 units per second forward and 1 up, in Q12. Both components must come out negative.
    a.analogPhysics->Velocity(FixedPoint::VInt2(4096 * 5, 4096));
    // RandomTimes counts the draws from the match's own generator. A changed count shows that the
    // rebound drew from it, which keeps the result the same wherever the match is run.
    const std::int32_t draws = Battle::Current().RandomTimes;
    a.Rebound();
    EXPECT_TRUE(a.isRebouned);
    EXPECT_NE(Battle::Current().RandomTimes, draws);
    EXPECT_LT(a.analogPhysics->Velocity().x, 0);
    EXPECT_LT(a.analogPhysics->Velocity().y, 0);
    // A turned-back arrow hits nothing.
    Unit& u = b.SpawnEnemy(UnitType::ZAZEVOVARO, {0.0f, -3.5f, 0.0f});
    EXPECT_FALSE(a.OnTriggerEnterBox2D(&u, false, &u.gameObject()));
}

// Devices whose engine generators differ must still turn an arrow back the same way in a match:
// the landing time decides when the side's arrow count drops.
TEST(ArrowReboundInMatch, SameTurnWhateverTheEngineGeneratorSays) {
    std::vector<std::pair<std::int32_t, std::int32_t>> turned;
    for (const std::uint32_t seed : {1u, 0xBADC0DEu}) {
        // A new battle for each seed, so the match generator starts from the same state both times
        // and the engine's generator is the one thing that differs.
        UnitBattle b{BattleMode::Match};
        b.world.random().setSeed(seed);
        engine::Object& o = b.world.createObject("Arrow");
        // analogPhysics is not assigned in this test: the arrow picks the component up from its
        // own object before the velocity is set below.
        o.addComponent<AnalogPhysics>();
        auto& a = o.addComponent<ArrowProjectile>();
        a.team = b.friendly.get();
        a.Init({1.0f, 0.0f, 0.0f}, 1.0f, nullptr, ArrowType::NONE, false);
        a.analogPhysics->Velocity(FixedPoint::VInt2(4096 * 12, 4096 * 3));
        a.Rebound();
        turned.emplace_back(a.analogPhysics->Velocity().x, a.analogPhysics->Velocity().y);
    }
    // The velocities are integers, so they are compared exactly and not within a tolerance.
    EXPECT_EQ(turned[0], turned[1]);
}

TEST(ArrowOffline, GroundArrowWaitsLessWithManyArchersAndFewSpareObjects) {
    UnitBattle b;
    ShippedArrows shipped(b);
    // Twelve is above the ten archers at which the crowd rule starts. They belong to the other
    // side, so archers are counted whichever side the arrow comes from.
    for (int i = 0; i < 12; ++i) b.SpawnEnemy(UnitType::ARCHER, {20.0f + static_cast<float>(i) * 0.1f, -3.5f, 0.0f});
    engine::Object* o = Pools::GetEffect("Arrow");
    ASSERT_NE(o, nullptr);
    auto* a = o->getComponent<ArrowProjectile>();
    a->team = b.friendly.get();
    a->launchY = -3.5f;
    o->transform().setPosition({0.0f, -3.0f, 0.0f});
    a->Init({1.0f, 0.0f, 0.0f}, 1.0f, nullptr, ArrowType::NONE, false);
    MemoryManager& mm = *b.controller->memoryManager;
    // Set after the arrow was taken from the pool and launched, so whatever those steps do to the
    // counters does not matter. Spare is 20 - 15 = 5, fewer than the 12 archers, which gives the
    // wait of 1 s.
    mm.arrows = 20;
    mm.arrowsActives = 15;
    // No unit and no object: the arrow stops without a victim.
    a->StopProjectile(nullptr, nullptr, true);
    EXPECT_TRUE(a->hasStopped);
    EXPECT_FLOAT_EQ(a->_timeToWaitUntilFadesOut, 1.0f);
}

TEST(ArrowOffline, GroundArrowWaitsLongWithFewArchers) {
    UnitBattle b;
    ShippedArrows shipped(b);
    ArrowProjectile* a = ShippedArrows::LaunchFromTheGround(b);
    ASSERT_NE(a, nullptr);
    a->StopProjectile(nullptr, nullptr, true);
    // Without archers the crowd rule does not apply, and the full offline wait of 45 s remains.
    EXPECT_FLOAT_EQ(a->_timeToWaitUntilFadesOut, 45.0f);
}

TEST_F(ArrowInMatch, ShotFallsUnderTheMatchGravityAndStaysInTheGround) {
    ArrowProjectile& a = ArrowAt({0.0f, -3.0f, 0.0f}, -3.5f);
    a.analogPhysics->gravityScale = 1;
    // Relaunched from where it stands, now with a real shot up and forward.
    a.SetInActive();
    a.gameObject().setActive(true);
    a.Init({1.0f, 1.0f, 0.0f}, 1.0f, nullptr, ArrowType::NONE, false);
    EXPECT_EQ(a.analogPhysics->linearDrag, 0);
    float highest = -3.0f;
    // 120 logic frames are 6 s of match time. The limit makes an arrow that never lands fail the
    // assert below instead of looping forever.
    for (int i = 0; i < 120 && !a.hasStopped; ++i) {
        b.LogicFrames(1);
        highest = std::max(highest, a.transform().position().y);
    }
    ASSERT_TRUE(a.hasStopped);
    EXPECT_GT(highest, -1.0f);  // climbed about 2.8 units at 10.6 units/s up against 10 units/s^2
    EXPECT_GT(a.transform().position().x, 15.0f);
    // Landing is judged against the launch height of -3.5, so the arrow may rest up to 0.6 above
    // it, but not higher.
    EXPECT_LT(a.transform().position().y, -3.5f + 0.6f);
    // In the ground the arrow hangs on nothing, unlike one that sticks in a unit.
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_FLOAT_EQ(a._timeToWaitUntilFadesOut, 5.0f);
}

TEST_F(ArrowInMatch, StatueIsHitThroughItsOwnBoxesWithReducedDamage) {
    engine::TemplateRef t = testing_support::ShippedTemplate("structures/EnemyStatue");
    ASSERT_TRUE(t);
    engine::Object& o = b.world.instantiate(*t);
    o.transform().setPosition({30.0f, -3.5f, 0.0f});  // in front of the enemy's wall at 34
    Unit* statue = o.getComponent<Unit>();
    ASSERT_NE(statue, nullptr);
    statue->Init(b.enemy.get());
    // Put at the head of the list by hand, so the arrow comes to the statue before any other unit
    // of that side.
    b.enemy->units.insert(b.enemy->units.begin(), statue);
    // The statue also has to be the front: at x 30.5 the arrow is then past it, and the box tests
    // run.
    b.enemy->mostForwardUnit = statue;
    const float h = statue->health;
    // A corner of the head inside the statue's lower box.
    ArrowProjectile& a = ArrowAt({30.5f, -2.0f, 0.0f}, -3.5f);
    a.hasReducedDamageToStatue = true;
    a.damage = 100.0f;
    a.FixedUpdateLogic();
    ASSERT_TRUE(a.hasStopped);
    EXPECT_EQ(a.damageUnit, statue);
    // 409600 x 1228 / 2^24. The arrow's own damage field changes, so a reader of `damage` after
    // the hit sees the reduced amount.
    EXPECT_FLOAT_EQ(a.damage, 29.98046875f);  // stored back reduced
    EXPECT_LT(statue->health, h);
    // Bounds the loss from above: at most 30 points, so neither the full 100 nor a second hit got
    // through.
    EXPECT_GE(statue->health, h - 30.0f);
}

// An offline arrow of the friendly side at a collider hung on `unit`, as the trigger call sees it.
class ArrowOfflineHit : public ::testing::Test {
protected:
    UnitBattle b;
    // Built from the battle's world, so it must be declared after `b`. Members are destroyed in
    // reverse order, and the physics scene therefore goes before the world it uses.
    engine::PhysicsScene physics{b.world, engine::Vec2{0.0f, 0.0f}};
    ShippedArrows shipped{b};

    // Hangs a collider under the unit at a height given in the unit's own space. The tag is what
    // tells the arrow which part it met, so a test picks head, body or weapon through it.
    engine::Object& Part(Unit& unit, const char* tag, float y) {
        engine::Object& part = b.world.createObject(tag);
        part.setTag(tag);
        // The false keeps the local values as they are instead of preserving the world position,
        // and the line below then places the part relative to the unit.
        part.transform().setParent(&unit.transform(), false);
        part.transform().setLocalPosition({0.0f, y, 0.0f});
        part.addComponent<engine::BoxCollider2D>().setSize({0.4f, 0.4f});
        return part;
    }
    ArrowProjectile& Shot(engine::Vec3 at) {
        engine::Object* o = Pools::GetEffect("Arrow");
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_NE(o, nullptr);
        auto* a = o->getComponent<ArrowProjectile>();
        a->team = b.friendly.get();
        a->launchY = -3.5f;
        // Replaces the template's damage, so the results do not depend on the shipped value.
        a->damage = 10.0f;
        o->transform().setPosition(at);
        a->Init({1.0f, 0.0f, 0.0f}, 1.0f, nullptr, ArrowType::NONE, false);
        return *a;
    }
};

TEST_F(ArrowOfflineHit, BodyHitSticksAndAWeaponHitDoesNot) {
    struct Case {
        const char* tag;
        bool sticks;
    } cases[] = {{"BodyCollider", true}, {"BodyColliderSticky", true}, {"Weapon", false}};
    for (const Case& c : cases) {
        Unit& u = b.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f, -3.5f, 0.0f});
        engine::Object& part = Part(u, c.tag, 0.6f);
        const float h = u.health;
        ArrowProjectile& a = Shot({10.0f, -2.9f, 0.0f});
        // The trigger is called directly with the part's collider, so no physics step has to bring
        // the two together.
        a.onTriggerEnter2D(*part.getComponent<engine::BoxCollider2D>());
        EXPECT_TRUE(a.hasStopped) << c.tag;
        EXPECT_LT(u.health, h) << c.tag;
        // A weapon stops the arrow and its unit loses health just as with a body hit. The
        // difference is that the arrow vanishes at once instead of staying in view.
        EXPECT_EQ(a.gameObject().activeSelf(), c.sticks) << c.tag;
        if (c.sticks) {
            // The parent is the collider's object and not the unit, so the arrow follows the part
            // it struck.
            EXPECT_EQ(a.transform().parent(), &part.transform()) << c.tag;
        }
    }
}

TEST_F(ArrowOfflineHit, KillingHeadShotDoesNotStickButAWoundingOneDoes) {
    for (const bool kills : {true, false}) {
        Unit& u = b.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f, -3.5f, 0.0f});
        engine::Object& head = Part(u, "BodyColliderHead", 1.0f);
        // The arrow must meet the very collider that the unit names as its head, so the added part
        // is registered there.
        u.headShotCollider2d = head.getComponent<engine::BoxCollider2D>();
        // One point of health dies from the 10 of damage, while 10000 outlasts the hit even with a
        // head bonus on top.
        if (kills) u.health = 1.0f;
        else u.health = u.maxHealth = 10000.0f;
        ArrowProjectile& a = Shot({10.0f, -2.5f, 0.0f});
        a.onTriggerEnter2D(*u.headShotCollider2d);
        EXPECT_TRUE(a.hasStopped);
        EXPECT_EQ(u.IsDead(), kills);
        // The hit stops the arrow in both cases, but it stays on a living victim only.
        EXPECT_EQ(a.gameObject().activeSelf(), !kills) << (kills ? "killing" : "wounding");
    }
}

TEST_F(ArrowOfflineHit, ShieldTurnsTheArrowBackOfflineButIsHitInAMatch) {
    Unit& shield = b.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f, -3.5f, 0.0f});
    // Only the type is changed on an otherwise ordinary unit, so the different outcome comes from
    // the type and nothing else.
    shield.type = UnitType::SHIELD;
    engine::Object& part = Part(shield, "BodyCollider", 0.6f);
    const float h = shield.health;
    ArrowProjectile& a = Shot({10.0f, -2.9f, 0.0f});
    a.onTriggerEnter2D(*part.getComponent<engine::BoxCollider2D>());
    EXPECT_TRUE(a.isRebouned);
    EXPECT_FALSE(a.hasStopped);
    EXPECT_FLOAT_EQ(shield.health, h);
    // Offline an arrow flies on the engine's rigidbody, so its speed is read there and not from
    // analogPhysics.
    ASSERT_NE(a.rigidbody2d, nullptr);
    EXPECT_LT(a.rigidbody2d->velocity().x, 0.0f);  // launched to the right, now going left
}

TEST_F(ArrowInMatch, ShieldIsHitLikeAnyUnitInAMatch) {
    Unit& shield = b.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f, -3.5f, 0.0f});
    shield.type = UnitType::SHIELD;
    ArrowProjectile& a = ArrowAt({10.0f, -3.0f, 0.0f}, -3.5f);
    // The same kind of unit as in the offline case above, but in a match the hit is accepted and
    // there is no rebound.
    EXPECT_TRUE(a.OnTriggerEnterBox2D(&shield, false, &shield.gameObject()));
    EXPECT_FALSE(a.isRebouned);
    EXPECT_TRUE(a.hasStopped);
}

TEST_F(ArrowOfflineHit, OutOfLaneAndBehindTheWallArePassedBy) {
    // 0.6 from the launch depth, with a lane of 0.4. The second unit has the right depth but
    // stands at x 36, behind the enemy's wall at 34, so each unit fails exactly one of the two
    // rules.
    Unit& outOfLane = b.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f, -2.9f, 0.0f});
    Unit& behindWall = b.SpawnEnemy(UnitType::ZAZEVOVARO, {36.0f, -3.5f, 0.0f});
    for (Unit* u : {&outOfLane, &behindWall}) {
        engine::Object& part = Part(*u, "BodyCollider", 0.6f);
        const float h = u->health;
        ArrowProjectile& a = Shot({u->Position().x, -2.5f, 0.0f});
        a.onTriggerEnter2D(*part.getComponent<engine::BoxCollider2D>());
        EXPECT_FALSE(a.hasStopped);
        EXPECT_FLOAT_EQ(u->health, h);
        a.SetInActive();
    }
}

TEST_F(ArrowInMatch, TetherShotTiesTheVictimInPlaceForFiveSeconds) {
    // The tether's visible part, "Teather", comes from a pool, so the pools have to be filled
    // before the hit.
    ShippedArrows shipped(b);
    Unit& u = b.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f, -3.5f, 0.0f});
    ArrowProjectile& a = ArrowAt({10.0f, -3.0f, 0.0f}, -3.5f);
    a.shouldTeather = true;
    // Read before the hit, in Q12 seconds, because the end of the tie is counted from the match
    // clock at that moment.
    const std::int64_t now = FixedPoint::FloatToFix64(MatchHandle::time());
    ASSERT_TRUE(a.OnTriggerEnterBox2D(&u, false, &u.gameObject()));
    // The order to tie is used up by the hit.
    EXPECT_FALSE(a.shouldTeather);
    EXPECT_EQ(u.tieRange, 4096);
    // 20480 is 5 s in Q12, and tieTime is the moment the tie ends, not its length. The range of
    // 4096 above is one world unit around the place of the hit.
    EXPECT_EQ(u.tieTime, now + 20480);
    EXPECT_EQ(u.tieCenter.x, FixedPoint::VInt3(u.Position()).x);
}

// The depth lane widens for the shooter's own target and for an AI archer that keeps missing.
TEST_F(ArrowInMatch, LaneWidensForTheShootersTargetAndForRepeatedMisses) {
    // Half widths by case: 0.4 plain, 1.0 for the shooter's own target, and 0.4 + 2 x 1.0 = 2.4
    // after three misses. So a depth of 2.0 is hit with the bonus and missed when the shooter is
    // steered. A count of -1 means that the miss rule does not apply.
    struct Case {
        const char* name;
        float depth;        // of the victim from the launch height
        bool aimsAtVictim;  // the shooter's AI has the victim as its target
        std::int32_t misses;
        bool steered;  // the shooter is its side's selected unit
        bool hit;
    } cases[] = {
        {"OffTargetOutsidePointFour", 0.6f, false, -1, false, false},
        {"OwnTargetWithinOne", 0.6f, true, -1, false, true},
        {"OwnTargetBeyondOne", 1.1f, true, -1, false, false},
        {"ThreeMissesAddTwo", 2.0f, false, 3, false, true},
        {"SteeredArcherGetsNoMissBonus", 2.0f, false, 3, true, false},
    };
    // Shared by every arrow, so the query replaced in the loop is saved here and put back at the
    // end; otherwise later tests would see the planted miss counts.
    auto& queries = ArrowQueries();
    const auto previous = queries.missesWithoutDamage;
    for (const Case& c : cases) {
        Unit& shooter = b.SpawnFriendly(UnitType::ZAZEVOVARO, {-20.0f, -3.5f, 0.0f});
        Unit& victim = b.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f, -3.5f + c.depth, 0.0f});
        ASSERT_TRUE(shooter.ai) << c.name;
        shooter.ai->target = c.aimsAtVictim ? &victim : nullptr;
        b.friendly->unitSelected = c.steered ? &shooter : nullptr;
        const std::int32_t misses = c.misses;
        // Answers for the shooter in place of the real query, so a unit that is no archer can be
        // given a miss count.
        queries.missesWithoutDamage = [misses](const Unit&) { return misses; };
        // The arrow is raised together with the victim, so it is 0.5 above the victim's feet in
        // every case. Only launchY stays at -3.5, and `depth` is the distance from it.
        ArrowProjectile& a = ArrowAt({10.0f, -3.0f + c.depth, 0.0f}, -3.5f);
        a.inflictor = &shooter;
        EXPECT_EQ(a.OnTriggerEnterBox2D(&victim, false, &victim.gameObject()), c.hit) << c.name;
        a.SetInActive();
    }
    queries.missesWithoutDamage = previous;
    b.friendly->unitSelected = nullptr;
}

TEST(ArrowOfflineFade, CrowdedGroundArrowFadesFromItsSecondTickAndGoesASecondLater) {
    UnitBattle b;
    ShippedArrows shipped(b);
    ArrowProjectile* a = ShippedArrows::LaunchFromTheGround(b);
    ASSERT_NE(a, nullptr);
    a->StopProjectile(nullptr, nullptr, true);
    // Set after the stop, because the scaling is applied while the arrow waits: 45 x (1 - 60 / 60)
    // = 0.
    Arrow::NumArrowsActive() = 60;  // as crowded as it gets: no wait at all
    b.Frame();
    // The first tick must not start the fade yet, even with no wait left.
    EXPECT_FALSE(a->isFadingOut);
    b.Frame();
    EXPECT_TRUE(a->isFadingOut);
    // Sixty frames make a second. After 50 the fade still runs and the arrow is visible; 20 more
    // take it past the one second and it is gone.
    b.Frames(50);
    EXPECT_TRUE(a->gameObject().activeSelf());
    b.Frames(20);
    EXPECT_FALSE(a->gameObject().activeSelf());
}

TEST(ArrowCount, EnabledArrowsAreCountedPerBattle) {
    UnitBattle first{BattleMode::Match};
    const std::int32_t before = Arrow::NumArrowsActive();
    engine::Object& o = first.world.createObject("Arrow");
    // Adding the component to an active object counts the arrow, with no launch needed. Switching
    // the object off takes it out of the count again.
    o.addComponent<ArrowProjectile>();
    EXPECT_EQ(Arrow::NumArrowsActive(), before + 1);
    o.setActive(false);
    EXPECT_EQ(Arrow::NumArrowsActive(), before);
    // Switched back on so that the first battle's count is above zero. Otherwise the 0 expected of
    // the second battle would prove nothing.
    o.setActive(true);
    {
        // Another battle run beside this one starts from its own count.
        UnitBattle second{BattleMode::Match};
        EXPECT_EQ(Arrow::NumArrowsActive(), 0);
    }
}

TEST(ArrowOfflineFlight, FallsOnTheEnginePhysicsAndSticksInABarricade) {
    UnitBattle b;
    engine::PhysicsScene physics(b.world, engine::Vec2{0.0f, 0.0f});
    ShippedArrows shipped(b);
    engine::TemplateRef t = testing_support::ShippedTemplate("units/Barricade");
    ASSERT_TRUE(t);
    engine::Object& wood = b.world.instantiate(*t);
    wood.transform().setPosition({4.0f, -1.0f, 0.0f});
    Unit& barricade = *wood.getComponent<Unit>();
    barricade.Init(b.enemy.get());
    b.Frame();
    const float h = barricade.health;
    engine::Object* o = Pools::GetEffect("Arrow");
    ASSERT_NE(o, nullptr);
    auto* a = o->getComponent<ArrowProjectile>();
    a->team = b.friendly.get();
    a->launchY = -3.5f;  // 2.5 units of depth away: only a barricade is hit there
    a->damage = 10.0f;
    o->transform().setPosition({0.0f, -0.2f, 0.0f});
    a->Init({1.0f, 0.2f, 0.0f}, 0.5f, nullptr, ArrowType::NONE, false);
    float lowest = 0.0f;
    // Two seconds of frames at most, so an arrow that misses ends in a failed assert and not in an
    // endless loop.
    for (int i = 0; i < 120 && !a->hasStopped; ++i) {
        b.Frame();
        lowest = std::min(lowest, o->transform().position().y);
    }
    ASSERT_TRUE(a->hasStopped);
    EXPECT_LT(barricade.health, h);
    // Stuck and still visible, unlike an arrow stopped by a weapon.
    EXPECT_TRUE(o->activeSelf());
    ASSERT_NE(o->transform().parent(), nullptr);
    // The arrow hangs on a part of the barricade, so the unit is looked for upwards from that
    // part.
    EXPECT_EQ(o->transform().parent()->gameObject().getComponentInParent<Unit>(), &barricade);
}

// ---------------------------------------------------------------- what the kinds answer an arrow

// The game's kinds answer what a match arrow asks of them: a rolling archer is passed by, an
// undead is hit but never holds the arrow, and a volley general's mark shot goes to the
// archers it leads.
TEST_F(ArrowInMatch, RollingArchersArePassedByAndUndeadHoldNoArrow) {
    struct Case {
        const char* name;
        UnitType kind;
        bool roll;
        bool hit, sticks;
    } cases[] = {
        {"RollingGeneral", UnitType::ZOZODO, true, false, false},
        {"StandingGeneral", UnitType::ZOZODO, false, true, true},
        {"Undead", UnitType::ZOMBIE, false, true, false},
        {"Swordsman", UnitType::ZAZEVOVARO, false, true, true},
    };
    for (const Case& c : cases) {
        Unit& u = b.SpawnEnemy(c.kind, {10.0f, -3.5f, 0.0f});
        if (c.roll) {
            auto* archer = dynamic_cast<Archer*>(&u);
            ASSERT_NE(archer, nullptr) << c.name;
            archer->Roll();
            // If the roll had not begun, the refused hit expected below would be a test of
            // something else.
            ASSERT_TRUE(archer->IsInRoll()) << c.name;
        }
        const float before = u.health;
        ArrowProjectile& a = ArrowAt({10.0f, -3.0f, 0.0f}, -3.5f);
        EXPECT_EQ(a.OnTriggerEnterBox2D(&u, false, &u.gameObject()), c.hit) << c.name;
        if (!c.hit) {
            EXPECT_FLOAT_EQ(u.health, before) << c.name;
        }
        EXPECT_EQ(a.hasStopped, c.hit) << c.name;
        // Three outcomes meet here. A refused arrow is still flying and active, one that sticks is
        // active on its victim, and the one that hits the undead is accepted but disappears at
        // once.
        EXPECT_EQ(a.gameObject().activeSelf(), !c.hit || c.sticks) << c.name;
        EXPECT_EQ(a.transform().parent() == &u.transform(), c.sticks) << c.name;
        // The arrow that hit the undead is already out of play and must not be taken out a second
        // time.
        if (a.gameObject().activeSelf()) a.SetInActive();
    }
}

TEST_F(ArrowInMatch, AVolleyGeneralsMarkShotGoesToTheArchersItLeads) {
    for (const UnitType shooter : {UnitType::ZOZODO, UnitType::ARCHER}) {
        Unit& general = b.SpawnFriendly(shooter, {-20.0f, -3.5f, 0.0f});
        // The reference cast throws when the spawned unit is no Archer, so a wrong kind ends the
        // test here.
        auto& led1 = dynamic_cast<Archer&>(b.SpawnFriendly(UnitType::ARCHER, {-21.0f, -3.5f, 0.0f}));
        auto& led2 = dynamic_cast<Archer&>(b.SpawnFriendly(UnitType::ARCHER, {-22.0f, -3.5f, 0.0f}));
        general.generalLeadList = {&led1, &led2};
        // The arrow is at -3.0 with a launch height of -2.0, so its first update finds it in the
        // ground without any flight.
        ArrowProjectile& a = ArrowAt({0.0f, -3.0f, 0.0f}, -2.0f);
        a.inflictor = &general;
        a.shouldMark = true;
        a.UpdateLogic();  // below its launch height: in the ground
        ASSERT_TRUE(a.hasStopped);
        // The mark is used up for both shooters, also for the plain archer, whose landing marks
        // nothing.
        EXPECT_FALSE(a.shouldMark);
        // The plain archer gets the same filled lead list, so it is the shooter's kind and not an
        // empty list that keeps the mark from being shared.
        Arrow* const marked = shooter == UnitType::ZOZODO ? &a : nullptr;
        EXPECT_EQ(led1.markTarget, marked) << static_cast<int>(shooter);
        EXPECT_EQ(led2.markTarget, marked) << static_cast<int>(shooter);
        // The next pass spawns its own archers, so the pointers to these two are dropped first.
        general.generalLeadList.clear();
    }
}

// Only the plain bowman that the computer drives, in a battle with an interface, widens its
// lane with its misses: a steered one, a flyer or a battle without an interface do not.
TEST_F(ArrowInMatch, APlainAiArchersMissesWidenItsLane) {
    struct Case {
        const char* name;
        UnitType shooter;
        bool steered, interface;
        bool hit;
    } cases[] = {
        {"AiArcher", UnitType::ARCHER, false, true, true},
        {"SteeredArcher", UnitType::ARCHER, true, true, false},
        {"AiFlyer", UnitType::NOKTARIS, false, true, false},
        {"NoInterface", UnitType::ARCHER, false, false, false},
    };
    // Hooks left at their defaults stand for a battle without an interface. They are declared
    // outside the loop so that they outlive the time they are installed.
    BattleHooks none;
    for (const Case& c : cases) {
        auto& shooter = dynamic_cast<Archer&>(b.SpawnFriendly(c.shooter, {-20.0f, -3.5f, 0.0f}));
        // 2.0 units from the launch depth: inside the widened lane of 2.4 and far outside the
        // plain 0.4, so the miss bonus alone decides.
        Unit& victim = b.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f, -1.5f, 0.0f});
        // An own target would widen the lane to 1.0 before any misses are added and blur what is
        // being measured.
        if (shooter.ai) shooter.ai->target = nullptr;
        shooter.numArrowsLaunchedWithoutDamagingATarget = 3;  // two more units of lane: 2.4
        b.friendly->unitSelected = c.steered ? &shooter : nullptr;
        BattleHooks& before = Hooks();
        if (!c.interface) InstallBattleHooks(&none);
        ArrowProjectile& a = ArrowAt({10.0f, -1.0f, 0.0f}, -3.5f);
        a.inflictor = &shooter;
        EXPECT_EQ(a.OnTriggerEnterBox2D(&victim, false, &victim.gameObject()), c.hit) << c.name;
        // The former hooks return straight after the hit, so the next case starts with them and
        // `before` is read correctly again.
        InstallBattleHooks(&before);
        if (a.gameObject().activeSelf()) a.SetInActive();
    }
    b.friendly->unitSelected = nullptr;
}

// A burning arrow's flame goes out when it stops and goes back to its pool: many burning
// arrows share a few flames.
TEST_F(ArrowOfflineHit, BurningArrowsGiveTheirFlameBackToThePool) {
    // With effects switched off the flame would stay on the arrow, as the match test below shows,
    // and this test would have nothing to observe.
    ASSERT_TRUE(MatchManager::instance().shouldUseEffect);
    std::vector<engine::Object*> flames;
    for (int i = 0; i < 40; ++i) {
        ArrowProjectile& a = Shot({0.0f, -3.0f, 0.0f});
        engine::Object* flame = Pools::GetEffect("ArrowFlame");
        ASSERT_NE(flame, nullptr);
        flame->transform().setParent(&a.transform(), false);
        a.hasEffect = true;
        a.ArrowEffect = flame;
        // Collects distinct objects: a flame that comes back from the pool is found here and not
        // counted again. Without reuse the list would grow to 40.
        if (std::find(flames.begin(), flames.end(), flame) == flames.end()) flames.push_back(flame);
        // The last argument alternates, so both ways of stopping have to release the flame.
        a.StopProjectile(nullptr, nullptr, i % 2 == 0);
        EXPECT_FALSE(a.hasEffect);
        // Detached from the arrow at once, so the flame can burn out on its own whatever happens
        // to the arrow.
        EXPECT_EQ(flame->transform().parent(), nullptr);
        b.Frames(6);  // a tenth of a second between shots
    }
    // A flame lives 0.7 s after its arrow stops: about seven are out at a time.
    EXPECT_LE(flames.size(), 9u);
    // One second is longer than the 0.7 s a flame has left, so even the last one must be back in
    // its pool.
    b.Frames(60);
    for (engine::Object* f : flames) EXPECT_FALSE(f->activeSelf());
}

// In a match a burning arrow's hit shows "ArrowImpact" and puts its flame out, which only
// the player sees: the match state is the same with effects off.
TEST(ArrowBurningInMatch, AHitShowsTheImpactOutsideTheMatchState) {
    std::vector<std::uint64_t> hashes;
    for (const bool effects : {true, false}) {
        // Both runs start from a fresh battle and do the same things, so a difference between the
        // hashes can come only from the effects switch.
        UnitBattle b{BattleMode::Match};
        ShippedArrows shipped(b);
        MatchManager::instance().shouldUseEffect = effects;
        Unit& u = b.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f, -3.5f, 0.0f});
        engine::Object* o = Pools::GetEffect("Arrow");
        ASSERT_NE(o, nullptr);
        auto& a = *o->getComponent<ArrowProjectile>();
        a.team = b.friendly.get();
        a.launchY = -3.5f;
        a.damage = 10.0f;
        o->transform().setPosition({10.0f, -3.0f, 0.0f});
        // A strength of 0 keeps the arrow in place in spite of its direction.
        a.Init({1.0f, 0.0f, 0.0f}, 0.0f, nullptr, ArrowType::NONE, false);
        engine::Object* flame = Pools::GetEffect("ArrowFlame");
        ASSERT_NE(flame, nullptr);
        flame->transform().setParent(&a.transform(), false);
        a.hasEffect = true;
        a.ArrowEffect = flame;
        ASSERT_TRUE(a.OnTriggerEnterBox2D(&u, false, &u.gameObject()));
        std::size_t impacts = 0;
        // Pooled copies may carry a suffix after the template's name, so only the beginning is
        // compared. Inactive copies waiting in the pool do not count.
        for (engine::Object* obj : b.world.objects())
            if (obj->name().starts_with("ArrowImpact") && obj->activeSelf()) ++impacts;
        EXPECT_EQ(impacts, effects ? 1u : 0u);
        // With effects off nobody touches the flame: it is still attached here and still active a
        // second later.
        EXPECT_EQ(flame->transform().parent() == nullptr, effects);
        b.LogicFrames(20);  // one second of match time
        b.Frame(0.0f);      // a drawn frame: the effects compare the match clock there
        EXPECT_EQ(flame->activeSelf(), !effects);
        // Taken after the second of match time, so a late influence of the effects on the match
        // would show up as well.
        hashes.push_back(MatchStateHash());
        // Switched back on, so that the run without effects does not leave the setting behind for
        // later tests.
        MatchManager::instance().shouldUseEffect = true;
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace
