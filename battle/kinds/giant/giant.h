#pragma once
// The club giants (GIANT, GIANT_LEADER) and the boss of the giant level (GIANT_BOSS): a ground
// blow that knocks up to three enemies back and down, an earthquake that runs a crack 7 units
// ahead and knocks down what it crosses, and a body that takes no stun, freeze or slow.
//
// Offline the blows run on the figure's "Hit" events and engine routines; in a match on
// UnitStatus event times and timed match actions, every rule of the battle state on the 1/4096
// grid.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/fwd.h"
#include "battle/core/units/unit.h"

namespace ardenfall {

class Giant : public Unit {
public:
    static constexpr std::int32_t STUN_COOLDOWN = 20;
    // The quake's crack runs this far ahead (world units).
    static constexpr std::int32_t QUAKE_LENGTH = 7;
    static constexpr std::int32_t QUAKE_POINTS = 5;

    Giant() {
        type = Type::GIANT;
        prefabType = Type::GIANT;
    }

    static void registerComponents();

    std::string stunAnimation = "Giant-Stomp";
    float lastStunCast = -static_cast<float>(STUN_COOLDOWN);
    // Scratch lists of one blow: kept as fields so a blow never allocates.
    std::vector<Unit*> targetsToHit;
    std::vector<Unit*> targetsHit;
    float scaleIncreasePerLevel = 0.1f;
    float healthIncreasePerLevel = 0.2f;
    float originalMaxHealth = 1.0f;
    std::int32_t numberOfUnitsHitAtOnce = 3;
    std::int32_t hitNumber = 0;
    bool canAiCastStun = false;

    // Damage events taken, modulo 3.
    std::int32_t HitNumber() const { return hitNumber; }

    // --- the moves
    // Starts the earthquake: more than 20 s after the last one, when the giant may attack and
    // may cast it (CanCastStun).
    void CastStun();
    // The template allows it, or the giant wears a skin that unlocks it for its side.
    bool CanCastStun() const;
    // 0 right after a quake, 1 once the giant may quake again.
    float StunCooldown() const;

    // Strikes up to `numCanHit` not yet struck enemies (and barricades within twice the range)
    // nearer than `range` to `position`; only those ahead when `isOnlyInFront`.
    void FindTargetsToHit(const FixedPoint::VInt3& position, float damage, float range, std::int32_t numCanHit,
                          bool isOnlyInFront, float attackPushPowerModifier);
    // One struck target: damage (2.5 times on a plain GIANT), a push away from the giant and a
    // 2 s knock-down.
    void HitTarget(Unit* targetHit, float damage, float attackPushPowerModifier);
    // The five delayed points of the crack from `startPosition`.
    void CastEarthQuake(float damage, const FixedPoint::VInt3& startPosition);
    // One point of the crack after `delay` seconds: a timed match action.
    void EarthQuakePointMatch(const FixedPoint::VInt3& position, float delay, float damage,
                              float attackPushPowerModifier);
    // One point of the crack after `delay` seconds of engine time: an offline routine.
    void EarthQuakePoint(const FixedPoint::VInt3& position, float delay, float damage,
                         float attackPushPowerModifier);

    // The i-th point (1..5) of a quake: its distance ahead (1/4096 units), its delay and its
    // push modifier (both 1/4096).
    struct QuakePoint {
        std::int64_t ahead;
        std::int32_t delay;
        std::int32_t pushModifier;
    };
    static QuakePoint QuakePointOf(std::int32_t i);

    // Whether the side's statue skin gives giants their bonus.
    bool HasStatueBonus() const;

    // --- what the unit base asks
    void Init(Team* team) override;
    void UpdateHealthBar() override;
    Unit* HitWithDamage(float damage, DamageType damageType) override;
    using Unit::Damage;
    void Damage(float amount, float direction, Unit* inflictor, bool isHeadShot, bool isBlockable,
                DamageType damageType, bool isCrit, std::optional<engine::Vec3> arrowHitLocation,
                bool canApplyDamageToback) override;
    void Freeze() override {}
    void Slow(bool showEffect, float timeToSlowFor) override {}
    float GetSlowTimeScale() const override { return 0.75f; }
    void Kill(bool isHeadShot, float dir, bool isSpearHeadShot, Unit* inflictor) override;
    bool IsAtEndOfAttackAnimationAndSoCanNotChangeDirections() const override;
    bool IsAttacking(bool checkIfCloseToFinishing) const override;
    void Stun(float t, bool shouldFall) override {}
    // A plain GIANT grows with its "giant_health" level; a skinned one wears the skin's helmet and
    // club of that level (the nearest one the skin has).
    void SetSlotsFromCampaignData(SkeletonAnimation* skeleton, bool shouldUseCampaignUpgradeLevel) override;
    void SetSlotsForSkinSelect(SkeletonGraphic* s, Skin* skin, std::int32_t level) override;
    bool IsMassive() const override { return true; }
    bool CanCheer() const override { return false; }

protected:
    std::int32_t UpgradeLevel(const char* key) const;

private:
    bool hasKeptOriginals = false;
};

class GiantBoss : public Giant {
public:
    GiantBoss() {
        type = Type::GIANT_BOSS;
        prefabType = Type::GIANT_BOSS;
    }

    static void registerComponents();

    // Keeps the figure at its template scale, then the unit base's frame logic.
    void UpdateLogic() override;
    // The boss falls where it stands and stays on the field: no removal, no dead to spawn.
    void Kill(bool isHeadShot, float dir, bool isSpearHeadShot, Unit* inflictor) override;
};

// The giants' earthquake in the special-move dispatcher ("CastStun") and on a steered giant's
// secondary button in a match.
void RegisterGiantMoves();

}  // namespace ardenfall
