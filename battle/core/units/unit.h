#pragma once
// Base of every fighting body of a battle: soldiers, workers, statues, the centre tower,
// barricades, shields and undead. An engine component on a pooled object, so one
// instance lives through many spawns. The unit kinds subclass it and override the
// virtual operations below.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/core/fixedpoint/owned.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/fwd.h"
#include "battle/core/team/formation.h"
#include "battle/core/team/team.h"
#include "battle/core/units/health_tick.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/core/units/unit_type.h"
#include "engine/core/component.h"
#include "engine/core/fwd.h"
#include "engine/core/vec3.h"
#include "engine/physics/fwd.h"

namespace ardenfall {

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

    // One hit's flags through the damage pipeline; a new one per hit.
    struct DamageParameters {
        bool isCrit = false;
        bool isBlockable = false;  // read only by the kinds that block whole hits
        bool isHeadshot = false;
        bool canApplyDamageToBack = true;
        std::optional<engine::Vec3> arrowHitLocation;
        float direction = 0.0f;  // +1 or -1; 0 for undirected damage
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
    // The steered unit's regeneration timer, shared by every unit of the running battle.
    static float& lastHealthRegenTime() { return Battle::Current().lastHealthRegenTime; }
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
    bool isSelectable = true;  // whether the player may select it (summons may say no)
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
    float blockTime = -524288.0f;  // long ago: a new unit is not mid-block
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
    float lastHurricanTime = -524288.0f;  // long ago: never caught by a hurricane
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
    std::vector<engine::Collider2D*> allBodyColliders;
    std::vector<engine::Object*> allBoneFollowers;
    std::int32_t boneIndex = 0;
    engine::Rigidbody2D* rigidbody2d = nullptr;
    engine::Collider2D* collider2d = nullptr;
    engine::BoxCollider2D* boxCollider2d = nullptr;
    engine::Collider2D* critCollider2d = nullptr;
    engine::Collider2D* headShotCollider2d = nullptr;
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
    // Structures (statues, barricades, the tower) are hit in a match only through these
    // boxes, [x, y, width, height] about the object's position, neither scaled nor mirrored.
    std::vector<Rect> matchBoxes;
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
    Owned<ardenfall::SelectedUnit> selectedUnit;

    // --- undead spawning ---
    std::string boneToSpawnDeadFrom = "bone";
    Type deadToSpawn = Type::ZOMBIE;
    float deadHealthModifier = 1.0f;
    float deadScaleModifier = 1.0f;
    float deadDamageMultiplier = 1.0f;

    // --- one life of the pooled object ---
    // Init starts a new life. The delayed steps of a death (the body's removal, its rising,
    // the weapon trail) carry the life they belong to and do nothing once the pool has
    // handed the object out again.
    std::uint32_t life = 0;
    // Kill has run in this life: a second call (a level ending a unit that has just died)
    // changes nothing.
    bool killedThisLife = false;

