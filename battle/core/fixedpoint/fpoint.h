#pragma once
// 64-bit fixed-point number with 16 fraction bits (65536 = 1).
#include <cstdint>

namespace ardenfall::FixedPoint {

struct FPoint {
    static constexpr std::int32_t Fix_Fracbits = 16;

    std::int64_t m_Bits = 0;

    constexpr FPoint() = default;
    // x << 16 in 32-bit arithmetic, then widened: only |x| < 32768 is exact.
    explicit FPoint(std::int32_t x);
    // trunc(x × 65536).
    explicit FPoint(float x);

    static constexpr FPoint FromBits(std::int64_t bits) {
        FPoint p;
        p.m_Bits = bits;
        return p;
    }

    static const FPoint Zero;

    // m_Bits >> 16 arithmetically: rounds toward minus infinity.
    std::int32_t ToInt() const;
    float ToFloat() const;

    static float Sin(const FPoint& p);
    static float Cos(const FPoint& p);

    friend constexpr bool operator==(const FPoint& a, const FPoint& b) { return a.m_Bits == b.m_Bits; }
    friend constexpr bool operator>(const FPoint& a, const FPoint& b) { return a.m_Bits > b.m_Bits; }
};

inline constexpr FPoint FPoint::Zero{};

FPoint operator+(const FPoint& a, const FPoint& b);
FPoint operator-(const FPoint& a, const FPoint& b);
FPoint operator*(const FPoint& a, std::int32_t n);
// a × 65536 / b truncated; "/0" logged and Zero for a zero divisor.
FPoint operator/(const FPoint& a, const FPoint& b);
FPoint operator/(const FPoint& a, std::int32_t n);

}  // namespace ardenfall::FixedPoint
