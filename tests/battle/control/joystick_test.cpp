// The on-screen stick of the game's panel template: the direction stamps, where the base
// may go, how far the knob may go, what it sends in a loop-back match, and when it runs the
// steered unit offline.
#include "battle/control/hud/joystick.h"

#include <cmath>

#include <gtest/gtest.h>

#include "battle/core/match/match_handle.h"
#include "engine/ui/widget.h"
#include "tests/battle/control/panel_fixture.h"

using namespace ardenfall;
using ardenfall::testing_support::BattleMode;
using ardenfall::testing_support::PanelBattle;
using ardenfall::testing_support::ProbeMiner;

namespace {

enum class Stamp { None, DownRight, Right, DownLeft, Left };

struct AngleCase {
    float degrees;
    Stamp stamp;
};

// Right counts only at or slightly below the horizontal; straight down never counts.
TEST(JoystickStamps, EachAngleStampsItsDirection) {
    const AngleCase cases[] = {
        {-5, Stamp::Right},      {0, Stamp::Right},       {-14, Stamp::Right},     {5, Stamp::None},
        {-16, Stamp::None},      {-90, Stamp::None},      {-80, Stamp::None},      {-100, Stamp::None},
        {-45, Stamp::DownRight}, {-32, Stamp::DownRight}, {-59, Stamp::DownRight}, {-60, Stamp::None},
        {-135, Stamp::DownLeft}, {-121, Stamp::DownLeft}, {180, Stamp::Left},      {-170, Stamp::Left},
        {170, Stamp::Left},      {90, Stamp::None},       {45, Stamp::None},       {-150, Stamp::None},
    };
    PanelBattle b;
    b.Steer(UnitType::ZAZEVOVARO);
    Joystick& j = b.Stick();
    const float now = MatchHandle::time();
    ASSERT_GT(now, 0.0f);
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(c.degrees);
        j.lastJoystickDownRightTime = j.lastJoystickRightTime = j.lastJoystickDownLeftTime = j.lastJoystickLeftTime =
            -1;
        const float r = c.degrees / 57.29578f;
        j.DetectJoystickPositions({std::cos(r), std::sin(r), 0});
        EXPECT_EQ(j.lastJoystickDownRightTime == now, c.stamp == Stamp::DownRight);
        EXPECT_EQ(j.lastJoystickRightTime == now, c.stamp == Stamp::Right);
        EXPECT_EQ(j.lastJoystickDownLeftTime == now, c.stamp == Stamp::DownLeft);
        EXPECT_EQ(j.lastJoystickLeftTime == now, c.stamp == Stamp::Left);
    }
}

struct PlaceCase {
    float x, y;          // the press, relative to the rest position
    float baseX, baseY;  // where the base goes, relative to the rest position
};

// The base follows the finger but never left of or below its rest position, each axis on
// its own; the drag ends with knob and base back at rest.
TEST(JoystickPlace, TheBaseStaysInItsQuarter) {
    const PlaceCase cases[] = {
        {0.5f, 0.7f, 0.5f, 0.7f}, {-1.2f, 0.4f, 0, 0.4f}, {0.9f, -2, 0.9f, 0}, {-1, -1, 0, 0}, {0, 0, 0, 0},
    };
    PanelBattle b;
    b.Steer(UnitType::ZAZEVOVARO);
    Joystick& j = b.Stick();
    const engine::Vec3 rest = j.joystickOriginalStartingPosition;
    ASSERT_GT(rest.x, 0.0f) << "the template's knob rests inside its area";
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        j.BeginDragAt({rest.x + c.x, rest.y + c.y, 0});
        EXPECT_TRUE(j.isJoystickDown);
        EXPECT_FLOAT_EQ(j.currentJoystickOrigin.x, rest.x + c.baseX);
        EXPECT_FLOAT_EQ(j.currentJoystickOrigin.y, rest.y + c.baseY);
        const engine::Vec3 base = j.LocalPosition(j.joystickBacking);
        EXPECT_NEAR(base.x, rest.x + c.baseX, 1e-4);
        EXPECT_NEAR(base.y, rest.y + c.baseY, 1e-4);
        j.EndDragNow();
        EXPECT_FALSE(j.isJoystickDown);
        EXPECT_NEAR(j.LocalPosition(j.joystick).x, rest.x, 1e-4);
        EXPECT_NEAR(j.LocalPosition(j.joystickBacking).y, rest.y, 1e-4);
    }
}

struct KnobCase {
    float x, y;        // the finger, relative to the base
    float dirX, dirY;  // the stick vector
};

