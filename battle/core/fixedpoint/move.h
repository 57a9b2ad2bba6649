#pragma once
// A path follower kept for templates that carry it; no battle code creates or drives it.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vec3.h"

namespace ardenfall {

class Move : public engine::Component {
public:
    std::vector<engine::Vec3> points;
    std::vector<engine::Vec3> orients;
    engine::Vec3 currentPosiition;
    engine::Vec3 targetPos;
    engine::Vec3 targetOr;
    std::int32_t indexp = 0;
    std::int32_t indexo = 0;

    // True when the squared distance between the two points is below 6.
    static bool V3Equal(engine::Vec3 a, engine::Vec3 b) {
        const engine::Vec3 d = a - b;
        return engine::dot(d, d) < 6.0f;
    }
};

}  // namespace ardenfall
