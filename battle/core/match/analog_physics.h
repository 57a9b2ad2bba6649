#pragma once
// An integer rigid body for units and arrows in a match: force, velocity, mass, drag and
// gravity in Q12, and a Q12 position of its own. The engine's 2D physics would not give
// the same result on every device.
#include <cstdint>

#include "battle/core/fixedpoint/vint2.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/fwd.h"
#include "engine/core/component.h"
#include "engine/core/vec3.h"

namespace ardenfall {

class AnalogPhysics : public engine::Component {
public:
    FixedPoint::VInt2 force;
    bool enable = true;
    Unit* unit = nullptr;
    Arrow* arrow = nullptr;
    FixedPoint::VInt2 velocity;
    std::int32_t mass = 2;
    std::int32_t linearDrag = 12;
    std::int32_t gravityScale = 0;
    FixedPoint::VInt2 gravity{0, -40960};
    std::int32_t invMass = 2048;
    FixedPoint::VInt3 goPosition;
    bool autoSyncPhysicsTransforms = true;

    // Finds the object's unit or arrow and computes invMass.
    void awake() override;

    const FixedPoint::VInt2& Force() const { return force; }
    void Force(const FixedPoint::VInt2& f) { force = f; }
    bool Enable() const { return enable; }
    // Switching on starts from rest.
    void Enable(bool on);
    const FixedPoint::VInt2& Velocity() const { return velocity; }
    void Velocity(const FixedPoint::VInt2& v) { velocity = v; }
    bool AutoSyncPhysicsTransforms() const { return autoSyncPhysicsTransforms; }
    void AutoSyncPhysicsTransforms(bool v) { autoSyncPhysicsTransforms = v; }

    // One step of `time` (1/4096 s); the physics pass passes 204.
    void UpdateLogic(std::int32_t time);
    void AddForce(engine::Vec3 v);  // x and y, converted to Q12
    void AddForce(const FixedPoint::VInt2& v);
    // goPosition = the object's position; no interpolation until the next step.
    void SyncPositionToPhysics();
    void GetVelocity(std::int32_t time);
    void MoveGo(std::int32_t time);

    // 4096 / mass, 0 for a massless body.
    static std::int32_t InvMassOf(std::int32_t mass) { return mass == 0 ? 0 : 4096 / mass; }
};

}  // namespace ardenfall
