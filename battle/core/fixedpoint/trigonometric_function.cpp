/*
 * Evaluates sine and cosine by table lookup: an angle becomes a step count of 256 per turn, and
 * the quarters of the wave are folded onto the stored one. Cos shifts its angle by a quarter turn
 * and hands it to Sin. Both read the table that the constructor fills for the shared instance.
 */
#include "battle/core/fixedpoint/trigonometric_function.h"

#include "battle/core/fixedpoint/wrap_int.h"

namespace ardenfall::FixedPoint {

const FPoint TrigonometricFunction::PI = FPoint::FromBits(205887);

TrigonometricFunction& TrigonometricFunction::Instance() {
    static TrigonometricFunction instance;
    return instance;
}

TrigonometricFunction::TrigonometricFunction() {
    // sin(kπ/128) × 10000, rounded, except the fourth value (735), which peers carry as is.
    sinTab_ = {0,    245,  491,  735,  980,  1224, 1467, 1710, 1951, 2191, 2430, 2667, 2903,
               3137, 3369, 3599, 3827, 4052, 4276, 4496, 4714, 4929, 5141, 5350, 5556, 5758,
               5957, 6152, 6344, 6532, 6716, 6895, 7071, 7242, 7410, 7572, 7730, 7883, 8032,
               8176, 8315, 8449, 8577, 8701, 8819, 8932, 9040, 9142, 9239, 9330, 9415, 9495,
               9569, 9638, 9700, 9757, 9808, 9853, 9892, 9925, 9952, 9973, 9988, 9997, 10000};
}

float TrigonometricFunction::Sin(const FPoint& p) const {
    // Times 256, halved and then divided by PI counts steps of 2π/256.
    const FPoint s = FPoint::FromBits(wrap::Mul(p.m_Bits, std::int64_t{256})) / 2;
    const std::int32_t k = (s / PI).ToInt();
    const std::int32_t sign = k > 0 ? 1 : (k < 0 ? -1 : 0);
    const std::int32_t n = k < 0 ? -k : k;
    std::int32_t c;
    if (n <= 64) {
        c = sinTab_[static_cast<std::size_t>(n)];
    } else if (n < 128) {
        // The second quarter mirrors the first: step 100 reads entry 28, 6344, giving 0.6344.
        c = sinTab_[static_cast<std::size_t>(128 - n)];
    } else if (n < 192) {
        c = -sinTab_[static_cast<std::size_t>(n - 128)];
    } else if (n < 256) {
        c = -sinTab_[static_cast<std::size_t>(256 - n)];
    } else {
        c = 0;
    }
    return static_cast<float>(sign * c) * 0.0001f;
}

float TrigonometricFunction::Cos(const FPoint& p) const {
    FPoint q = p + PI / 2;
    const FPoint twoPi = PI * 2;
    // Without this, angles past three quarters of a turn would land in Sin's zero range.
    if (q > twoPi) q = q - twoPi;
    return Sin(q);
}

}  // namespace ardenfall::FixedPoint
