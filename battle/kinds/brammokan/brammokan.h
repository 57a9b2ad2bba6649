#pragma once
// The charging knight: an armoured rider whose charge runs through the enemy line, stunning
// everyone it touches, for up to 5 s every 30 s. Every contact cuts 2 s off the charge, and
// the knight's next attack ends it.
#include <cstdint>

#include "battle/core/fwd.h"
#include "battle/core/units/unit.h"

namespace ardenfall {

class Brammokan : public Unit {
public:
    static constexpr std::int32_t CHARGE_COOLDOWN = 30;
    static constexpr float IN_CHARGE_TIME = 5.0f;
    // Enemies within this distance (1/4096 units) are run into.
    static constexpr std::int64_t kContactReach = 4096;
    // What one contact cuts off the charge (1/4096 s).
    static constexpr std::int32_t kContactCost = 8192;
    // The drag of a charging knight.
    static constexpr float kChargeDrag = 7.0f;

    Brammokan() { type = Type::BRAMMOKAN; prefabType = Type::BRAMMOKAN; }

    static void registerComponents();

    float lastChargeTime = -static_cast<float>(CHARGE_COOLDOWN);
    bool isInCharge = false;
    std::int32_t shouldReduceTime = 0;

    // A charge was started, no attack ended it, and 5 s less 2 s per contact have not passed.
    bool IsInCharge() const;
    // Not attacking and 30 s after the last charge.
    bool CanCharge() const;
    // 0 right after a charge, 1 once the knight may charge again.
    float ChargeCooldown() const;
    void Charge();

    // --- the unit's overrides ---
    void Init(Team* team) override;
    void UpdateLogic() override;
    void FixedUpdateLogic() override;
    void UpdateRunStandIdleAnimations() override;
    void UpdateDrag() override;
    void Attack() override;

private:
    // Stuns every enemy within reach and charges each contact against the charge.
    void RunThrough();
};

// The charging knight's skill button for a steered knight.
void RegisterChargeMoves();

}  // namespace ardenfall
