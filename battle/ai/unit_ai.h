#pragma once
// The tactical AI every unit kind starts from: target choice, the attack test, moving to
// the target, the waypoint or the enemy, turning, blocking and falling back to the post.
// The kinds' own AIs derive from it and replace some of its virtual operations.
//
// Everything runs the same offline and in a match: times come from MatchHandle::time and
// random numbers from MatchHandle::Range (or the frame id), and distances are compared on
// the 1/4096 grid, so every device of a match takes the same decisions.
#include <cstdint>

#include "battle/core/units/ai.h"
#include "engine/core/vec3.h"

namespace ardenfall {

// What the AI asks of a running tournament level that the battle core does not know: whether
// the opponent steering a side's selected unit is a pro. The inert answer is no.
class AiOpponentView {
public:
    virtual ~AiOpponentView() = default;
    virtual bool OpponentSkillIsPro() const { return false; }

    // The installed view; the inert one when none is installed (or after Install(nullptr)).
    static const AiOpponentView& Current();
    static void Install(const AiOpponentView* view);
};

struct AiPoint {
    float x = 0.0f;
    float y = 0.0f;
};

class UnitAi : public Ai {
public:
    static constexpr float AGRO_RANGE = 5.0f;
    static constexpr float DIRECTION_CHANGE_FREQUENCY = 0.5f;
    // Current distance of a unit without a target: farther than any battlefield.
    static constexpr float NO_TARGET_DISTANCE = 524288.0f;

    explicit UnitAi(Unit* unit);
    // Takes over the plain AI a unit was initialised with: its three draws, its place and its
    // goal, without drawing again.
    explicit UnitAi(const Ai& plain);

    float cooldownAfterAttackForBlock = 1.0f;
    float timeLastWasAttacking = 0.0f;
    bool neededToRunAway = false;
    float lastDirectionChangeTime = 0.0f;
    float personalityControlledY = 0.0f;
    float personalityNextYControlShift = 0.0f;

    // --- what the kinds replace ---
    virtual bool ShouldStandAsCasterInMiddleOfTheMap() { return false; }
    void Update() override;
    virtual bool ShouldWalkStraightForwardAtSameYLevel() { return false; }
    // True when the kind's attack took over the step.
    virtual bool Attack();
    virtual bool AlwaysAttacks();
    virtual bool ShouldRunToTarget();
    virtual void UpdateBlock();
    virtual bool NeedsToRunAway();
    virtual void UpdateTarget();
    virtual AiPoint GetTargetAttackSpot();
    virtual float AttackFromRange();
    virtual void RunToPosition(AiPoint p, bool adjustYEarly, bool avoidStatue, bool autoFaceCorrectDirection);
    virtual AiPoint AdjustXSoWeDontRunToBehindWall(AiPoint p);
    virtual bool IsCloseEnoughToAdjustYTowardsTarget(const Unit* u, AiPoint p);
    virtual bool InAgroRange(const Unit* target, const Unit* u);
    virtual bool CanAttack(const Unit* target, const Unit* u);
    virtual float AiDistance(const Unit* target, const Unit* u);

    // --- the rest of the base ---
    bool IsBeingUserControlledByPro() const;
    bool IsTargetReallyClose();
    // As Ai::IsInTheFormation, but through AlwaysAttacks(), which the kinds replace.
    bool IsInTheFormationNow();
    static bool AtWaypoint(const Unit* u, AiPoint p);
    bool AtWaypoint() const { return AtWaypoint(unit, {waypointX, waypointY}); }
    // The target's x 0.8 s ahead when it moves away from the unit, and the side (+1 or -1)
    // of that point on which the unit stands.
    struct Prediction {
        AiPoint point;
        float z = 0.0f;
        std::int32_t side = 1;
    };
    Prediction PredictedPosition(const Unit* target, const Unit* u) const;
    bool RunToTarget();
    void MoveToWaypoint();
    void MoveToMiddleOfTheMap();
    void RunTowardsEnemyPosition();
    void FaceDirection(std::int32_t direction);
    void Face(const Unit* u);
    void SetNaturalFacingDirection();
    bool IsUnderThreat() const;
    void GoToFront();
    float DetermineYComponentWhenRunningToTarget(const Unit* u, AiPoint p, bool adjustYEarly, bool avoidStatue);
    float AdjustGoalYToMoveTowardsTarget(const Unit* u, AiPoint p, bool adjustYEarly);
    float DetermineGoalYToAvoidStatue(const Unit* u, AiPoint p, float goalY) const;
    bool IsPositionBacktracking(float x) const;

protected:
    bool IsSelectedAndNotTeamControlled() const;
    // The target's x velocity in 1/4096 units per second: the match body's in a match, the
    // rigid body's offline; false when it has no body.
    static bool TargetVelocityX(const Unit* target, std::int32_t& vx);
};

}  // namespace ardenfall
