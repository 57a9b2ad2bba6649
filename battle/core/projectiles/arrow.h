#pragma once
// An arrow shot by a unit (pooled effect "arrow").
#include <cstdint>

#include "battle/core/battle.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/fwd.h"
#include "engine/core/component.h"

namespace ardenfall {

class Rigidbody2D;

class Arrow : public engine::Component {
public:
    // Shots fired in the running battle.
    static std::int32_t& shot() { return Battle::Current().arrowsShot; }

    bool hasStopped = false;
    bool isRebouned = false;
    bool canFrameMove = false;
    FixedPoint::VInt3 currentFramePos;
    FixedPoint::VInt3 nextFramePos;
    float launchY = 0.0f;
    float damage = 0.0f;
    Team* team = nullptr;
    AnalogPhysics* analogPhysics = nullptr;
    Rigidbody2D* rigidbody2d = nullptr;

    // Per logic frame (flight and hits belong to the projectile rules).
    virtual void UpdateLogic() {}
    virtual void FixedUpdateLogic() {}

    // Takes the arrow out of play: one active arrow less, its object deactivated and
    // unparented, its delayed calls cancelled, off its side's arrow list.
    void SetInActive();
};

}  // namespace ardenfall
