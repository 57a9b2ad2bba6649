#pragma once
// Rotation of a transform. The 2D game only turns about z, but templates and the camera
// code may set full Euler angles, so rotations are kept as unit quaternions.
#include "engine/core/vec3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion identity() { return {}; }
    // Degrees; applied z first, then x, then y (the usual editor convention).
    static Quaternion euler(Vec3 degrees);
    static Quaternion euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
    static Quaternion angleAxis(float degrees, Vec3 axis);

    // Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const;
    Quaternion inverse() const { return {-x, -y, -z, w}; }
    Quaternion normalized() const;

    Quaternion operator*(const Quaternion& o) const;
    Vec3 operator*(Vec3 v) const;  // rotates v
};

}  // namespace engine
