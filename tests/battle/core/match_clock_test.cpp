// The match clock and random source: every device must draw the same numbers.
#include <cmath>

#include <gtest/gtest.h>

#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "engine/core/world.h"

using namespace ardenfall;

namespace {

// MatchManager is one shared instance, so it is reset before and after each test. Clock, counter
// and flags set in one test would otherwise reach the next.
class MatchClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        mm.Reply(true);
        mm.isOnMatch = true;
    }
    void TearDown() override { mm.Reply(true); }
    MatchManager& mm = MatchManager::instance();
};

TEST(MatchRandomTest, MixingFunctionKnownValues) {
    // These pairs pin the mixing function itself. Devices that disagreed on one of them would draw
    // different numbers in the same match.
    const std::pair<int, int> cases[] = {{0, 512}, {1, 1}, {2, 2050}, {3, 1539}, {2048, 3392}, {4095, 1791}};
    for (auto [id, expected] : cases) EXPECT_EQ(MatchHandle::Random(id), expected) << id;
    // The results lie in 1..4096, not 0..4095. A draw adds two of them and takes the sum modulo
    // 4096, which brings it back to 0..4095.
    for (int id = 0; id < 4096; ++id) {
        const int v = MatchHandle::Random(id);
        ASSERT_GE(v, 1) << id;
        ASSERT_LE(v, 4096) << id;
    }
}

TEST_F(MatchClockTest, FirstDrawsOfAFreshMatch) {
    // The counter steps before it is mixed, so the first draw uses 1: Random(0) + Random(1) = 512
    // + 1 = 513. The next two are 512 + 2050 and 512 + 1539.
    EXPECT_EQ(MatchHandle::RandomByMatch(), 513);
    EXPECT_EQ(MatchHandle::RandomByMatch(), 2562);
    EXPECT_EQ(MatchHandle::RandomByMatch(), 2051);
    EXPECT_EQ(MatchHandle::RandomTimes(), 3);
}

TEST_F(MatchClockTest, CounterWrapsAt4096) {
    MatchHandle::RandomTimes() = 4095;
    const int v = MatchHandle::RandomByMatch();
    // Stepping from 4095 gives 0, not 4096, so both terms become Random(0) and the draw is (512 +
    // 512) % 4096 = 1024.
    EXPECT_EQ(MatchHandle::RandomTimes(), 0);
    EXPECT_EQ(v, (MatchHandle::Random(0) + MatchHandle::Random(0)) % 4096);
}

TEST_F(MatchClockTest, IntRangeStaysInBoundsAndEqualBoundsStillDraw) {
    for (int i = 0; i < 5000; ++i) {
        const int v = MatchHandle::Range(0, 8);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 7);
    }
    const int before = MatchHandle::RandomTimes();
    EXPECT_EQ(MatchHandle::Range(5, 5), 5);
    // Equal bounds must still use up a draw, or later numbers would depend on the bounds passed
    // here. The modulo covers a counter standing at 4095.
    EXPECT_EQ(MatchHandle::RandomTimes(), (before + 1) % 4096);
    // Negative spans divide toward zero.
    MatchHandle::RandomTimes() = 0;
    // 513 * -8 is -4104, and -4104 / 4096 gives -1; rounding down would give -2.
    EXPECT_EQ(MatchHandle::Range(0, -8), 513 * -8 / 4096);
}

TEST_F(MatchClockTest, FloatRangeGivesMultiplesOf4096th) {
    for (int i = 0; i < 5000; ++i) {
        const float v = MatchHandle::Range(0.5f, 1.5f);
        ASSERT_GE(v, 0.5f);
        ASSERT_LT(v, 1.5f);
        // 4096 is a power of two, so this product is exact and a fraction left over can only come
        // from the draw.
        const float scaled = v * 4096.0f;
        ASSERT_EQ(scaled, std::trunc(scaled));
    }
    MatchHandle::RandomTimes() = 0;
    // In 4096ths the span is 8192, so the offset is 513 * 8192 / 4096 = 1026 and the result is
    // -3070 / 4096, about -0.7495.
    EXPECT_EQ(MatchHandle::Range(-1.0f, 1.0f), static_cast<float>(-4096 + 513 * 8192 / 4096) / 4096.0f);
}

TEST_F(MatchClockTest, MatchTimeComesFromTheLoop) {
    mm.frameTime = 204 * 3;
    EXPECT_EQ(MatchHandle::IntTime(), 612);
    EXPECT_FLOAT_EQ(MatchHandle::time(), 612.0f / 4096.0f);
    EXPECT_EQ(MatchHandle::deltaTime(), 0.0498046875f);
    EXPECT_EQ(MatchHandle::fixedDeltaTime(), 0.0498046875f);
    // 4096 / 20 is 204.8, cut to 204. That whole step is what deltaTime reports as 204 / 4096 =
    // 0.0498046875, rather than 0.05.
    EXPECT_EQ(mm.DeltaTime(), 204);
    mm.frameRate = 0;
    // A rate of zero has to yield 0 instead of dividing by it.
    EXPECT_EQ(mm.DeltaTime(), 0);
    mm.frameRate = -1;
    EXPECT_EQ(mm.DeltaTime(), -4096);
    mm.frameRate = 20;
}

// A match rebuilt from snapshots of a relay frame resumes the clock of that frame.
TEST_F(MatchClockTest, ResumingSetsTheClockOfTheRelayFrame) {
    struct Case {
        std::int32_t relayFrame;
        bool ok;
        std::int32_t frameid, frameTime;
    };
    const Case cases[] = {
        {1, true, 0, 0},
        {501, true, 500, 500 * 204},
        {0, false, 0, 0},
        {-7, false, 0, 0},
        {2000000000, false, 0, 0},  // beyond what the 32-bit match time holds
    };
    for (const Case& c : cases) {
        mm.Reply(true);
        mm.isOnMatch = true;
        // Relay frames count from 1 and logic frames from 0, so resuming at 501 gives frameid 500
        // and frameTime 500 * 204 = 102000. A refused frame leaves the values of a reset match,
        // with useFrame at 1.
        const auto resumed = mm.ResumeAt(c.relayFrame);
        EXPECT_EQ(static_cast<bool>(resumed), c.ok) << c.relayFrame;
        EXPECT_EQ(mm.frameid, c.frameid) << c.relayFrame;
        EXPECT_EQ(mm.frameTime, c.frameTime) << c.relayFrame;
        EXPECT_EQ(mm.useFrame, c.ok ? c.relayFrame : 1) << c.relayFrame;
    }
}

TEST_F(MatchClockTest, OfflineUsesTheEngineAndLeavesTheCounter) {
    mm.isOnMatch = false;
    engine::World world;
    world.step(0.25f);
    world.step(0.25f);
    EXPECT_FLOAT_EQ(MatchHandle::time(), world.time().time());
    EXPECT_EQ(MatchHandle::IntTime(), static_cast<int>(world.time().time() * 4096.0f));
    EXPECT_FLOAT_EQ(MatchHandle::deltaTime(), world.time().deltaTime());
    EXPECT_FLOAT_EQ(MatchHandle::fixedDeltaTime(), world.time().fixedDeltaTime());
    for (int i = 0; i < 100; ++i) {
        const int v = MatchHandle::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        MatchHandle::Range(0.0f, 1.0f);
    }
    // The 200 offline draws above must not move the match counter, which has to start a match at
    // the same place on all devices.
    EXPECT_EQ(MatchHandle::RandomTimes(), 0);
}

}  // namespace
