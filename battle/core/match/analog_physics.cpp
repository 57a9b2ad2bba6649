/*
 * Moves a body in fixed steps: the forces gathered since the last step change the velocity, drag
 * shrinks it, and the result shifts goPosition. Units that allow frame moves and arrows in flight
 * get the old and new positions as a pair to interpolate between, while other bodies have their
 * transform written directly. A force must be added before the step that is to use it.
 */
#include "battle/core/match/analog_physics.h"

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/wrap_int.h"
#include "battle/core/projectiles/arrow.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace ardenfall {

namespace wrap = FixedPoint::wrap;
using FixedPoint::VInt2;
using FixedPoint::VInt3;

void AnalogPhysics::awake() {
    unit = getComponent<Unit>();
    arrow = getComponent<Arrow>();
    invMass = InvMassOf(mass);
}

void AnalogPhysics::Enable(bool on) {
    if (on) {
        velocity.SetZero();
        force.SetZero();
    }
    enable = on;
}

void AnalogPhysics::UpdateLogic(std::int32_t time) {
    if (!autoSyncPhysicsTransforms || !enable) return;
    GetVelocity(time);
    if (!(velocity == VInt2::zero)) MoveGo(time);
    // A force counts for one step, so a lasting push is added again before each. The early return
    // skips this: forces added meanwhile pile up until a step runs or Enable(true) clears them.
    force = VInt2::zero;
}

void AnalogPhysics::AddForce(engine::Vec3 v) { force = force + VInt2(v.x, v.y); }
void AnalogPhysics::AddForce(const VInt2& v) { force = force + v; }

void AnalogPhysics::SyncPositionToPhysics() {
    const engine::Vec3 p = transform().position();
    goPosition = VInt3(p.x, p.y, p.z);
    if (unit) unit->canFrameMove = false;
    if (arrow) arrow->canFrameMove = false;
}

void AnalogPhysics::GetVelocity(std::int32_t time) {
    const VInt2 a = gravity * wrap::Mul(gravityScale, mass) + force;
    // With mass 2 and time 204, k is 2048 * 204 / 4096 = 102, so a force of 4096 adds 102 to the
    // velocity before drag.
    const std::int32_t k = wrap::Mul(invMass, time) / 4096;
    velocity = velocity + (a * static_cast<float>(k)) / 4096;
    // Keeps d/4096 of the velocity per step: 2563/4096 with drag 12 and 204.
    const std::int32_t d = wrap::Div(16777216, wrap::Add(wrap::Mul(linearDrag, time), 4096));
    velocity = velocity * (static_cast<float>(d) / 4096.0f);
}

void AnalogPhysics::MoveGo(std::int32_t time) {
    const bool interpolatedUnit = unit && unit->CanUseFrameMove();
    const bool flyingArrow = !interpolatedUnit && arrow && !arrow->hasStopped;
    if (interpolatedUnit) {
        unit->currentFramePos = goPosition;
    } else if (flyingArrow) {
        arrow->currentFramePos = goPosition;
    }
    goPosition = goPosition + (velocity * time) / 4096;
    if (interpolatedUnit) {
        unit->nextFramePos = goPosition;
        unit->canFrameMove = true;
    } else if (flyingArrow) {
        arrow->nextFramePos = goPosition;
        arrow->canFrameMove = true;
    } else {
        transform().setPosition({goPosition.fx(), goPosition.fy(), goPosition.fz()});
    }
}

}  // namespace ardenfall
