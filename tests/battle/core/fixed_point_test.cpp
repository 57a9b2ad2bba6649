// Known values of the fixed-point layer. Every figure here is what every peer computes,
// so a change in any of them is a desync, not a refactor.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/fixedpoint/fpoint.h"
#include "battle/core/fixedpoint/int_math.h"
#include "battle/core/fixedpoint/move.h"
#include "battle/core/fixedpoint/trigonometric_function.h"
#include "battle/core/fixedpoint/vfactor.h"
#include "battle/core/fixedpoint/vint2.h"
#include "battle/core/fixedpoint/vint3.h"

using namespace ardenfall::FixedPoint;

namespace {

// Pins the integer and fixed-point arithmetic to literal results, mostly through tables of cases
// run in a loop or as parameterised tests. Three scales occur: vector components count 4096 to the
// unit, FPoint 65536, and angles, factors and sines 10000. Rounding depends on the operation:
// IntMath::Divide rounds halves away from zero, conversions from float truncate, and FPoint::ToInt
// goes down. Zero divisors and overflow have fixed results too, and those are pinned like the
// ordinary ones. The tests share no state and can run in any order.
struct DivideCase {
    std::int64_t a, b, expected;
};

TEST(IntMathTest, DivideRoundsHalfAwayFromZeroInBothWidths) {
    // 7/2 = 3.5 goes to 4 and -7/2 to -4, while 4/3 goes down to 1. A zero divisor yields 0 and
    // does not trap.
    const DivideCase cases[] = {
        {7, 2, 4}, {-7, 2, -4}, {7, -2, -4}, {-7, -2, 4}, {6, 4, 2}, {-6, 4, -2},
        {5, 0, 0}, {0, 7, 0}, {5, 3, 2}, {4, 3, 1}, {-5, 3, -2}, {1, 3, 0},
    };
    for (const auto& c : cases) {
        // The casts select the 32-bit overload; the call after it takes the same numbers through
        // the 64-bit one.
        EXPECT_EQ(IntMath::Divide(static_cast<std::int32_t>(c.a), static_cast<std::int32_t>(c.b)), c.expected)
            << c.a << "/" << c.b;
        EXPECT_EQ(IntMath::Divide(c.a, c.b), c.expected) << c.a << "/" << c.b;
    }
}

TEST(IntMathTest, SqrtFloorsOnBothPaths) {
    // Negative input yields 0. The last root, 2^31, is one more than a signed 32-bit result can
    // hold.
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {0, 0}, {-5, 0}, {1, 1}, {15, 3}, {16, 4}, {17, 4},
        {4294967295LL, 65535}, {4294967296LL, 65536},  // the 64-bit path starts at 2^32
        {1LL << 62, 1LL << 31}, {999999999999LL, 999999},
    };
    for (const auto& [a, r] : cases) {
        EXPECT_EQ(IntMath::SqrtLong(a), r) << a;
        // Skips Sqrt for the root 2^31 only; every other root in the table fits its 32-bit result.
        if (r <= INT32_MAX) {
            EXPECT_EQ(IntMath::Sqrt(a), static_cast<std::int32_t>(r)) << a;
        }
    }
    EXPECT_EQ(IntMath::Sqrt32(0xFFFFFFFFu), 65535u);
    EXPECT_EQ(IntMath::Sqrt64(0xFFFFFFFFFFFFFFFFull), 4294967295ull);
}

