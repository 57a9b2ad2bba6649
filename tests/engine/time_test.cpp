// The engine clock: fixed-step counts for frame deltas and time scales, scaled and
// unscaled values, and the seedable random generator.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"

namespace {

using engine::Component;
using engine::World;

// Buckets fixed steps by frame: perFrame starts with one open zero, fixedUpdate counts into the
// last entry, and lateUpdate closes it by pushing a new zero. This works because a frame's fixed
// steps run before its late update.
struct StepCounter : Component {
    std::vector<int> perFrame{0};
    std::vector<float> fixedDeltas;
    std::vector<float> frameDeltas;
    void fixedUpdate() override {
        ++perFrame.back();
        fixedDeltas.push_back(world().time().deltaTime());
    }
    void update() override { frameDeltas.push_back(world().time().deltaTime()); }
    void lateUpdate() override { perFrame.push_back(0); }
};

// One clock setup with its input frames. expectedSteps needs one entry per frame delta, since the
// test compares whole vectors.
struct StepCase {
    const char* name;
    float fixedDelta;
    float timeScale;
    int maxSteps;
    std::vector<float> frameDeltas;
    std::vector<int> expectedSteps;
};

class FixedSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedSteps, CountPerFrame) {
    const StepCase& c = GetParam();
    World world;
    world.time().setFixedDeltaTime(c.fixedDelta);
    world.time().setTimeScale(c.timeScale);
    world.time().setMaximumFixedStepsPerFrame(c.maxSteps);
    auto& counter = world.createObject("c").addComponent<StepCounter>();
    for (float dt : c.frameDeltas) world.step(dt);
    // The last lateUpdate opened a bucket for a frame that was not run; left in, it would make
    // perFrame one entry too long.
    counter.perFrame.pop_back();
    EXPECT_EQ(counter.perFrame, c.expectedSteps);
    // Inside fixedUpdate, deltaTime() must read as the fixed step, whatever the frame delta or
    // time scale.
    for (float d : counter.fixedDeltas) EXPECT_FLOAT_EQ(d, c.fixedDelta);
}