    // --- what unit kinds override ---
    virtual bool IsMatchController() const;
    virtual bool CanUseFrameMove() const { return true; }
    virtual bool CanHide() const;
    virtual bool GetIsBeingReaped() const { return isBeingReaped; }
    virtual void SetIsBeingReaped(bool value) { isBeingReaped = value; }
    virtual bool ShouldUseSimpleColliderMode() const;
    virtual void Mine() {}
    void awake() override;  // the creation step
    virtual void UpdateBattleFieldScale();
    virtual void Init(Team* team);
    // The AI a unit fights under when its kind brings none of its own: Init makes the plain
    // AI (its draws, place and goal) and hands it to this factory, which the unit kinds
    // install; without one the plain AI stays and the unit only stands.
    using FightingAiFactory = std::unique_ptr<Ai> (*)(const Ai& plain);
    static void InstallFightingAi(FightingAiFactory factory) { fightingAiFactory_ = factory; }
    static inline FightingAiFactory fightingAiFactory_ = nullptr;
    virtual void UnitAnimationEvent(TrackEntry* trackEntry, const AnimationEvent* e);
    virtual void SetToSetupPose();
    virtual void CreateHealthBar();
    virtual void SetHealthBarPositionBox2D(bool isFirst);
    virtual void SetHealthBarPosition(bool isFirst);
    virtual void SetSlots(SkeletonRenderer* s);
    virtual void SetSlot(SkeletonRenderer* s, const std::string& slot, const std::string& attachment);
    virtual void SetSlot(SkeletonGraphic* s, const std::string& slot, const std::string& attachment);
    virtual bool MustRunAtFullTimeScale() const;
    virtual void LateUpdateLogic() {}
    virtual void FixedUpdateLogic();  // the fixed-step logic
    virtual void GeneralUpdateFormation();
    virtual float AttackAddForceScale() const { return 1.0f; }
    virtual void PushOffStatues() {}
    virtual void PreventFromGoingPastTie();
    virtual void PreventFromGoingPastBarricades();
    virtual void PreventFromGoingPastDerarov();
    virtual void PushApart() {}
    virtual void Poison(std::int32_t amount);
    virtual void FaceDirection(float direction);
    virtual void UpdateHealthBar();
    virtual float GetRunModifier() const;
    void update() override;  // the frame entry
    virtual void UpdateLogic();
    virtual void SetRenderLayer();
    virtual void UpdateRunStandIdleAnimations();
    virtual void RunUpdate();
    virtual void RunUpdateWhenPreviouslyWasStanding();
    virtual void DirectionFacingUpdate();
    virtual void UpdateDrag();
    virtual void Run(float x, float y, bool shouldFaceDirection);
    virtual bool IsStunned() const;
    virtual bool CanAttack() const;
    virtual bool StanceAllowsAttacking() const;
    virtual void Attack();
    // How long an attack holds the unit's attack state, in 1/4096 s: most of the clip.
    virtual std::int32_t AttackStateDuration() const;
    virtual float DetermineAttackSpeed() const;
    virtual bool ReleaseAttack() { return true; }
    virtual bool CanBlockAttack() const;
    virtual void Hit();
    virtual Unit* HitWithDamage(float damage, DamageType damageType);
    virtual void SplashDamage(engine::Vec3 position, float amount, Unit* targetHit);
    virtual bool CanBePushed() const { return true; }
    virtual void SplashDamageUnit(Unit* unit, float amount);
    virtual Unit* FindTargetHit(float attackRange, float attackRangeSecondLine);
    virtual bool CanReceiveReflectDamage() const { return true; }
    virtual void DamagedATarget();
    virtual void Damage(float amount, float direction, Unit* inflictor, bool isHeadShot, bool isBlockable,
                        DamageType damageType, bool isCrit, std::optional<engine::Vec3> arrowHitLocation,
                        bool canApplyDamageToback);
    virtual bool CanApplyHitAnimation() const { return !isInStone; }
    virtual void ApplyHitAnimation(float damagePercentOfHealth, bool isFront, bool isHead);
    virtual const std::string& SelectHitAnimation(float damagePercentOfHealth, bool isFront, bool isHead);
    virtual void Freeze();
    virtual bool CanBeFrozen() const { return !_isBoss; }
    virtual void Slow(bool showEffect, float timeToSlowFor);
    virtual void UpdateSlow();
    virtual float GetSlowTimeScale() const { return SLOW_TIMESCALE; }
    virtual void Burn(float burnAmount);
    virtual void Kill(bool isHeadShot, float dir, bool isSpearHeadShot, Unit* inflictor);
    virtual void Remove();
    virtual bool IsAtEndOfAttackAnimationAndSoCanNotChangeDirections() const;
    virtual bool IsAttacking(bool checkIfCloseToFinishing) const;
    virtual bool IsAttackingWhileBlocking() const;
    virtual bool CanRun() const;
    virtual bool IsInGeneralLeader() const;
    virtual bool UpdatePlayerInterface() { return false; }
    virtual void Stun(float t, bool shouldFall);
    virtual void SetSlotsFromCampaignData(SkeletonAnimation* skeletonAnimation,
                                          bool shouldUseCampaignUpgradeLevel) {}
    virtual void SetSlotsForSkinSelect(SkeletonGraphic* s, Skin* skin, std::int32_t level) {}
    virtual bool IsMassive() const { return false; }
    virtual bool CanCheer() const;
    virtual void Stone(float time);
    virtual std::vector<Unit*> FindTargets(engine::Vec3 position, float range, std::int32_t numCanHit,
                                           Team* selectTeam, bool isOnlyInFront, bool hitBarricade);
    virtual bool IsInElectric() const;

