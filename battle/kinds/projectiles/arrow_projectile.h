#pragma once
// The flying arrow: flight, hits, sticking and fading in both worlds. Offline it flies on the
// engine's 2D physics and is hit through trigger calls; in a match it flies on its integer body
// and decides hits itself each step with the integer box test.
#include <cstdint>

#include "battle/core/projectiles/arrow.h"
#include "battle/core/units/unit.h"
#include "engine/physics/physics_listener_2d.h"

namespace ardenfall {

class ArrowProjectile : public Arrow, public engine::PhysicsListener2D {
public:
    void awake() override;

    void Init(engine::Vec3 arrowVector, float drawPower, Unit* shooter, ArrowType arrowType, bool mark) override;
    void UpdateLogic() override;
    // The match hit test of one step.
    void FixedUpdateLogic() override;
    // Offline frame step (the match loop calls UpdateLogic itself).
    void update() override;
    // Offline: the fall. The battlefield's physics has no gravity (its y is depth), so an
    // arrow in flight pulls itself down as the match body's gravity does.
    void fixedUpdate() override;

    // Downward pull in units per second squared at scale 1, in both worlds.
    static constexpr float GRAVITY = 10.0f;
    float gravityScale = 1.0f;

    bool OnTriggerEnterBox2D(Unit* unit, bool isHead, engine::Object* touched) override;
    void onTriggerEnter2D(engine::Collider2D& other) override;
    virtual void Damage(Unit* unit, float amount, float direction, Unit* shooter, bool isHead, bool isBlockable,
                        DamageType damageType, bool isCrit, bool canApplyDamageToback);
    virtual void StopProjectile(engine::Object* stuckInto, Unit* unit, bool shouldStick);
    virtual void StopProjectileBox2D(engine::Object* stuckInto, Unit* unit, bool shouldStick);
    void Rebound() override;
    virtual void MarkTarget();

    // Depth tolerance of a hit on `unit`, in world units.
    float CalculateArrowWidth(const Unit& unit) const;
    bool IsRebound(const Unit& unit) const;
    float TimeToWaitAlteredForNumberOfActiveArrows() const;
    void UpdateRotation();
    void UpdateStuckInArrow();
    void SetSpriteRendererForInGround();
    void EnableTrail();
    void DisableTrail();
    void EnableTrailDelayed();

    static void registerComponents();

private:
    void EnrollMatchBody();
    void ShowParry();
    // A burning arrow that stops: the "ArrowImpact" burst where it hit, and the flame it
    // carried goes out and back to its pool after its own time. Only what the player sees.
    void PutOutFlame();
    // A living unit of the other side, or any barricade.
    bool MayHit(const Unit& unit) const;
    // The enemy side's units, then every barricade.
    void RunUnitTest();
    void RunBarricadeTest();
};

}  // namespace ardenfall
