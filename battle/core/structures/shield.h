#pragma once
// A barrier with its own health: a timed shield riding on a unit that stops projectiles,
// or a health shield bound to a unit. Hits go through the unit damage rules, divided by
// extraShield when one is set; when health or time runs out the shield bursts.
#include <functional>

#include "battle/core/units/unit.h"

namespace ardenfall {

class Shield : public Unit {
public:
    Shield();
    // A copy of a template takes its values as they stand.
    Shield(const Shield& other) = default;

    engine::Object* image = nullptr;
    Unit* unit = nullptr;
    bool isOnlyProjectiles = true;
    float length = 0.0f;
    float time = 0.0f;
    bool isBlock = false;
    float extraShield = 0.0f;
    float extraLength = 0.0f;
    std::function<void()> endAction;

    void Init(Team* team) override;
    void FixedUpdateLogic() override {}
    void UpdateLogic() override;
    void Damage(float amount, float direction, Unit* inflictor, bool isHeadShot, bool isBlockable,
                DamageType damageType, bool isCrit, std::optional<engine::Vec3> arrowHitLocation,
                bool canApplyDamageToBack) override;
    void Kill(bool isHeadShot, float dir, bool isSpearHeadShot, Unit* inflictor) override;

    // A timed projectile shield riding on the unit.
    void SetType(float time, Unit* unit, float length, std::function<void()> action);
    // A health shield bound to the unit.
    void SetType(float maxHealth, float length, Unit* unit);

    static void registerComponents();
};

}  // namespace ardenfall
