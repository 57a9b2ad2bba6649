/*
 * Runs tweens inside a real World and compares positions, scales and callbacks after known amounts
 * of time. Tweens advance when world_.step() runs, so a test starts one, steps some frames and
 * then reads the object; "from" tweens also make a jump at the moment they start. With default
 * options a tween is linear and lasts one second, which is what the expected numbers rest on. The
 * easing and path functions are tested directly, without a world.
 */
#include "platform/tween/tweens.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace platform {
namespace {

using engine::Vec3;

class TweensTest : public ::testing::Test {
protected:
    // The order of these members matters: tweens_ is built from world_ and object_ is created in
    // it, so world_ must come first and is destroyed last.
    engine::World world_;
    Tweens tweens_{world_};
    engine::Object& object_ = world_.createObject("tweened");

    // 0.25 is exact in binary floating point, so four frames add up to exactly one second and a
    // tween ends on the frame expected.
    void frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) world_.step(dt);
    }
    float x() const { return object_.transform().position().x; }
};

TEST_F(TweensTest, MoveToReachesTheTargetOnScaledTimeAndCompletesOnce) {
    int completed = 0;
    TweenOptions options;
    options.onComplete = [&] { ++completed; };
    TweenHandle handle = tweens_.moveTo(object_, {8, 4, 0}, options);
    frames(1);
    // A quarter of the way to 8 is 2 and to 4 is 1; after three frames x is 6.
    EXPECT_FLOAT_EQ(x(), 2.0f);
    EXPECT_FLOAT_EQ(object_.transform().position().y, 1.0f);
    frames(2);
    EXPECT_FLOAT_EQ(x(), 6.0f);
    EXPECT_TRUE(handle.active());
    frames(1);
    EXPECT_EQ(object_.transform().position(), Vec3(8, 4, 0));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(handle.active());
    // Frames after the end show that the callback isn't repeated.
    frames(3);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweensTest, TimeScaleFreezesOrSpeedsTweensUnlessTheyIgnoreIt) {
    TweenOptions unscaled;
    unscaled.ignoreTimeScale = true;
    float value = 0;
    tweens_.moveTo(object_, {4, 0, 0});
    tweens_.value(0, 10, [&](float v) { value = v; }, unscaled);
    world_.time().setTimeScale(0);
    frames(2);
    EXPECT_FLOAT_EQ(x(), 0.0f) << "time scale 0 freezes scaled tweens";
    // The unscaled tween has run 0.5 s of its second, so it is halfway from 0 to 10 although the
    // world's time stands still.
    EXPECT_FLOAT_EQ(value, 5.0f);
    world_.time().setTimeScale(2);
    frames(1);
    // One frame at scale 2 counts as 0.5 s, half of the way to 4.
    EXPECT_FLOAT_EQ(x(), 2.0f);
}

TEST_F(TweensTest, DelayWaitsAndAToTweenStartsFromWhereTheObjectIsThen) {
    TweenOptions options;
    options.delay = 0.5f;
    tweens_.moveTo(object_, {10, 0, 0}, options);
    frames(1);
    EXPECT_FLOAT_EQ(x(), 0.0f);
    object_.transform().setPosition({6, 0, 0});  // moved during the delay
    frames(2);  // the delay ends at the end of this pair; 0.25 s of tween has run
    // The start is read when the delay ends: 6 + (10 - 6) × 0.25 = 7. Had it been read at the
    // call, x would be 2.5.
    EXPECT_FLOAT_EQ(x(), 7.0f);
}

TEST_F(TweensTest, FromTweensJumpAtOnceAndReturnToTheOriginalValues) {
    object_.transform().setLocalScale({2, 2, 1});
    tweens_.scaleFrom(object_, {0, 0, 0});
    // The jump happens in the call itself, before any frame, so the object isn't shown at its old
    // scale first.
    EXPECT_EQ(object_.transform().localScale(), Vec3(0, 0, 0));
    frames(2);
    EXPECT_EQ(object_.transform().localScale(), Vec3(1, 1, 0.5f));
    frames(2);
    EXPECT_EQ(object_.transform().localScale(), Vec3(2, 2, 1));
}

