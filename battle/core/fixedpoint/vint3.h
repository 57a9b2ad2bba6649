#pragma once
// Integer 3-vector in 1/4096 units: the position type of the deterministic battle.
#include <cstdint>

#include "battle/core/fwd.h"
#include "engine/core/vec3.h"

namespace ardenfall::FixedPoint {

struct VInt3 {
    static constexpr std::int32_t Precision = 4096;
    static constexpr float FloatPrecision = 4096.0f;

    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;

    constexpr VInt3() = default;
    constexpr VInt3(std::int32_t x_, std::int32_t y_, std::int32_t z_) : x(x_), y(y_), z(z_) {}
    // Each component trunc(v × 4096).
    VInt3(float fx, float fy, float fz);
    explicit VInt3(engine::Vec3 v) : VInt3(v.x, v.y, v.z) {}

    static const VInt3 zero;
    static const VInt3 one;
    static const VInt3 forward;
    static const VInt3 up;
    static const VInt3 right;
    static const VInt3 left;
    static const VInt3 back;

    // (x, y, z) × 2^-12, and (x, y, 0) × 2^-12.
    engine::Vec3 vec3() const { return {fx(), fy(), fz()}; }
    engine::Vec3 vec2() const { return {fx(), fy(), 0.0f}; }
    // Components × 2^-12.
    float fx() const;
    float fy() const;
    float fz() const;

    // IntMath::Sqrt of the 64-bit sum of squares; near the ends of the 32-bit range the sum
    // wraps (a negative sum gives 0).
    std::int32_t magnitude() const;

    // Rescales this vector to length m (through ×100 for precision) and returns it;
    // a zero vector is left unchanged.
    VInt3& NormalizeTo(std::int32_t m);

    // Per component (t × b + (4096 − t) × a) / 4096 with t = trunc(f × 4096), in 32 bits:
    // exact only for components up to 524287.
    static VInt3 Lerp(const VInt3& a, const VInt3& b, float f);

    friend constexpr bool operator==(const VInt3& a, const VInt3& b) = default;
};

inline constexpr VInt3 VInt3::zero{0, 0, 0};
inline constexpr VInt3 VInt3::one{4096, 4096, 4096};
inline constexpr VInt3 VInt3::forward{0, 0, 4096};
inline constexpr VInt3 VInt3::up{0, 4096, 0};
inline constexpr VInt3 VInt3::right{4096, 0, 0};
inline constexpr VInt3 VInt3::left{-4096, 0, 0};
inline constexpr VInt3 VInt3::back{0, 0, -4096};

VInt3 operator+(const VInt3& a, const VInt3& b);
VInt3 operator-(const VInt3& a, const VInt3& b);
VInt3 operator-(const VInt3& a);
// Adds x and y; keeps z.
VInt3 operator+(const VInt3& a, const VInt2& b);
VInt3 operator*(const VInt3& a, std::int32_t n);
// (c × trunc(f × 4096)) / 4096 per component, the product in 32 bits.
VInt3 operator*(const VInt3& a, float f);
// (c × 4096) / trunc(f × 4096) per component, the product in 32 bits; 0 when the divisor is 0.
VInt3 operator/(const VInt3& a, float f);

}  // namespace ardenfall::FixedPoint
