#pragma once
// Base of every fighting body of a battle: soldiers, workers, statues, the centre tower,
// barricades, shields and undead. An engine component on a pooled object, so one
// instance lives through many spawns. The unit kinds subclass it and override the
// virtual operations below, which are declared in their fixed slot order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/ai/formation.h"
#include "battle/core/fixedpoint/owned.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit_type.h"
#include "engine/core/component.h"
#include "engine/core/vec3.h"

namespace engine {
class Object;
}

namespace ardenfall {

class Ai;
class UnitStatus;
class AnalogPhysics;
class HealthBar;
class SelectedUnit;
class Shield;
class Skin;
// Parts of the skeletal-animation runtime and the 2D engine the unit refers to.
class SkeletonAnimation;
class SkeletonRenderer;
class SkeletonGraphic;
class SkeletonSlot;
class TrackEntry;
class AnimationEvent;
class SkeletonAnimationClip;
class Rigidbody2D;
class Collider2D;
class BoxCollider2D;
class MeshRenderer;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};

class Unit : public engine::Component {
public:
    using Type = UnitType;
    using STATUE_TYPE = StatueType;
    using DAMAGE_TYPE = DamageType;

    // One hit's flags through the damage pipeline; filled by the damage rules.
    struct DamageParameters {
        bool isHeadShot = false;
        bool isBlockable = true;
        bool isCrit = false;
        bool canApplyDamageToback = true;
        DamageType damageType = DamageType::NORMAL;
    };

    // --- class-wide constants ---
    static constexpr float SKIN_STUN_REDUCTION = 0.2f;
    static constexpr float USER_CONTROLLED_ATTACK_SPEED = 1.3f;
    static constexpr float BONUS_TO_ZOMBIE_RATIO = 1.3f;
    static constexpr float LIFESTEAL_RATIO = 0.2f;
    static constexpr std::int32_t USER_CONTROLLED_SPLASH_HIT_LIMIT = 4;
    static constexpr float USER_CONTROLLED_SPLASH_RANGE = 1.0f;
    static constexpr float USER_CONTROLLED_SPLASH_MODIFIER = 0.2f;
    static constexpr float SKIN_DAMAGE_REFLECT = 0.2f;
    static constexpr float BURN_PERIOD = 13.0f;
    static constexpr float SLOW_TIME_PERIOD = 1.0f;
    static constexpr float LEAF_BUILD_COST_DESCREASE = 0.9f;
    static constexpr float SLOW_TIMESCALE = 0.5f;
    static constexpr float FREEZE_TIME_PERIOD = 1.3f;
    static constexpr float FREEZE_TIMESCALE = 0.0f;
    static constexpr float BURN_AMOUNT_PER_SECOND = 8.0f;
    static constexpr float BURN_TIMES_PER_SECOND = 0.25f;
    static constexpr float WALL_THICKNESS = 0.6f;

    // --- static fields ---
    static float BLOCK_COOLDOWN;
    static std::string SLOT_ARROW;
    static std::string SLOT_QUIVER;
    static std::string SLOT_BAG;
    static std::string SLOT_WEAPON;
    static std::string SLOT_HELMET;
    static std::string SLOT_GIANT_HELMET;
    static float healthRegenPerSecondWhenUserControlled;
    static float healthRegenTimePeriod;
    static float lastHealthRegenTime;
    static const std::vector<Type> formationOrder;
    static const std::vector<Type> buyOrder;

    Unit();
    ~Unit() override;
    Unit(const Unit& other);
    Unit& operator=(const Unit&) = delete;

    // --- tuning values and identity ---
    float scaleModifier = 1.0f;
    float BARRICADE_WIDTH = 1.25f;
    float USER_CONTROLLED_SPEED = 1.3f;
    float DEFAULT_USER_CONTROLLED_SPEED = 1.0f;
    float USER_CONTROLLED_EXTRA_SPEED = 1.3f;
    float SKIN_HEALTH_EXTRA = 1.2f;
    std::int32_t id = -1;
    Type type = Type::NONE;
    Type prefabType = Type::NONE;
    Team* team = nullptr;
    std::int32_t teamPlayerId = 1;
    Owned<Ai> ai;
    Owned<UnitStatus> unitStatus;
    bool hasInited = false;
    bool isZombie = false;
    bool isAbleToUseAbilities = true;
    bool isSpawnedAsReinforcement = false;
    bool _isAiDisabled = false;
    bool shouldTeamLoseIfThisUnitDies = false;
    bool isSpawnedFromUndeadSkin = false;
    bool isFlyer = false;
    bool canAttackFlyer = false;
    bool isCapture = false;
    std::int32_t guardPoint = 0;
    std::int32_t targetId = -1;

