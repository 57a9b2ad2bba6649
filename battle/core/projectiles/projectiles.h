#pragma once
// Base of every scripted projectile: the two frame positions the match drawing pass blends
// between, and the per-frame and fixed-step slots the match loop calls.
#include "battle/core/fixedpoint/vint3.h"
#include "engine/core/component.h"

namespace ardenfall {

enum class ProjectileType { ARROW = 0, ELECTRIC_WALL = 1, TRACKER = 2 };

class Projectiles : public engine::Component {
public:
    FixedPoint::VInt3 nextFramePos;
    FixedPoint::VInt3 currentFramePos;
    bool canFrameMove = false;
    ProjectileType projectileType = ProjectileType::ARROW;
    bool CanBeRebouned = false;
    bool init = false;

    const FixedPoint::VInt3& NextFramePos() const { return nextFramePos; }
    void NextFramePos(const FixedPoint::VInt3& p) { nextFramePos = p; }
    const FixedPoint::VInt3& CurrentFramePos() const { return currentFramePos; }
    void CurrentFramePos(const FixedPoint::VInt3& p) { currentFramePos = p; }
    bool CanFrameMove() const { return canFrameMove; }
    void CanFrameMove(bool v) { canFrameMove = v; }

    virtual void UpdateLogic() {}
    virtual void FixedUpdateLogic() {}
};

}  // namespace ardenfall
