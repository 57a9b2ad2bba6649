// Unit movement: the run force and its limit, moving offline and in a match, the walls,
// the enemy wall stop, barricades, the tether, the battlefield rows and the pseudo height.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint2.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/raruzeze/raruzeze.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody_2d.h"
#include "platform/skeleton/bone_follower.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using FixedPoint::VInt2;
using FixedPoint::VInt3;

namespace {

// Two sides with walls at x = -10 (player's side, +1) and x = 20 (enemy, -1).
class MovementTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The match manager is a single instance shared by the whole process, and Match() writes
        // to it. Reply(true) therefore runs before and after each test: the offline tests never
        // touch the manager and count on isOnMatch being false when Spawn reads it.
        MatchManager::instance().Reply(true);
        friendlyWall.transform().setPosition({-10.0f, 0, 0});
        enemyWall.transform().setPosition({20.0f, 0, 0});
        friendly.SetEnemy(&enemy);
        enemy.SetEnemy(&friendly);
        gc.FriendlyTeam = &friendly;
        gc.EnemyTeam = &enemy;
    }
    void TearDown() override { MatchManager::instance().Reply(true); }

    // frameTime is the match clock in Q12 seconds, so 4096 is 1 s and 5 * 4096 is 5 s. Call this
    // before Spawn, which picks the kind of body from isOnMatch. A later call in the same test
    // just moves the clock, forward or back to 0.
    static void Match(std::int32_t frameTime) {
        auto& mm = MatchManager::instance();
        mm.isOnMatch = true;
        mm.frameTime = frameTime;
    }

    // A unit of the side at (x, y); in a match with its integer body, offline with a
    // rigid body without gravity.
    Unit& Spawn(Team& side, float x, float y = -3.0f) {
        engine::Object& o = world.createObject("unit");
        o.transform().setPosition({x, y, 0});
        Unit& u = o.addComponent<Unit>();
        u.team = &side;
        u.stance = Team::Stance::ATTACK;
        if (MatchManager::instance().isOnMatch) {
            u.analogPhysics = &o.addComponent<AnalogPhysics>();
            u.analogPhysics->unit = &u;
            // The sync comes after the transform has been placed and the back pointer set, so the
            // integer body starts at (x, y) in Q12 rather than at the origin.
            u.analogPhysics->SyncPositionToPhysics();
        } else {
            u.rigidbody2d = &o.addComponent<engine::Rigidbody2D>();
            u.rigidbody2d->setGravityScale(0.0f);
        }
        // The list holds plain pointers; the unit itself belongs to the fixture's world.
        side.units.push_back(&u);
        return u;
    }

    // Members are built in the order written and destroyed in reverse. The world must stay first,
    // because the physics scene, the walls and the controller below are made from it, and the
    // walls and vars must precede the teams that take their addresses.
    engine::World world;
    engine::PhysicsScene physics{world, {0.0f, 0.0f}};
    Level::TeamVariables vars;
    engine::Object& friendlyWall = world.createObject("wall1");
    engine::Object& enemyWall = world.createObject("wall2");
    GameController& gc = world.createObject("gc").addComponent<GameController>();
    Team friendly{nullptr, &friendlyWall, 1, nullptr, &vars, nullptr};
    Team enemy{nullptr, &enemyWall, -1, nullptr, &vars, nullptr};
};

// ---------------------------------------------------------------- run force

struct RunCase {
    std::string name;
    // The run order given to BaseRun in whole units: x along the field, y in depth.
    float x, y;
    float unitY;
    std::int32_t extraRunPower;
    bool speedBoost;
    // Expected body force in Q12, so 204800 stands for 50 units.
    VInt2 force;
    float facing;  // intendedRunDirection afterwards
};

class RunForceTest : public MovementTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunForceTest, ForceIsClampedToTheRunForceAndDepthMovesAtTwoThirds) {
    const RunCase& c = GetParam();
    // The clock at 4096 is what makes the expected lastRunCommand 1.0 further down; the -1 set
    // beforehand shows whether BaseRun wrote the time at all.
    Match(4096);
    Unit& u = Spawn(friendly, 0.0f, c.unitY);
    u.runPower = 50.0f;
    u.extraRunPower = c.extraRunPower;
    u.hasUserControlSpeedBoost = c.speedBoost;
    u.intendedRunDirection = 7.0f;  // marks "untouched"
    u.lastRunCommand = -1.0f;
    u.BaseRun(c.x, c.y, true);
    EXPECT_EQ(u.analogPhysics->force, c.force);
    EXPECT_EQ(u.intendedRunDirection, c.facing);
    // An order of (0, 0) counts as no run: force, facing and the time of the last command must all
    // stay as they were.
    const bool ran = !(c.x == 0.0f && c.y == 0.0f);
    EXPECT_EQ(u.lastRunCommand, ran ? 1.0f : -1.0f);
}

