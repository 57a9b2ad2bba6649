#pragma once
// Thrown objects and homing shots other than arrows.
#include "battle/core/fixedpoint/vint3.h"
#include "engine/core/component.h"

namespace ardenfall {

class Projectiles : public engine::Component {
public:
    bool init = false;
    bool canFrameMove = false;
    FixedPoint::VInt3 currentFramePos;
    FixedPoint::VInt3 nextFramePos;

    virtual void UpdateLogic() {}
};

}  // namespace ardenfall