// The root must be the exact floor on every input, above all where the nearest double is
// not the integer itself (past 2^53) and next to perfect squares, where a rounded root
// lands one off.
TEST(IntMathTest, SqrtIsTheExactFloorNextToSquaresAndPastDoublePrecision) {
    std::vector<std::uint64_t> inputs;
    // The roots sit at the limits: 94906265 is the last whose square is below 2^53, 3037000499 the
    // last whose square fits a signed 64-bit integer, and 4294967295 the last whose square fits an
    // unsigned one.
    for (std::uint64_t r : {1ull, 2ull, 3ull, 65535ull, 65536ull, 94906265ull, 94906266ull, 3037000499ull,
                            3037000500ull, 4294967295ull}) {
        const std::uint64_t sq = r * r;
        for (std::uint64_t d = 0; d < 3; ++d) {
            inputs.push_back(sq + d);
            // For r = 1 and d = 2 this wraps to 2^64 - 1, which unsigned arithmetic defines and
            // which is a valid input.
            inputs.push_back(sq - d);
        }
    }
    // Covers both sides of every power of two; bit 0 also brings in the input 0.
    for (int bit = 0; bit < 64; ++bit) {
        const std::uint64_t p = 1ull << bit;
        inputs.insert(inputs.end(), {p - 1, p, p + 1});
    }
    // A fixed start makes the sequence the same on every run. It must not be zero, since shifts
    // and XORs would then stay at zero.
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 20000; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        // The growing shift spreads the inputs over all magnitudes, from full 64-bit values down
        // to a single bit.
        inputs.push_back(x >> (i % 64));
    }
    inputs.push_back(~0ull);
    for (const std::uint64_t a : inputs) {
        const std::uint64_t r = IntMath::Sqrt64(a);
        // The floor is the one r with r² <= a < (r + 1)². The products need 128 bits: for r =
        // 4294967295 the upper bound is 2^64.
        const unsigned __int128 lo = static_cast<unsigned __int128>(r) * r;
        const unsigned __int128 hi = static_cast<unsigned __int128>(r + 1) * (r + 1);
        ASSERT_TRUE(lo <= a && a < hi) << a << " -> " << r;
        // The narrower functions are compared only where the input fits their parameter.
        if (a <= 0xFFFFFFFFull) {
            ASSERT_EQ(IntMath::Sqrt32(static_cast<std::uint32_t>(a)), r) << a;
        }
        if (a <= static_cast<std::uint64_t>(INT64_MAX)) {
            ASSERT_EQ(static_cast<std::uint64_t>(IntMath::SqrtLong(static_cast<std::int64_t>(a))), r) << a;
        }
    }
}

TEST(IntMathTest, Atan2KnownAngles) {
    struct Case {
        std::int32_t y, x;
        std::int64_t nom;
    };
    // The larger coordinate is scaled to 127 and the other follows. For (4096, 8192), 4096 × 127 /
    // 8192 = 63.5 rounds to 64, so the result is the angle of 64/127, 0.4668, and not the 0.4636
    // of one half.
    const Case cases[] = {
        {1, 1, 7854},      {0, 5, 0},          {0, -5, 31416},      {-5, 0, -15708},
        {5, 0, 15708},     {0, 0, 0},          {-1, -1, 7854 - 31416}, {-1, 1, -7854},
        {1, -1, 31416 - 7854},
        // Off-diagonal: scaled onto the 128 × 128 grid with rounding.
        {1, 127, 79},      {127, 1, 15629},    {4096, 8192, 4668},  {100, 37, 12163},  // grid point (47, 127), not atan2(100, 37)
        {-300, 4096 * 10, -79},  // j = round(300 × 127 / 40960) = 1
    };
    for (const auto& c : cases) {
        const VFactor f = IntMath::atan2(c.y, c.x);
        EXPECT_EQ(f.nom, c.nom) << c.y << "," << c.x;
        // The denominator is part of the contract: a reduced fraction of equal value would fail
        // here.
        EXPECT_EQ(f.den, 10000);
    }
}

TEST(IntMathTest, Atan2TableMatchesPinnedChecksum) {
    const auto& t = Atan2LookupTable::table();
    // The sum catches changed values but not swapped ones; the hash depends on the order as well.
    std::int64_t sum = 0;
    std::uint32_t fnv = 2166136261u;
    for (std::int32_t v : t) {
        sum += v;
        // Mixes in a whole 32-bit entry per step. Hashing byte by byte, as FNV-1a is usually done,
        // would give a different figure.
        fnv = (fnv ^ static_cast<std::uint32_t>(v)) * 16777619u;
    }
    EXPECT_EQ(sum, 128671663);
    EXPECT_EQ(fnv, 2963117870u);
    for (int i = 0; i < 128; ++i) {
        EXPECT_EQ(t[static_cast<std::size_t>(i)], 0);  // row 0
        // Entry 0 belongs to row 0, column 0 and the diagonal at once and holds 0, so the other
        // two checks start at 1.
        if (i > 0) {
            EXPECT_EQ(t[static_cast<std::size_t>(i * 128)], 15708);
            EXPECT_EQ(t[static_cast<std::size_t>(i * 128 + i)], 7854);
        }
    }
    // Ties the side to the entry count, 128 × 128 = 16384, so that neither can change alone.
    EXPECT_EQ(Atan2LookupTable::DIM, IntMath::Sqrt(Atan2LookupTable::COUNT));
}

