/*
 * Implements the arithmetic of the two integer vectors. Floats enter by truncation to Q12 and
 * leave multiplied by 2^-12; the operators in between go through the wrap helpers, so an overflow
 * has a defined result. Lengths come from SumSq and IntMath::Sqrt, and both normalizers divide by
 * such a root. Scaling by a float takes its product in 32 bits for VInt3 but in 64 for VInt2, so
 * the two differ on large components.
 */
#include <cstdint>

#include "battle/core/fixedpoint/int_math.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint2.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/fixedpoint/wrap_int.h"

namespace ardenfall::FixedPoint {

namespace {
// Widens before multiplying: 65536 squared is 2^32, already too big for 32 bits.
std::int64_t Sq(std::int32_t v) { return static_cast<std::int64_t>(v) * v; }
// Each square fits 64 bits, their sum need not: near the ends of the 32-bit range it wraps
// like the layer's other overflowing paths (a wrapped, negative sum has root 0).
std::int64_t SumSq(std::int32_t a, std::int32_t b) { return wrap::Add(Sq(a), Sq(b)); }
std::int64_t SumSq(std::int32_t a, std::int32_t b, std::int32_t c) { return wrap::Add(SumSq(a, b), Sq(c)); }
}  // namespace

VInt3::VInt3(float fx_, float fy_, float fz_) : x(FloatToQ12(fx_)), y(FloatToQ12(fy_)), z(FloatToQ12(fz_)) {}

float VInt3::fx() const { return Q12ToFloat(x); }
float VInt3::fy() const { return Q12ToFloat(y); }
float VInt3::fz() const { return Q12ToFloat(z); }

std::int32_t VInt3::magnitude() const { return IntMath::Sqrt(SumSq(x, y, z)); }

// The root is floored, so short vectors need the ×100 to keep their direction and length. (1, 1,
// 0) to length 4096 has the sum 20000 and root 141, giving 2905 per component; unscaled, the root
// would be 1 and each component 4096. The ×100 itself wraps once a component passes 21474836 in
// size.
VInt3& VInt3::NormalizeTo(std::int32_t m) {
    const std::int32_t a = wrap::Mul(x, 100);
    const std::int32_t b = wrap::Mul(y, 100);
    const std::int32_t c = wrap::Mul(z, 100);
    const std::int64_t s = SumSq(a, b, c);
    // A zero sum has no direction to scale; dividing by its root would only give zeros.
    if (s == 0) return *this;
    const std::int64_t l = IntMath::Sqrt(s);
    x = static_cast<std::int32_t>(IntMath::Divide(static_cast<std::int64_t>(a) * m, l));
    y = static_cast<std::int32_t>(IntMath::Divide(static_cast<std::int64_t>(b) * m, l));
    z = static_cast<std::int32_t>(IntMath::Divide(static_cast<std::int64_t>(c) * m, l));
    return *this;
}

// f is not clamped, so values outside 0 to 1 extrapolate. From 100 to 200 at 0.25, t is 1024 and u
// is 3072: (204800 + 307200) / 4096 = 125.
VInt3 VInt3::Lerp(const VInt3& a, const VInt3& b, float f) {
    const std::int32_t t = FloatToQ12(f);
    const std::int32_t u = wrap::Sub(4096, t);
    auto one = [&](std::int32_t ca, std::int32_t cb) {
        return wrap::Add(wrap::Mul(t, cb), wrap::Mul(u, ca)) / 4096;
    };
    return {one(a.x, b.x), one(a.y, b.y), one(a.z, b.z)};
}

VInt3 operator+(const VInt3& a, const VInt3& b) {
    return {wrap::Add(a.x, b.x), wrap::Add(a.y, b.y), wrap::Add(a.z, b.z)};
}
VInt3 operator-(const VInt3& a, const VInt3& b) {
    return {wrap::Sub(a.x, b.x), wrap::Sub(a.y, b.y), wrap::Sub(a.z, b.z)};
}
VInt3 operator-(const VInt3& a) { return VInt3::zero - a; }
VInt3 operator+(const VInt3& a, const VInt2& b) { return {wrap::Add(a.x, b.x), wrap::Add(a.y, b.y), a.z}; }
VInt3 operator*(const VInt3& a, std::int32_t n) { return {wrap::Mul(a.x, n), wrap::Mul(a.y, n), wrap::Mul(a.z, n)}; }

// Even a factor of 1 wraps from 524288 up: 524288 × 4096 is 2^31, which comes back as -524288.
VInt3 operator*(const VInt3& a, float f) {
    const std::int32_t t = FloatToQ12(f);
    return {wrap::Mul(a.x, t) / 4096, wrap::Mul(a.y, t) / 4096, wrap::Mul(a.z, t) / 4096};
}

VInt3 operator/(const VInt3& a, float f) {
    const std::int32_t t = FloatToQ12(f);
    // Reached for any f closer to zero than 1/4096, not just for 0.
    if (t == 0) return VInt3::zero;
    return {wrap::Div(wrap::Mul(a.x, 4096), t), wrap::Div(wrap::Mul(a.y, 4096), t), wrap::Div(wrap::Mul(a.z, 4096), t)};
}

VInt2::VInt2(std::int64_t x_, std::int64_t y_) : x(wrap::Low32(x_)), y(wrap::Low32(y_)) {}
VInt2::VInt2(float fx_, float fy_) : x(FloatToQ12(fx_)), y(FloatToQ12(fy_)) {}
VInt2::VInt2(double dx, double dy) : x(DoubleToQ12(dx)), y(DoubleToQ12(dy)) {}

float VInt2::fx() const { return Q12ToFloat(x); }
float VInt2::fy() const { return Q12ToFloat(y); }

std::int32_t VInt2::magnitude() const { return IntMath::Sqrt(SumSq(x, y)); }

// Same method as VInt3::NormalizeTo with the length fixed at 4096: (3, 4) becomes 300 and 400 with
// root 500, then (2458, 3277) after rounding.
void VInt2::Normalize() {
    const std::int32_t a = wrap::Mul(x, 100);
    const std::int32_t b = wrap::Mul(y, 100);
    const std::int64_t s = SumSq(a, b);
    if (s == 0) return;
    const std::int64_t l = IntMath::Sqrt(s);
    x = static_cast<std::int32_t>(IntMath::Divide(static_cast<std::int64_t>(a) * 4096, l));
    y = static_cast<std::int32_t>(IntMath::Divide(static_cast<std::int64_t>(b) * 4096, l));
}

VInt2 VInt2::normalized() const {
    VInt2 v = *this;
    v.Normalize();
    return v;
}

VInt2 operator+(const VInt2& a, const VInt2& b) { return {wrap::Add(a.x, b.x), wrap::Add(a.y, b.y)}; }
VInt2 operator-(const VInt2& a, const VInt2& b) { return {wrap::Sub(a.x, b.x), wrap::Sub(a.y, b.y)}; }
VInt2 operator-(const VInt2& a) { return VInt2::zero - a; }
VInt2 operator*(const VInt2& a, std::int32_t n) { return {wrap::Mul(a.x, n), wrap::Mul(a.y, n)}; }
VInt2 operator*(std::int32_t n, const VInt2& a) { return a * n; }
VInt2 operator/(const VInt2& a, std::int32_t n) { return {wrap::Div(a.x, n), wrap::Div(a.y, n)}; }

VInt2 operator*(const VInt2& a, float f) {
    // A 64-bit factor selects the 64-bit wrap::Mul, so 524288 times 1 stays 524288 here.
    const std::int64_t t = FixedPoint::FloatToFix64(f);
    return {wrap::Low32(wrap::Mul(static_cast<std::int64_t>(a.x), t) / 4096),
            wrap::Low32(wrap::Mul(static_cast<std::int64_t>(a.y), t) / 4096)};
}
VInt2 operator*(float f, const VInt2& a) { return a * f; }

}  // namespace ardenfall::FixedPoint