// Inside the unit circle the knob follows the finger exactly; outside it stays on the circle
// in the finger's direction.
TEST(JoystickPlace, TheKnobStaysWithinOneOfTheBase) {
    const KnobCase cases[] = {
        {0.3f, 0.4f, 0.3f, 0.4f}, {3, 4, 0.6f, 0.8f}, {0, -2, 0, -1}, {-0.5f, 0, -0.5f, 0}, {1, 0, 1, 0},
    };
    PanelBattle b;
    b.Steer(UnitType::ZAZEVOVARO);
    Joystick& j = b.Stick();
    const engine::Vec3 rest = j.joystickOriginalStartingPosition;
    j.BeginDragAt(rest);
    for (const KnobCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        j.DragAt({rest.x + c.x, rest.y + c.y, 0});
        EXPECT_NEAR(j.dir.x, c.dirX, 1e-5);
        EXPECT_NEAR(j.dir.y, c.dirY, 1e-5);
        EXPECT_LE(std::hypot(j.dir.x, j.dir.y), 1.0f + 1e-5f);
        const engine::Vec3 knob = j.LocalPosition(j.joystick);
        EXPECT_NEAR(knob.x, rest.x + c.dirX, 1e-4);
        EXPECT_NEAR(knob.y, rest.y + c.dirY, 1e-4);
    }
}

// ---------------------------------------------------------------- in a match

// Wiggles of at most 0.05 on each axis send nothing; a real tilt sends the run vector at
// 1.3 × the unit's run power; letting go always sends a zero vector, as does a held stick
// back at the centre at a fixed step.
TEST(JoystickMatch, SendsTiltsNotWigglesAndAlwaysTheRelease) {
    PanelBattle b(BattleMode::Match);
    ProbeMiner& unit = b.Bare<ProbeMiner>(UnitType::ZAZEVOVARO);
    b.Steer(unit);
    Joystick& j = b.Stick();
    const engine::Vec3 rest = j.joystickOriginalStartingPosition;
    b.ClearSent();
    j.BeginDragAt(rest);
    j.DragAt({rest.x + 0.04f, rest.y - 0.045f, 0});
    j.DragAt({rest.x - 0.03f, rest.y + 0.02f, 0});
    EXPECT_TRUE(b.Sent().empty()) << "wiggles";
    j.DragAt({rest.x + 0.5f, rest.y, 0});
    auto sent = b.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].value("Run", false));
    EXPECT_EQ(sent[0].value("HandType", 0), 5);
    EXPECT_NEAR(sent[0].value("PositionX", 0.0f), unit.runPower * 1.3f * 0.5f, 1e-3);
    EXPECT_NEAR(sent[0].value("PositionY", 1.0f), 0.0f, 1e-3);
    j.DragAt({rest.x + 0.53f, rest.y + 0.02f, 0});
    EXPECT_EQ(b.Sent().size(), 1u) << "small change after a send";

    b.ClearSent();
    j.DragAt({rest.x + 0.01f, rest.y, 0});  // nearly back: a change, sent
    j.EndDragNow();
    sent = b.Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FLOAT_EQ(sent[1].value("PositionX", 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(sent[1].value("PositionY", 1.0f), 0.0f);
    EXPECT_EQ(unit.runs, 0) << "nothing runs locally in a match";

    // Held at the very centre: the fixed step lets it go and sends the stop.
    b.ClearSent();
    j.BeginDragAt(rest);
    j.FixedUpdateLogic();
    EXPECT_FALSE(j.isJoystickDown);
    sent = b.Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_FLOAT_EQ(sent.back().value("PositionX", 1.0f), 0.0f);
}

// ---------------------------------------------------------------- offline

struct WallCase {
    const char* name;
    float x;  // the friendly unit's x (its wall stands at −34, its side faces right)
    bool moved;
};

TEST(JoystickOffline, RunsTheUnitOnlyInFrontOfItsWall) {
    const WallCase cases[] = {{"in front", -10, true}, {"behind its wall", -36, false}};
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        PanelBattle b;
        ProbeMiner& unit = b.Bare<ProbeMiner>(UnitType::ZAZEVOVARO);
        unit.transform().setPosition({c.x, -3.5f, 0});
        b.Steer(unit);
        Joystick& j = b.Stick();
        j.BeginDragAt(j.joystickOriginalStartingPosition);
        j.DragAt({j.joystickOriginalStartingPosition.x + 2, j.joystickOriginalStartingPosition.y, 0});
        unit.runs = 0;
        unit.lastRun = {};
        j.FixedUpdateLogic();
        EXPECT_EQ(unit.runs, c.moved ? 1 : 0);
        EXPECT_FLOAT_EQ(unit.lastRun.x, c.moved ? unit.runPower * 1.3f : 0.0f);
    }
}

}  // namespace