    // --- kind hooks ---
    // What the battle rules ask of a unit kind without naming the kind. Each default is the
    // answer of every kind that has no such part, so only the kinds concerned override them.
    // The bow of a bow kind (aim, draw, castle-archer flags); null without one.
    virtual BowState* Bow() { return nullptr; }
    virtual const BowState* Bow() const { return nullptr; }
    // An element kind: free to merge (not merging already). No other kind merges.
    virtual bool CanFit() const { return false; }
    // An element kind starts merging with `units`, becoming `targetType` (NONE: it is one of
    // the merged parts). Others ignore it.
    virtual void StartFitWith(const std::vector<Unit*>& units, Type targetType) {}
    // An element kind scales the holder of its figure rather than the figure (ScaleTarget).
    virtual bool ScalesFigureHolder() const { return false; }
    // An undead kind made from a player's build queue in a match. Others ignore it.
    virtual void SetIsController(bool value) {}
    // An undead kind told by a spawn group whether it rises out of the ground. Others ignore it.
    virtual void SetIsRiser(bool value) {}
    // A miner's bag size and mining rate scaled by a level override. Others ignore it.
    virtual void SetMiningOverrides(float minerBagSizeMultiplier, float minerMiningRateMultiplier) {}
    // A rallying spear bearer (stand in): enemies cannot walk past it.
    virtual bool IsInStandIn() const { return false; }
    // A bomber that has not exploded yet: it still runs its logic and late steps when dead.
    virtual bool HasYetToExplode() const { return false; }

    // Offline entry points of the engine; in a match the match loop calls the logic itself.
    void lateUpdate() override;   // the late entry
    void fixedUpdate() override;  // runs the fixed-step logic offline

    // --- damage pipeline: the steps in the order the pipeline runs them ---
    void ApplySound(Unit* inflictor, const DamageParameters* damageParameters);
    bool ItHitToBack(Unit* inflictor, const DamageParameters* damageParameters) const;
    float ApplyDamageModifiersBeforeHealthTick(float amount, Unit* inflictor, DamageParameters* damageParameters);
    void CreateHealthTick(float amount, Unit* inflictor, const DamageParameters* damageParameters);
    void CreateParticleDamageEffects(float amount, Unit* inflictor, const DamageParameters* damageParameters);
    void ApplyDamageReflect(float amount, Unit* inflictor, const DamageParameters* damageParameters);
    void ApplyBurn(Unit* inflictor, const DamageParameters* damageParameters);
    void ApplySlow(Unit* inflictor);
    void ApplyFreeze(Unit* inflictor);
    void RemoveHealth(float amount);
    void ApplyLifeSteal(float amount, Unit* inflictor);
    void KillAfterTakingDamage(Unit* inflictor, const DamageParameters* damageParameters);
    void ApplyCharge(Unit* inflictor, const DamageParameters* damageParameters);
    // --- damage helpers ---
    // The victim faces the way the blow travels.
    bool IsHitToBack(float direction, const Unit* inflictor) const;
    // Hit by a hurricane within the last 5 s.
    bool IsInHurricanTornado() const;
    void CreateBloodSplat(float amount, Unit* inflictor, const DamageParameters* damageParameters);
    void PlayDamageSound(Unit* inflictor);
    // At most one pain sound per 2 s.
    void PlayPainSound();
    static void UpdateAchievementsForUnitControlledKills(Unit* inflictor, Unit* target);
    // A random element; "" for an empty list.
    const std::string& PickAnimationFromArray(const std::vector<std::string>& anims) const;
    void HitAnimationAlphaUpdate(TrackEntry* trackEntry);
    // 1 - (1 - x)^3 in 1/4096 steps.
    static float EaseOutCubic(float x);
    static bool HasBeenKilled(float health);
    // The floating number's kind for a kind of damage.
    static HealthTick::DisplayType DisplayTypeFromDamageType(DamageType damageType);
    static bool ShouldPlayDamageSounds(const DamageParameters* damageParameters);
    void AddLifeSteal(std::int32_t amount) { lifeStealed += amount; }
    // Heals the pending stolen health.
    void ApplyLifeSteal();

