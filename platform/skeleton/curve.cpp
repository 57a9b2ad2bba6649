#include "platform/skeleton/curve.h"

#include <algorithm>

namespace platform {
namespace {

float bezier(float t, float p1, float p2) {
    const float u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

}  // namespace

float Curve::apply(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (type) {
        case Type::Linear:
            return t;
        case Type::Stepped:
            return t >= 1 ? 1 : 0;
        case Type::Bezier:
            break;
    }
    // x(s) is monotonic for control x in [0, 1]; bisection is exact enough for poses and
    // gives the same answer on every machine for the same input.
    float lo = 0, hi = 1;
    for (int i = 0; i < 24; ++i) {
        const float mid = (lo + hi) / 2;
        if (bezier(mid, cx1, cx2) < t)
            lo = mid;
        else
            hi = mid;
    }
    return bezier((lo + hi) / 2, cy1, cy2);
}

}  // namespace platform
