#pragma once
// Integer 2-vector in 1/4096 units: forces and velocities of the match physics.
#include <cstdint>

#include "engine/core/vec3.h"
#include "engine/render/vec2.h"

namespace ardenfall::FixedPoint {

struct VInt2 {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr VInt2() = default;
    constexpr VInt2(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}
    // The low 32 bits of each.
    VInt2(std::int64_t x_, std::int64_t y_);
    // Each trunc(v × 4096), in the argument's precision.
    VInt2(float fx, float fy);
    VInt2(double dx, double dy);
    explicit VInt2(engine::Vec2 v) : VInt2(v.x, v.y) {}
    // Its x and y.
    explicit VInt2(engine::Vec3 v) : VInt2(v.x, v.y) {}

    static const VInt2 zero;
    static const VInt2 up;
    static const VInt2 right;
    static const VInt2 one;
    static const VInt2 down;

    engine::Vec2 vec2() const { return {fx(), fy()}; }
    float fx() const;
    float fy() const;

    std::int32_t magnitude() const;
    // Scales to length 4096; a zero vector stays zero.
    void Normalize();
    VInt2 normalized() const;
    void SetZero() { x = 0; y = 0; }

    friend constexpr bool operator==(const VInt2& a, const VInt2& b) = default;
};

inline constexpr VInt2 VInt2::zero{0, 0};
inline constexpr VInt2 VInt2::up{0, 4096};
inline constexpr VInt2 VInt2::right{4096, 0};
inline constexpr VInt2 VInt2::one{4096, 4096};
inline constexpr VInt2 VInt2::down{0, -4096};

VInt2 operator+(const VInt2& a, const VInt2& b);
VInt2 operator-(const VInt2& a, const VInt2& b);
VInt2 operator-(const VInt2& a);
VInt2 operator*(const VInt2& a, std::int32_t n);
VInt2 operator*(std::int32_t n, const VInt2& a);
// Truncated toward zero; 0 for a zero divisor.
VInt2 operator/(const VInt2& a, std::int32_t n);
// (c × trunc(f × 4096)) / 4096 per component in 64 bits, kept in 32.
VInt2 operator*(const VInt2& a, float f);
VInt2 operator*(float f, const VInt2& a);

}  // namespace ardenfall::FixedPoint
