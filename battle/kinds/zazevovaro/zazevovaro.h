#pragma once
// The sword fighters: a leaping area strike (the jump attack) on top of the plain attack, and
// for the KORUVES general a rage that speeds up and hardens every sword fighter of its side for
// a while. Any other kind on a template of this class fights as a plain sword fighter.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/core/fwd.h"
#include "battle/core/units/unit.h"

namespace ardenfall {

// The side's sword-rage spell as a sword fighter reads it; the spell implements it.
class SwordRage {
public:
    virtual ~SwordRage() = default;
    float zazevovaroDamageIncrease = 1.0f;      // factor on a blow's damage
    float zazevovaroAttackSpeedIncrease = 1.0f;  // time scale of the attack animation
};

class Zazevovaro : public Unit {
public:
    static constexpr float JUMP_ATTACK_COOLDOWN = 10.0f;
    static constexpr std::int32_t RAGE_COOLDOWN = 30;
    // Attack time scale inside the unit's own rage window.
    static constexpr float RAGE_ATTACK_TIME_SCALE = 1.2f;

    Zazevovaro() { type = Type::ZAZEVOVARO; prefabType = Type::ZAZEVOVARO; }

    static void registerComponents();

    float jumpAttackDamage = 40.0f;
    std::vector<std::string> jumpAttackAnimations;
    bool hasJumpAttackHit = false;
    float zazevovaroDamagePercentagePerLevel = 0.3f;
    float zazevovaroSpeedPercentagePerLevel = 0.05f;
    float zazevovaroHealthPercentagePerLevel = 0.2f;
    float originalRunningDrag = 0.0f;
    float originalAttackDamage = 0.0f;
    float originalJumpAttackDamage = 0.0f;
    float originalMaxHealth = 0.0f;
    // Long ago by default: a new sword fighter may jump at once.
    float lastJumpAttack = -524288.0f;
    float lastRageTime = -static_cast<float>(RAGE_COOLDOWN);
    engine::Object* rageParticleEffect = nullptr;
    float rageRunningDragDecrease = 0.0f;
    engine::Object* commanSelectParticleEffect = nullptr;

    // --- the kind's own moves ---
    // Starts a jump attack when the unit may attack and has jump animations. Within the
    // cooldown only the player steering the unit directly may jump again.
    void JumpAttack();
    // KORUVES only, 30 s after its last rage.
    bool CanRage() const;
    // Opens the rage window of every sword fighter of the side, the general included.
    void Rage();
    // 0 right after a rage, 1 once the general may rage again.
    float RageCooldown() const;
    // Inside the unit's rage window: 10 s plus 2 s per "koruves_rage_time" level.
    bool IsInRage() const;
    bool IsInJumpAttack() const;
    // The KORUVES jump attack: every enemy on foot within 3 units, with damage factor F (Q12).
    void FindTargetsToHit(std::int32_t factor);

    // The damage factor (Q12) of the side's sword-rage spell for this unit's blows: 4096 unless
    // the spell is active and the unit is outside its own rage window.
    std::int32_t DamageFactor() const;
    // Q12(damage) * factor / 2^24, formed in 64 bits: a large damage or factor never wraps
    // into a negative blow.
    static float ScaledDamage(float damage, std::int32_t factor);

    // --- the unit's overrides ---
    void Init(Team* team) override;
    void FixedUpdateLogic() override;
    void UpdateDrag() override;
    void Attack() override;
    void Hit() override;
    void Damage(float amount, float direction, Unit* inflictor, bool isHeadShot, bool isBlockable,
                DamageType damageType, bool isCrit, std::optional<engine::Vec3> arrowHitLocation,
                bool canApplyDamageToback) override;
    bool CanBeFrozen() const override;
    void Kill(bool isHeadShot, float dir, bool isSpearHeadShot, Unit* inflictor) override;
    void Remove() override;
    bool IsAtEndOfAttackAnimationAndSoCanNotChangeDirections() const override;
    bool IsAttacking(bool checkIfCloseToFinishing) const override;
    // The plain sword fighter shows its "zazevovaro_speed" helmet and "zazevovaro_sword" sword
    // levels; the other kinds keep their template's looks.
    void SetSlotsFromCampaignData(SkeletonAnimation* skeleton, bool shouldUseCampaignUpgradeLevel) override;
    void SetSlotsForSkinSelect(SkeletonGraphic* s, Skin* skin, std::int32_t level) override;

    // The helmet and sword looks by upgrade level (0 = the template's own).
    static const std::string& HelmetLook(std::int32_t level);
    static const std::string& SwordLook(std::int32_t level);

private:
    // The side's sword-rage spell while it is active; null otherwise.
    const SwordRage* ActiveRage() const;
    // The side's loadout level in a match, the campaign's offline.
    std::int32_t UpgradeLevel(const char* key) const;
    void ApplyUpgrades();
    void UpdateEffects();
};

// Registers the sword fighters' special move (JumpAttack) with the special-move dispatcher, and
// the rage general's skill button in a match.
void RegisterSwordMoves();

}  // namespace ardenfall
