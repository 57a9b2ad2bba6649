#pragma once
// The stealth swordsman: a swordsman the player steers, with a parry that stuns everyone
// around it, a timed stealth that hides it from the opponent and strengthens its next blow,
// and a combo that grows with each blow on the same target. Its AI uses neither ability.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/core/fwd.h"
#include "battle/core/units/unit.h"

namespace ardenfall {

class Vesparo : public Unit {
public:
    static constexpr std::int32_t PARRY_COOLDOWN = 3;
    static constexpr std::int32_t SLASH_COOLDOWN = 5;
    static constexpr std::int32_t STEALTH_COOLDOWN = 30;
    // Stealth lasts 7 s (1/4096 s).
    static constexpr std::int64_t kStealthLength = 28672;
    // Enemies within this distance (1/4096 units) are stunned by a parry.
    static constexpr std::int64_t kParryReach = 5528;
    // The next blow after attacking from stealth deals this much more.
    static constexpr std::int32_t kStealthBlowBonus = 25;
    // The owner sees its stealthed swordsman fade toward this opacity.
    static constexpr float kStealthAlpha = 0.35f;

    Vesparo() { type = Type::VESPARO; prefabType = Type::VESPARO; }

    static void registerComponents();

    std::vector<std::string> parryAnimations;
    std::vector<std::string> slashAnimations;
    float originalRunningDrag = 0.0f;
    float originalAttackDamage = 0.0f;
    float originalMaxHealth = 0.0f;
    float lastParryTime = 0.0f;
    float lastSlashTime = 0.0f;
    float lastStealthTime = -static_cast<float>(STEALTH_COOLDOWN);
    bool visible = true;
    bool stealth = false;
    // Target of the previous blow, with the life it was in: a pooled unit handed out again
    // is a different target.
    Unit* lastAttackUnit = nullptr;
    std::uint32_t lastAttackLife = 0;
    std::int32_t lastAttackId = -1;
    std::int32_t attackTimes = 0;
    std::int32_t extraDamge = 0;
    engine::Object* stealthEffect = nullptr;
    engine::Object* weaponEffect = nullptr;

    float LastParryTime() const { return lastParryTime; }
    void LastParryTime(float v) { lastParryTime = v; }

    // --- the kind's own moves ---
    // Stuns every enemy within reach but the giants and statues; only for the player steering
    // the unit directly, 3 s after the last parry or stun. Leaves stealth.
    void Parry();
    bool CanParry() const;
    float ParryCooldown() const;
    void Stealth();
    bool CanStealth() const;
    float StealthCooldown() const;
    void ExitStealth() { isInStealth = false; }
    bool IsInParry() const;
    // A named ability without behaviour.
    void Slash() {}
    bool CanSlash() const { return false; }
    float SlashCooldown() const;
    bool IsInSlash() const;
    // The combo bonus of a blow after `attackTimes` earlier ones on the same target: 0, 4, 8,
    // 12, then 16.
    static std::int32_t ComboBonus(std::int32_t attackTimes);

    // --- the unit's overrides ---
    void Init(Team* team) override;
    void FixedUpdateLogic() override;
    void UpdateLogic() override;
    void Attack() override;
    void Hit() override;
    Unit* HitWithDamage(float damage, DamageType damageType) override;
    bool CanBeFrozen() const override;
    bool IsAtEndOfAttackAnimationAndSoCanNotChangeDirections() const override;
    bool IsAttacking(bool checkIfCloseToFinishing) const override;
    // A tenth of the stun, never a fall; restarts the parry cooldown.
    void Stun(float t, bool shouldFall) override;
    bool CanCheer() const override { return false; }

private:
    bool OnLocalSide() const;
    void UpdateStealthLook();
};

// The stealth swordsman's buttons for a steered unit (parry on the secondary button, stealth
// on the skill button), and the arrows' rebound from a parrying swordsman.
void RegisterStealthMoves();

}  // namespace ardenfall
