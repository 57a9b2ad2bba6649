#pragma once
// The mage: no melee blow, a stun blast that knocks back, stuns and hurts up to three enemies in
// front of it, and a summon that raises a minion beside it up to a limit the upgrades raise.
// The control panel also drives the MAGIS and ZILAROS summoners through this class.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/core/fwd.h"
#include "battle/core/units/unit.h"
#include "engine/core/routine.h"

namespace ardenfall {

class Dorururu : public Unit {
public:
    static constexpr std::int32_t MIN_SPAWNED_MINIONS = 2;
    static constexpr std::int32_t SUMMON_COOLDOWN = 5;
    static constexpr std::int32_t STUN_COOLDOWN = 6;
    // The blast never strikes more units than this (barricades aside).
    static constexpr std::int32_t MAX_STUN_TARGETS = 3;

    Dorururu() { type = Type::DORURURU; prefabType = Type::DORURURU; }

    static void registerComponents();

    std::string stunAnimation;
    std::string summonAnimation;
    float stunDuration = 3.0f;
    float stunDamage = 10.0f;
    float lastStunCast = 0.0f;
    float lastSummonCast = 0.0f;
    std::vector<Unit*> minions;
    std::vector<Unit*> minionsToRemove;
    float stunUpgradePercentagePerLevel = 0.2f;
    std::int32_t extraMinionPerUpgradeLevel = 1;
    float dorururuSpeedPercentagePerLevel = 0.02f;
    std::int32_t maxMinions = 1;
    float originalMaxHealth = 0.0f;
    float originalRunningDrag = 0.0f;
    float originalStunDuration = 0.0f;
    std::vector<Unit*> unitsToDamage;
    std::vector<std::string> hatUpgrades;
    std::vector<std::string> staffUpgrades;
    float userControlledDragMultiplier = 3.0f;
    float userControlledCooldownMultiplier = 10.0f;

    // --- the kind's own moves ---
    const std::vector<Unit*>& Minions() const { return minions; }
    // Drops dead or vanished minions so their places free up.
    void UpdateMinions();
    // The blast itself: push, stun and damage (the match state's event, or the offline hit).
    void StunOpponents();
    // The summon itself in a match (the state's event).
    void SpawnMinionOnMatch();
    // The summon offline (started from the summon animation's hit).
    engine::Routine SpawnMinion();
    bool IsAtMaxMinions() const;
    // Starts the blast when it is ready and the mage may attack.
    void CastStun();
    // 0 right after a blast, 1 once ready.
    float StunCooldown() const;
    // 0 right after a summon, 1 once ready.
    float SummonCooldown() const;
    void CreateStunEffectForCast();
    void CreateSummonOnWandCastingEffect();
    void CreateStunOnWandCastingEffect();
    // Starts the summon when its cooldown has run out and CanSummon holds.
    void CastSummon();
    // False behind its own wall, at its limit or while attacking.
    bool CanSummon() const;

    // Summon wait in 1/4096 s: ten times longer while its player steers it.
    std::int64_t SummonCooldownTicks() const;
    // Blast damage before the direct-control factor, in Q12.
    std::int64_t StunDamageQ12() const;
    // The side's player is steering this mage.
    bool IsDirectlyControlled() const;

    // --- the unit's overrides ---
    void Init(Team* team) override;
    void UpdateLogic() override;
    void UpdateDrag() override;
    bool CanAttack() const override;
    void Attack() override;
    void Hit() override;
    bool CanReceiveReflectDamage() const override { return false; }
    bool IsAttacking(bool checkIfCloseToFinishing) const override;
    void SetSlotsFromCampaignData(SkeletonAnimation* skeleton, bool shouldUseCampaignUpgradeLevel) override;
    void SetSlotsForSkinSelect(SkeletonGraphic* s, Skin* skin, std::int32_t level) override;

private:
    std::int32_t UpgradeLevel(const char* key) const;
    // Builds one minion in front of the mage, with its effect and sound.
    void Summon(bool onMatch);
    // Fog hides the mage from the local player.
    bool FogHides() const;
    void WandEffect(const char* pool, bool toggleFollower);
    // Runs a wand effect after its delay: a timed match action (1/4096 s) in a match, an
    // engine delayed call offline; neither outlives this spawn of the mage.
    void AfterWandDelay(std::int32_t matchDelay, float seconds, const char* name, void (Dorururu::*effect)());
};

// The summoned unit: a plain unit with its own drag rule.
class Minion : public Unit {
public:
    Minion() { type = Type::MINION; prefabType = Type::MINION; }
    static void registerComponents();
    void UpdateDrag() override;
};

// Registers the mage's moves: the summon on a steered mage's secondary button in a match.
void RegisterMageMoves();

}  // namespace ardenfall
