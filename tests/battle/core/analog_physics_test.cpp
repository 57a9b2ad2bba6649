// The integer bodies of a match.
#include "battle/core/match/analog_physics.h"

#include <gtest/gtest.h>

#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

using namespace ardenfall;
using FixedPoint::VInt2;
using FixedPoint::VInt3;

namespace {

// Steps one fixed-point body by hand and checks exact integers, where 4096 is one unit and each
// step passes 204. A step turns force and scaled gravity into velocity, applies drag, then moves
// goPosition by the damped velocity. The result goes to the object's transform when the body has
// no unit, and to the unit's frame positions when it has one. The expected values depend on that
// order and on truncating at each division.
class AnalogPhysicsTest : public ::testing::Test {
protected:
    engine::World world;
    engine::Object& object = world.createObject("body");
    AnalogPhysics& body = object.addComponent<AnalogPhysics>();
};

TEST_F(AnalogPhysicsTest, DefaultsAndInverseMass) {
    EXPECT_EQ(body.mass, 2);
    EXPECT_EQ(body.invMass, 2048);
    EXPECT_EQ(body.linearDrag, 12);
    EXPECT_EQ(body.gravity, VInt2(0, -40960));
    // Zero mass yields 0 instead of a division by zero; 4096 / 3 truncates to 1365.
    EXPECT_EQ(AnalogPhysics::InvMassOf(0), 0);
    EXPECT_EQ(AnalogPhysics::InvMassOf(3), 1365);
}

TEST_F(AnalogPhysicsTest, DragKeeps2563Of4096PerStep) {
    body.velocity = VInt2(4096, -4096);
    body.UpdateLogic(204);
    EXPECT_EQ(body.velocity, VInt2(2563, -2563));
    // 2563 × 2563 / 4096 is 1603.75, so both signs must truncate toward zero; flooring would give
    // -1604 on y.
    body.UpdateLogic(204);
    EXPECT_EQ(body.velocity, VInt2(1603, -1603));
}

TEST_F(AnalogPhysicsTest, ForceIsAppliedOnceThenCleared) {
    body.AddForce(VInt2(40960, 0));
    body.UpdateLogic(204);
    // k = 2048 × 204 / 4096 = 102; v = 40960 × 102 / 4096 = 1020; drag → 1020 × 2563 / 4096.
    EXPECT_EQ(body.velocity.x, 1020 * 2563 / 4096);
    EXPECT_EQ(body.force, VInt2::zero);
    // No owner: the object itself moves to the body's position.
    EXPECT_EQ(body.goPosition.x, body.velocity.x * 204 / 4096);
    EXPECT_FLOAT_EQ(object.transform().position().x, body.goPosition.fx());
}

TEST_F(AnalogPhysicsTest, GravityActsOnlyWithAScale) {
    body.UpdateLogic(204);
    EXPECT_EQ(body.velocity, VInt2::zero);
    body.gravityScale = 1;
    body.UpdateLogic(204);
    // a = −40960 × 2; × 102 / 4096 = −2040; drag → −2040 × 2563 / 4096.
    EXPECT_EQ(body.velocity.y, -2040 * 2563 / 4096);
}

TEST_F(AnalogPhysicsTest, SwitchingOnStartsFromRestAndOffOrUnsyncedDoesNothing) {
    body.velocity = VInt2(500, 500);
    body.Enable(false);
    body.UpdateLogic(204);
    EXPECT_EQ(body.velocity, VInt2(500, 500));
    body.Enable(true);
    EXPECT_EQ(body.velocity, VInt2::zero);
    body.velocity = VInt2(500, 0);
    body.autoSyncPhysicsTransforms = false;
    // A step that did run would move x by 15 (500 damps to 312, then 312 × 204 / 4096), so zero
    // here is not a rounding result.
    body.UpdateLogic(204);
    EXPECT_EQ(body.goPosition, VInt3::zero);
}

class BodyUnit : public Unit {};

TEST(AnalogPhysicsUnitTest, UnitOwnerIsInterpolatedNotMoved) {
    engine::World world;
    engine::Object& object = world.createObject("unit");
    auto& unit = object.addComponent<BodyUnit>();
    auto& body = object.addComponent<AnalogPhysics>();
    EXPECT_EQ(body.unit, &unit);

    body.UpdateLogic(204);  // at rest: owner untouched
    EXPECT_FALSE(unit.canFrameMove);

    body.goPosition = VInt3(4096, 0, 0);
    body.velocity = VInt2(8192, 0);
    // Velocity damps to 5126 and adds 255, so the unit gets 4096 as its current position and 4351
    // as its next, while the transform stays put.
    body.UpdateLogic(204);
    EXPECT_EQ(unit.currentFramePos, VInt3(4096, 0, 0));
    EXPECT_EQ(unit.nextFramePos, body.goPosition);
    EXPECT_TRUE(unit.canFrameMove);
    EXPECT_FLOAT_EQ(object.transform().position().x, 0.0f);

    object.transform().setPosition({2.0f, 1.0f, 0.0f});
    // Copies the transform back into the body, 2.0 becoming 8192, and cancels the pending
    // interpolation.
    body.SyncPositionToPhysics();
    EXPECT_EQ(body.goPosition, VInt3(8192, 4096, 0));
    EXPECT_FALSE(unit.canFrameMove);
}

}  // namespace
