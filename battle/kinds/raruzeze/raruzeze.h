#pragma once
// The spear-and-shield soldiers: a shield that may block a whole blow, one spear throw after
// which the soldier fights on with its sword until re-armed behind its own wall, and a head
// butt that stuns. The spear generals (DERAROV, SPEAROS) are of this kind too; the DERAROV
// among them can rally its troops (stand in).
//
// Offline the kind runs on engine frames and physics steps; in a match on the match loop with
// match time and the match random source, every rule of the battle state on the 1/4096 grid.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/fwd.h"
#include "battle/core/units/unit.h"
#include "engine/core/fwd.h"

namespace platform {
struct Attachment;
}

namespace ardenfall {

// The side's raruzeze madness spell as a spear fighter reads it; the spell implements it.
class RaruzezeMadnessBoost {
public:
    virtual ~RaruzezeMadnessBoost() = default;
    float raruzezeDamageIncrease = 1.0f;       // factor on the blow's damage
    float raruzezeAttackSpeedIncrease = 1.0f;  // time scale of the drawn attack animation
};

class Raruzeze : public Unit {
public:
    Raruzeze() {
        type = Type::RARUZEZE;
        prefabType = Type::RARUZEZE;
    }

    static constexpr float STAND_IN_COOLDOWN = 30.0f;
    static constexpr float STAND_IN_TIME = 15.0f;
    static constexpr float ICE_PATH_COOLDOWN = 20.0f;
    static constexpr float DEEP_FREEZING_COOLDOWN = 30.0f;
    // A golden raruzeze (and the tournament avatar) gets its spear back this long after a throw.
    static constexpr float REARM_AFTER = 10.0f;
    // Offline the sword comes out this long after the spear has left the hand.
    static constexpr float SWORD_DRAW_DELAY = 0.36667f;
    // The stun of a head butt that hits, without a fall.
    static constexpr float HEAD_BUTT_STUN = 2.0f;

    // --- template values and upgrades
    float shieldUpgradePercentagePerLevel = 0.2f;
    float helmetUpgradePercentagePerLevel = 0.2f;
    float spearDamageUpgradePercentagePerLevel = 0.2f;
    float blockChanceUpgradePercentargePerLevel = 0.1f;
    float originalAttackDamage = 0.0f;
    float originalMaxHealth = 0.0f;
    float originalRaruzezeBlockChance = 0.0f;
    float originalAttackRage = 0.0f;
    std::string sword = "sword";                     // the weapon-slot attachment drawn after a throw
    std::string spearThrowAnimation = "Raruzeze-Throw";
    float raruzezeBlockChance = 0.0f;               // 0..1 for a blockable blow
    engine::Object* madnessEffect = nullptr;        // shown while the side's madness spell lasts
    float spearDamage = 200.0f;

    // --- the spear
    const platform::Attachment* spearToReattach = nullptr;
    const platform::Attachment* swordToAttach = nullptr;
    // What the weapon slot held after the spawn's set-up: the spear to give back when the
    // slot is already empty at the throw (the throw's animation may empty it first).
    const platform::Attachment* spearAtSpawn = nullptr;
    bool hasThrownSpear = false;
    float timeSpearThrown = 0.0f;
    // The sword has been drawn since the throw. The re-arming reads this, not the weapon slot:
    // the figure's animations write the slot on rendered frames, which a match does not share.
    bool hasDrawnSword = false;

    std::vector<std::string> hitAnimationsBlock{"Hit-Raruzeze-Block-1", "Hit-Raruzeze-Block-2"};
    std::vector<std::string> headButtAnimations{"Raruzeze-Attack1"};

    // --- the generals' rally and ice
    float lastStandInTime = -524288.0f;  // long ago
    float lastIcePathTime = -524288.0f;
    float lastDeepFreezingTime = -524288.0f;
    std::vector<float> icePathTime;
    std::vector<FixedPoint::VInt3> icePathPoint;
    FixedPoint::VInt3 StandInPoint;
    std::int32_t standinCol = 0;
    std::int32_t indexInCol = 0;
    std::string cancelStandinAnimation = "Control-Unit1";

    // --- looks
    // The figure carries its shield in a slot of its own.
    static inline const std::string SLOT_SHIELD = "shield";
    // The shield a kind's template dresses it in (empty: the set-up shield).
    std::string slot_shield;
    // The spear, helmet and shield of each upgrade level, level 0 first; a level past the
    // last entry shows the last, a negative one the first.
    static const std::vector<std::string>& SpearLooks();
    static const std::vector<std::string>& HelmetLooks();
    static const std::vector<std::string>& ShieldLooks();
    static const std::string& LookOfLevel(const std::vector<std::string>& looks, std::int32_t level);

    static void registerComponents();

    // Every spawn starts from the template's damage, health, range and block chance, then adds
    // the upgrades: the loadouts' levels in a match (Q12), the campaign's for the friendly side
    // offline; the enemy side offline keeps the template values.
    void Init(Team* team) override;
    void ApplyUpgrades();

