#pragma once
// Sine and cosine of FPoint angles from a quarter-wave table of 65 values (× 10000).
#include <array>
#include <cstdint>

#include "battle/core/fixedpoint/fpoint.h"

namespace ardenfall::FixedPoint {

class TrigonometricFunction {
public:
    static constexpr std::int32_t TAB_N = 256;  // steps per full turn
    static const FPoint PI;                     // FPoint(3.1415927f), m_Bits 205887

    static TrigonometricFunction& Instance();

    // Angles of a full turn or more are not reduced and give 0.
    float Sin(const FPoint& p) const;
    float Cos(const FPoint& p) const;

    const std::array<std::int32_t, 65>& SIN_TAB() const { return sinTab_; }

private:
    TrigonometricFunction();
    std::array<std::int32_t, 65> sinTab_{};
};

}  // namespace ardenfall::FixedPoint
