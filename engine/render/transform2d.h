#pragma once
// World placement of a renderer: position with depth z, rotation and scale (negative x
// scale flips). Components copy their object's world transform into it each frame.
#include <cmath>

#include "engine/render/vec2.h"

namespace engine {

struct Transform2D {
    Vec2 position;
    float z = 0;
    float rotation = 0;  // radians, counter-clockwise
    Vec2 scale{1, 1};

    Vec2 apply(Vec2 local) const {
        Vec2 s{local.x * scale.x, local.y * scale.y};
        if (rotation != 0) s = rotate(s, rotation);
        return s + position;
    }
    Vec2 inverseApply(Vec2 world) const {
        Vec2 p = world - position;
        if (rotation != 0) p = rotate(p, -rotation);
        return {scale.x != 0 ? p.x / scale.x : 0, scale.y != 0 ? p.y / scale.y : 0};
    }
};

}  // namespace engine
