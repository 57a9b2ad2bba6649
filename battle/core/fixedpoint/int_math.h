#pragma once
// Integer helpers of the fixed-point layer: rounded division, square roots, atan2
// by table, clamps and rounded interpolation.
#include <array>
#include <cstdint>

#include "battle/core/fixedpoint/vfactor.h"

namespace ardenfall::FixedPoint {

class IntMath {
public:
    // a / b rounded half away from zero; 0 when b is 0.
    static std::int32_t Divide(std::int32_t a, std::int32_t b);
    static std::int64_t Divide(std::int64_t a, std::int64_t b);

    // floor(sqrt(a)) by binary digit-by-digit; 0 for a < 1.
    static std::int32_t Sqrt(std::int64_t a);
    static std::int64_t SqrtLong(std::int64_t a);
    static std::uint32_t Sqrt32(std::uint32_t a);
    static std::uint64_t Sqrt64(std::uint64_t a);

    // Angle of (x, y) in radians × 10000, over 10000.
    static VFactor atan2(std::int32_t y, std::int32_t x);

    // |a| through single-precision float: exact up to 2^24, as peers compute it.
    static std::int64_t Abs(std::int64_t a);

    static std::int32_t Clamp01(std::int32_t a);
    static std::int64_t Clamp01(std::int64_t a);
    static std::int32_t Clamp(std::int32_t a, std::int32_t min, std::int32_t max);
    static std::int64_t Clamp(std::int64_t a, std::int64_t min, std::int64_t max);

    // a to the power b for b >= 0 (callers use 2).
    static std::int64_t Pow(std::int64_t a, std::int32_t b);

    // Divide((dest - src) × nom + den × src, den); 0 when den is 0.
    static std::int32_t Lerp(std::int32_t src, std::int32_t dest, std::int32_t nom, std::int32_t den);
    static std::int64_t Lerp(std::int64_t src, std::int64_t dest, std::int64_t nom, std::int64_t den);
};

// round(atan2(y, x) × 10000) for 0 <= x, y < 128, indexed [y × 128 + x].
class Atan2LookupTable {
public:
    static constexpr std::int32_t BITS = 7;
    static constexpr std::int32_t BITS2 = 14;
    static constexpr std::int32_t MASK = 16383;
    static constexpr std::int32_t COUNT = 16384;
    static constexpr std::int32_t DIM = 128;  // IntMath::Sqrt(COUNT)

    static const std::array<std::int32_t, COUNT>& table();
};

}  // namespace ardenfall::FixedPoint
