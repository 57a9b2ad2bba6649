/*
 * Builds unit quaternions from Euler angles in degrees, composes and applies them, and turns them
 * back into angles. euler() multiplies three angleAxis() results in a fixed axis order, and
 * eulerAngles() reads its angles from the matrix of that same product, so the two must change
 * together. Rotating a vector and extracting angles hold only for unit length, which normalized()
 * restores.
 */
#include "engine/core/quaternion.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // A tiny negative such as -1e-6 plus 360 rounds to exactly 360 in float, which lies outside
    // [0, 360).
    if (r >= 360.0f) r -= 360.0f;
    // Keep tiny negatives from round-trips at 0 rather than 359.99999.
    if (360.0f - r < 1e-4f) r = 0.0f;
    return r;
}
}  // namespace

Quaternion Quaternion::angleAxis(float degrees, Vec3 axis) {
    Vec3 a = axis.normalized();
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return Quaternion{a.x * s, a.y * s, a.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(Vec3 d) {
    // z first, then x, then y: q = qy * qx * qz.
    Quaternion qx = angleAxis(d.x, {1, 0, 0});
    Quaternion qy = angleAxis(d.y, {0, 1, 0});
    Quaternion qz = angleAxis(d.z, {0, 0, 1});
    if (d.x == 0.0f && d.y == 0.0f) return qz;
    return qy * qx * qz;
}

Vec3 Quaternion::eulerAngles() const {
    // Inverse of euler(): rotation matrix entries of q = qy * qx * qz.
    const float xx = x * x, yy = y * y, zz = z * z;
    const float xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y, wz = w * z;
    float sinX = 2.0f * (wx - yz);
    // Rounding can carry the sine just past 1, where asin would return NaN.
    sinX = sinX > 1.0f ? 1.0f : (sinX < -1.0f ? -1.0f : sinX);
    float ex = std::asin(sinX);
    float ey, ez;
    // Past 0.9999, about 89.2 degrees of x, both arguments of these atan2 calls approach zero, so
    // y and z can no longer be told apart.
    if (std::fabs(sinX) < 0.9999f) {
        ey = std::atan2(2.0f * (xz + wy), 1.0f - 2.0f * (xx + yy));
        ez = std::atan2(2.0f * (xy + wz), 1.0f - 2.0f * (xx + zz));
    } else {
        // Gimbal lock: put everything on y.
        ey = std::atan2(-2.0f * (xz - wy), 1.0f - 2.0f * (yy + zz));
        ez = 0.0f;
    }
    return {wrap360(ex * kRadToDeg), wrap360(ey * kRadToDeg), wrap360(ez * kRadToDeg)};
}

Quaternion Quaternion::normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-12f) return identity();
    return {x / l, y / l, z / l, w / l};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w,
            w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quaternion::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

}  // namespace engine
