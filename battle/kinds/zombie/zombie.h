#pragma once
// The undead: one class for every undead kind. The walking dead, risers that climb out of the
// ground, runners, crawlers, pouncers, gut throwers, summoners of risers, converters that reap an
// enemy, and the giant undead (stone giant, Tul, giant Tul) with their knock-up blow, earthquake
// and riser waves. The unit template switches the abilities on with the flags below.
//
// Offline the moves run on the figure's "Hit" events and engine delays; in a match on UnitStatus
// event times and timed match actions, every battle rule on the 1/4096 grid.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/fwd.h"
#include "battle/core/units/unit.h"
#include "engine/core/fwd.h"
#include "engine/core/vec3.h"

namespace ardenfall {

class ConversionChannel;

class Zombie : public Unit {
public:
    // A fresh crawler (or the first moments of the clock) takes no damage for this long (1/4096 s).
    static constexpr std::int32_t CRAWL_IMMUNITY = 6144;
    // The tower giant Tul never keeps more risers than this alive.
    static constexpr std::int32_t MAX_TOWER_RISERS = 10;

    Zombie() {
        type = Type::ZOMBIE;
        prefabType = Type::ZOMBIE;
        isZombie = true;
    }

    static void registerComponents();

    // Each throw of the local player's own steered thrower (the HUD follows the guts).
    static std::function<void(Zombie& zombie, engine::Object& guts)> selectedGutsLaunched;

    // --- crawling
    bool isInCrawlMode = false;
    std::string transitionToCrawlModeAnimation = "Zombie-Deathinto-Crawl";
    std::vector<std::string> crawlWalkAnimations{"Zombie-Crawl"};
    std::vector<std::string> crawlAttackAnimations{"Zombie-Crawler-Attack1", "Zombie-Crawler-Attack2"};
    std::vector<std::string> crawlStandAnimations{"Zombie-Stand"};
    std::vector<std::string> crawlDeathAnimations{"Zombie-Crawl-Death"};
    std::vector<std::string> normalWalkAnimations{"Zombie-Walk"};
    std::vector<std::string> normalAttackAnimations{"Zombie-Crawler-Attack1", "Zombie-Crawler-Attack2"};
    std::vector<std::string> normalStandAnimations{"Zombie-Crawl"};
    std::vector<std::string> normalDeathAnimations{"Zombie-Deathinto-Crawl"};
    std::string giantTulSummonAnimation;
    float timeStartedCrawling = 0.0f;

    // --- pounce
    bool canPounce = true;
    float pounceAttackDamage = 20.0f;
    std::vector<std::string> pounceAttackAnimations{"Zombie-Pounce"};
    bool hasPounceHit = true;
    float lastPounceAttack = 0.0f;
    float POUNCE_ATTACK_COOLDOWN = 10.0f;
    // Forward force per physics step while pouncing; the AI sets it from the distance.
    float pouncePower = 5.0f;

    // --- rise and movement
    bool isRiser = true;
    bool isAlwaysCrawler = false;
    std::string riseAnimation = "Zombie-Rise-Up";
    float crawlPower = 20.0f;
    float baseWalkPower = 60.0f;
    float walkPowerVariation = 5.0f;
    float runScalingFactor = 1.0f;
    float crawlScalingFactor = 0.0f;  // 0: the upright factor

    // --- ranged: throwing, summoning, converting
    bool isRangedZombie = false;
    std::string zombieThrowAnimation = "Zombie-Attack2";
    bool hasShot = true;
    bool isSummoner = false;
    bool isGiantTulSummoner = false;
    float lastSummonTime = 0.0f;
    float summonCooldown = 5.0f;
    float summonMinCooldown = 2.0f;
    std::int32_t numberOfSummons = 0;
    std::int32_t numSummonsTillMinCooldown = 20;
    bool isAbleToCrawl = true;
    bool isAbleToConvert = false;
    std::int32_t waveNumber = 0;
    ConversionChannel* currentConversionChannel = nullptr;
    float convertCooldown = 10.0f;
    float lastConvertEndTime = 0.0f;

    // When any zombie may groan next. Shared by every zombie of the running battle and reset at
    // each battle start, so an earlier battle never shifts the match's random draws.
    static float& nextZombieWalkingNoiseTime();

    bool isImmuneToHeadShots = false;

    // --- the giants' blows (knock-up, earthquake) and their area hits
    bool hasGiantKnockUpAttack = false;
    std::string knockUpAttackAnimation;
    float knockUpAttackCooldown = 9.0f;
    float _lastKnockUpAttack = 0.0f;
    bool hasEarthQuakeAbility = false;
    std::string earthQuakeAnimation;
    float earthQuakeCooldown = 20.0f;
    float _lastEarthQuake = 0.0f;
    std::vector<Unit*> targetsToHit;
    std::vector<Unit*> targetsHit;
    std::int32_t numberOfUnitsHitAtOnce = 3;