// The limit is (runPower + extraRunPower) × 4096: 50 gives 204800, 51 gives 208896. Depth is
// clamped first and then cut to two thirds, so an order of 90 becomes 204800 × 2 / 3 = 136533.
// Division drops the fraction toward zero, hence -27306 and not -27307 for -10. A pure depth order
// still sets the facing to +1.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunForceTest,
    ::testing::Values(
        RunCase{"Nothing", 0, 0, -3.0f, 0, false, {0, 0}, 7.0f},
        RunCase{"ClampedTo50", 1000, 0, -3.0f, 0, false, {204800, 0}, 1.0f},
        RunCase{"BackwardClamped", -1000, 0, -3.0f, 0, false, {-204800, 0}, -1.0f},
        RunCase{"ExtraRunPower", 1000, 0, -3.0f, 1, false, {208896, 0}, 1.0f},
        RunCase{"SpeedBoostAtFactorOne", 1000, 0, -3.0f, 0, true, {204800, 0}, 1.0f},
        // 2 × trunc(30 × 4096) / 12288 = 20 units of depth force.
        RunCase{"DepthTwoThirds", 0, 30, -3.0f, 0, false, {0, 81920}, 1.0f},
        RunCase{"DepthClampedFirst", 0, 90, -3.0f, 0, false, {0, 136533}, 1.0f},
        // Within 204/4096 of the bottom row a downward force is dropped.
        RunCase{"DownAtBottomDropped", 5, -10, -4.76f, 0, false, {20480, 0}, 1.0f},
        RunCase{"DownAboveBottomKept", 5, -10, -4.7f, 0, false, {20480, -27306}, 1.0f}),
    [](const auto& info) { return info.param.name; });

TEST_F(MovementTest, RunModifierIsTheFixedPointProduct) {
    Unit& u = Spawn(friendly, 0.0f);
    // Both factors are Q12 integers, so their product is divided by 4096 × 4096. With the override
    // at 1.0 that is 6963 / 4096, about 1.69995; at 1.5 (6144) it is about 2.54993. A float
    // product of rounded decimals would not hit these values.
    EXPECT_FLOAT_EQ(u.GetRunModifier(), 6963.0f * 4096.0f / 16777216.0f);
    u.SetRunOverrideModifier(0.0f);  // ignored
    EXPECT_EQ(u.runOverrideModifier, 1.0f);
    u.SetRunOverrideModifier(1.5f);
    EXPECT_FLOAT_EQ(u.GetRunModifier(), 6963.0f * 6144.0f / 16777216.0f);
}

TEST_F(MovementTest, StunnedUnitKeepsItsFacing) {
    Match(4096);
    Unit& u = Spawn(friendly, 0.0f);
    // The match clock stands at 1 s, so a stun until 2.0 is still running and one until 0.5 has
    // passed. The first FaceDirection must change nothing, the second turns both the facing and
    // the intended run direction.
    u.timeStunnedTill = 2.0f;
    u.FaceDirection(-1.0f);
    EXPECT_EQ(u.directionFacing, 1.0f);
    u.timeStunnedTill = 0.5f;
    u.FaceDirection(-1.0f);
    EXPECT_EQ(u.directionFacing, -1.0f);
    EXPECT_EQ(u.intendedRunDirection, -1.0f);
}

// ---------------------------------------------------------------- offline and in a match