    // --- health and combat ---
    std::vector<Unit*> targetsToHitWithSplash;
    float height = 0.0f;
    float userControlledDamageMultiplier = 2.0f;
    bool hasUserControlSpeedBoost = false;
    float attackSpeedModifier = 1.0f;
    float customAttackSpeedModifier = 1.0f;
    float attackRange = 1.5f;
    float attackRangeSecondLine = 1.5f;
    float lastDamagedTime = 0.0f;
    Unit* lastInflictor = nullptr;
    float health = 100.0f;
    bool _isBoss = false;
    float attackPushPower = 5000.0f;
    float attackDamage = 50.0f;
    float maxHealth = 100.0f;
    bool _doesAlwaysAttack = false;
    bool doesAlwaysAttackStatue = false;
    bool hasHit = true;
    float lastBlockTime = 0.0f;
    float blockTime = 0.0f;
    float timeStunnedTill = 0.0f;
    float headShotBonusDamage = 30.0f;
    float healthMutliplier = 1.0f;
    float damageMultiplier = 1.0f;
    std::int32_t critBonusDamageInflictedToSelf = 0;
    std::int32_t lifeStealed = 0;
    float healthPercentageToSkirmishUntil = 0.8f;
    float attackRangeMultiplier = 1.0f;
    float _lastTimeDamagedATarget = 0.0f;
    float ProtectEndTime = 0.0f;
    float ProtectPower = 0.0f;

    // --- status effects ---
    float burnStartTime = -524288.0f;
    float burnLastBurn = -524288.0f;
    float slowStartTime = -524288.0f;
    bool hasBeenSlowed = false;
    float timeSlowStops = -524288.0f;
    bool canNotBeStunned = false;
    float freezeStartTime = -524288.0f;
    bool hasBeenFrozen = false;
    float _currentBurnDamagePerSecond = 8.0f;
    std::int32_t poisonPerPeriod = 0;
    float poisonTimePeriod = 2.0f;
    float lastPoisonTime = 0.0f;
    float _freezeTimeScale = 0.0f;
    bool isInStealth = false;
    float stoneEndTime = 0.0f;
    std::vector<float> originAniTimeScale;
    bool isInStone = false;
    float lastHurricanTime = 0.0f;
    engine::Object* electricEffect = nullptr;
    float lastElectricTime = 0.0f;
    std::int32_t electricTimes = 0;

    // --- movement and physics ---
    float directionFacing = 1.0f;
    float intendedRunDirection = 1.0f;
    float runModifier = 1.7f;
    float runOverrideModifier = 1.0f;
    float stoppingDrag = 0.0f;
    float runningDrag = 0.0f;
    float blockingDrag = 0.0f;
    float staticDrag = 10.0f;
    float runPower = 50.0f;
    std::int32_t extraRunPower = 0;
    bool arrowWasStuckIn = false;
    float lastRunCommand = 0.0f;
    engine::Vec3 originalScale{1, 1, 1};
    engine::Vec3 originalBoxColliderScale{1, 1, 1};
    bool hasSetBoxColliderScale = false;
    float lastProjectileShotAtMe = -524288.0f;
    bool isBeingReaped = false;
    float originalSkeletonZ = 0.0f;
    float z = 0.0f;
    float dz = 0.0f;
    float pushAwayFactor = 1.0f;
    bool isInSimpleColliderMode = true;
    std::vector<Collider2D*> allBodyColliders;
    std::vector<engine::Object*> allBoneFollowers;
    std::int32_t boneIndex = 0;
    Rigidbody2D* rigidbody2d = nullptr;
    Collider2D* collider2d = nullptr;
    BoxCollider2D* boxCollider2d = nullptr;
    Collider2D* critCollider2d = nullptr;
    Collider2D* headShotCollider2d = nullptr;
    AnalogPhysics* analogPhysics = nullptr;
    float lastGoToPhysX = 0.0f;
    FixedPoint::VInt3 nextFramePos;
    FixedPoint::VInt3 currentFramePos;
    bool canFrameMove = false;
    FixedPoint::VInt3 nextScale;
    FixedPoint::VInt3 currentScale;
    bool canFramescale = false;
    Rect matchBodyCollider;
    Rect matchHeadCollider;
    engine::Object* headArrowPos = nullptr;
    engine::Object* bodyArrowPos = nullptr;
    Shield* shield = nullptr;
    std::int32_t tieRange = 0;
    FixedPoint::VInt3 tieCenter;
    std::int32_t tieTime = 0;

