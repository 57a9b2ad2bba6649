#pragma once
// Conversions between floats and the Q12 scale (4096 = 1 world unit or 1 second).
#include <cmath>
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

// trunc(v × 4096); the product is taken in single precision, as peers do.
inline std::int32_t FloatToQ12(float v) { return TruncToInt32(static_cast<double>(v * 4096.0f)); }
// The same for doubles, in double precision.
inline std::int32_t DoubleToQ12(double v) { return TruncToInt32(v * 4096.0); }
// n × 2^-12.
inline float Q12ToFloat(std::int64_t n) { return static_cast<float>(n) * (1.0f / 4096.0f); }

}  // namespace ardenfall::FixedPoint