class MoveModeTest : public MovementTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MoveModeTest, RunForceMovesTheUnitThroughItsBody) {
    const bool match = GetParam();
    if (match) Match(4096);
    Unit& u = Spawn(friendly, 0.0f);
    // Offline these are 20 steps of 0.02 s, 0.4 s in all, in which the unit must cover more than
    // half a unit. In a match the body is stepped directly with the manager's own frame length,
    // without the match loop.
    for (int frame = 0; frame < 20; ++frame) {
        u.BaseRun(1000.0f, 0.0f, true);
        if (match) {
            u.analogPhysics->UpdateLogic(MatchManager::instance().FixedDeltaTime());
        } else {
            world.step(0.02f);
        }
    }
    if (match) {
        // The body moves; the drawn object follows through the interpolation target.
        EXPECT_GT(u.analogPhysics->goPosition.x, 4096);
        EXPECT_EQ(u.nextFramePos, u.analogPhysics->goPosition);
        EXPECT_TRUE(u.canFrameMove);
        // No render pass runs in this test, so the transform is still at the start although the
        // body has moved on. Code that needs the current place during a match has to read the body
        // or nextFramePos.
        EXPECT_EQ(u.Position().x, 0.0f);
        EXPECT_EQ(u.analogPhysics->goPosition.y, VInt3(u.Position()).y);
    } else {
        EXPECT_GT(u.Position().x, 0.5f);
        EXPECT_NEAR(u.Position().y, -3.0f, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, MoveModeTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Match" : "Offline"; });

// The same with built units: in a match the player's stick reaches the unit through the
// match loop's steering; offline the run order goes to the engine's rigid body.
class BuiltUnitMoveTest : public ::testing::TestWithParam<testing_support::BattleMode> {};

TEST_P(BuiltUnitMoveTest, SteeredSwordsmanRunsForwardAndStaysOnItsRow) {
    using testing_support::BattleMode;
    testing_support::UnitBattle battle(GetParam());
    engine::PhysicsScene physics{battle.world, {0.0f, 0.0f}};
    Team& side = *battle.friendly;
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {-10.0f, -3.5f, 0.0f});
    // A unit counts as steered by the player when it is the side's selected unit and this flag is
    // off. PushOutTest sets the same pair for its steered case.
    u._shouldTeamController = false;
    side.unitSelected = &u;
    if (battle.onMatch()) {
        side.unitSelectedShouldMove = {1000.0f, 0.0f, 0.0f};
        battle.LogicFrames(20);  // one second of match time
        // The start is x = -10, so the unit has to gain more than one unit of ground. The row is
        // compared exactly, since -3.5 has an exact Q12 value (-14336); offline the float body
        // gets a small tolerance instead.
        EXPECT_GT(u.nextFramePos.x, FixedPoint::FloatToQ12(-9.0f));
        EXPECT_EQ(u.nextFramePos.y, FixedPoint::FloatToQ12(-3.5f));
    } else {
        // Offline the run order needs a rigid body. If the built unit has none it gets one here,
        // with its gravity off so that it stays on its row.
        if (!u.rigidbody2d) {
            u.rigidbody2d = &u.gameObject().addComponent<engine::Rigidbody2D>();
            u.rigidbody2d->setGravityScale(0.0f);
        }
        battle.Frame();
        for (int i = 0; i < 60; ++i) {
            u.Run(1000.0f, 0.0f, true);
            battle.Frame();
        }
        EXPECT_GT(u.Position().x, -9.0f);
        EXPECT_NEAR(u.Position().y, -3.5f, 1e-3f);
    }
    EXPECT_EQ(u.intendedRunDirection, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Modes, BuiltUnitMoveTest,
                         ::testing::Values(testing_support::BattleMode::Offline, testing_support::BattleMode::Match),
                         [](const auto& info) {
                             return info.param == testing_support::BattleMode::Match ? "Match" : "Offline";
                         });

// ---------------------------------------------------------------- walls

struct WallCase {
    std::string name;
    bool enemySide;  // wall at 20, direction -1
    float x;
    bool behind;
};

class WallTest : public MovementTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallTest, BoundaryLies0_6InFrontOfTheWall) {
    const WallCase& c = GetParam();
    Unit& u = Spawn(c.enemySide ? enemy : friendly, c.x);
    // 0.6 × 4096 = 2457.6 is cut to 2457, which puts the boundaries at about 19.40015 and
    // -9.40015. That is why -9.4001 is already on the field: it lies a hair in front of the
    // boundary, and the test for being behind is strict.
    EXPECT_FLOAT_EQ(u.WallBoundary(), c.enemySide ? (81920 - 2457) / 4096.0f : (-40960 + 2457) / 4096.0f);
    EXPECT_EQ(u.IsBehindWall(), c.behind);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WallTest,
    ::testing::Values(WallCase{"HalfInFront", false, -9.5f, true}, WallCase{"AtBoundary", false, -9.4001f, false},
                      WallCase{"InsideBase", false, -12.0f, true}, WallCase{"Field", false, 0.0f, false},
                      WallCase{"EnemyHalfInFront", true, 19.5f, true}, WallCase{"EnemyField", true, 19.3f, false},
                      WallCase{"EnemyInsideBase", true, 22.0f, true}),
    [](const auto& info) { return info.param.name; });

// The side test works in Q12 straight from the wall; it must agree with the float boundary
// WallBoundary() reports on both sides of it, near the field and for walls so far out that the
// boundary no longer converts exactly.
TEST_F(MovementTest, BehindTheWallAgreesWithTheReportedBoundaryForNearAndFarWalls) {
    Unit& mine = Spawn(friendly, 0.0f);
    Unit& theirs = Spawn(enemy, 0.0f);
    // A float holds 24 significant bits, so Q12 values are exact below 4096 and may be rounded
    // beyond it. The list has walls close to both sides of that limit and some far past it. Both
    // teams get the same wall, so each place is tested in both directions.
    for (const float wallX : {-10.0f, 20.0f, 0.3f, -4095.9f, 4095.9f, -4097.3f, 5000.123f, -6000.77f, 300000.5f}) {
        friendlyWall.transform().setPosition({wallX, 0, 0});
        enemyWall.transform().setPosition({wallX, 0, 0});
        for (Unit* u : {&mine, &theirs}) {
            const std::int64_t dir = u->team->direction;
            const float boundary = u->WallBoundary();
            // The probes are the boundary itself, the next float on either side, and points 0.0003
            // away, a little more than one Q12 step (1 / 4096, about 0.00024). An error of a
            // single step or a wrong comparison at equality shows up here.
            for (const float x : {boundary, std::nextafter(boundary, -1e9f), std::nextafter(boundary, 1e9f),
                                  boundary - 0.0003f, boundary + 0.0003f, wallX, boundary - 1.0f, boundary + 1.0f}) {
                // Multiplying by the direction mirrors the field for the enemy side, so one
                // comparison serves both. It is made on Q12 values: two floats that convert to the
                // same integer count as the same place, and equal is not behind.
                const bool expected = dir * FixedPoint::FloatToQ12(x) < dir * FixedPoint::FloatToQ12(boundary);
                EXPECT_EQ(u->IsXBehindWall(x), expected) << "wall " << wallX << " x " << x << " dir " << dir;
            }
        }
    }
}

TEST_F(MovementTest, WithoutAWallNothingIsBehindIt) {
    Team loose{nullptr, nullptr, 1, nullptr, &vars, nullptr};
    // At x = -50 the unit would be behind a boundary at 0. The 0 returned without a wall is
    // therefore no real boundary, and IsBehindWall must not be derived from it.
    Unit& u = Spawn(loose, -50.0f);
    EXPECT_EQ(u.WallBoundary(), 0.0f);
    EXPECT_FALSE(u.IsBehindWall());
}

struct PushCase {
    std::string name;
    Team::Stance stance;
    float velocityX;
    bool selected;
    VInt2 force;
};

class PushOutTest : public MovementTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushOutTest, UnitsThatMayNotStayAreRunOutOfTheBase) {
    const PushCase& c = GetParam();
    Match(4096);
    // x = -11 is behind the boundary at about -9.4, so stance, speed and steering alone decide
    // between the cases.
    Unit& u = Spawn(friendly, -11.0f);
    u.stance = c.stance;
    // The speed is judged after conversion to Q12: -0.001 becomes about -4, still below zero, so
    // the unit is pushed. Exactly 0 is left alone, as -4 / 4096 and 0 are the nearest cases on the
    // two sides of the rule.
    u.analogPhysics->velocity = {FixedPoint::FloatToQ12(c.velocityX), 0};
    if (c.selected) {
        friendly.unitSelected = &u;
        u._shouldTeamController = false;
    }
    u.PushUnGarrisonedUnitsOutOfBaseFixedUpdate();
    EXPECT_EQ(u.analogPhysics->force, c.force);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PushOutTest,
    ::testing::Values(PushCase{"WalkingBackIsPushed", Team::Stance::ATTACK, -1.0f, false, {204800, 0}},
                      PushCase{"StandingIsPushed", Team::Stance::DEFEND, -0.001f, false, {204800, 0}},
                      PushCase{"MovingForwardIsLeft", Team::Stance::ATTACK, 0.0f, false, {0, 0}},
                      PushCase{"GarrisonStays", Team::Stance::GARRISON, -1.0f, false, {0, 0}},
                      PushCase{"SteeredIsAlwaysPushed", Team::Stance::GARRISON, 1.0f, true, {204800, 0}}),
    [](const auto& info) { return info.param.name; });

TEST_F(MovementTest, UnitOnTheFieldIsNotPushed) {
    Match(4096);
    // -9 is in front of the boundary at about -9.4, so even an attacker walking back at full unit
    // speed gets no force.
    Unit& u = Spawn(friendly, -9.0f);
    u.analogPhysics->velocity = {-4096, 0};
    u.PushUnGarrisonedUnitsOutOfBaseFixedUpdate();
    EXPECT_EQ(u.analogPhysics->force, VInt2::zero);
}

TEST_F(MovementTest, InAMatchTheEnemyWallStopsTheDrawnUnitButNotTheBodyPosition) {
    Match(4096);
    Unit& u = Spawn(friendly, 19.0f);
    // No logic frame runs here, so the interpolation target is set by hand to a point past the
    // limit.
    u.nextFramePos = VInt3(19.0f, -3.0f, 0.0f);
    u.analogPhysics->velocity = {8192, 100};
    const VInt3 body = u.analogPhysics->goPosition;
    u.PreventUnitFromGoingPastEnemyWall();
    // 1.2 × 4096 = 4915.2 is cut to 4915, giving 77005, about 18.7998. The unit at 19 is pulled
    // back to it.
    const std::int32_t limit = 81920 - 4915;  // 1.2 units in front of the wall
    EXPECT_EQ(u.nextFramePos.x, limit);
    EXPECT_FLOAT_EQ(u.Position().x, limit / 4096.0f);
    EXPECT_EQ(u.analogPhysics->velocity, VInt2::zero);
    // The body keeps its place at 19 and loses just its speed, on both axes. The drawn position
    // and the body position therefore differ after this call, unlike at the barricades, where both
    // are moved.
    EXPECT_EQ(u.analogPhysics->goPosition, body);
}

TEST_F(MovementTest, OfflineTheEnemyWallStopsTheBody) {
    Unit& u = Spawn(enemy, -9.0f);  // enemy side walks toward -x; the player's wall is at -10
    u.rigidbody2d->setVelocity({-3.0f, 0.5f});
    u.PreventUnitFromGoingPastEnemyWall();
    // The limit is about -8.80005, and -9 is past it for a side walking toward -x. Offline there
    // is a single position, so the unit is moved and stopped on both axes. The second half shows
    // that at -5 neither place nor speed is touched.
    EXPECT_FLOAT_EQ(u.Position().x, (-40960 + 4915) / 4096.0f);
    EXPECT_EQ(u.rigidbody2d->velocity().x, 0.0f);
    EXPECT_EQ(u.rigidbody2d->velocity().y, 0.0f);
    u.transform().setPosition({-5.0f, -3.0f, 0});
    u.rigidbody2d->setVelocity({-3.0f, 0.0f});
    u.PreventUnitFromGoingPastEnemyWall();
    EXPECT_EQ(u.Position().x, -5.0f);
    EXPECT_EQ(u.rigidbody2d->velocity().x, -3.0f);
}

// ---------------------------------------------------------------- barricades, tether

class BarricadeTest : public MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        gc.barricades = &holder;
    }
    void TearDown() override {
        // The holder is a member of this derived fixture and is destroyed before the world that
        // owns the controller. Clearing the pointer first keeps the controller from pointing at a
        // dead object.
        gc.barricades = nullptr;
        MovementTest::TearDown();
    }
    Barricade& Place(float x) {
        engine::Object& o = world.createObject("barricade");
        o.transform().setPosition({x, -3.5f, 0});
        Barricade& b = o.addComponent<Barricade>();
        holder.barricades.push_back(&b);
        return b;
    }
    Barricades holder;
};