    // --- the moves
    // Starts the throw; false when the unit may not attack, the spear is gone or it is a general.
    bool ThrowSpear();
    // Starts a head butt; nothing when the unit may not attack or has no head-butt animation.
    void HeadButt();
    // In a match the body layer's state; offline the body track is the throw (a head butt) and
    // under 95 % through.
    bool IsThrowingSpear() const;
    bool IsInHeadButtAnimation() const;
    // The sword is drawn: into the weapon slot when the slot exists and is empty.
    void PullOutSword();
    // One blow of the attack damage (times the madness factor) through the base target search.
    Unit* ApplyDamage();
    // The spear leaves the hand: a pooled "Spear" flies; the sword comes out.
    void SpawnSpear();
    // The spear comes back into the weapon slot.
    void ReattachSpear();
    // Behind its own wall (in fixed point, against the side's wall object).
    bool IsBehindOwnWall() const;
    // Whether the unit gets its spear back 10 s after a throw without going home.
    bool RearmsInTheField() const;

    // --- what the unit base asks
    void FixedUpdateLogic() override;
    void Attack() override;
    void Hit() override;
    using Unit::Damage;
    void Damage(float amount, float direction, Unit* inflictor, bool isHeadShot, bool isBlockable,
                DamageType damageType, bool isCrit, std::optional<engine::Vec3> arrowHitLocation,
                bool canApplyDamageToback) override;
    const std::string& SelectHitAnimation(float damagePercentOfHealth, bool isFront, bool isHead) override;
    void Kill(bool isHeadShot, float dir, bool isSpearHeadShot, Unit* inflictor) override;
    bool IsAttacking(bool checkIfCloseToFinishing) const override;
    // A plain spear fighter shows its spear, helmet and shield levels: its loadout's (or the
    // campaign's) with the argument set, else the enemy level of the battle.
    void SetSlotsFromCampaignData(SkeletonAnimation* skeleton, bool shouldUseCampaignUpgradeLevel) override;
    void SetSlotsForSkinSelect(SkeletonGraphic* s, Skin* skin, std::int32_t level) override;

    // A DERAROV general, or a unit led by one, within STAND_IN_TIME of its own stand-in.
    bool IsInStandIn() const override;
    // A DERAROV in its stand-in whose figure still plays the rally.
    bool IsInDerarovStandIn() const;
    // A rallying unit is hardly pushed back by its own blows.
    float AttackAddForceScale() const override { return IsInStandIn() ? 0.1f : 1.0f; }

    // --- the DERAROV rally (stand in)
    bool CanStandIn() const;
    // Gathers free plain spear fighters into a block of columns of four ahead of the general.
    void StandIn();
    // Recharge progress, 1 = ready.
    float StandInCoolDown() const;
    // --- the SPEAROS ice
    bool CanIcePath() const;
    bool CanDeepFreezing() const;
    // Eleven ice patches, one every half second, where the general is at the time.
    void IcePath();
    // Freezes every enemy within four units along the field.
    void DeepFreezing();
    float IcePathCoolDown() const;
    float DeepFreezingCoolDown() const;
    // One patch at the general's position, live for ICE_PATCH_TIME.
    void CreateIce();
    void CreateIcePathDelayOnMatch(std::int32_t delay);
    void CreateIcePathDelay(float delay);
    static constexpr float ICE_PATCH_TIME = 4.0f;
    // An enemy this near a patch (1/4096 units) is slowed for a second.
    static constexpr std::int32_t ICE_PATCH_REACH = 8192;
    // Deep freeze reaches this far along the field (1/4096 units).
    static constexpr std::int32_t DEEP_FREEZE_REACH = 16384;
    // When the side's AI drives a SPEAROS (template values; 0 turns the rule off): it lays its
    // path once an enemy is within aiIcePathReach along the field and three units across, and
    // freezes once at least aiDeepFreezeCrowd enemies are within the freeze's reach.
    float aiIcePathReach = 4.0f;
    std::int32_t aiDeepFreezeCrowd = 2;
    void UseIceWhenAiDriven();

    void GeneralUpdateFormation() override;
    bool CanRun() const override;
    void Stun(float t, bool shouldFall) override;
    void Remove() override;

private:
    const RaruzezeMadnessBoost* Madness() const;
    // Whether the body track plays one of `names` and is not yet `share`/4096 through (offline).
    bool BodyPlaysBefore(const std::vector<std::string>& names, std::int32_t share) const;
    void ShowBlock();
    void UpdateMadnessEffect();
    // Each physics step: the live ice patches age and slow the enemies on them.
    void UpdateIcePatches();
    // Each physics step of a DERAROV in its rally: the closing animation, the line ahead.
    void HoldStandIn();
    // Plays the general's ability animation with a layer-0 state for its full length.
    void PlayAbility(const std::string& animation, std::int32_t state);

    bool hasKeptOriginals = false;
};

// The spear fighters' head butt and spear throw in the special-move dispatcher.
void RegisterSpearMoves();

}  // namespace ardenfall
