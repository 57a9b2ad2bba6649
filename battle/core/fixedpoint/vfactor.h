#pragma once
// A 64-bit rational nom / den.
#include <cstdint>

namespace ardenfall::FixedPoint {

struct VFactor {
    std::int64_t nom = 0;
    std::int64_t den = 1;

    constexpr VFactor() = default;
    constexpr VFactor(std::int64_t n, std::int64_t d) : nom(n), den(d) {}

    static const VFactor zero;
    static const VFactor one;
    static const VFactor pi;
    static const VFactor twoPi;

    // (nom × 10000 / den, truncated) × 0.0001; 0 when den is 0.
    float single() const;

    friend bool operator==(const VFactor& a, const VFactor& b);
};

inline constexpr VFactor VFactor::zero{0, 1};
inline constexpr VFactor VFactor::one{1, 1};
inline constexpr VFactor VFactor::pi{31416, 10000};
inline constexpr VFactor VFactor::twoPi{62832, 10000};

// (a × 10000 / b, truncated) × 0.0001; 0 when b is 0.
struct FixValue {
    static float LongDivided(std::int64_t a, std::int64_t b);
};

}  // namespace ardenfall::FixedPoint
