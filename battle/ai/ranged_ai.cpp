/*
 * Shared steps for units that shoot, worked out from positions turned into whole 1/4096 steps
 * before they are compared. With a target in hand, AimAndDraw passes the led distance through the
 * subclass's ShotAngle and on to the turn and draw, and LowerBow undoes that state. With nothing
 * to shoot, HoldPostElseMarch ends the step, either at the formation post or on the way to the
 * enemy statue. The helpers that take a target or move the unit expect those pointers to be set.
 */
#include "battle/ai/ranged_ai.h"

#include <cstdint>

#include "battle/ai/match_aim.h"
#include "battle/core/fixedpoint/int_math.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_place.h"
#include "battle/kinds/archer/archer.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace ardenfall {

using FixedPoint::IntMath;
using FixedPoint::Q64;

namespace {

float X(const Unit* u) { return PlaceOf(u).x; }
float Y(const Unit* u) { return PlaceOf(u).y; }
float ObjectX(const engine::Object* o) { return o->transform().position().x; }
std::int64_t Abs(std::int64_t v) { return v < 0 ? -v : v; }

constexpr std::int64_t kKiteWallClear = 0x3000;  // 3 units
constexpr std::int64_t kAdjustYWithin = 0x8000;  // 8 units

}  // namespace

// A height gap weighs ten times a gap in x, so shooters prefer targets in their own row: 12 units
// in x and 0.5 in y give sqrt(144 + 25) = 13. The row's height replaces the real one only when u
// is this AI's own unit.
float RangedAi::AiDistance(const Unit* t, const Unit* u) {
    if (!t || !u) return NO_TARGET_DISTANCE;
    float uy = Y(u);
    if (u->ai.get() == this && IsInTheFormationNow()) uy = Team::GetYPositionFromRow(rowInFormation, unitsInColumn);
    const std::int64_t dx = Q64(X(t)) - Q64(X(u));
    const std::int64_t dy = Q64(Y(t)) - Q64(uy);
    return static_cast<float>(IntMath::SqrtLong(dx * dx + 100 * dy * dy)) / 4096.0f;
}

bool RangedAi::IsCloseEnoughToAdjustYTowardsTarget(const Unit* u, AiPoint p) {
    return u && Abs(Q64(p.x) - Q64(X(u))) < kAdjustYWithin;
}

bool RangedAi::UnitGarrisoned() const { return unit && unit->team && unit->stance == Team::Stance::GARRISON; }

bool RangedAi::SideGarrisoned() const {
    if (!unit || !unit->team) return false;
    const Team::Stance side = unit->teamPlayerId == 2 ? unit->team->stance2 : unit->team->stance;
    return side == Team::Stance::GARRISON;
}

bool RangedAi::TooNearOwnWallToKite() const {
    return unit && unit->team && unit->team->wall &&
           Abs(Q64(X(unit)) - Q64(ObjectX(unit->team->wall))) < kKiteWallClear;
}

// LeadDistance also fills dx, which the turn needs. An unreachable shot is not dropped here: able
// goes on to TurnAndDraw, which gives the answer.
bool RangedAi::AimAndDraw(Archer& bow) {
    isAiming = true;
    std::int32_t vx = 0;
    TargetVelocityX(target, vx);
    std::int64_t dx = 0;
    const float distance = match_aim::LeadDistance(X(unit), X(target), vx, dx);
    bool able = false;
    const float angle = ShotAngle(distance, able);
    return match_aim::TurnAndDraw(bow, *unit, *target, dx, angle, able);
}

void RangedAi::LowerBow(Archer& bow) {
    isAiming = false;
    lastNotAimingTime = MatchHandle::time();
    bow.targetAim = 0.0f;
    bow.UnDrawBow();
}

void RangedAi::FaceFromPost(float ux) {
    if (target) {
        // Equal x counts as facing right (1).
        FaceDirection(Q64(X(target)) - Q64(ux) >= 0 ? 1 : -1);
    } else if (unit->team) {
        FaceDirection(unit->team->direction);
    }
    hasReachedFormation = true;
}

void RangedAi::HoldPostElseMarch(float ux) {
    if (!unit->doesAlwaysAttack()) {
        if (!AtWaypoint()) {
            // Called on each step still away from the waypoint, not once per retreat.
            LeavingForPost();
            RunToPosition({waypointX, waypointY}, true, true, true);
            return;
        }
        FaceFromPost(ux);
        return;
    }
    const Team* side = unit->team;
    if (!side) return;
    FaceDirection(side->direction);
    const Team* enemy = side->enemyTeam;
    // With neither statue nor wall to march on, the goal stays at the unit's own x.
    float goal = ux;
    if (enemy && enemy->statue) {
        goal = X(enemy->statue);
    } else if (enemy && enemy->wall) {
        goal = ObjectX(enemy->wall);
    }
    RunToPosition({goal, Y(unit)}, false, true, true);
}

}  // namespace ardenfall