    // --- animation ---
    SkeletonAnimation* skeletonAnimation = nullptr;
    SkeletonRenderer* skeletonRenderer = nullptr;
    std::vector<std::string> runAnimations, runWhileBlockingAnimations, standAnimations,
        transitionToStandAnimations, standWhileBlockingAnimations, attackAnimations,
        attackAnimationsSecondLine, attackWhileBlockingAnimations, deathAnimations;
    std::vector<std::string> cheeringAnimations{"Cheering"};
    std::vector<std::string> headShotDeathAnimations{"Death-Headshot"};
    std::string headShotFrontDeathAnimation = "Death-Headshot-Forward";
    std::vector<std::string> headShotSpearDeathAnimations{"Death-Headshot-Raruzeze-Spear", "Death-Headshot-Spear"};
    std::string headShotSpearFrontDeathAnimation = "Death-Headshot-Forward-Spear";
    std::vector<std::string> blockAnimations, idleAnimations, fallAnimations, fallLongAnimations, knockdownAnimations;
    float _lastIdleAnimationPlayTime = 0.0f;
    float _nextIdleAnimationGapTime = 0.0f;
    float idleAnimationChance = 0.0001f;
    float idleAnimationGapTime = 8.0f;
    float timeAfterStandingThatCanIdle = 5.0f;
    std::string unitSelectedAnimation = "Control-Unit1";
    float hitAnimationAlpha = 1.0f;
    std::vector<std::string> hitFrontHeadSmall, hitFrontHeadBig, hitBackHeadSmall, hitBackHeadBig, hitFrontMidSmall,
        hitFrontMidBig, hitBackMidSmall, hitBackMidBig;
    std::string neutralAnimationAfterBlocking;
    SkeletonAnimationClip* basicRunWithOnlyArms = nullptr;
    TrackEntry* currentHitAnimation = nullptr;
    float _timeTransitionedToStanding = 0.0f;

    // --- appearance, sound and health bar ---
    Color bloodColor{1, 0, 0, 1};
    Color enemyBloodColor{0, 0, 0, 1};
    Color poisonDamageColor{0, 0, 0, 1};
    std::string enemySkin;
    std::string skin;
    engine::Vec3 originalHealthBarScale{1, 1, 1};
    SkeletonSlot* starSlot = nullptr;
    std::string slot_helm, slot_weapon, slot_arrow1, slot_bag, slot_quiver;
    HealthBar* healthBar = nullptr;
    float healthBarHeadOffset = 0.08f;
    float healthBarScalingRatio = 1.0f;
    std::string spawnSound = "Spawn";
    std::string deathSound = "Death";
    std::string headShotDeathSound;
    std::string painSound = "Pain";
    std::string impactSound = "ImpactGeneric";
    std::string strikeSound = "StrikeGeneric";
    std::string blockSound = "BlockGeneric";
    float lastHealthChange = 0.0f;
    float healthBarShowTimeAfterChange = 5.0f;
    SkeletonSlot* swooshSlot = nullptr;
    Skin* currentSkin = nullptr;
    std::int32_t skinLevelOverride = 0;
    float _lastTimePainSound = 0.0f;
    MeshRenderer* meshRenderer = nullptr;
    Color replaceColor{0, 0, 0, 1};
    Color friendlyColor{0, 0, 0, 1};
    Color enemyColor{0.6156863f, 0, 0, 1};