// Unused time carries over: in LongFrames the first 0.05 s gives 2 steps and leaves 0.01, so the
// next frame has 0.06 and gives 3. CappedPerFrame drops its backlog instead: 0.2 s is worth 10
// steps, 3 run, and the next 0.02 s gives just 1.
INSTANTIATE_TEST_SUITE_P(
    Table, FixedSteps,
    ::testing::Values(
        StepCase{"EqualToStep", 0.02f, 1.0f, 8, {0.02f, 0.02f, 0.02f}, {1, 1, 1}},
        StepCase{"SixtyFps", 0.02f, 1.0f, 8, {1 / 60.f, 1 / 60.f, 1 / 60.f, 1 / 60.f, 1 / 60.f, 1 / 60.f}, {0, 1, 1, 1, 1, 1}},
        StepCase{"LongFrames", 0.02f, 1.0f, 8, {0.05f, 0.05f}, {2, 3}},
        StepCase{"TimeScaleZero", 0.02f, 0.0f, 8, {0.02f, 0.1f, 0.5f}, {0, 0, 0}},
        StepCase{"HalfSpeed", 0.02f, 0.5f, 8, {0.02f, 0.02f, 0.02f, 0.02f}, {0, 1, 0, 1}},
        StepCase{"DoubleSpeed", 0.02f, 2.0f, 8, {0.02f, 0.02f}, {2, 2}},
        StepCase{"CappedPerFrame", 0.02f, 1.0f, 3, {0.2f, 0.02f}, {3, 1}},
        // A hitch beyond the maximum delta (1/3 s) only counts as 1/3 s.
        StepCase{"HitchCapped", 0.02f, 1.0f, 100, {1.0f}, {16}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Time, ScaledAndUnscaledValues) {
    World world;
    auto& counter = world.createObject("c").addComponent<StepCounter>();
    engine::Time& time = world.time();
    world.step(0.1f);
    time.setTimeScale(0.0f);
    world.step(0.1f);
    time.setTimeScale(2.0f);
    world.step(0.1f);
    EXPECT_EQ(time.frameCount(), 3);
    // Scaled time adds 0.1, 0 and 0.2, which equals the three unscaled frames of 0.1. The totals
    // cannot tell the two clocks apart, so the per-frame deltas are checked as well.
    EXPECT_NEAR(time.time(), 0.3f, 1e-6);
    EXPECT_NEAR(time.unscaledTime(), 0.3f, 1e-6);
    EXPECT_NEAR(time.realtimeSinceStartup(), 0.3f, 1e-6);
    EXPECT_NEAR(time.unscaledDeltaTime(), 0.1f, 1e-6);
    ASSERT_EQ(counter.frameDeltas.size(), 3u);
    EXPECT_NEAR(counter.frameDeltas[0], 0.1f, 1e-6);
    EXPECT_EQ(counter.frameDeltas[1], 0.0f);  // update still runs at time scale 0
    EXPECT_NEAR(counter.frameDeltas[2], 0.2f, 1e-6);
    // A negative scale is stored as 0, so time cannot run backwards.
    time.setTimeScale(-1.0f);
    EXPECT_EQ(time.timeScale(), 0.0f);
    time.setTargetFrameRate(60);
    EXPECT_EQ(time.targetFrameRate(), 60);
    EXPECT_FLOAT_EQ(engine::Time().fixedDeltaTime(), 0.02f);
}

TEST(HeadlessDriver, RunsExactFrameCounts) {
    World world;
    engine::HeadlessDriver driver(world);
    driver.run(10, 0.05f);
    EXPECT_EQ(world.time().frameCount(), 10);
    EXPECT_EQ(driver.runFor(1.0f, 0.1f), 10);
    int frames = 0;
    // The condition is tested before each frame: it turns true on its fourth call, after 3 frames
    // have run.
    EXPECT_TRUE(driver.runUntil([&] { return ++frames > 3; }, 100));
    EXPECT_FALSE(driver.runUntil([] { return false; }, 5));
    // 10 from run, 10 from runFor, 3 until the condition held and 5 until the frame limit ran out.
    EXPECT_EQ(world.time().frameCount(), 28);
}

TEST(Random, SameSeedSameSequenceAndBounds) {
    engine::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        int x = a.range(-3, 7);
        EXPECT_EQ(x, b.range(-3, 7));
        EXPECT_GE(x, -3);
        EXPECT_LT(x, 7);
        float f = a.range(0.5f, 1.5f);
        EXPECT_EQ(f, b.range(0.5f, 1.5f));
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 1.5f);
        // With ten possible values two seeds often agree by chance, so one difference in the whole
        // loop is enough.
        differs |= c.range(-3, 7) != x;
    }
    EXPECT_TRUE(differs);
    // An empty or reversed range gives its lower bound.
    EXPECT_EQ(a.range(5, 5), 5);
    EXPECT_EQ(a.range(5, 2), 5);
    auto saved = a.state();
    int next = a.range(0, 1000);
    a.setState(saved);
    EXPECT_EQ(a.range(0, 1000), next);
}

// From the state of Marsaglia's paper the generator gives the paper's xorshift128 sequence.
TEST(Random, IsTheXorshift128OfThePaper) {
    engine::Random r;
    r.setState({{123456789u, 362436069u, 521288629u, 88675123u}});
    for (std::uint32_t expected : {3701687786u, 458299110u, 2500872618u, 3633119408u, 516391518u})
        EXPECT_EQ(r.nextUInt(), expected);
}

// Two draws in a row are independent: every pair of values 0..15 comes about equally often
// (chi-square over the 256 pairs, 255 degrees of freedom; 400 is far in its tail).
TEST(Random, SuccessiveDrawsSpreadOverEveryPair) {
    for (std::uint32_t seed : {0x2545F491u, 1u, 7u, 42u}) {
        engine::Random r(seed);
        std::vector<int> pairs(256, 0);
        constexpr int kPairs = 64000;
        for (int i = 0; i < kPairs; ++i) {
            const int a = r.range(0, 16);
            const int b = r.range(0, 16);
            // Flattens a pair to one cell, so a = 3, b = 5 counts in cell 53.
            ++pairs[static_cast<std::size_t>(a * 16 + b)];
        }
        // 250 hits per cell; a cell with 280 would add 30² / 250 = 3.6 to the sum.
        const double expected = kPairs / 256.0;
        double chi2 = 0.0;
        for (int n : pairs) chi2 += (n - expected) * (n - expected) / expected;
        EXPECT_LT(chi2, 400.0) << "seed " << seed;
    }
}

TEST(Random, IntRangeReachesEveryValueButMax) {
    engine::Random r(7);
    std::vector<int> seen(4, 0);
    // at() throws on an index outside 0..3, so a draw equal to the maximum fails the test instead
    // of writing past the vector.
    for (int i = 0; i < 4000; ++i) ++seen.at(r.range(0, 4));
    for (int n : seen) EXPECT_GT(n, 800);
}

}  // namespace
