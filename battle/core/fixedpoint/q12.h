#pragma once
// Conversions between floats and the Q12 scale (4096 = 1 world unit or 1 second).
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace ardenfall::FixedPoint {

inline constexpr std::int32_t kQ12 = 4096;

// Truncation toward zero into 32 bits. Out-of-range and NaN inputs never occur in a
// battle; they saturate (NaN gives 0) so a bad value cannot invoke undefined behaviour.
inline std::int32_t TruncToInt32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}
inline std::int64_t TruncToInt64(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

// trunc(v × 4096); the product is taken in single precision, as peers do. The usual case, a
// product within 32 bits, truncates as it is.
inline std::int32_t FloatToQ12(float v) {
    const float scaled = v * 4096.0f;
    if (std::fabs(scaled) < 2147483648.0f) return static_cast<std::int32_t>(scaled);
    return TruncToInt32(static_cast<double>(scaled));
}
// The same for doubles, in double precision.
inline std::int32_t DoubleToQ12(double v) { return TruncToInt32(v * 4096.0); }
// trunc(v × 4096) in 64 bits (battle times and products), the product in single precision.
// Floats only: a double would round to float first and convert differently from a peer.
template <class F>
    requires std::same_as<F, float>
inline std::int64_t FloatToFix64(F v) {
    return TruncToInt64(static_cast<double>(v * 4096.0f));
}
// The same from a double, in double precision.
inline std::int64_t DoubleToFix64(double v) { return TruncToInt64(v * 4096.0); }

// The damage and status-effect rules convert as the processor does on every peer: what does not
// fit (infinities, NaN, out of range) gives the smallest integer instead of saturating.
inline std::int32_t FloatToQ12OrMin(float x) {
    const double v = static_cast<double>(x * 4096.0f);
    if (!(v > -2147483649.0 && v < 2147483648.0)) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}
// 64 bits, the product in double precision.
inline std::int64_t FloatToFix64OrMin(float x) {
    const double v = static_cast<double>(x) * 4096.0;
    if (!(v > -9223372036854775808.0 && v < 9223372036854775807.0)) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

// The two conversions the rules compare in, both widened to 64 bits so products of them
// cannot overflow: Q32 converts as a 32-bit Q12 value is stored (FloatToQ12), Q64 as a
// battle time or a product is (FloatToFix64). They differ only beyond the 32-bit range.
inline std::int64_t Q32(float v) { return FloatToQ12(v); }
inline std::int64_t Q64(float v) { return FloatToFix64(v); }

// n × 2^-12.
inline float Q12ToFloat(std::int64_t n) { return static_cast<float>(n) * (1.0f / 4096.0f); }

}  // namespace ardenfall::FixedPoint
