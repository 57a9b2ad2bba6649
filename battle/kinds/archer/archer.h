#pragma once
// The archer kind: the plain bowman, the volley general ZOZODO and the castle archers on
// the wall (archers flagged isCastleArcher by CastleArchers). Its bow works in a cycle on
// the figure's track 1 (timeline layer 1 in a match) over its walking body: start a draw,
// ease the draw power and the aim, release at 0.3 draw or more (below that the bow is
// lowered without a shot), spawn the arrow, fall back to the hold pose. Every step has an
// offline form on floats and a match form on Q12 integers.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/units/bow_state.h"
#include "battle/core/units/unit.h"
#include "engine/core/vec3.h"
#include "engine/render/vec2.h"

namespace ardenfall {

class Arrow;

// The bow's aim, draw and castle-archer flags are BowState's, which the battle rules reach
// through Bow().
class Archer : public Unit, public BowState {
public:
    static constexpr std::int32_t TARGET_COOLDOWN = 20;
    static constexpr float ROLL_COOLDOWN = 10.0f;
    // Below this draw a release lowers the bow instead of shooting.
    static constexpr float MIN_RELEASE_POWER = 0.3f;
    // Told of each arrow its side's selected archer shoots (the camera's follow button).
    static std::function<void(Archer& archer, engine::Object& arrow)> selectedArrowLaunched;

    Archer() {
        type = Type::ARCHER;
        prefabType = Type::ARCHER;
        // A new archer counts as released and shot, so its first Attack starts a fresh draw.
        hasReleased = true;
    }

    BowState* Bow() override { return this; }
    const BowState* Bow() const override { return this; }

    // --- fields (template values first) ---
    bool hasShot = true;
    float timeReleased = 0.0f;
    float walkPower = 64.0f;  // run input limit while drawing
    float archerDamageUpgradePercentagePerLevel = 0.3f;
    float range = 15.0f;
    float directionToShootArrow = 1.0f;  // facing frozen at release
    std::vector<std::string> castleArcherQuiverUpgrades, castleArcherHelmentUpgrades, quiverUpgrades;
    std::int32_t numArrowsLaunchedWithoutDamagingATarget = 0;
    float lastPushAwayTime = -524288.0f;
    std::string holdAnimation = "Rodurivu-Hold";
    // Walking forward, walking backward, running.
    std::vector<std::string> walkAnimations{"Rodurivu-Walk", "Rodurivu-Walk2", "Rodurivu-Run"};
    float matchAim = 0.0f;
    float matchPower = 0.0f;
    std::int32_t commandShot = 0;  // volley shots still commanded by a ZOZODO
    Arrow* markTarget = nullptr;
    // Ability clocks start one cooldown back, so both are ready once the battle clock passes 0.
    float lastTargetTime = -static_cast<float>(TARGET_COOLDOWN);
    float lastRollTime = -ROLL_COOLDOWN;
    std::string rollAnimation = "Roll-1";
    bool shouldSpawnArrowWithLeader = false;
    engine::Object* markEffect = nullptr;  // shown on a ZOZODO while it has commanded shots
    // The flame effect of a castle archer's arrows.
    std::string arrowFlameEffect = "ArrowFlame";
    // The hand's place in Q12 in a match, where the figure's pose is not read: where the bone
    // "minerarm4" of our archer figure holds the bow in its hold pose, unscaled (offline the
    // bone itself is read).
    FixedPoint::VInt3 handOffset{1797, 3531, 0};

    static void registerComponents();

    // --- life ---
    void Init(Team* team) override;
    void Remove() override;

    // --- the bow cycle ---
    // Starts a draw (power 0) unless already attacking, stunned or dead.
    void Attack() override;
    // Eases the draw toward `power` (5 % a step in a match, 20 % offline); starts a draw when
    // not attacking.
    void DrawBow(float power);
    // The same, slower below half draw.
    void DrawBowGradually(float power);
    // True when a shot is made.
    bool ReleaseAttack() override;
    // Lowers the bow without a shot.
    virtual void UnDrawBow();
    void Hit() override;
    virtual void SpawnArrow();
    virtual void UpdateAim();
    // The drawn-back pose while the shot is held.
    virtual void UpdateDrawBack();
    virtual float GetDrawAnimationSpeed(const std::string& animation) const;
    virtual float GetDrawAnimationSpeed(UnitStatus::UnitState state) const;
    virtual std::int32_t GetAttackDamage() const;
    virtual engine::Vec3 ArrowSpawnPosition(bool isDebug) const;
    engine::Vec2 ArrowLaunchDirection(bool isForShot) const;
    engine::Vec3 ArrowLaunchVector() const;
    void UpdateAiArrowLaunchCount();

    // --- tests of the bow ---
    bool IsAimed() const;
    bool IsAttacking(bool checkIfCloseToFinishing) const override;
    bool IsAttacking() const { return IsAttacking(false); }
    bool IsReloading() const { return hasReleased && IsAttacking(); }
    bool IsDrawingBowBack() const { return IsAttacking() && !hasReleased; }
    bool IsAiming() const;
    bool IsBowDrawn() const { return drawPower > 0.99f; }
    bool IsBeingPushedApart() const;
    float GetRange() const { return isCastleArcher ? castleArcherRange : range; }

    // --- roll and volley ---
    bool CanRoll() const;
    void Roll();
    bool IsInRoll() const;
    float RollCooldown() const;
    // A ZOZODO marks a volley for the units it leads, once more than TARGET_COOLDOWN seconds
    // have passed since the last one (CanTarget).
    bool CanTarget() const;
    void ZozodoTarget();
    float TargetCooldown() const;

    // --- the unit's rules ---
    bool IsMatchController() const override;
    bool CanUseFrameMove() const override { return !isCastleArcher; }
    bool CanReceiveReflectDamage() const override { return !isCastleArcher; }
    bool CanAttack() const override;
    bool CanRun() const override { return !IsStunned(); }
    void DamagedATarget() override;
    void Damage(float amount, float direction, Unit* inflictor, bool isHeadShot, bool isBlockable,
                DamageType damageType, bool isCrit, std::optional<engine::Vec3> arrowHitLocation,
                bool canApplyDamageToback) override;
    void Run(float x, float y, bool shouldFaceDirection) override;
    void PushApart() override;
    void UpdateLogic() override;
    void LateUpdateLogic() override;
    void DirectionFacingUpdate() override;
    // While drawing the archer walks (forward, or backward when it moves against its facing)
    // instead of running.
    void RunUpdate() override;
    void RunUpdateWhenPreviouslyWasStanding() override;
    void SetSlotsFromCampaignData(SkeletonAnimation* skeleton, bool useCampaignLevel) override;
    void SetSlotsForSkinSelect(SkeletonGraphic* s, Skin* skin, std::int32_t level) override;

    // The animation pass: the draw first, so that its pose does not put the bow back to the
    // animation's angle.
    void PoseDrawAndAim(std::int32_t drawLayer) override;

    // The attachment of a list for an upgrade level: a level past the end takes the last
    // entry, a negative one the first; null for an empty list.
    static const std::string* AttachmentAt(const std::vector<std::string>& list, std::int32_t level);

    // This archer is its team player's selected unit.
    bool IsSelectedByItsPlayer() const;

private:
    // The end of track 0's animation in Q12 (the length the bow layer's states are given).
    std::int32_t BodyEnd() const;
    void ClearBowLayer();
    const std::string& WalkAnimation() const;
    void PlayDrawingWalk();
    bool HiddenByFog() const;
};

}  // namespace ardenfall