    // --- stance, garrison and general command ---
    Formation::Group formationGroup = Formation::Group::MEELEE;
    float lastGarrisonHealthTime = 0.0f;
    float garrisonHealRatePerSecond = 4.0f;
    float garrisonTimePeriod = 2.0f;
    bool isGeneral = false;
    std::vector<Type> generalType;
    Team::Stance stance = Team::Stance::GARRISON;
    bool isCenter = false;
    float _lastPosition = 0.0f;
    bool isAlone = false;
    bool isInCommandSelectTarget = false;
    Unit* commandSelectTarget = nullptr;
    float generalCommandSelectTagetTime = 0.0f;
    float generalCommandSelectTagetEndTime = 0.0f;
    float generalCommandSelectTagetRateTime = 30.0f;
    float generalCommandSelectTagetLastTime = -30.0f;
    float generalCommandSelectTagetContinueTime = 8.0f;
    bool _shouldTeamController = true;
    Unit* leader = nullptr;
    std::int32_t generalLeadNums = 4;
    std::vector<Unit*> generalLeadList;
    float draft = 0.0f;
    bool generalShouldMoveScreen = false;
    Owned<SelectedUnit> selectedUnit;

    // --- undead spawning ---
    std::string boneToSpawnDeadFrom = "bone";
    Type deadToSpawn = Type::ZOMBIE;
    float deadHealthModifier = 1.0f;
    float deadScaleModifier = 1.0f;

    // ================= virtual operations, slots 4 to 85 =================
    /* 4 */ virtual bool IsMatchController() const;
    /* 5 */ virtual bool CanUseFrameMove() const { return true; }
    /* 6 */ virtual bool CanHide() const;
    /* 7 */ virtual bool GetIsBeingReaped() const { return isBeingReaped; }
    /* 8 */ virtual void SetIsBeingReaped(bool value) { isBeingReaped = value; }
    /* 9 */ virtual bool ShouldUseSimpleColliderMode() const;
    /* 10 */ virtual void Mine() {}
    /* 11 */ void awake() override;  // the creation step
    /* 12 */ virtual void UpdateBattleFieldScale();
    /* 13 */ virtual void Init(Team* team);
    /* 14 */ virtual void UnitAnimationEvent(TrackEntry* trackEntry, const AnimationEvent* e);
    /* 15 */ virtual void SetToSetupPose();
    /* 16 */ virtual void CreateHealthBar();
    /* 17 */ virtual void SetHealthBarPositionBox2D(bool isFirst);
    /* 18 */ virtual void SetHealthBarPosition(bool isFirst);
    /* 19 */ virtual void SetSlots(SkeletonRenderer* s);
    /* 20 */ virtual void SetSlot(SkeletonRenderer* s, const std::string& slot, const std::string& attachment);
    /* 21 */ virtual void SetSlot(SkeletonGraphic* s, const std::string& slot, const std::string& attachment);
    /* 22 */ virtual bool MustRunAtFullTimeScale() const;
    /* 23 */ virtual void LateUpdateLogic() {}
    /* 24 */ virtual void FixedUpdateLogic();  // the fixed-step logic
    /* 25 */ virtual void GeneralUpdateFormation();
    /* 26 */ virtual float AttackAddForceScale() const { return 1.0f; }
    /* 27 */ virtual void PushOffStatues() {}
    /* 28 */ virtual void PreventFromGoingPastTie();
    /* 29 */ virtual void PreventFromGoingPastBarricades();
    /* 30 */ virtual void PreventFromGoingPastDerarov();
    /* 31 */ virtual void PushApart() {}
    /* 32 */ virtual void Poison(std::int32_t amount);
    /* 33 */ virtual void FaceDirection(float direction);
    /* 34 */ virtual void UpdateHealthBar();
    /* 35 */ virtual float GetRunModifier() const;
    /* 36 */ void update() override;  // the frame entry
    /* 37 */ virtual void UpdateLogic();
    /* 38 */ virtual void SetRenderLayer();
    /* 39 */ virtual void UpdateRunStandIdleAnimations();
    /* 40 */ virtual void RunUpdate();
    /* 41 */ virtual void RunUpdateWhenPreviouslyWasStanding();
    /* 42 */ virtual void DirectionFacingUpdate();
    /* 43 */ virtual void UpdateDrag();
    /* 44 */ virtual void Run(float x, float y, bool shouldFaceDirection);
    /* 45 */ virtual bool IsStunned() const;
    /* 46 */ virtual bool CanAttack() const;
    /* 47 */ virtual bool StanceAllowsAttacking() const;
    /* 48 */ virtual void Attack();
    /* 49 */ virtual float DetermineAttackSpeed() const;
    /* 50 */ virtual bool ReleaseAttack() { return true; }
    /* 51 */ virtual bool CanBlockAttack() const;
    /* 52 */ virtual void Hit();
    /* 53 */ virtual void HitWithDamage(float damage, DamageType damageType);
    /* 54 */ virtual void SplashDamage(engine::Vec3 position, float amount, Unit* targetHit);
    /* 55 */ virtual bool CanBePushed() const { return true; }
    /* 56 */ virtual void SplashDamageUnit(Unit* unit, float amount);
    /* 57 */ virtual Unit* FindTargetHit(float attackRange, float attackRangeSecondLine);
    /* 58 */ virtual bool CanReceiveReflectDamage() const { return true; }
    /* 59 */ virtual void DamagedATarget();
    /* 60 */ virtual void Damage(float amount, float direction, Unit* inflictor, bool isHeadShot, bool isBlockable,
                                 DamageType damageType, bool isCrit, engine::Vec3 arrowHitLocation,
                                 bool canApplyDamageToback);
    /* 61 */ virtual bool CanApplyHitAnimation() const { return !isInStone; }
    /* 62 */ virtual void ApplyHitAnimation(float damagePercentOfHealth, bool isFront, bool isHead);
    /* 63 */ virtual std::string SelectHitAnimation(float damagePercentOfHealth, bool isFront, bool isHead);
    /* 64 */ virtual void Freeze();
    /* 65 */ virtual bool CanBeFrozen() const { return !_isBoss; }
    /* 66 */ virtual void Slow(bool showEffect, float timeToSlowFor);
    /* 67 */ virtual void UpdateSlow();
    /* 68 */ virtual float GetSlowTimeScale() const { return SLOW_TIMESCALE; }
    /* 69 */ virtual void Burn(float burnAmount);
    /* 70 */ virtual void Kill(bool isHeadShot, float dir, bool isSpearHeadShot, Unit* inflictor);
    /* 71 */ virtual void Remove();
    /* 72 */ virtual bool IsAtEndOfAttackAnimationAndSoCanNotChangeDirections() const;
    /* 73 */ virtual bool IsAttacking(bool checkIfCloseToFinishing) const;
    /* 74 */ virtual bool IsAttackingWhileBlocking() const;
    /* 75 */ virtual bool CanRun() const;
    /* 76 */ virtual bool IsInGeneralLeader() const;
    /* 77 */ virtual bool UpdatePlayerInterface() { return false; }
    /* 78 */ virtual void Stun(float t, bool shouldFall);
    /* 79 */ virtual void SetSlotsFromCampaignData(SkeletonAnimation* skeletonAnimation,
                                                   bool shouldUseCampaignUpgradeLevel) {}
    /* 80 */ virtual void SetSlotsForSkinSelect(SkeletonGraphic* s, Skin* skin, std::int32_t level) {}
    /* 81 */ virtual bool IsMassive() const { return false; }
    /* 82 */ virtual bool CanCheer() const;
    /* 83 */ virtual void Stone(float time);
    /* 84 */ virtual std::vector<Unit*> FindTargets(engine::Vec3 position, float range, std::int32_t numCanHit,
                                                    Team* selectTeam, bool isOnlyInFront, bool hitBarricade);
    /* 85 */ virtual bool IsInElectric() const;