TEST_F(BarricadeTest, BothZonesTestThePositionFromBeforeAndTheLaterOneDecides) {
    Match(4096);  // after match time 0 the sides may no longer cross
    Place(10.0f);
    Place(12.0f);
    Unit& u = Spawn(friendly, 11.0f);
    u.nextFramePos = VInt3(11.0f, -3.0f, 0.0f);
    u.analogPhysics->velocity = {4096, 300};
    u.PreventFromGoingPastBarricades();
    // 11 lies past the first barricade (→ 11.25) and before the second (→ 10.75).
    const std::int32_t edge = 49152 - 5120;
    EXPECT_FLOAT_EQ(u.Position().x, edge / 4096.0f);
    EXPECT_EQ(u.nextFramePos.x, edge);
    EXPECT_EQ(u.analogPhysics->goPosition.x, edge);
    EXPECT_EQ(u.analogPhysics->velocity, (VInt2{0, 300}));
}

TEST_F(BarricadeTest, OutsideTheZonesOrWhileCrossingIsAllowedNothingMoves) {
    Match(4096);
    Place(10.0f);
    // The zone before a barricade at 10 starts at 8.75, so 8.7 is just outside it.
    Unit& u = Spawn(friendly, 8.7f);
    u.nextFramePos = VInt3(8.7f, -3.0f, 0.0f);
    u.PreventFromGoingPastBarricades();
    EXPECT_FLOAT_EQ(u.Position().x, 8.7f);
    Match(0);  // the crossing window lasts while match time is 0
    // 9.5 is well inside the zone, while the transform stays at 8.7. A clamp that ignored the
    // crossing window would move the transform to 8.75.
    u.nextFramePos = VInt3(9.5f, -3.0f, 0.0f);
    u.PreventFromGoingPastBarricades();
    EXPECT_FLOAT_EQ(u.Position().x, 8.7f);
}