    // --- status effects ---
    bool IsBurnt() const;
    void UpdateBurn();
    // Slowed and not in a hurricane.
    bool IsSlowed() const;
    bool IsFrozen() const { return hasBeenFrozen; }
    void UpdateFreeze();
    bool IsPoisoned() const { return poisonPerPeriod > 0; }
    // Not a boss and has fall animations.
    bool CanFall() const;
    // Ends petrification's look and its animation freeze.
    void SendStoneTimescale();
    // Marks the unit electrified (counting repeated hits within 8 s).
    void Electric();

protected:
    // The pipeline behind the public Damage.
    void Damage(float amount, Unit* inflictor, DamageParameters& damageParameters);

public:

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
    // One rendered frame of the figure in a match (the animation pass): advances it by the
    // frame's real time; the bow kinds then pose their draw and aim (PoseDrawAndAim).
    void AnimationStep(float dt);
    // A bow kind's part of the animation pass: its held draw while its timeline layer
    // `drawLayer` is in ATTACK, then its bow from the aim (PoseBowBone). Presentation only.
    virtual void PoseDrawAndAim(std::int32_t drawLayer) {}
    // Turns the bow bone ("bone3") to `aim` degrees on the 1/4096 grid, less its 4 degree rest.
    void PoseBowBone(float aim);
    // The transform whose local scale the interpolation pass sets: the skeleton's object
    // (its parent for the element kinds); null without a skeleton.
    engine::Transform* ScaleTarget() const;

    // --- animation states and blocking ---
    // Offline these read the skeleton's tracks; in a match the animation timeline.
    void StandAfterWasPreviouslyRunning();
    void StandAndIdleUpdate();
    // Gives a body with nothing on track 0 a stand animation.
    void SetAnAnimationIfNoneSet();
    bool IsRunning() const;
    bool IsInIdle() const;
    bool IsInUnitSelectAnimation() const;
    bool ShouldBeStandingButIsCurrentlyRunning() const;
    bool ShouldRunButIsCurrentlyStanding() const;
    bool ShouldPlayTransitionToStandAnimation() const;
    // Draws from the random source once both time tests pass.
    bool ShouldPlayAnIdleAnimation();
    // One draw; "" without a draw for an empty list.
    const std::string& RandomAnimation(const std::vector<std::string>& animations) const;
    bool IsFacing(engine::Vec3 position) const;
    // Within BLOCK_COOLDOWN of the last block order and not attacking.
    bool IsBlocking() const;
    void InBlockUpdate();
    void NotBlockingUpdate();
    bool IsInBlockAnimation() const;
    bool IsInBlockTransition() const;

    // --- attack ---
    bool ShouldAttackWithBlockAttack() const;
    // Notes that a block took part of a blow.
    void BlockAttack();

    // --- movement, walls and physics ---
    // Applies a run force (x, y), limited to the unit's run force.
    void BaseRun(float x, float y, bool shouldFaceDirection);
    // Ignores 0; keeps the factor cut to a multiple of 1/4096.
    void SetRunOverrideModifier(float m);
    // Not late in an attack and not stunned.
    bool CanChangeDirection() const;
    // The side's wall moved by WALL_THICKNESS toward the side's front; 0 without a wall.
    float WallBoundary() const;
    bool IsXBehindWall(float x) const;
    bool IsBehindWall() const;
    // Keeps the body inside the battlefield rows and sets its drag.
    void PhysicsDragAndBounds();
    void PsuedoZAxisFixedUpdate();
    void PushUnGarrisonedUnitsOutOfBaseFixedUpdate();
    // Stops the unit 1.2 units in front of the enemy wall.
    void PreventUnitFromGoingPastEnemyWall();
    void SetToSimpleColliderMode(bool mode);
    void ProjectileJustShotAtMe();
    void SetArrowWasStuckIn();
    // Brings one bone follower up to date per call, in turn.
    void UpdateBoneFollowers();
    // The object of the first bone follower under the skeleton, found once.
    engine::Object* GetSkeleRoot();
    engine::Object* skeleRoot = nullptr;
    // Copies the object's position into the match body.
    void SyncPositionToPhysics(bool isAll);
    void AutoSyncPositionToPhysics();
    void TransBox2D(engine::Object*) {}