TEST(IntMathTest, LerpClampPowAbs) {
    // 10/3 = 3.33 gives 3 and 20/3 = 6.67 gives 7, so Lerp rounds to nearest like Divide.
    EXPECT_EQ(IntMath::Lerp(0, 10, 1, 3), 3);
    EXPECT_EQ(IntMath::Lerp(0, 10, 2, 3), 7);
    // A zero denominator makes the whole result 0, not the start value 5.
    EXPECT_EQ(IntMath::Lerp(5, 9, 1, 0), 0);
    EXPECT_EQ(IntMath::Lerp(std::int64_t{0}, std::int64_t{-10}, std::int64_t{2}, std::int64_t{3}), -7);
    EXPECT_EQ(IntMath::Clamp01(-3), 0);
    // The upper end is 4096, which is one in this scale.
    EXPECT_EQ(IntMath::Clamp01(5000), 4096);
    EXPECT_EQ(IntMath::Clamp01(std::int64_t{100}), 100);
    EXPECT_EQ(IntMath::Clamp(5, 6, 9), 6);
    EXPECT_EQ(IntMath::Clamp(10, 6, 9), 9);
    EXPECT_EQ(IntMath::Pow(-7, 2), 49);
    EXPECT_EQ(IntMath::Pow(7, 0), 1);
    EXPECT_EQ(IntMath::Abs(-12345), 12345);
    // Through a float: beyond 2^24 the odd low bit is lost, exactly as on peers.
    EXPECT_EQ(IntMath::Abs(-16777217), 16777216);
}

TEST(VInt3Test, ConversionTruncatesTowardZero) {
    // 1.5 × 4096 = 6144 exactly, while 0.0001 × 4096 = 0.4096 drops to 0.
    EXPECT_EQ(VInt3(1.5f, -1.5f, 0.0001f), VInt3(6144, -6144, 0));
    EXPECT_EQ(VInt3(-0.0001f, 0.00025f, -2.0f), VInt3(0, 1, -8192));
}

TEST(VInt3Test, FloatMultiplyDivideAndLerpTruncate) {
    EXPECT_EQ(VInt3(4096, 0, 0) * 0.5f, VInt3(2048, 0, 0));
    // The exact result -0.5 becomes 0, not -1: the float forms truncate, unlike Divide.
    EXPECT_EQ(VInt3(-1, 0, 0) * 0.5f, VInt3(0, 0, 0));
    EXPECT_EQ(VInt3(-4097, 3, -3) * 0.5f, VInt3(-2048, 1, -1));
    EXPECT_EQ(VInt3(3, -3, 4096) / 2.0f, VInt3(1, -1, 2048));
    EXPECT_EQ(VInt3(5, 5, 5) / 0.0001f, VInt3::zero);  // trunc(0.4096) = 0
    // The third component would be 0.25 and is cut to 0.
    EXPECT_EQ(VInt3::Lerp(VInt3(0, 0, 0), VInt3(4096, -4096, 1), 0.25f), VInt3(1024, -1024, 0));
    EXPECT_EQ(VInt3(1, 2, 3) * 3, VInt3(3, 6, 9));
    EXPECT_EQ(VInt3(1, 2, 3) + VInt2(10, 20), VInt3(11, 22, 3));
}

// The float forms compute their product in 32 bits: exact up to 524287 per component.
TEST(VInt3Test, ThirtyTwoBitEdgeAt524287) {
    // 524287 × 4096 = 2147479552, just below 2^31, so the product still fits.
    EXPECT_EQ((VInt3(524287, -524287, 0) * 1.0f), VInt3(524287, -524287, 0));
    EXPECT_EQ((VInt3(524287, 0, 0) / 1.0f), VInt3(524287, 0, 0));
    EXPECT_EQ(VInt3::Lerp(VInt3(524287, 0, 0), VInt3(524287, 0, 0), 0.5f).x, 524287);
    // One more and 524288 × 4096 = 2^31 wraps to −2^31, as on every peer.
    EXPECT_EQ((VInt3(524288, 0, 0) * 1.0f).x, -524288);
    // Division also multiplies the component by 4096 first, so it wraps at the same size as
    // multiplication.
    EXPECT_EQ((VInt3(524288, 0, 0) / 1.0f).x, -524288);
    // Checks only that the result is no longer exact; the wrapped figure itself is not pinned.
    EXPECT_NE(VInt3::Lerp(VInt3(0, 0, 0), VInt3(524288, 0, 0), 1.0f).x, 524288);
}

