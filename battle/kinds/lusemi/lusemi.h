#pragma once
// The healer. Its attack is a heal: an ordinary attack animation whose hit restores health to
// the wounded ally its AI picked (possibly itself). It has no defence: the defend cooldown
// always reads ready and the secondary button does nothing for it.
#include <cstdint>
#include <string>

#include "battle/core/units/unit.h"

namespace ardenfall {

class LusemiAi;

class Lusemi : public Unit {
public:
    // Seconds the (never used) defend cooldown takes to fill.
    static constexpr std::int32_t DEFEND_COOLDOWN = 10;

    Lusemi() { type = Type::LUSEMI; prefabType = Type::LUSEMI; }

    static void registerComponents();

    float healAmount = 40.0f;
    float healCooldown = 1.0f;
    float lastHealTime = 0.0f;
    std::string healingAnimation;
    // The spawn time: heals start only more than a second after it.
    float lastHealEffectSpawn = 0.0f;
    engine::Object* Protective = nullptr;  // an aura no move shows; kept hidden
    float lastDefendTime = -524288.0f;     // never changes

    // --- the kind's own moves ---
    // The heal cast through the healing animation; no battle rule calls it.
    void CastHeal();
    bool CanCastHeal() const;
    // Track 0 plays the healing animation and is before 90 % of it.
    bool IsCastingHeal() const;
    bool CanDefnd() const { return false; }
    // Always 1: the defend clock starts long ago and never restarts.
    float DefendCooldown() const;
    void Defend() {}

    // Health one heal restores: 15/10 of the amount while its player steers it.
    std::int32_t HealPoints() const;
    // The side's player has this healer selected.
    bool IsDirectlyControlled() const;
    // Its AI's current choice; null without one.
    Unit* HealTarget() const;

    // --- the unit's overrides ---
    void Init(Team* team) override;
    void FaceDirection(float direction) override;
    void UpdateLogic() override;
    void Attack() override;
    void Hit() override;
    void Kill(bool isHeadShot, float dir, bool isSpearHeadShot, Unit* inflictor) override;
    bool IsAttacking(bool checkIfCloseToFinishing) const override;

private:
    // Turns to the target, or to its side's direction when healing itself.
    void FaceHealTarget(const Unit& target);
    LusemiAi* HealerAi() const;
};

}  // namespace ardenfall
