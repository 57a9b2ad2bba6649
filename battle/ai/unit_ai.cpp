/*
 * Drives one unit per step: Update refreshes the target, then takes the first course that applies,
 * from attacking through chasing, holding mid-map and charging to walking to the waypoint. Target
 * choice, range tests and movement share the same members, above all target, waypointX and
 * neededToRunAway. NeedsToRunAway overrides fighting, since CanAttack and InAgroRange both refuse
 * while it holds. Distances and times are mostly compared as integers with 4096 steps to one unit
 * or second, so a bare 410 means about 0.1. In a match, the sampled enemy and target velocities
 * come from match state instead of a random draw and the engine's rigid body.
 */
#include "battle/ai/unit_ai.h"

#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "battle/core/battle.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/fixedpoint/int_math.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/structures/statue.h"
#include "battle/core/structures/tower.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_place.h"
#include "battle/ports/modes_port.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody_2d.h"

namespace ardenfall {

using FixedPoint::FloatToFix64;
using FixedPoint::FloatToQ12;
using FixedPoint::IntMath;

namespace {

const AiOpponentView kInertOpponentView;
// Not owned. While it is null, Current() answers with the inert view, so callers need no null
// check.
const AiOpponentView* installedOpponentView = nullptr;

using Stance = Team::Stance;
using Type = UnitType;

using FixedPoint::Q32;
// -1, 0 or +1.
int Sign3(std::int64_t v) { return (v > 0) - (v < 0); }
// Zero counts as positive.
int SideSign(float v) { return v >= 0.0f ? 1 : -1; }
float X(const Unit* u) { return PlaceOf(u).x; }
float Y(const Unit* u) { return PlaceOf(u).y; }
float ObjectX(const engine::Object* o) { return o->transform().position().x; }
bool OnMatch() { return MatchManager::instance().isOnMatch; }

}  // namespace

const AiOpponentView& AiOpponentView::Current() {
    return installedOpponentView ? *installedOpponentView : kInertOpponentView;
}

// Keeps the bare pointer, so the view must outlive its use here; installing null brings the inert
// view back.
void AiOpponentView::Install(const AiOpponentView* view) { installedOpponentView = view; }

UnitAi::UnitAi(Unit* unit_) : Ai(unit_) {
    waypointX = 0.0f;
    waypointY = 0.0f;
    hasReachedWaypoint = true;
    // Until the unit first fights, chases or arrives at its waypoint, IsInTheFormationNow goes by
    // the size of the army alone.
    hasReachedFormation = false;
}

UnitAi::UnitAi(const Ai& plain) : Ai(plain) {}

// --- the step ---

void UnitAi::Update() {
    // A skipped step leaves the target, the block timer and the run-away flag as they were.
    if (!unit || unit->hasBeenFrozen || unit->IsAiDisabled() || unit->IsInStone()) return;
    if (unit->isGeneral && unit->IsInGeneralLeader()) return;
    UpdateTarget();
    // UpdateBlock measures its cooldown from this stamp, so it must be taken before the branches
    // below can end in a block.
    if (unit->IsAttacking(false)) timeLastWasAttacking = MatchHandle::time();

    bool fought = false;
    if (CanAttack(target, unit)) {
        // A true result ends the step before the formation flag and the block; the Attack below
        // returns false, so both follow.
        if (Attack()) return;
        fought = true;
    } else if (ShouldRunToTarget()) {
        RunToTarget();
        fought = true;
    } else if (ShouldStandAsCasterInMiddleOfTheMap()) {
        MoveToMiddleOfTheMap();
        return;
    } else if (AlwaysAttacks()) {
        RunTowardsEnemyPosition();
        return;
    }
    // Fighting or chasing counts as having reached the formation, which makes AiDistance measure
    // rows from formationY from then on.
    if (fought) {
        hasReachedFormation = true;
        UpdateBlock();
        return;
    }

    // The goal is the enemy wall's x at the unit's own y, so it keeps its row. The step ends here
    // even when there is no enemy wall to walk to.
    if (ShouldWalkStraightForwardAtSameYLevel()) {
        Team* enemy = unit->team ? unit->team->enemyTeam : nullptr;
        if (enemy && enemy->wall) RunToPosition({ObjectX(enemy->wall), Y(unit)}, false, true, true);
        return;
    }
    if (!AtWaypoint()) {
        MoveToWaypoint();
    } else if (unit->team) {
        FaceDirection(unit->team->direction);
        hasReachedFormation = true;
        UpdateBlock();
    }
}

bool UnitAi::Attack() {
    if (unit) {
        unit->Attack();
        unit->ReleaseAttack();
    }
    return false;
}

// Such units are exempt from the leash in NeedsToRunAway and do not count as in formation.
bool UnitAi::AlwaysAttacks() { return unit && (unit->doesAlwaysAttack() || unit->doesAlwaysAttackStatue); }

// --- target choice ---

void UnitAi::UpdateTarget() {
    // Works in four stages: drop a target that is no longer valid, obey a commanded one, compare
    // one sampled enemy, then let a barricade in the way take over. Later stages overwrite earlier
    // ones, so their order matters.
    if (!unit) return;
    Team* own = unit->team;
    Team* enemy = own ? own->enemyTeam : nullptr;
    if (target) {
        // A barricade may stay the target whatever its team. The typeid test matches that exact
        // class, so a class derived from it would be dropped as foreign.
        const bool foreign = target->team != enemy && typeid(*target) != typeid(Barricade);
        if (target->IsBehindWall() || target->isInStealth || target->IsDead() || target->IsGarrisoned() || foreign)
            target = nullptr;
    }

    // A commanded target is taken with no test of wall, stealth or distance, even if the check
    // above has just dropped it. Once it is dead the pointer is cleared and the normal choice goes
    // on.
    if (unit->isInCommandSelectTarget) {
        Unit* commanded = unit->commandSelectTarget;
        if (!commanded || commanded->IsDead()) {
            unit->commandSelectTarget = nullptr;
        } else {
            target = commanded;
            return;
        }
    }

    const float d = target ? AiDistance(target, unit) : NO_TARGET_DISTANCE;
    // The factor keeps the unit from flipping between similar enemies. With a current target in
    // agro range at distance 6, a candidate must be nearer than about 5 (5 * 1.2 = 6); with one
    // out of range, merely being nearer is enough.
    const float k = !target || InAgroRange(target, unit) ? 1.2f : 1.0f;

    const std::size_t n = enemy ? enemy->units.size() : 0;
    // One enemy is examined per call, so the nearest is found over several steps, not at once. The
    // check for an empty list also guards the modulo and the draw below.
    if (n > 0) {
        // In a match every device looks at the same unit: the frame id picks it.
        const std::size_t index = OnMatch()
                                      ? static_cast<std::size_t>(Battle::Current().frameid) % n
                                      : static_cast<std::size_t>(MatchHandle::Range(0, static_cast<std::int32_t>(n)));
        Unit* c = enemy->units[index];
        if (c && !c->IsDead() && !c->IsGarrisoned() && !c->IsBehindWall() && !c->isInStealth &&
            (unit->canAttackFlyer || !c->isFlyer)) {
            const std::int64_t weighted = Q32(AiDistance(c, unit)) * Q32(k);
            // Both factors carry 12 fraction bits, so their product carries 24; dividing by 2^24
            // gives plain units to compare with d.
            if (static_cast<double>(weighted) / 16777216.0 < static_cast<double>(d)) target = c;
        }
    }

    const Barricades* holder = Battle::Current().barricades;
    if (!holder || holder->barricades.empty() || !own || own->CanCrossBarricades()) return;
    const float dir = static_cast<float>(own->direction);
    const float xu = X(unit);
    const float w = waypointX;
    const bool attacking = unit->stance == Stance::ATTACK;
    for (Barricade* b : holder->barricades) {
        if (!b || b->team == own) continue;
        const float xb = X(b);
        // Multiplying by the direction makes one test serve both sides. With direction 1 and the
        // waypoint at 10, a defender ignores a barricade at 12 but may take one at 8.
        const bool pastPost = xb * dir > w * dir;
        if (!target) {
            if (attacking || !pastPost || unit->doesAlwaysAttack()) target = b;
            continue;
        }
        if (!attacking && pastPost && !unit->doesAlwaysAttack()) continue;
        const float xt = X(target);
        // The barricade must be nearer in x than the target and on the same side of the unit. With
        // the unit at 0 and the target at 8, one at 5 takes over and one at -5 does not. Later
        // passes compare with the new target, so the nearest such barricade wins.
        if (std::fabs(xb - xu) < std::fabs(xt - xu) && SideSign(xb - xu) == SideSign(xt - xu)) target = b;
    }
}

// Bounds the target in the forward direction only: an enemy anywhere behind the unit counts as in
// range. Rows are not compared.
bool UnitAi::InAgroRange(const Unit* t, const Unit* u) {
    if (!t || !u || NeedsToRunAway()) return false;
    const std::int64_t dir = u->team ? u->team->direction : 1;
    float range = AGRO_RANGE;
    if (u->team && u->team->tower) {
        const float towerX = X(u->team->tower);
        if (u->lastPosition() == towerX && t->lastPosition() == towerX) range += 3.0f;
    }
    return dir * Q32(X(t)) < dir * (Q32(X(u)) + dir * Q32(range));
}

bool UnitAi::IsTargetReallyClose() {
    // 10240 is 2.5 units, measured in x alone.
    return target && !NeedsToRunAway() && std::llabs(Q32(X(unit)) - Q32(X(target))) < 10240;
}

bool UnitAi::ShouldRunToTarget() {
    if (!unit) return false;
    if (unit->isInCommandSelectTarget && unit->commandSelectTarget && !unit->commandSelectTarget->IsDead()) return true;
    // Also guarantees a target for the dereference below, as InAgroRange is false for null.
    if (!InAgroRange(target, unit)) return false;
    // A unit further back holds its place although the target is in agro range, unless one of
    // these cases or the statue and giant cases below applies.
    if (IsTargetReallyClose() || AlwaysAttacks() || isAtFrontOfFormation) return true;
    return target->type == Type::STATUE || (target->type == Type::GIANT && colInFormation == 1);
}

// Gives the velocity in 1/4096 units. False means there is no body to ask, and both callers then
// treat the target as not fleeing.
bool UnitAi::TargetVelocityX(const Unit* t, std::int32_t& vx) {
    if (OnMatch()) {
        if (!t->analogPhysics) return false;
        vx = t->analogPhysics->Velocity().x;
        return true;
    }
    if (!t->rigidbody2d) return false;
    vx = FloatToQ12(t->rigidbody2d->velocity().x);
    return true;
}

// The run-away test and the steered branch read this AI's own unit and target, so t and u should
// be those two for a meaningful answer.
bool UnitAi::CanAttack(const Unit* t, const Unit* u) {
    if (!t || !u || u->IsBeingReaped() || NeedsToRunAway()) return false;
    const std::int64_t a =
        colInFormation == 1 ? Q32(u->attackRangeSecondLine) : Q32(u->attackRange) * Q32(u->attackRangeMultiplier) / 4096;
    // Nothing moves during the test: each place is read once.
    const engine::Vec3 pt = PlaceOf(t);
    if (t->IsXBehindWall(pt.x)) return false;
    const engine::Vec3 pu = PlaceOf(u);
    const std::int64_t xu = Q32(pu.x);
    const std::int64_t yu = Q32(pu.y);
    if (IsBeingUserControlledByPro()) {
        const AiPoint s = GetTargetAttackSpot();
        // A steered unit attacks from its chosen spot: within 15% of its range in x and about 0.1
        // in y. A range of 4 allows about 0.6 in x.
        return std::llabs(Q32(s.x) - xu) < a * 15 / 100 && std::llabs(Q32(s.y) - yu) < 410;
    }
    const std::int64_t dir = u->team ? u->team->direction : 1;
    const bool barricade = t->type == Type::BARRICADE;
    const std::int64_t qxt = Q32(pt.x);
    // Moves a barricade's contact point about 0.8 units back towards the attacker's own side.
    const std::int64_t xt = qxt - (barricade ? dir * 3276 : 0);
    if (!u->IsFacing(pt)) return false;
    const std::int64_t dx = std::llabs(xt - xu);
    const std::int64_t dy = std::llabs(Q32(pt.y) - yu);

    std::int32_t vx = 0;
    // Fleeing means moving away from the unit at more than one unit per second. With a range of 4,
    // such a target must be within 2 units, any other within 3.2.
    const bool fleeing = TargetVelocityX(t, vx) && std::abs(vx) > 4096 && Sign3(vx) == Sign3(qxt - xu);
    if (fleeing) {
        if (dx >= a / 2) return false;
        if (dy < (OnMatch() ? 819 : 820)) return true;
        // The row test is waived for a barricade, and in a match for a fleeing shield as well.
        return barricade || (OnMatch() && t->type == Type::SHIELD);
    }
    if (dx >= a * 8 / 10) return false;
    if (dy < 819) return true;
    return barricade;
}

// True when x and the enemy statue lie on opposite sides of the unit: from 10, with the statue at
// 30, x = 5 is backtracking.
bool UnitAi::IsPositionBacktracking(float x) const {
    const Team* enemy = unit && unit->team ? unit->team->enemyTeam : nullptr;
    if (!enemy || !enemy->statue) return false;
    const float xu = X(unit);
    return SideSign(x - xu) != SideSign(X(enemy->statue) - xu);
}

// A weighted score for ranking targets, not a true distance, so don't compare it with attack
// ranges.
float UnitAi::AiDistance(const Unit* t, const Unit* u) {
    if (!t || !u) return NO_TARGET_DISTANCE;
    const engine::Vec3 pu = PlaceOf(u);
    const engine::Vec3 pt = PlaceOf(t);
    std::int64_t ux = Q32(pu.x);
    std::int64_t uy = Q32(pu.y);
    bool inFormation = false;
    // Nearly always asked about its own unit: no cast needed then.
    if (u->ai.get() == this) inFormation = IsInTheFormationNow();
    else if (auto* base = dynamic_cast<UnitAi*>(u->ai.get())) inFormation = base->IsInTheFormationNow();
    else if (u->ai) inFormation = u->ai->IsInTheFormation();
    // A unit in formation is measured from its assigned row, so straying from that row does not
    // change which enemy looks nearest.
    if (inFormation && u->ai) uy = Q32(u->ai->formationY);
    const std::int64_t dx = Q32(pt.x) - ux;
    const std::int64_t dy = Q32(pt.y) - uy;
    // Rows weigh ten times in the sum below. A military unit 4 ahead and 0.3 off in y scores
    // sqrt(4*4 + 3*3) = 5, while a statue 4 ahead in the same row scores 60.
    const std::int64_t wx = t->type == Type::STATUE ? 15 : (t->IsMilitaryUnit() ? 1 : 3);
    const bool backtrack = u->doesAlwaysAttackStatue && u->stance == Stance::ATTACK && t->type == Type::STATUE &&
                           IsPositionBacktracking(pt.x);
    std::int64_t v = (backtrack ? 81920000 : 0) + (wx * dx) * (wx * dx) + (10 * dy) * (10 * dy);
    // A tournament opponent's steered unit favours what its kind is good at.
    if (u->team && u->team->unitSelected == u && !u->shouldTeamController() && u->team == Battle::Current().EnemyTeam) {
        // These factors act on the square: halving v turns a score of 10 into about 7.1, and 10/25
        // turns it into about 6.3.
        if (u->type == Type::ARCHER) v /= 2;
        else if (u->type == Type::DORURURU) v = v * 10 / 25;
    }
    return static_cast<float>(IntMath::Sqrt(v)) / 4096.0f;
}

UnitAi::Prediction UnitAi::PredictedPosition(const Unit* t, const Unit* u) const {
    Prediction p;
    if (!t || !u) return p;
    const engine::Vec3 pt = PlaceOf(t);
    const engine::Vec3 pu = PlaceOf(u);
    const std::int64_t xt = Q32(pt.x);
    const std::int64_t xu = Q32(pu.x);
    std::int64_t x = xt;
    std::int32_t vx = 0;
    // Leads the target by 0.8 seconds, but only when it moves away. Seen from 6, a target at 10
    // with velocity 2 is expected at 11.6; with velocity -2 it stays at 10.
    if (TargetVelocityX(t, vx) && Sign3(vx) == Sign3(xt - xu)) x += static_cast<std::int64_t>(vx) * 8 / 10;
    p.point.x = FixedPoint::Q12ToFloat(x);
    // A barricade can be hit from any row, so the unit keeps its own.
    p.point.y = t->type == Type::BARRICADE ? pu.y : pt.y;
    p.z = pt.z;
    p.side = xu - x >= 0 ? 1 : -1;
    return p;
}

float UnitAi::AttackFromRange() {
    if (!unit) return 0.0f;
    const std::int64_t r = FixedPoint::TruncToInt64(static_cast<double>(unit->attackRange * 1024.0f));
    const std::int64_t m = FixedPoint::TruncToInt64(static_cast<double>(unit->attackRangeMultiplier * 1024.0f));
    // 179/256 is about 0.7, and 2^28 removes the 10 + 8 + 10 fraction bits. Range 4 with
    // multiplier 1 gives about 2.8, inside the 3.2 that CanAttack accepts for a target that is not
    // fleeing.
    return static_cast<float>(static_cast<double>(r * 179 * m) / 268435456.0);
}

AiPoint UnitAi::GetTargetAttackSpot() {
    if (!unit || !target) return {unit ? X(unit) : 0.0f, unit ? Y(unit) : 0.0f};
    const Prediction p = PredictedPosition(target, unit);
    const float r = AttackFromRange();
    std::int64_t s = Q32(p.point.x) + static_cast<std::int64_t>(p.side) * 4096 * Q32(r) / 4096;
    const std::int64_t xu = Q32(X(unit));
    const std::int64_t xt = Q32(X(target));
    // Keeps the unit from backing off when it already stands closer than the spot. With the target
    // at 10 and the spot at 7.2, a unit at 8 stays at 8.
    if (std::llabs(xu - xt) < std::llabs(s - xt)) s = xu;
    AiPoint spot{FixedPoint::Q12ToFloat(s), p.point.y};
    if (unit->IsXBehindWall(spot.x) && unit->team && unit->team->wall) {
        const std::int64_t dir = unit->team->direction;
        // A spot behind the own wall is replaced by one about 0.9 units in front of it.
        spot.x = FixedPoint::Q12ToFloat(Q32(ObjectX(unit->team->wall)) + dir * 3686);
    }
    return spot;
}

bool UnitAi::IsSelectedAndNotTeamControlled() const {
    return unit && unit->team && unit->team->unitSelected == unit && !unit->shouldTeamController();
}

bool UnitAi::IsBeingUserControlledByPro() const {
    if (!IsSelectedAndNotTeamControlled()) return false;
    const BattleLevel* level = Battle::CurrentLevel();
    return level && Modes().Rules(level->GetGameType()).opponentPersonality &&
           AiOpponentView::Current().OpponentSkillIsPro();
}

// --- movement ---

bool UnitAi::AtWaypoint(const Unit* u, AiPoint p) {
    if (!u) return false;
    const std::int64_t dx = Q32(X(u)) - Q32(p.x);
    const std::int64_t dy = Q32(Y(u)) - Q32(p.y);
    // Straight-line distance under about 0.1 units counts as arrived.
    return IntMath::Sqrt(dx * dx + dy * dy) < 410;
}

void UnitAi::RunToPosition(AiPoint p, bool adjustYEarly, bool avoidStatue, bool autoFaceCorrectDirection) {
    if (!unit) return;
    const float x0 = X(unit);
    // Must come first: the speeds and the facing test below all work from the corrected goal.
    p = AdjustXSoWeDontRunToBehindWall(p);
    const float vy = DetermineYComponentWhenRunningToTarget(unit, p, adjustYEarly, avoidStatue);
    const bool shouldFaceDirection = std::llabs(Q32(p.x) - Q32(x0)) > 1228;
    const float dx = p.x - x0;
    // Full speed until one unit remains, then proportional to the rest: at 0.5 to go the unit runs
    // at half power, so it eases in instead of overshooting.
    const float vx = (std::fabs(dx) < 1.0f ? dx : (dx > 0.0f ? 1.0f : -1.0f)) * unit->runPower;
    unit->Run(vx, vy, shouldFaceDirection);
    if (!shouldFaceDirection && autoFaceCorrectDirection) SetNaturalFacingDirection();
}

bool UnitAi::IsCloseEnoughToAdjustYTowardsTarget(const Unit* u, AiPoint p) {
    return std::llabs(Q32(p.x) - Q32(X(u))) < 28672;
}

float UnitAi::AdjustGoalYToMoveTowardsTarget(const Unit* u, AiPoint p, bool adjustYEarly) {
    // Further than 7 units away the unit runs straight along its own row and changes rows on the
    // final stretch, unless adjustYEarly is set.
    if (adjustYEarly || !u || IsCloseEnoughToAdjustYTowardsTarget(u, p)) return p.y;
    return Y(u);
}

float UnitAi::DetermineGoalYToAvoidStatue(const Unit* u, AiPoint p, float goalY) const {
    const Statue* statue = u && u->team ? u->team->statue : nullptr;
    if (!statue) return goalY;
    const float xs = X(statue);
    const float ys = Y(statue);
    // The path passes the own statue when start and goal lie on opposite sides of it and the goal
    // is at least 1.5 units beyond it in x.
    const bool passes = std::llabs(Q32(xs) - Q32(p.x)) > 6143 && SideSign(p.x - xs) != SideSign(X(u) - xs);
    if (!passes || std::llabs(Q32(ys) - Q32(goalY)) > 2867) return goalY;
    // Steers 0.7 units past the statue on the goal's side. With the statue at y = 0, a goal of 0.2
    // becomes 0.7 and -0.2 becomes -0.7.
    return goalY < ys ? ys - 2867.0f / 4096.0f : ys + 2867.0f / 4096.0f;
}

float UnitAi::DetermineYComponentWhenRunningToTarget(const Unit* u, AiPoint p, bool adjustYEarly, bool avoidStatue) {
    float goalY = AdjustGoalYToMoveTowardsTarget(u, p, adjustYEarly);
    if (avoidStatue) goalY = DetermineGoalYToAvoidStatue(u, p, goalY);
    if (!u) return 0.0f;
    // RunPower() is taken with 12 fraction bits like the gap, hence 2^24 below. Unlike vx, the
    // result is not capped: power 2 and a gap of 0.5 give 1.
    const std::int64_t v = static_cast<std::int64_t>(u->RunPower()) * (Q32(goalY) - Q32(Y(u)));
    return static_cast<float>(static_cast<double>(v) / 16777216.0);
}

AiPoint UnitAi::AdjustXSoWeDontRunToBehindWall(AiPoint p) {
    // Garrisoned units must be able to get behind the wall, so their goal is left alone.
    if (!unit || !unit->team || unit->stance == Stance::GARRISON || unit->IsDead()) return p;
    const std::int64_t dir = unit->team->direction;
    const float b = unit->WallBoundary();
    if (dir * Q32(p.x) < dir * Q32(b)) p.x = b;
    return p;
}

void UnitAi::FaceDirection(std::int32_t direction) {
    if (!unit) return;
    const float now = MatchHandle::time();
    // Holds a direction for more than half a second to stop flickering: after a turn at 10.0, a
    // request at 10.4 is ignored. The clock restarts on a real turn only.
    if (FloatToFix64(now) - FloatToFix64(lastDirectionChangeTime) <= 2048) return;
    if (direction != static_cast<std::int32_t>(std::nearbyint(unit->directionFacing))) {
        unit->FaceDirection(static_cast<float>(direction));
        lastDirectionChangeTime = now;
    }
}

void UnitAi::Face(const Unit* u) {
    if (!unit || !u) return;
    FaceDirection(X(u) - X(unit) >= 0.0f ? 1 : -1);
}

void UnitAi::SetNaturalFacingDirection() {
    if (target) Face(target);
    else if (unit && unit->team) FaceDirection(unit->team->direction);
}

bool UnitAi::RunToTarget() {
    if (!unit) return false;
    const AiPoint s = GetTargetAttackSpot();
    RunToPosition(s, false, true, false);
    // On the spot, the unit is turned directly, past the half-second hold, because CanAttack
    // refuses a unit that does not face its target.
    if (target && std::llabs(Q32(s.x) - Q32(X(unit))) < 410)
        unit->FaceDirection(X(target) - X(unit) >= 0.0f ? 1.0f : -1.0f);
    return false;
}

void UnitAi::MoveToWaypoint() {
    const Barricades* holder = Battle::Current().barricades;
    // A steered unit ignores its waypoint while no barricades stand and heads for the enemy statue
    // along a changing random row.
    if (IsBeingUserControlledByPro() && holder && holder->barricades.empty()) {
        const float now = MatchHandle::time();
        if (now > personalityNextYControlShift) {
            constexpr std::int64_t top = BattlefieldPresenter::top;
            constexpr std::int64_t bot = BattlefieldPresenter::bot;
            const std::int64_t draw = MatchHandle::Range(0, 4096);
            // The draw is a fraction of 4096 between the two edges: 1024 lies a quarter of the way
            // from top to bot. The row is then kept for up to about 7 seconds.
            personalityControlledY = static_cast<float>((top + draw * (bot - top) / 4096) / 4096.0);
            personalityNextYControlShift =
                static_cast<float>((FloatToFix64(now) + MatchHandle::Range(0, 28672)) / 4096.0);
        }
        const Team* enemy = unit->team ? unit->team->enemyTeam : nullptr;
        if (enemy && enemy->statue) RunToPosition({X(enemy->statue), personalityControlledY}, true, true, true);
        return;
    }
    RunToPosition({waypointX, waypointY}, true, true, true);
}

void UnitAi::MoveToMiddleOfTheMap() {
    if (!unit || !unit->team) return;
    FaceDirection(unit->team->direction);
    const Team* enemy = unit->team->enemyTeam;
    if (!enemy || !enemy->wall) return;
    // The enemy's direction points away from its own wall: with that wall at 40, direction -1 and
    // no offset, the goal is x = 10.
    const std::int64_t x =
        Q32(ObjectX(enemy->wall)) + static_cast<std::int64_t>(enemy->direction) * 30 * 4096 + Q32(middleOffsetX);
    const std::int64_t y = (BattlefieldPresenter::top + BattlefieldPresenter::bot) / 2 + Q32(middleOffsetY);
    RunToPosition({FixedPoint::Q12ToFloat(x), FixedPoint::Q12ToFloat(y)}, false, true, true);
}

void UnitAi::RunTowardsEnemyPosition() {
    const Team* enemy = unit && unit->team ? unit->team->enemyTeam : nullptr;
    if (!enemy) return;
    // Without a statue the unit heads for the average position of the enemy's army.
    const float x = enemy->statue ? X(enemy->statue) : enemy->averageMilitaryPositionX;
    RunToPosition({x, Y(unit)}, false, true, true);
}

// --- blocking and falling back ---

void UnitAi::UpdateBlock() {
    if (!unit || unit->IsRunning() || !IsUnderThreat() || NeedsToRunAway()) return;
    const float now = MatchHandle::time();
    // Blocking waits until more than the cooldown has passed since the unit was last seen
    // attacking.
    if (FloatToFix64(cooldownAfterAttackForBlock) < FloatToFix64(now) - FloatToFix64(timeLastWasAttacking))
        unit->Block();
}

bool UnitAi::IsUnderThreat() const {
    const Team* enemy = unit && unit->team ? unit->team->enemyTeam : nullptr;
    if (!enemy) return false;
    const float now = MatchHandle::time();
    // A defender stays alert for 5 seconds after the enemy's last projectile, however far off the
    // enemy is.
    if (unit->stance == Stance::DEFEND && FloatToFix64(now) - FloatToFix64(enemy->lastProjectileLaunchTime) < 20480)
        return true;
    const Unit* front = enemy->mostForwardUnit;
    // Otherwise the enemy's foremost unit must be within 13 units plus safetyOffset in x.
    return front && std::llabs(Q32(X(front)) - Q32(X(unit))) < Q32(safetyOffset) + 53248;
}

// Not a pure query: it updates neededToRunAway and is called several times per step. The
// exemptions come first and leave that flag untouched; then the leash is measured from the castle,
// the tower or the king.
bool UnitAi::NeedsToRunAway() {
    if (!unit || AlwaysAttacks()) return false;
    if (unit->isInCommandSelectTarget && !unit->IsInGeneralLeader()) return false;
    if (IsSelectedAndNotTeamControlled()) return false;
    if (unit->stance == Stance::GARRISON && unit->formationGroup != Formation::Group::GIANTS) return true;
    Team* own = unit->team;
    if (!own) return false;
    // Most units attack: they are out before the leash is worked out.
    if (unit->stance != Stance::DEFEND && (!own->tower || !unit->isCenter)) {
        neededToRunAway = false;
        return false;
    }
    if (!own->castle) return false;

    std::int64_t b = unit->teamPlayerId == 1 ? Q32(21.5f) : Q32(21.0f);
    const BattleLevel* level = Battle::CurrentLevel();
    if (level && level->goldDistrubtionType == GoldDistributionType::GOLD_RUSH)
        b = std::llabs(Q32(ObjectX(own->castle)) - Q32(own->GetDefendPositionX())) + 7 * 4096;
    // Once running, the unit must come 3.5 units further back before it stops. With the castle at
    // -40, direction 1 and a leash of 21, it turns back beyond -19 and goes on until -22.5.
    if (neededToRunAway) b -= 14336;
    std::int64_t anchor = Q32(ObjectX(own->castle));
    if (own->tower) {
        const float towerX = X(own->tower);
        // A unit posted at the tower is tied to it instead: 7 units out, 4 once running. These
        // values replace b, so the 3.5 above does not apply.
        if (unit->lastPosition() == towerX) {
            anchor = Q32(towerX);
            b = neededToRunAway ? 4 * 4096 : 7 * 4096;
        }
        // Checked after the tower so that guarding the king wins, with 5 units out and 2 once
        // running.
        if (unit->guardPoint > 0 && own->king) {
            anchor = Q32(X(own->king));
            b = neededToRunAway ? 2 * 4096 : 5 * 4096;
        }
    }
    const std::int64_t dir = own->direction;
    if (dir * (anchor + dir * b) < dir * Q32(X(unit))) {
        neededToRunAway = true;
        return true;
    }
    neededToRunAway = false;
    return false;
}

bool UnitAi::IsInTheFormationNow() {
    if (!unit || !unit->team || AlwaysAttacks()) return false;
    if (hasReachedFormation) return true;
    // An army of fewer than 10 counts as in formation even before its units have arrived.
    return unit->team->militaryPopulation < 10;
}

void UnitAi::GoToFront() {
    if (!unit || !unit->team || unit->isGeneral || unit->leader) return;
    Team* own = unit->team;
    const std::int64_t dir = own->direction;
    // Without a wall this is false, so the unit is not released from its garrison here.
    const bool atOrBehindWall = own->wall && Q32(X(unit)) * dir <= Q32(ObjectX(own->wall)) * dir;
    // Release needs full health and a team that has itself left the garrison stance.
    if (unit->stance == Stance::GARRISON && own->stance != Stance::GARRISON && unit->health == unit->maxHealth &&
        atOrBehindWall) {
        unit->stance = own->stance;
        // The post is copied from the team along with the stance, because NeedsToRunAway picks its
        // anchor from isCenter and lastPosition. The comparison is exact, so the team's position
        // must equal the tower's x.
        unit->isCenter = own->tower && X(own->tower) == own->lastPosition;
        unit->lastPosition(own->lastPosition);
    }
}

}  // namespace ardenfall