TEST_F(MovementTest, TetherPullsBackOntoItsCircleUntilItRunsOut) {
    Match(4096);
    Unit& u = Spawn(friendly, 1.5f, 0.0f);
    u.tieCenter = VInt3::zero;
    u.tieRange = 4096;
    // tieTime is the end on the match clock: 1 s now plus 5 s, 24576 in all. The circle has a
    // radius of 4096, one unit, so the unit at 1.5 is set back to 1.0, losing its outward speed
    // and keeping 700 along y. At exactly 24576 the tether no longer holds, and the unit at 3
    // stays.
    u.tieTime = 4096 + 20480;
    u.analogPhysics->velocity = {5000, 700};
    u.PreventFromGoingPastTie();
    EXPECT_NEAR(u.Position().x, 1.0f, 1.0f / 256);
    EXPECT_NEAR(u.Position().y, 0.0f, 1e-6f);
    EXPECT_EQ(u.analogPhysics->velocity.x, 0);
    EXPECT_EQ(u.analogPhysics->velocity.y, 700);
    EXPECT_EQ(u.analogPhysics->goPosition, VInt3(u.Position()));

    Match(4096 + 20480);  // 5 s later
    u.transform().setPosition({3.0f, 0, 0});
    u.PreventFromGoingPastTie();
    EXPECT_EQ(u.Position().x, 3.0f);
}