TEST(VInt3Test, EngineVectorsConvertByTruncation) {
    const VInt3 v(engine::Vec3{1.25f, -0.5f, 3.0f});
    EXPECT_EQ(v, VInt3(5120, -2048, 12288));
    EXPECT_EQ(v.vec3(), (engine::Vec3{1.25f, -0.5f, 3.0f}));
    // Despite its name, vec2() on a VInt3 returns a three-component vector with z set to 0.
    EXPECT_EQ(v.vec2(), (engine::Vec3{1.25f, -0.5f, 0.0f}));
    EXPECT_EQ(VInt2(engine::Vec3{0.5f, 2.0f, 9.0f}), VInt2(2048, 8192));
    EXPECT_EQ(VInt2(2048, -4096).vec2(), (engine::Vec2{0.5f, -1.0f}));
    // Compares the sum of squared differences with 6, exclusively: 4 + 1 = 5 counts as equal, 4 +
    // 1 + 1 = 6 does not.
    EXPECT_TRUE(ardenfall::Move::V3Equal({0, 0, 0}, {2, 1, 0}));   // 5 < 6
    EXPECT_FALSE(ardenfall::Move::V3Equal({0, 0, 0}, {2, 1, 1}));  // 6
}

TEST(VInt3Test, MagnitudeAndNormalize) {
    EXPECT_EQ(VInt3(3 * 4096, 4 * 4096, 0).magnitude(), 20480);
    VInt3 v(3 * 4096, 4 * 4096, 0);
    // Changes the vector in place. The exact components, 2457.6 and 3276.8, are rounded to the
    // nearest integer, not truncated.
    v.NormalizeTo(4096);
    EXPECT_EQ(v, VInt3(2458, 3277, 0));
    VInt3 z = VInt3::zero;
    // A vector of length zero has no direction and stays zero.
    EXPECT_EQ(z.NormalizeTo(4096), VInt3::zero);
    VInt3 n(-5, 0, 0);
    EXPECT_EQ(n.NormalizeTo(1000), VInt3(-1000, 0, 0));
}

// Near the ends of the 32-bit range the sums of squares wrap in 64 bits, and a root of 2^31
// keeps its low 32 bits, as the layer's other overflowing paths do: defined, and the same on
// every peer. kWrap × 100 is 2^31 × 25, so its ×100 step wraps to exactly INT32_MIN.
constexpr std::int32_t kMin = INT32_MIN;
constexpr std::int32_t kMax = INT32_MAX;
constexpr std::int32_t kWrap = 536870912;

// One input with its wrapped results. The magnitude is the low 32 bits of the root and can be
// negative: for (kMax, kMax, 0) the root is 3037000498, and less 2^32 that is -1257966798.
struct ExtremeCase {
    VInt3 v;
    std::int32_t magnitude;
    VInt3 normalized;  // NormalizeTo(4096)
};

class ExtremeVInt3Test : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(ExtremeVInt3Test, MagnitudeAndNormalizeWrapDefined) {
    const ExtremeCase& c = GetParam();
    EXPECT_EQ(c.v.magnitude(), c.magnitude);
    // NormalizeTo writes to its object, so it works on a copy and the case stays intact.
    VInt3 n = c.v;
    EXPECT_EQ(n.NormalizeTo(4096), c.normalized);
    // The same figures as a VInt2 when z is 0.
    if (c.v.z == 0) {
        // VInt2 has its own code for both operations and must wrap the same way.
        const VInt2 v2(c.v.x, c.v.y);
        EXPECT_EQ(v2.magnitude(), c.magnitude);
        EXPECT_EQ(v2.normalized(), VInt2(c.normalized.x, c.normalized.y));
    }
}