TEST_F(TweensTest, RotationTurnsTheShortWayRound) {
    object_.transform().setLocalEulerAngles({0, 0, 350});
    tweens_.rotateTo(object_, {0, 0, 10});
    frames(2);
    float z = object_.transform().localEulerAngles().z;
    // Halfway along the 20 degrees from 350 to 10 the angle is 360, which may also be reported as
    // 0; the remainder treats both alike. The long way round would give 180 here.
    EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), 0.0f, 1e-3f) << z;
    frames(2);
    EXPECT_NEAR(object_.transform().localEulerAngles().z, 10.0f, 1e-3f);
}

TEST_F(TweensTest, CancelStopsWhereItIsWithoutTheCallback) {
    bool completed = false;
    TweenOptions options;
    options.onComplete = [&] { completed = true; };
    TweenHandle handle = tweens_.moveTo(object_, {4, 0, 0}, options);
    tweens_.scaleTo(object_, {3, 3, 3});
    frames(1);
    handle.cancel();
    frames(4);
    // The move stops after one frame at 1, while the scale tween on the same object runs to its
    // end: cancelling a handle affects that tween alone.
    EXPECT_FLOAT_EQ(x(), 1.0f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(object_.transform().localScale(), Vec3(3, 3, 3));
    tweens_.scaleTo(object_, {1, 1, 1});
    tweens_.cancelAll(object_);
    // No frame is stepped in between, so cancelAll has to take effect on the count at once.
    EXPECT_EQ(tweens_.activeCount(), 0u);
}

struct LoopCase {
    LoopType loop;
    int loops;
    std::vector<float> xs;  // after each 0.25 s frame, duration 1 s, 0 → 4
    int completions;
};

void PrintTo(const LoopCase& c, std::ostream* out) {
    *out << (c.loop == LoopType::None ? "none" : c.loop == LoopType::Restart ? "restart" : "pingpong") << " x"
         << c.loops;
}

class TweenLoops : public TweensTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, RepeatAsTheirLoopTypeSays) {
    int completed = 0;
    TweenOptions options;
    options.loop = GetParam().loop;
    options.loops = GetParam().loops;
    options.onComplete = [&] { ++completed; };
    tweens_.moveTo(object_, {4, 0, 0}, options);
    for (float expected : GetParam().xs) {
        frames(1);
        EXPECT_NEAR(x(), expected, 1e-4f);
    }
    EXPECT_EQ(completed, GetParam().completions);
}

// Without looping, the count of -1 is ignored. A restart shows 0, the start of the next pass,
// where a pass ends, and only the last pass rests at 4. For ping-pong each direction counts as one
// loop, so two loops finish back at 0. A count of -1 with ping-pong never ends and so never
// completes.
INSTANTIATE_TEST_SUITE_P(Cases, TweenLoops,
                         ::testing::Values(LoopCase{LoopType::None, -1, {1, 2, 3, 4, 4, 4}, 1},
                                           LoopCase{LoopType::Restart, 2, {1, 2, 3, 0, 1, 2, 3, 4, 4}, 1},
                                           LoopCase{LoopType::PingPong, 2, {1, 2, 3, 4, 3, 2, 1, 0, 0}, 1},
                                           LoopCase{LoopType::PingPong, -1, {1, 2, 3, 4, 3, 2, 1, 0, 1, 2}, 0}));

TEST_F(TweensTest, ATweenOfADestroyedObjectEndsSilently) {
    bool completed = false;
    TweenOptions options;
    options.onComplete = [&] { completed = true; };
    TweenHandle handle = tweens_.moveTo(object_, {4, 0, 0}, options);
    frames(1);
    world_.destroy(object_);
    // Six frames go well past the 0.75 s that were left, so a tween still running would have
    // completed and shown itself.
    frames(6);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(handle.active());
    EXPECT_EQ(tweens_.activeCount(), 0u);
}

