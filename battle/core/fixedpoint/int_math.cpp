#include "battle/core/fixedpoint/int_math.h"

#include <cmath>

#include "battle/core/fixedpoint/wrap_int.h"

namespace ardenfall::FixedPoint {

std::int32_t IntMath::Divide(std::int32_t a, std::int32_t b) {
    if (b == 0) return 0;
    const std::int32_t s = ((a < 0) != (b < 0)) ? -1 : 1;
    return wrap::Div(wrap::Add(a, wrap::Mul(s, b / 2)), b);
}

namespace {

// Square root rounded down. The hardware root of the nearest double is within one of the
// answer; the integer checks then settle it exactly, so every machine gets the same
// integer whatever its rounding of the double.
template <class U>
U FloorSqrt(U a) {
    constexpr U kMaxRoot = static_cast<U>((U{1} << (sizeof(U) * 4)) - 1);
    U root = static_cast<U>(std::sqrt(static_cast<double>(a)));
    if (root > kMaxRoot) root = kMaxRoot;
    while (root * root > a) --root;
    while (root < kMaxRoot && (root + 1) * (root + 1) <= a) ++root;
    return root;
}

}  // namespace

std::int64_t IntMath::Divide(std::int64_t a, std::int64_t b) {
    if (b == 0) return 0;
    const std::int64_t s = ((a < 0) != (b < 0)) ? -1 : 1;
    return wrap::Div(wrap::Add(a, wrap::Mul(s, b / 2)), b);
}

std::uint32_t IntMath::Sqrt32(std::uint32_t a) { return FloorSqrt(a); }

std::uint64_t IntMath::Sqrt64(std::uint64_t a) { return FloorSqrt(a); }

std::int64_t IntMath::SqrtLong(std::int64_t a) {
    if (a < 1) return 0;
    if (a < (std::int64_t{1} << 32)) return Sqrt32(static_cast<std::uint32_t>(a));
    return static_cast<std::int64_t>(Sqrt64(static_cast<std::uint64_t>(a)));
}

// A root of 2^31 or more (sums from the very ends of the 32-bit range) keeps its low 32 bits.
std::int32_t IntMath::Sqrt(std::int64_t a) { return wrap::Low32(SqrtLong(a)); }

VFactor IntMath::atan2(std::int32_t y, std::int32_t x) {
    constexpr std::int64_t kHalfPi = 15708;
    constexpr std::int64_t kPi = 31416;
    if (x == 0 && y == 0) return VFactor(0, 10000);
    if (x == 0) return VFactor(y > 0 ? kHalfPi : -kHalfPi, 10000);
    if (y == 0) return VFactor(x > 0 ? 0 : kPi, 10000);

    const std::int64_t u = x < 0 ? -static_cast<std::int64_t>(x) : x;
    const std::int64_t v = y < 0 ? -static_cast<std::int64_t>(y) : y;
    const std::int64_t m = u > v ? u : v;
    const std::int64_t i = Divide(u * 127, m);
    const std::int64_t j = Divide(v * 127, m);
    const std::int64_t a = Atan2LookupTable::table()[static_cast<std::size_t>(j * Atan2LookupTable::DIM + i)];

    std::int64_t nom;
    if (x > 0) {
        nom = y > 0 ? a : -a;
    } else {
        nom = y > 0 ? kPi - a : a - kPi;
    }
    return VFactor(nom, 10000);
}

std::int64_t IntMath::Abs(std::int64_t a) {
    const float f = std::fabs(static_cast<float>(a));
    // 2^63 as a float does not fit back; it only arises from |INT64_MIN|-sized inputs.
    if (f >= 9223372036854775808.0f) return INT64_MAX;
    return static_cast<std::int64_t>(f);
}

std::int32_t IntMath::Clamp01(std::int32_t a) { return a < 0 ? 0 : (a > 4096 ? 4096 : a); }
std::int64_t IntMath::Clamp01(std::int64_t a) { return a < 0 ? 0 : (a > 4096 ? 4096 : a); }

std::int32_t IntMath::Clamp(std::int32_t a, std::int32_t min, std::int32_t max) {
    if (a < min) return min;
    if (a > max) return max;
    return a;
}
std::int64_t IntMath::Clamp(std::int64_t a, std::int64_t min, std::int64_t max) {
    if (a < min) return min;
    if (a > max) return max;
    return a;
}

std::int64_t IntMath::Pow(std::int64_t a, std::int32_t b) {
    std::int64_t r = 1;
    for (std::int32_t i = 0; i < b; ++i) r = wrap::Mul(r, a);
    return r;
}

std::int32_t IntMath::Lerp(std::int32_t src, std::int32_t dest, std::int32_t nom, std::int32_t den) {
    if (den == 0) return 0;
    return Divide(wrap::Add(wrap::Mul(wrap::Sub(dest, src), nom), wrap::Mul(den, src)), den);
}
std::int64_t IntMath::Lerp(std::int64_t src, std::int64_t dest, std::int64_t nom, std::int64_t den) {
    if (den == 0) return 0;
    return Divide(wrap::Add(wrap::Mul(wrap::Sub(dest, src), nom), wrap::Mul(den, src)), den);
}

const std::array<std::int32_t, Atan2LookupTable::COUNT>& Atan2LookupTable::table() {
    // Built once from double-precision atan2; no entry lies within 1e-6 of a rounding
    // tie, so every conforming libm yields the same table (a test pins its checksum).
    static const std::array<std::int32_t, COUNT> kTable = [] {
        std::array<std::int32_t, COUNT> t{};
        for (int y = 0; y < DIM; ++y) {
            for (int x = 0; x < DIM; ++x) {
                t[static_cast<std::size_t>(y * DIM + x)] =
                    static_cast<std::int32_t>(std::lround(std::atan2(static_cast<double>(y), static_cast<double>(x)) * 10000.0));
            }
        }
        return t;
    }();
    return kTable;
}

float VFactor::single() const {
    if (den == 0) return 0.0f;
    return static_cast<float>(wrap::Div(wrap::Mul(nom, std::int64_t{10000}), den)) * 0.0001f;
}

bool operator==(const VFactor& a, const VFactor& b) {
    return wrap::Mul(a.nom, b.den) == wrap::Mul(b.nom, a.den);
}

float FixValue::LongDivided(std::int64_t a, std::int64_t b) {
    if (b == 0) return 0.0f;
    return static_cast<float>(wrap::Div(wrap::Mul(a, std::int64_t{10000}), b)) * 0.0001f;
}

}  // namespace ardenfall::FixedPoint