    // Offline entry points of the engine; in a match the match loop calls the logic itself.
    void lateUpdate() override;   // the late entry
    void fixedUpdate() override;  // runs the fixed-step logic offline

    // --- properties ---
    float BurnStartTime() const { return burnStartTime; }
    void BurnStartTime(float v) { burnStartTime = v; }
    float BurnLastBurn() const { return burnLastBurn; }
    void BurnLastBurn(float v) { burnLastBurn = v; }
    float SlowStartTime() const { return slowStartTime; }
    void SlowStartTime(float v) { slowStartTime = v; }
    bool HasBeenSlowed() const { return hasBeenSlowed; }
    void HasBeenSlowed(bool v) { hasBeenSlowed = v; }
    float FreezeStartTime() const { return freezeStartTime; }
    void FreezeStartTime(float v) { freezeStartTime = v; }
    float LastDamagedTime() const { return lastDamagedTime; }
    void LastDamagedTime(float v) { lastDamagedTime = v; }
    bool doesAlwaysAttack() const { return _doesAlwaysAttack; }
    void doesAlwaysAttack(bool v) { _doesAlwaysAttack = v; }
    float TimeStunnedTill() const { return timeStunnedTill; }
    void TimeStunnedTill(float v) { timeStunnedTill = v; }
    bool HasInited() const { return hasInited; }
    void HasInited(bool v) { hasInited = v; }
    float LastTimeDamagedATarget() const { return _lastTimeDamagedATarget; }
    void LastTimeDamagedATarget(float v) { _lastTimeDamagedATarget = v; }
    float LastGoToPhysX() const { return lastGoToPhysX; }
    void LastGoToPhysX(float v) { lastGoToPhysX = v; }
    std::int32_t TeamPlayerId() const { return teamPlayerId; }
    void TeamPlayerId(std::int32_t v) { teamPlayerId = v; }
    UnitStatus* GetUnitStatus() const { return unitStatus.get(); }
    const FixedPoint::VInt3& NextFramePos() const { return nextFramePos; }
    void NextFramePos(const FixedPoint::VInt3& v) { nextFramePos = v; }
    const FixedPoint::VInt3& CurrentFramePos() const { return currentFramePos; }
    void CurrentFramePos(const FixedPoint::VInt3& v) { currentFramePos = v; }
    bool CanFrameMove() const { return canFrameMove; }
    void CanFrameMove(bool v) { canFrameMove = v; }
    const FixedPoint::VInt3& NextScale() const { return nextScale; }
    void NextScale(const FixedPoint::VInt3& v) { nextScale = v; }
    const FixedPoint::VInt3& CurrentScale() const { return currentScale; }
    void CurrentScale(const FixedPoint::VInt3& v) { currentScale = v; }
    bool CanFramescale() const { return canFramescale; }
    void CanFramescale(bool v) { canFramescale = v; }
    float lastPosition() const { return _lastPosition; }
    void lastPosition(float v) { _lastPosition = v; }
    const std::vector<float>& OriginAniTimeScale() const { return originAniTimeScale; }
    void OriginAniTimeScale(std::vector<float> v) { originAniTimeScale = std::move(v); }
    std::int32_t TieTime() const { return tieTime; }
    void TieTime(std::int32_t v) { tieTime = v; }
    const std::vector<std::string>& DeathAnimations() const { return deathAnimations; }
    void DeathAnimations(std::vector<std::string> v) { deathAnimations = std::move(v); }
    bool IsBeingReaped() const { return GetIsBeingReaped(); }
    void IsBeingReaped(bool v) { SetIsBeingReaped(v); }
    bool ShouldTeamLoseIfThisUnitDies() const { return shouldTeamLoseIfThisUnitDies; }
    void ShouldTeamLoseIfThisUnitDies(bool v) { shouldTeamLoseIfThisUnitDies = v; }
    bool IsAiDisabled() const { return _isAiDisabled; }
    void IsAiDisabled(bool v) { _isAiDisabled = v; }
    std::int32_t TargetId() const { return targetId; }
    void TargetId(std::int32_t v) { targetId = v; }
    float AttackDamage() const { return attackDamage; }
    std::int32_t PoisonPerPeriod() const { return poisonPerPeriod; }
    const std::vector<std::string>& StandAnimations() const { return standAnimations; }

    // trunc(runPower × 4096) + extraRunPower × 4096.
    std::int32_t RunPower() const;
    bool isGarrisoned() const { return stance == Team::Stance::GARRISON; }
    engine::Vec3 Position() const;
    void Position(engine::Vec3 p);
    bool shouldTeamController() const { return isInCommandSelectTarget || _shouldTeamController; }
    void shouldTeamController(bool v) { _shouldTeamController = v; }

    // Dead once health in fixed point is at most 0.
    bool IsDead() const;
    // In a match: timeline layer 0 is FALL.
    bool IsFalling() const;
    // Starts or holds a block.
    void Block();
    // The two steps the match loop still gives a unit it does not drive.
    void HealWhenGarrisonedFixedUpdate();
    void PoisonFixedUpdate();
    // One rendered frame of the skeleton (the animation pass).
    void AnimationStep(float dt);
    // The transform whose local scale the interpolation pass sets: the skeleton's object
    // (its parent for the element kinds); null without a skeleton.
    engine::Transform* ScaleTarget() const;
};

}  // namespace ardenfall