    // --- frame upkeep ---
    // Own stance GARRISON, not player-controlled and behind the side's wall.
    bool IsGarrisoned() const;
    // Petrified until stoneEndTime; ends the petrification once the time has come.
    bool IsInStone();
    // Adds whole health points, at most up to the maximum.
    void Heal(std::int32_t amount, bool canCure, bool isLifeSteal);
    // True when the end of the battle took over the frame.
    bool EndOfGameAnimationUpdate();
    void ReapFixedUpdate();
    void HealWhenUnitIsSelectedFixedUpdate();
    void UpdateHitAnimation();
    void BlockUpdate();
    // The selected unit of its own team player, steered by the player's stick.
    bool IsUserControlled() const;

    // --- general command ---
    bool CanGeneralCommanSelectTarget() const;
    void GeneralCommandSelectTarget(Unit* unit, bool shouldUseTime);
    void GeneralCommandDeSelectTarget();
    void SetMoveScreen() { generalShouldMoveScreen = true; }
    // Share of the cooldown passed (grows past 1 once it is over).
    float GetCommandSelectTargetCooldown() const;
    // Command time left.
    float GetCommandSelectTargetTime() const;

    // --- death, removal and rising as undead ---
    // Schedules the body's rising or its removal after a delay set by the free pooled units.
    void DetermineRemoveOrSpawnAsDead(Unit* inflictor);
    // Skins apply and the unit's own skin raises its body.
    bool ShouldSpawnDeadOnDeath() const;
    // The killer exists, skins apply, its skin raises the dead and it is player-controlled.
    bool WasLastHitByUnitThatCausesDeadSpawnOnDeath(const Unit* inflictor) const;
    // Builds the undead on the side now (the match path) and removes the body.
    void SpawnAsUndeadOnTeam(Team* teamToSpawnOn);
    // The same after waiting delay seconds of engine time (the offline path).
    engine::Routine SpawnAsUndeadOnTeam(Team* teamToSpawnOn, float delay);
    void RemoveTheSwoosh();
    // Leaves the side and the battle without a death: no sound, animation, count or rising.
    void RemoveWithoutKilling();
    // Init's first step: a new life, not killed yet.
    void StartLife();
    // Steps of Kill and of rising.
    void PlayDeathAnimation(bool isHeadShot, float dir, bool isSpearHeadShot);
    engine::Routine BringFigureDown(float duration);
    void RemoveTheSwooshLater();
    void RiseOnTeam(Team* side, bool immediate);

    // --- queries and the setters of level overrides ---
    // lastInflictor while the last damage is under 5 s old.
    Unit* LastAttacker() const;
    // Damaged within the last 2 s.
    bool IsBeingDamaged() const;
    bool IsZombie() const { return isZombie; }
    // The position raised by half the unit's height.
    engine::Vec3 UnitCenter() const;
    // Resizes only for a change of more than a whole unit; keeps the facing.
    void SetScaleModifier(float scaleToSet);
    void SetIsBoss(bool value) { _isBoss = value; }
    // Both ignore 0 and keep the value cut to a multiple of 1/4096.
    void SetCustomAttackSpeedModifier(float v);
    void SethealthMutliplier(float v);
    // Damage and health multipliers from a level override, by campaign difficulty; full health.
    void SetMultipliers(const UnitOverrides* unitOverrides);
    // The skin level forced by the level, else the campaign difficulty + 1.
    std::int32_t GetEnemyTeamUpgradeLevel() const;
    const std::string& GetslotHelm() const { return slot_helm; }
    const std::string& GetslotWeapon() const { return slot_weapon; }
    const std::string& GetslotArrow() const { return slot_arrow1; }
    const std::string& GetslotBag() const { return slot_bag; }
    const std::string& GetslotQuiver() const { return slot_quiver; }

    // A side's units sorted by x, for many area searches over one unchanged layout (every
    // unit's target search in one step). Find gives exactly what FindTargets gives for the
    // same layout: same units, same list order, same cut.
    class TargetIndex {
    public:
        // Snapshot of the side's positions now; rebuild after units move or leave. With
        // the same list as last time only the positions are read again and the order,
        // nearly right after one step of movement, is repaired in place.
        void Build(const Team* selectTeam);
        std::vector<Unit*> Find(const Unit& asking, engine::Vec3 position, float range, std::int32_t numCanHit,
                                bool isOnlyInFront, bool hitBarricade) const;
        // The same into a caller's list (cleared first), without allocating once warm.
        void Find(const Unit& asking, engine::Vec3 position, float range, std::int32_t numCanHit,
                  bool isOnlyInFront, bool hitBarricade, std::vector<Unit*>& out) const;