// For (kMax, kMax, 0) the ×100 step wraps both components to -100. The root of 20000 is cut to
// 141, and -100 × 4096 / 141 = -2904.96 rounds to -2905. For a single kWrap, component and root
// both wrap to INT32_MIN, so the signs cancel and 4096 comes out positive.
INSTANTIATE_TEST_SUITE_P(
    EndsOfTheRange, ExtremeVInt3Test,
    ::testing::Values(ExtremeCase{{kMin, 0, 0}, kMin, {kMin, 0, 0}},            // ×100 wraps to 0: unchanged
                      ExtremeCase{{kMax, 0, 0}, kMax, {-4096, 0, 0}},           // ×100 wraps to -100
                      ExtremeCase{{kMax, kMax, 0}, -1257966798, {-2905, -2905, 0}},
                      ExtremeCase{{kMax, kMin, 0}, -1257966797, {-4096, 0, 0}},
                      ExtremeCase{{kMin, kMin, 0}, 0, {kMin, kMin, 0}},         // the sum wraps to INT64_MIN
                      ExtremeCase{{kMin, kMin, kMin}, 0, {kMin, kMin, kMin}},
                      ExtremeCase{{kMax, kMax, kMax}, 0, {-2368, -2368, -2368}},
                      ExtremeCase{{kWrap, 0, 0}, kWrap, {4096, 0, 0}},
                      ExtremeCase{{kWrap, kWrap, 0}, 759250124, {0, 0, 0}},     // wrapped ×100 sum: root 0
                      ExtremeCase{{kWrap, kWrap, kWrap}, 929887696, {0, 0, 0}}));

TEST(VInt2Test, NormalizeMagnitudeAndArithmetic) {
    const VInt2 v(3 * 4096, 4 * 4096);
    EXPECT_EQ(v.magnitude(), 20480);
    EXPECT_EQ(v.normalized(), VInt2(2458, 3277));
    VInt2 zero;
    zero.Normalize();
    EXPECT_EQ(zero, VInt2::zero);
    // Dividing by an integer truncates, 3.5 to 3 and -3.5 to -3, where IntMath::Divide would give
    // 4 and -4.
    EXPECT_EQ(VInt2(7, -7) / 2, VInt2(3, -3));
    EXPECT_EQ(VInt2(7, -7) / 0, VInt2(0, 0));
    // The 64-bit constructor keeps the low 32 bits, so 0x100000005 becomes 5.
    EXPECT_EQ(VInt2(std::int64_t{0x100000005LL}, std::int64_t{-1}), VInt2(5, -1));
    // Floating-point arguments are scaled by 4096, whereas integer arguments are taken as raw
    // components.
    EXPECT_EQ(VInt2(0.5, -0.25), VInt2(2048, -1024));
}

// VInt2 × float is 64-bit: no wrap where VInt3 wraps.
TEST(VInt2Test, FloatMultiplyIsSixtyFourBit) {
    // The same component makes VInt3 wrap to -524288.
    EXPECT_EQ(VInt2(524288, -524288) * 1.0f, VInt2(524288, -524288));
    EXPECT_EQ(2.0f * VInt2(1000000, -3), VInt2(2000000, -6));
    EXPECT_EQ(VInt2(-1, 1) * 0.5f, VInt2(0, 0));
    EXPECT_EQ(VInt2(4096, 4096) * 0.6256f, VInt2(2562, 2562));  // trunc(0.6256 × 4096) = 2562
}

TEST(VFactorTest, SingleAndEquality) {
    EXPECT_FLOAT_EQ(VFactor::pi.single(), 31416 * 0.0001f);
    // A zero denominator reads as 0, not as infinity.
    EXPECT_EQ(VFactor(1, 0).single(), 0.0f);
    EXPECT_EQ(VFactor(1, 2), VFactor(5000, 10000));
    // Equality compares the exact fractions: 1/3 differs from 3333/10000 although single() cuts
    // 1/3 to four decimals.
    EXPECT_FALSE(VFactor(1, 3) == VFactor(3333, 10000));
    EXPECT_FLOAT_EQ(VFactor(-1, 3).single(), -3333 * 0.0001f);  // truncated toward zero
    EXPECT_FLOAT_EQ(FixValue::LongDivided(-7, 3), -23333 * 0.0001f);
    EXPECT_EQ(FixValue::LongDivided(7, 0), 0.0f);
}

TEST(FPointTest, ConstructionShiftsInThirtyTwoBits) {
    EXPECT_EQ(FPoint(1).m_Bits, 65536);
    EXPECT_EQ(FPoint(-1).m_Bits, -65536);
    // 40000 × 65536 = 2621440000 exceeds 2^31 - 1. The float constructor on the next line reaches
    // the exact value, so the two disagree for large whole numbers.
    EXPECT_NE(FPoint(40000).m_Bits, 40000LL * 65536);  // the 32-bit shift overflows
    EXPECT_EQ(FPoint(40000.0f).m_Bits, 40000LL * 65536);
    EXPECT_EQ(FPoint(3.1415927f).m_Bits, 205887);
    EXPECT_EQ(FPoint(-0.5f).m_Bits, -32768);
}

