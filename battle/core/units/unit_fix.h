#pragma once
// The damage and status-effect rules' conversions to 1/4096 units: x × 4096 toward zero,
// and what does not fit (infinities, NaN) gives the smallest integer, the processor's own
// answer for an out-of-range conversion.
#include <cstdint>
#include <limits>

#include "battle/core/fixedpoint/q12.h"

namespace ardenfall::unit_fix {

inline std::int32_t Fix(float x) {
    const double v = static_cast<double>(x * 4096.0f);
    if (!(v > -2147483649.0 && v < 2147483648.0)) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

inline std::int64_t Fix64(float x) {
    const double v = static_cast<double>(x) * 4096.0;
    if (!(v > -9223372036854775808.0 && v < 9223372036854775807.0)) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

inline float Seconds(std::int64_t q12) { return FixedPoint::Q12ToFloat(q12); }

}  // namespace ardenfall::unit_fix
