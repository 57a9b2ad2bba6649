/*
 * Implements the 16-fraction-bit number: sums, products and quotients work on the raw bits through
 * the wrap helpers, and a zero divisor is logged and yields Zero instead of trapping.
 */
#include "battle/core/fixedpoint/fpoint.h"

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/trigonometric_function.h"
#include "battle/core/fixedpoint/wrap_int.h"
#include "engine/core/log.h"

namespace ardenfall::FixedPoint {

namespace {
void LogDivideByZero() { engine::logger("fixedpoint")->error("/0"); }
}  // namespace

// Shifting as unsigned keeps negative or large x well defined; 32768 lands on the sign bit and
// becomes -32768.
FPoint::FPoint(std::int32_t x)
    : m_Bits(static_cast<std::int32_t>(static_cast<std::uint32_t>(x) << Fix_Fracbits)) {}

FPoint::FPoint(float x) : m_Bits(TruncToInt64(static_cast<double>(x * 65536.0f))) {}

// -0.5 is held as -32768 and gives -1, whereas the float constructor truncates toward zero.
std::int32_t FPoint::ToInt() const { return static_cast<std::int32_t>(m_Bits >> Fix_Fracbits); }

// A float holds 24 significant bits, so from 256 upward the lowest fraction bits can be lost.
float FPoint::ToFloat() const { return static_cast<float>(m_Bits) / 65536.0f; }

float FPoint::Sin(const FPoint& p) { return TrigonometricFunction::Instance().Sin(p); }
float FPoint::Cos(const FPoint& p) { return TrigonometricFunction::Instance().Cos(p); }

FPoint operator+(const FPoint& a, const FPoint& b) { return FPoint::FromBits(wrap::Add(a.m_Bits, b.m_Bits)); }
FPoint operator-(const FPoint& a, const FPoint& b) { return FPoint::FromBits(wrap::Sub(a.m_Bits, b.m_Bits)); }
// A plain integer carries no scale, so the product needs no shift back.
FPoint operator*(const FPoint& a, std::int32_t n) { return FPoint::FromBits(wrap::Mul(a.m_Bits, std::int64_t{n})); }

FPoint operator/(const FPoint& a, const FPoint& b) {
    if (b.m_Bits == 0) {
        LogDivideByZero();
        return FPoint::Zero;
    }
    // Dividing cancels the scale, so the numerator is scaled once more first: 1 / 2 is 65536 x
    // 65536 / 131072 = 32768, or 0.5.
    return FPoint::FromBits(wrap::Div(wrap::Mul(a.m_Bits, std::int64_t{65536}), b.m_Bits));
}

FPoint operator/(const FPoint& a, std::int32_t n) {
    if (n == 0) {
        LogDivideByZero();
        return FPoint::Zero;
    }
    return FPoint::FromBits(wrap::Div(a.m_Bits, std::int64_t{n}));
}

}  // namespace ardenfall::FixedPoint