// ---------------------------------------------------------------- rows and height

struct RowCase {
    std::string name;
    bool match;
    float bodyY;
    float vx, vy;
    float placedY;  // NAN: stays
    // Expected speed along the row after the call; not checked for rows with placedY NAN.
    float speedX;
};

class RowTest : public MovementTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowTest, OutsideTheRowsTheSpeedTurnsAlongTheRow) {
    const RowCase& c = GetParam();
    if (c.match) Match(4096);
    Unit& u = Spawn(friendly, 2.0f, c.bodyY);
    if (c.match) {
        u.analogPhysics->velocity = VInt2(c.vx, c.vy);
    } else {
        u.rigidbody2d->setVelocity({c.vx, c.vy});
    }
    u.PhysicsDragAndBounds();
    // NAN is unequal to itself, so the marker has to be found with isnan. These cases check just
    // the row and leave before the speed checks.
    if (std::isnan(c.placedY)) {
        EXPECT_FLOAT_EQ(u.Position().y, c.bodyY);
        return;
    }
    EXPECT_FLOAT_EQ(u.Position().y, c.placedY);
    EXPECT_FLOAT_EQ(u.Position().x, 2.0f);
    if (c.match) {
        EXPECT_EQ(u.analogPhysics->goPosition.y, VInt3(u.Position()).y);
        // The whole length of the velocity is turned along the row: (3, 4) becomes 5 and (-3, -4)
        // becomes -5. With no x speed, (0, -2) becomes +2 for this unit of the +1 side.
        EXPECT_EQ(u.analogPhysics->velocity, VInt2(c.speedX, 0.0f));
    } else {
        EXPECT_NEAR(u.rigidbody2d->velocity().x, c.speedX, 1e-3f);
        EXPECT_EQ(u.rigidbody2d->velocity().y, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowTest,
    ::testing::Values(RowCase{"MatchAboveTop", true, -2.0f, 3.0f, 4.0f, BattlefieldPresenter::BattlefieldTop, 5.0f},
                      RowCase{"MatchAboveTopBackward", true, -2.0f, -3.0f, -4.0f,
                              BattlefieldPresenter::BattlefieldTop, -5.0f},
                      RowCase{"MatchBelowBottom", true, -5.0f, 0.0f, -2.0f, BattlefieldPresenter::BattlefieldBottom,
                              2.0f},
                      RowCase{"MatchInside", true, -3.0f, 3.0f, 4.0f, NAN, 0.0f},
                      RowCase{"OfflineAboveTop", false, -2.0f, 3.0f, 4.0f, BattlefieldPresenter::BattlefieldTop,
                              5.0f},
                      RowCase{"OfflineInside", false, -4.7f, 3.0f, 4.0f, NAN, 0.0f}),
    [](const auto& info) { return info.param.name; });

TEST_F(MovementTest, PseudoHeightFallsWithFakeGravityAndLandsAtZero) {
    Match(4096);
    Unit& u = Spawn(friendly, 0.0f);
    u.z = 0.5f;
    u.dz = 1.0f;
    // The height moves with the old speed first, then the speed drops. One step is 204 / 4096 s: z
    // goes from 2048 to 2252 and dz from 4096 to 3076. Swapping the two would give a lower z.
    u.PsuedoZAxisFixedUpdate();
    // z += 204 × 4096 / 4096; dz += 204 × -20480 / 4096.
    EXPECT_FLOAT_EQ(u.z, (2048 + 204) / 4096.0f);
    EXPECT_FLOAT_EQ(u.dz, (4096 - 1020) / 4096.0f);
    // The limit of 200 just keeps a unit that never lands from hanging the test; with these
    // numbers it lands after about 15 steps, and z is set to exactly 0 and not left below it.
    for (int i = 0; i < 200 && u.z > 0.0f; ++i) u.PsuedoZAxisFixedUpdate();
    EXPECT_EQ(u.z, 0.0f);
    const float dz = u.dz;
    u.PsuedoZAxisFixedUpdate();  // on the ground nothing changes
    EXPECT_EQ(u.dz, dz);
}

// ---------------------------------------------------------------- collider mode

TEST_F(MovementTest, SimpleColliderModeOnlyForQuietUnitsBehindTheFront) {
    Match(5 * 4096);
    Unit& u = Spawn(friendly, 0.0f);
    EXPECT_FALSE(u.ShouldUseSimpleColliderMode());  // no AI
    // From here one condition at a time is broken and put back, so each EXPECT_FALSE has a single
    // cause. The stuck arrow comes last because nothing here removes it.
    u.ai = std::make_unique<Ai>(&u);
    EXPECT_TRUE(u.ShouldUseSimpleColliderMode());
    u.ai->isAtFrontOfFormation = true;
    EXPECT_FALSE(u.ShouldUseSimpleColliderMode());
    u.ai->isAtFrontOfFormation = false;
    // The shot is remembered with the match time, 5 s. It alone blocks simple mode until the clock
    // has moved on; at 8 s it no longer counts.
    u.ProjectileJustShotAtMe();
    EXPECT_FALSE(u.ShouldUseSimpleColliderMode());
    Match(8 * 4096);  // 3 s later
    EXPECT_TRUE(u.ShouldUseSimpleColliderMode());
    u.scaleModifier = 1.5f;
    EXPECT_FALSE(u.ShouldUseSimpleColliderMode());
    u.scaleModifier = 1.0f;
    u.SetArrowWasStuckIn();
    EXPECT_FALSE(u.ShouldUseSimpleColliderMode());
}

TEST_F(MovementTest, InAMatchChangingColliderModeResyncsTheBody) {
    Match(4096);
    Unit& u = Spawn(friendly, 0.0f);
    u.isInSimpleColliderMode = true;
    // The transform is moved without the body, so they disagree (4 against 0). The resync on a
    // real change of mode is then visible: the body takes 4 × 4096 from the transform, and the
    // pending move toward an older target is cancelled.
    u.transform().setPosition({4.0f, -3.0f, 0});
    u.canFrameMove = true;
    u.SetToSimpleColliderMode(true);  // unchanged: nothing
    EXPECT_EQ(u.analogPhysics->goPosition.x, 0);
    u.SetToSimpleColliderMode(false);
    EXPECT_FALSE(u.isInSimpleColliderMode);
    EXPECT_EQ(u.analogPhysics->goPosition.x, 4 * 4096);
    EXPECT_FALSE(u.canFrameMove);
}

TEST_F(MovementTest, OfflineColliderModesSwitchBetweenBodyCollidersAndTheBox) {
    Unit& u = Spawn(friendly, 0.0f);
    engine::Object& figure = world.createObject("Skeleton");
    figure.transform().setParent(&u.transform());
    u.skeletonAnimation = &figure.addComponent<platform::SkeletonRenderer>();
    engine::Object& head = world.createObject("head");
    head.transform().setParent(&figure.transform());
    auto& headBox = head.addComponent<engine::BoxCollider2D>();
    auto& follower = head.addComponent<platform::BoneFollower>();
    engine::Object& torso = world.createObject("torso");  // a collider without a follower
    torso.transform().setParent(&figure.transform());
    auto& torsoBox = torso.addComponent<engine::BoxCollider2D>();
    engine::Object& boxObject = world.createObject("box");
    boxObject.transform().setParent(&u.transform());
    u.boxCollider2d = &boxObject.addComponent<engine::BoxCollider2D>();

    // Asking for the mode the unit is already in does nothing, so the flag is set to true first to
    // make the next call a real change.
    u.isInSimpleColliderMode = true;
    u.SetToSimpleColliderMode(false);
    EXPECT_TRUE(headBox.enabled());
    EXPECT_TRUE(torsoBox.enabled());
    EXPECT_FALSE(u.boxCollider2d->enabled());
    EXPECT_FALSE(follower.enabled());
    // The torso has a collider and no follower, so its collider is switched like the head's but it
    // stays out of this list.
    EXPECT_EQ(u.allBoneFollowers, (std::vector<engine::Object*>{&head}));
    EXPECT_EQ(u.GetSkeleRoot(), &head);

    u.SetToSimpleColliderMode(true);
    EXPECT_FALSE(headBox.enabled());
    EXPECT_FALSE(torsoBox.enabled());
    EXPECT_TRUE(u.boxCollider2d->enabled());
    u.UpdateBoneFollowers();  // nothing in simple mode
    EXPECT_EQ(u.boneIndex, 0);

    u.SetToSimpleColliderMode(false);
    // The change of mode has just switched the follower off. It is turned on by hand so that the
    // next call has something to switch off.
    follower.setEnabled(true);
    u.UpdateBoneFollowers();  // one follower per call, switched off and brought up to date
    EXPECT_FALSE(follower.enabled());
    EXPECT_EQ(u.boneIndex, 1);
    u.SetArrowWasStuckIn();
    // A stuck arrow turns the followers back on, and from then on UpdateBoneFollowers leaves them
    // running and boneIndex where it is.
    EXPECT_TRUE(follower.enabled());
    u.UpdateBoneFollowers();  // with an arrow stuck in, the followers keep following
    EXPECT_EQ(u.boneIndex, 1);
}

// Figures shrink toward the far row; in a match the render pass blends to the new scale.
TEST_P(BuiltUnitMoveTest, DepthScaleFollowsTheRow) {
    testing_support::UnitBattle battle(GetParam());
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {-10.0f, BattlefieldPresenter::BattlefieldTop, 0.0f});
    ASSERT_NE(u.skeletonAnimation, nullptr);
    engine::Transform& figure = u.skeletonAnimation->transform();
    ASSERT_EQ(u.ScaleTarget(), &figure);
    const engine::Vec3 original = u.originalScale;
    const float s = BattlefieldPresenter::BattlefieldScale(BattlefieldPresenter::BattlefieldTop);
    EXPECT_NEAR(s, 0.76f, 1e-3f);
    u.UpdateBattleFieldScale();
    if (battle.onMatch()) {
        EXPECT_TRUE(u.canFramescale);
        // In a match the target scale is computed in Q12 and stored for the render pass; offline
        // the float product goes straight to the figure. The expected values are built the same
        // two ways, since they can differ in the last digits.
        EXPECT_EQ(u.nextScale, VInt3(original) * s);
        // Even a pass of zero length must finish the blend here and clear the flag.
        MatchHandle::AnimationRenderFrameMove(0.0f);
        EXPECT_FALSE(u.canFramescale);
        EXPECT_FLOAT_EQ(figure.localScale().x, (VInt3(original) * s).fx());
    } else {
        EXPECT_FLOAT_EQ(figure.localScale().x, original.x * s);
        EXPECT_FLOAT_EQ(figure.localScale().y, original.y * s);
    }
}

struct RallyCase {
    std::string name;
    float unitX;
    // Length of generalLeadList: four are enough to hold the zone, three are not.
    int led;
    float standInAgo;  // seconds since the general stood in
    float placedX;     // NAN: not moved
};

class RallyZoneTest : public MovementTest, public ::testing::WithParamInterface<RallyCase> {};

TEST_P(RallyZoneTest, EnemiesInFrontOfARallyingGeneralAreHeldAtItsZone) {
    const RallyCase& c = GetParam();
    Match(40 * 4096);
    engine::Object& o = world.createObject("derarov");
    o.transform().setPosition({10.0f, -3.0f, 0});
    Raruzeze& general = o.addComponent<Raruzeze>();
    general.type = UnitType::DERAROV;
    general.isGeneral = true;
    general.team = &enemy;
    // The zone lies on the side the general faces, so the facing is set by hand: +1 gives x from
    // 10 to 11.25, although this side runs toward -x.
    general.directionFacing = 1.0f;
    general.lastStandInTime = 40.0f - c.standInAgo;
    for (int i = 0; i < c.led; ++i) general.generalLeadList.push_back(&general);  // only the count matters
    enemy.units.push_back(&general);

    Unit& u = Spawn(friendly, c.unitX);
    u.analogPhysics->velocity = {3000, 800};
    u.PreventFromGoingPastDerarov();
    if (std::isnan(c.placedX)) {
        EXPECT_FLOAT_EQ(u.Position().x, c.unitX);
        EXPECT_EQ(u.analogPhysics->velocity.x, 3000);
        return;
    }
    EXPECT_FLOAT_EQ(u.Position().x, c.placedX);
    // Like a barricade, the zone takes the speed along x and leaves the depth speed, and the body
    // is moved together with the transform.
    EXPECT_EQ(u.analogPhysics->velocity, (VInt2{0, 800}));
    EXPECT_EQ(u.analogPhysics->goPosition.x, FixedPoint::FloatToQ12(c.placedX));
}

// The zone reaches 1.25 units (BARRICADE_WIDTH) in front of a general facing +1.
INSTANTIATE_TEST_SUITE_P(
    Cases, RallyZoneTest,
    ::testing::Values(RallyCase{"InsideTheZone", 11.0f, 4, 1.0f, 11.25f},
                      RallyCase{"BeyondTheZone", 11.3f, 4, 1.0f, NAN},
                      RallyCase{"OnTheOtherSide", 9.0f, 4, 1.0f, NAN},
                      RallyCase{"LeadingOnlyThree", 11.0f, 3, 1.0f, NAN},
                      RallyCase{"StandInOver", 11.0f, 4, 15.5f, NAN},
                      RallyCase{"StandInLastMoment", 11.0f, 4, 15.0f, 11.25f}),
    [](const auto& info) { return info.param.name; });

}  // namespace