    std::vector<std::string> crawlHitAnimations{"Zombie-Crawl-Hit-1"};
    // Built from a side's build queue in a match, or by a tower level: such undead keep to
    // their side's formation; others walk straight at the enemy wall.
    bool isController = false;
    // The tower giant Tul's living risers.
    std::vector<Unit*> spawnRiserList;

    float TimeStartedCrawling() const { return timeStartedCrawling; }
    void TimeStartedCrawling(float v) { timeStartedCrawling = v; }

    // --- the undead's own operations
    void EnableRenderer();
    void Rise();
    void SwitchToCrawl();
    // Deals the riser's blow to the first enemy within 1 unit and knocks it down.
    void KnockBackAroundRise();
    void PounceAttack();
    // A riser around this zombie from the level; counts a summoner's summons.
    Unit* SpawnRiser();
    // Throws guts.
    void SpawnArrow();
    engine::Vec3 ArrowSpawnPosition() const;
    bool HasConversionTarget() const;
    void Convert();
    bool IsChannelingConversion() const { return currentConversionChannel != nullptr; }
    bool CanConvert() const;
    bool IsRising() const;
    bool IsInPounceAttack() const;
    // The summoner's current wait between summons (1/4096 s).
    std::int64_t SummonCooldownTicks() const;
    // The groan of the fixed step.
    void GroanUpdate();
    // The pounce push of the fixed step.
    void PounceFixedUpdate();

    // --- the giants' abilities (zombie_giant.cpp)
    bool CanDoKnockUpAttack() const;
    bool CanDoEarthQuakeAttack() const;
    bool IsKnockUpAttack() const;
    bool IsEarthQuakeAttack() const;
    bool IsInGiantSummonAnimation() const;
    bool CanGiantTulSummon() const;
    void GiantTulSummon();
    // The share of the summon cooldown passed, 0 to 1.
    float SummonCooldown() const;
    // The knock-up blow's landing; always returns none.
    Unit* GiantHitWithDamage(float damage);
    void CastEarthQuake(float damage, const FixedPoint::VInt3& startPosition);
    // One shock of the earthquake after `delay` seconds of engine time (offline).
    void EarthQuakePoint(const FixedPoint::VInt3& position, float delay, float damage,
                         float attackPushPowerModifier);
    void FindTargetsToHit(const FixedPoint::VInt3& position, float damage, float range, std::int32_t numCanHit,
                          bool isOnlyInFront, float attackPushPowerModifier);
    void HitTargetGiant(Unit* targetHit, float damage, float attackPushPowerModifier);
    // The riser wave of a summon's hit moment.
    void RiserWave();

    // The knock-up and earthquake starts of Attack (zombie.cpp).
    void StartKnockUpAttack();
    void StartEarthQuake();

    // --- what the unit base asks
    void SetIsController(bool value) override { isController = value; }
    void SetIsRiser(bool value) override { isRiser = value; }
    bool CanUseFrameMove() const override { return false; }
    void Init(Team* team) override;
    void SetToSetupPose() override {}
    void SetSlots(SkeletonRenderer* s) override {}
    using Unit::SetSlot;
    bool MustRunAtFullTimeScale() const override;
    void FixedUpdateLogic() override;
    float GetRunModifier() const override;
    void UpdateLogic() override;
    bool CanAttack() const override;
    bool StanceAllowsAttacking() const override { return true; }
    void Attack() override;
    void Hit() override;
    bool CanBePushed() const override { return !IsRising(); }
    using Unit::Damage;
    void Damage(float amount, float direction, Unit* inflictor, bool isHeadShot, bool isBlockable,
                DamageType damageType, bool isCrit, std::optional<engine::Vec3> arrowHitLocation,
                bool canApplyDamageToback) override;
    const std::string& SelectHitAnimation(float damagePercentOfHealth, bool isFront, bool isHead) override;
    void Freeze() override;
    void Slow(bool showEffect, float timeToSlowFor) override;
    void Kill(bool isHeadShot, float dir, bool isSpearHeadShot, Unit* inflictor) override;
    bool IsAtEndOfAttackAnimationAndSoCanNotChangeDirections() const override;
    bool IsAttacking(bool checkIfCloseToFinishAttacking) const override;
    void Stun(float t, bool shouldFall) override;
    void SetSlotsFromCampaignData(SkeletonAnimation* skeletonAnimation,
                                  bool shouldUseCampaignUpgradeLevel) override {}
    bool IsMassive() const override { return prefabType == Type::ZOMBIE_TUL_GIANT; }
    bool CanCheer() const override { return false; }

private:
    // Faces the AI's target for a move, unless the side's player steers this zombie.
    void FaceAiTarget();
    // The player of this zombie's side steers it.
    bool IsControlledByItsPlayer() const;
    // The current track-0 animation's name and its progress (time, end); none without one.
    struct TrackZero {
        std::string_view name;  // of the entry's animation, read while it plays
        float time = 0.0f;
        float end = 0.0f;
    };
    std::optional<TrackZero> CurrentTrackZero() const;
};

}  // namespace ardenfall