TEST(FPointTest, ToIntRoundsTowardMinusInfinityAndDivision) {
    EXPECT_EQ(FPoint(-0.5f).ToInt(), -1);
    EXPECT_EQ(FPoint(-1.0f).ToInt(), -1);
    EXPECT_EQ(FPoint(1.75f).ToInt(), 1);
    // The smallest negative step, -1/65536, already goes to -1.
    EXPECT_EQ(FPoint::FromBits(-1).ToInt(), -1);
    EXPECT_EQ((FPoint(3) / FPoint(2)).m_Bits, 98304);
    EXPECT_EQ((FPoint(-3) / 2).m_Bits, -98304);
    // Division truncates, -1.5 to -1, while ToInt above goes down; the two must not be swapped.
    EXPECT_EQ((FPoint::FromBits(-3) / 2).m_Bits, -1);  // truncated toward zero
    EXPECT_EQ(FPoint(5) / FPoint::Zero, FPoint::Zero);
    EXPECT_EQ(FPoint(5) / 0, FPoint::Zero);
    EXPECT_TRUE(FPoint(2) > FPoint(1));
    EXPECT_FLOAT_EQ(FPoint(-2.25f).ToFloat(), -2.25f);
}

// An angle in radians and the exact float expected for it. Writing the figure as an integer ×
// 0.0001f matters because the tests compare with EXPECT_EQ, without tolerance.
struct TrigCase {
    float angle;
    float expected;
};

class SinTest : public ::testing::TestWithParam<TrigCase> {};
TEST_P(SinTest, QuarterWaveTable) {
    EXPECT_EQ(FPoint::Sin(FPoint(GetParam().angle)), GetParam().expected) << GetParam().angle;
}
// The quarter wave has 64 steps and an angle is taken down to the lower one. One radian lies at
// step 40.7, so the result is the sine of step 40, 0.8315, not 0.8415. Going down also holds below
// zero: -1 lies at -40.7 and takes step 41, so Sin(-1) is -0.8449 and not the negative of Sin(1).
INSTANTIATE_TEST_SUITE_P(
    KnownAngles, SinTest,
    ::testing::Values(TrigCase{0.0f, 0.0f}, TrigCase{0.5f, 4714 * 0.0001f}, TrigCase{1.0f, 8315 * 0.0001f},
                      TrigCase{1.5707964f, 9997 * 0.0001f}, TrigCase{3.0f, 1467 * 0.0001f},
                      TrigCase{4.0f, -7410 * 0.0001f}, TrigCase{5.5f, -7071 * 0.0001f},
                      TrigCase{-0.01f, -245 * 0.0001f},  // k = −1
                      TrigCase{-1.0f, -8449 * 0.0001f},
                      TrigCase{6.2831855f, 0.0f}, TrigCase{7.0f, 0.0f}));  // not reduced

class CosTest : public ::testing::TestWithParam<TrigCase> {};
TEST_P(CosTest, ShiftedSine) {
    EXPECT_EQ(FPoint::Cos(FPoint(GetParam().angle)), GetParam().expected) << GetParam().angle;
}
// Cos(0) is 0.9997 and not 1: a quarter turn in FPoint bits falls just short of step 64 and takes
// step 63. A full turn gives the same value as 0 here, whereas Sin returns 0 from there on.
INSTANTIATE_TEST_SUITE_P(KnownAngles, CosTest,
                         ::testing::Values(TrigCase{0.0f, 9997 * 0.0001f}, TrigCase{3.1415927f, -9997 * 0.0001f},
                                           TrigCase{-1.0f, 5350 * 0.0001f}, TrigCase{1.0f, 5556 * 0.0001f},
                                           TrigCase{6.2831855f, 9997 * 0.0001f}));  // wraps once

TEST(TrigonometricFunctionTest, TableHoldsItsOneIrregularValue) {
    const auto& tab = TrigonometricFunction::Instance().SIN_TAB();
    // 64 steps need 65 entries, as both ends of the quarter wave are stored.
    EXPECT_EQ(tab.size(), 65u);
    // Rounding the sine of step 3, 0.07356, would give 736. The table holds 735, so filling it
    // from a sine function would change this result.
    EXPECT_EQ(tab[3], 735);
    EXPECT_EQ(tab[64], 10000);
    // The same bits as FPoint(3.1415927f), so both ways of writing pi agree.
    EXPECT_EQ(TrigonometricFunction::PI.m_Bits, 205887);
}

}  // namespace