    private:
        // key: (Q12 x with its sign bit flipped) << 32 | place in the side's list, so one
        // unsigned compare orders by x, then list order.
        struct Spot {
            std::uint64_t key;
            std::int32_t x, y;  // Q12
        };
        std::vector<Spot> spots_;    // sorted by key; later copies of a listed unit left out
        std::vector<Unit*> listed_;  // the side's list at the last full build
        // x cut into equal buckets from bucketBase_, each 2^bucketShift_ wide: the first spot
        // of each, and spots_.size() last, so a search starts near its place at once.
        std::vector<std::uint32_t> firstInBucket_;
        std::int64_t bucketBase_ = 0;
        int bucketShift_ = 0;
        // An asker's y from closeYFrom_ on, closeYCount_ values, is within 2^30 of every spot's.
        std::int64_t closeYFrom_ = 0;
        std::uint64_t closeYCount_ = 0;
        mutable std::vector<std::uint32_t> hits_;  // list places found by the running search
        void Relist(const std::vector<Unit*>& units);
        // The units at x in [lo, hi) nearer than limit to (px, py), into out in list order.
        void Collect(std::int64_t lo, std::int64_t hi, std::int32_t px, std::int32_t py, std::int32_t limit,
                     std::size_t most, std::vector<Unit*>& out) const;
    };

    // --- creation and per-spawn set-up ---
    // A pooled object of the kind (CASTLE_ARCHER takes an ARCHER); nothing is set on it.
    static engine::Object* CreateUnit(Type prefabType);
    // The kind's template unit from the template cache, without spawning; null when absent.
    static const Unit* GetUnitData(Type unitType);
    void start() override;  // the start step
    // The start step's work, once per object: the engine's start, or a match's Init first.
    void RunStartStep();
    void onDestroy() override;
    void SetAsReinforcement() { isSpawnedAsReinforcement = true; }
    // A multiplier of 0 counts as 1; health becomes the new maximum.
    void SetMultipliers(float healthMutliplier, float damageMultiplier);
    // Moves the object, puts its figure at its depth and rescales it by depth.
    void SetPosition(engine::Vec3 position);
    // maxHealth with its multipliers, skin and the offline enemy difficulty.
    float MaxHealth() const;
    bool IsMilitaryUnit() const;
    bool IsInStandAnimation() const;
    // Returns the new track entry, or null.
    TrackEntry* PlayAnimation(const std::string& animation, bool loop, float timeScale, std::int32_t track,
                              bool playAfter, bool forcePlay);
    // Feedback when the player selects the unit.
    void SelectedUnit();
    void SetStar(bool isSelected);
    void SettAllCollider(bool enable) {}
    void SetRBGroup() {}
    // g/2 + a match-random value in [g/2, g), g = idleAnimationGapTime.
    void SetNextIdleGapTime();
    void SetAnimationMixDurationDefaults();
    // Strips the engine physics of the object for a match.
    void TransUnitBox2D();
    void SetAllBodyColliderLayers();
    bool IsAnEventFromABlockTrack(const TrackEntry* trackEntry) const;
    void RemoveAllArrows();
    // Owns the animation basicRunWithOnlyArms points at.
    std::shared_ptr<const SkeletonAnimationClip> basicRunWithOnlyArmsClip;
    bool startStepDone_ = false;  // RunStartStep has run on this object

    // --- cost, skins and equipment slots ---
    std::int32_t cost() const;
    std::int32_t buildTime() const;
    std::int32_t population() const;
    // The price a build button shows; teamid has no effect.
    std::int32_t GetCost(bool isOwnedByUser, std::int32_t teamid) const;
    float AdjustCostForLeafSkin(float c) const;
    float AdjustCostForTournamentModeAvatar(float c) const;
    // Never null while the skin store exists: the store's empty skin stands in.
    Skin* GetCurrentSkin() const;
    void SetSkin(Skin* skinToSet, std::int32_t overrideLevel);
    void SetCustomSlots(SkeletonRenderer* s, const UnitOverrides& unitOverrides);
    void ResetUpgradeSlots();
    void CreateRunWithArmsAnimation();

    // --- health display ---
    // The head's height above the feet.
    float GetHeight() const;
};

}  // namespace ardenfall
