#pragma once
// Interpolation between two keys of a timeline: straight, held until the next key, or a
// cubic Bezier easing whose ends are fixed at (0,0) and (1,1).
namespace platform {

struct Curve {
    enum class Type { Linear, Stepped, Bezier };
    Type type = Type::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;

    // Eased progress for linear progress t in [0, 1].
    float apply(float t) const;
};

}  // namespace platform