TEST_F(TweensTest, ACompletionMayStartTheNextTween) {
    TweenOptions first;
    first.duration = 0.5f;
    // This adds a tween while finished ones are being handled, so the list of tweens must cope
    // with growing during its own update.
    first.onComplete = [&] { tweens_.moveTo(object_, {0, 0, 0}, {}); };
    tweens_.moveTo(object_, {2, 0, 0}, first);
    frames(2);
    EXPECT_FLOAT_EQ(x(), 2.0f);
    // Just the new tween is counted, and x is still 2, so it hasn't moved yet in the frame that
    // started it.
    EXPECT_EQ(tweens_.activeCount(), 1u);
    frames(2);
    EXPECT_FLOAT_EQ(x(), 1.0f);
}

TEST(Ease, CurvesStartAtZeroEndAtOneAndShapeTheMiddle) {
    // The loop relies on InOutElastic being the last enumerator; an ease added after it wouldn't
    // be covered.
    for (int e = 0; e <= static_cast<int>(Ease::InOutElastic); ++e) {
        EXPECT_NEAR(applyEase(static_cast<Ease>(e), 0.0f), 0.0f, 1e-3f) << e;
        EXPECT_NEAR(applyEase(static_cast<Ease>(e), 1.0f), 1.0f, 1e-3f) << e;
    }
    EXPECT_FLOAT_EQ(applyEase(Ease::Linear, 0.3f), 0.3f);
    // OutQuad is 1 - (1 - 0.5)² = 0.75, the mirror image of InQuad's 0.5² = 0.25.
    EXPECT_FLOAT_EQ(applyEase(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(applyEase(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_GT(applyEase(Ease::OutBack, 0.7f), 1.0f) << "back overshoots";
}

TEST(CatmullRom, PassesThroughThePathPointsAndStaysOnStraightLines) {
    std::vector<Vec3> path = {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {6, 3, 0}};
    EXPECT_EQ(catmullRomPoint(path, 0.0f), path[0]);
    EXPECT_EQ(catmullRomPoint(path, 1.0f), path[3]);
    // Four points make three segments, so t = 1/3 lands exactly on the second point.
    Vec3 second = catmullRomPoint(path, 1.0f / 3.0f);
    EXPECT_NEAR(second.x, 2.0f, 1e-4f);
    EXPECT_NEAR(second.y, 1.0f, 1e-4f);
    EXPECT_EQ(catmullRomPoint(path, -1.0f), path[0]) << "t is clamped";
    std::vector<Vec3> line = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}};
    for (float t : {0.1f, 0.35f, 0.8f}) {
        Vec3 p = catmullRomPoint(line, t);
        EXPECT_NEAR(p.x, p.y, 1e-5f);
        EXPECT_NEAR(p.x, 2.0f * t, 1e-5f) << "evenly spaced points give even speed";
    }
    // Too few points for a curve are still allowed: a single point is returned for any t, and an
    // empty path gives a default Vec3.
    EXPECT_EQ(catmullRomPoint({{5, 5, 0}}, 0.5f), Vec3(5, 5, 0));
    EXPECT_EQ(catmullRomPoint({}, 0.5f), Vec3());
    // A closed loop meets itself with the same direction at both ends.
    std::vector<Vec3> loop = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {1, -1, 0}, {0, 0, 0}};
    Vec3 startDirection = (catmullRomPoint(loop, 0.001f) - catmullRomPoint(loop, 0.0f)).normalized();
    Vec3 endDirection = (catmullRomPoint(loop, 1.0f) - catmullRomPoint(loop, 0.999f)).normalized();
    EXPECT_NEAR(startDirection.x, endDirection.x, 0.02f);
    EXPECT_NEAR(startDirection.y, endDirection.y, 0.02f);
    // The neighbours of the seam are (1, -1) and (1, 1), so the tangent points straight up and its
    // normalised y is close to 1.
    EXPECT_NEAR(startDirection.y, 1.0f, 1e-2f) << "the tangent at the seam points from the last point to the second";
}

}  // namespace
}  // namespace platform
