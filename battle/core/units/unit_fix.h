#pragma once
// The damage and status-effect rules' conversions to 1/4096 units: x × 4096 toward zero,
// and what does not fit (infinities, NaN) gives the smallest integer, the processor's own
// answer for an out-of-range conversion.
#include <cstdint>

#include "battle/core/fixedpoint/q12.h"

namespace ardenfall::unit_fix {

inline std::int32_t Fix(float x) { return FixedPoint::FloatToQ12OrMin(x); }

inline std::int64_t Fix64(float x) { return FixedPoint::FloatToFix64OrMin(x); }

inline float Seconds(std::int64_t q12) { return FixedPoint::Q12ToFloat(q12); }

}  // namespace ardenfall::unit_fix
