/*
 * Steers a flying bowman: each Update aims at the current target, refreshes the target, then
 * shoots, kites, closes in, returns to the waypoint or marches on the enemy, in that order of
 * preference. Distances are compared in 1/4096 units so that a match decides alike on every
 * device. The random aim point is drawn ahead of time and kept until an arrow has left, so the bow
 * does not jitter while being drawn. The tower standoff, the garrison stance and the need to flee
 * can each veto aiming and attacking, and the unit must be an Archer for any of this to run.
 */
#include "battle/ai/noktaris_ai.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <typeinfo>

#include "battle/ai/archer_ai.h"
#include "battle/core/battle.h"
#include "battle/core/fixedpoint/int_math.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vfactor.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/statue.h"
#include "battle/core/structures/tower.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/kinds/units/noktaris.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody_2d.h"

namespace ardenfall {

using FixedPoint::FloatToFix64;
using FixedPoint::IntMath;

namespace {

bool OnMatch() { return MatchManager::instance().isOnMatch; }
// 64 bits leave room for the squares and products below, which would overflow 32 bits at ordinary
// distances.
std::int64_t Q(float v) { return FloatToFix64(v); }
float X(const Unit* u) { return u->Position().x; }
float Y(const Unit* u) { return u->Position().y; }
float ObjectX(const engine::Object* o) { return o->transform().position().x; }
std::int64_t Abs(std::int64_t v) { return v < 0 ? -v : v; }

bool MovesVertically(const Unit* t) {
    if (OnMatch()) return t->analogPhysics && Abs(t->analogPhysics->Velocity().y) > 4096;
    return t->rigidbody2d && std::fabs(t->rigidbody2d->velocity().y) > 1.0f;
}

constexpr std::int64_t kAimHold = 8192;          // 2 s
constexpr std::int64_t kDrawHeight = 4096;       // 1 unit
constexpr std::int64_t kAimHeight = 6144;        // 1.5 units
constexpr std::int64_t kTooClose = 3276;         // 0.8 unit
// The same 0.35 as in PushApartTolerance, cut to the grid.
constexpr std::int64_t kPushTolerance = 1433;    // 0.35
constexpr std::int64_t kMissTolerance = 409;     // per arrow without damage
constexpr std::int64_t kBaseTolerance = 409;     // 0.1 unit
constexpr std::int64_t kWideTolerance = 2048;    // moving target, barricade
constexpr std::int64_t kKiteWallClear = 0x3000;  // 3 units
constexpr std::int64_t kHoldMinimum = 3687;      // 0.9 unit
constexpr std::int64_t kFaceNear = 2048;         // 0.5 unit
constexpr std::int64_t kShortField = 245760;     // 60 units
constexpr float kApproachOffset = 3.0f;

}  // namespace

// Draws at once so that the first Update already has an aim point. In a match this uses up a match
// draw, so creating this AI moves the shared random sequence on.
NoktarisAi::NoktarisAi(Unit* unit_) : UnitAi(unit_) { GenerateNextShotRandomness(); }

NoktarisAi::NoktarisAi(const Ai& previous) : UnitAi(previous) { GenerateNextShotRandomness(); }

// Null without a unit or when the unit is no Archer; the getters below then answer 0 and Update
// hands over to the base AI.
Archer* NoktarisAi::AsArcher() const { return dynamic_cast<Archer*>(unit); }

// Only the side's stance counts for a flyer.
bool NoktarisAi::SideGarrisoned() const {
    if (!unit || !unit->team) return false;
    // Two players can share a side, each with a stance of their own; player 2's units follow the
    // second one.
    const Team::Stance side = unit->teamPlayerId == 2 ? unit->team->stance2 : unit->team->stance;
    return side == Team::Stance::GARRISON;
}

float NoktarisAi::GetRange() const {
    const Archer* a = AsArcher();
    return a ? a->range : 0.0f;
}

bool NoktarisAi::AttackLargeTarget() const { return target && target->GetHeight() > 4.0f; }

float NoktarisAi::PushApartTolerance() const {
    const Archer* a = AsArcher();
    return a && a->IsBeingPushedApart() ? 0.35f : 0.0f;
}

float NoktarisAi::MissingArrowsTolerance() const {
    const Archer* a = AsArcher();
    // Grows by about 0.1 unit for each arrow that did no damage: 5 such arrows give 2045 / 4096,
    // about 0.5 unit.
    return a ? static_cast<float>(std::int64_t{a->numArrowsLaunchedWithoutDamagingATarget} * kMissTolerance) / 4096.0f
             : 0.0f;
}

// ---------------------------------------------------------------- randomness

void NoktarisAi::GenerateNextShotRandomness() {
    // Without a target both branches use the plain 0.4 spread, since there is no distance to scale
    // it by.
    const float range = GetRange();
    const bool large = AttackLargeTarget();
    const std::int64_t dx = target && unit ? Abs(Q(X(target)) - Q(X(unit))) : 0;
    if (!OnMatch()) {
        float c = 0.4f;
        if (target) {
            if (large) {
                c = 0.5f;
            } else {
                const float r = range > 0.0f ? std::clamp(static_cast<float>(dx) / 4096.0f / range, 0.0f, 1.0f) : 0.0f;
                // At 8 units of a range of 10 the factor is 0.8 to the fifth, about 0.33, and the
                // spread about 0.13.
                c = 0.4f * r * r * r * r * r;
            }
        }
        float b = 0.95f;
        for (int tries = 0; tries < 1000; ++tries) {
            b = c * ArcherAi::NextGaussian() + 0.95f;
            // The centre equals the upper limit, so draws above it are rejected and the accepted
            // ones lie at or below 0.95.
            if (b >= 0.05f && b <= 0.95f) break;
            b = 0.95f;
        }
        currentShotBodyRandomness = b;
        return;
    }
    // The match's draw is the archers' own, so a flyer and an archer at the same distance
    // spread their shots alike on every device.
    std::int64_t C = 1638;
    if (target) {
        if (large) {
            C = 2048;
        } else {
            const std::int64_t R = Q(range);
            std::int64_t r = R == 0 ? 0 : IntMath::Clamp01(dx * 4096 / R);
            // Example at 0.9 of the range: r goes 3686, 3317, 2686, 1761, 757, and C becomes 302,
            // a spread of about 0.07.
            for (int i = 0; i < 4; ++i) r = r * r / 4096;
            C = r * 4 / 10;
        }
    }
    const std::int64_t g = ArcherAi::NextGaussianMatch();
    std::int64_t value = 3891 + g * C / 4096;
    // The centre 3891 is also the upper limit, so a draw that lands above it becomes the fallback.
    // With a spread of 0 the value stays at 3891.
    if (value < 204 || value > 3891) value = ArcherAi::MATCH_FALLBACK_RANDOMNESS;
    currentShotBodyRandomness = static_cast<float>(value) / 4096.0f;
}

// ---------------------------------------------------------------- the launch angle

float NoktarisAi::AimAngle(float distance, bool& isAbleToHitTarget, float v, const Unit* target, const Unit* source,
                           float currentShotRandomness) {
    // Expected to be negative, pointing down; the signs in the root and in the final angle rely on
    // it.
    const std::int64_t G = Q(ArcherAi::AimGravity());
    isAbleToHitTarget = true;
    std::int32_t d = 0;
    // Without both units the drop stays 0 and the arc is solved for a target level with the launch
    // point.
    if (target && source) {
        std::int32_t L = 0;
        // typeid matches the exact class only, which is what makes the static_cast below valid.
        // Any other source, a derived class included, launches from 0.6 of its height.
        if (typeid(*source) == typeid(Noktaris)) {
            L = FixedPoint::FloatToQ12(static_cast<const Noktaris*>(source)->ArrowSpawnPosition(false).y);
        } else {
            L = FixedPoint::FloatToQ12(source->GetHeight()) * 6 / 10;
        }
        const std::int32_t H = FixedPoint::FloatToQ12(target->GetHeight());
        const std::int32_t K =
            target->skeletonAnimation ? FixedPoint::FloatToQ12(target->skeletonAnimation->transform().localPosition().y) : 0;
        const std::int32_t Yt = FixedPoint::FloatToQ12(Y(target));
        const std::int32_t R = FixedPoint::FloatToQ12(currentShotRandomness);
        // Twice the fall from the launch point to the chosen point of the body; a randomness of 0
        // picks K above the target's y and 1 its full height.
        d = 2 * (L - Yt - K - static_cast<std::int32_t>(std::int64_t{R} * (H - K) / 4096));
    }
    // Straight above or below there is no arc to solve: the angle is 0 and the target still counts
    // as reachable.
    if (distance == 0.0f) return 0.0f;
    const std::int64_t V = Q(v);
    const std::int64_t X = Q(distance);
    const std::int64_t V2 = V * V / 4096;
    const std::int64_t P = V2 * V2;
    const std::int64_t D = P - G * ((G * (X * X / 4096) + std::int64_t{d} * V2) / 4096);
    // Negative when the point is out of reach. With a speed of 15, a gravity of, say, -10 and no
    // drop, the limit is 22.5 units; at 30 units 225 squared minus 300 squared is below zero.
    if (D < 0) {
        isAbleToHitTarget = false;
        return 0.0f;
    }
    const std::int64_t S = IntMath::SqrtLong(D);
    // Subtracting the root S, not adding it, selects the lower of the two arcs.
    const FixedPoint::VFactor phi =
        IntMath::atan2(static_cast<std::int32_t>(G * X / 4096), static_cast<std::int32_t>((V * V - S * 4096) / 4096));
    const std::int64_t q = phi.den == 0 ? 0 : phi.nom * 4096 / phi.den;
    constexpr std::int64_t kDegreesQ12 = 234683;  // 180/pi x 4096
    constexpr std::int64_t k24 = std::int64_t{1} << 24;
    // q is in Q12 radians, so its product with kDegreesQ12 is in 1/2^24 degrees, the same scale as
    // 90 * k24. The subtraction turns the angle measured from the vertical into minus the
    // elevation.
    return static_cast<float>(static_cast<double>(-q * kDegreesQ12 - 90 * k24) / static_cast<double>(k24));
}

// ---------------------------------------------------------------- tests

bool NoktarisAi::TowerStandoff(Standoff test, const Unit* t) const {
    // Every missing piece (side, tower, battle, screen edge) means no standoff, so the callers
    // carry on with their other tests.
    if (!unit || !unit->team || !unit->team->tower) return false;
    const Battle* gc = Battle::Controlled();
    if (!gc || !gc->screenEdgeRight) return false;
    const std::int64_t right = Q(ObjectX(gc->screenEdgeRight));
    // Aim and Attack measure the field from edge to edge, while Agro and Kite look only at the x
    // of the right edge; both need the value to be below 60 units.
    const bool widthTest = test == Standoff::Aim || test == Standoff::Attack;
    if (widthTest) {
        if (!gc->screenEdgeLeft || right - Q(ObjectX(gc->screenEdgeLeft)) >= kShortField) return false;
    } else if (right >= kShortField) {
        return false;
    }
    const Team& side = *unit->team;
    const Team* enemy = side.enemyTeam;
    // A is the own position, B the enemy's, and C the point that must have reached the tower. Aim
    // compares the two sides' positions, Attack and Agro the unit with its target, Kite the unit
    // with the enemy side.
    std::int64_t A = 0, B = 0, C = 0;
    switch (test) {
        case Standoff::Aim:
            if (!enemy) return false;
            A = C = Q(side.lastPosition);
            B = Q(enemy->lastPosition);
            break;
        case Standoff::Agro:
            if (!t) return false;
            A = Q(unit->lastPosition());
            B = C = Q(t->lastPosition());
            break;
        case Standoff::Attack:
            if (!t) return false;
            A = C = Q(unit->lastPosition());
            B = Q(t->lastPosition());
            break;
        case Standoff::Kite:
            if (!enemy) return false;
            A = Q(unit->lastPosition());
            B = C = Q(enemy->lastPosition);
            break;
    }
    const std::int64_t d = side.direction;
    const std::int64_t T = Q(X(side.tower)) * d;
    // Multiplying by the direction makes forward positive for both sides. Example for Agro with
    // direction -1, tower at 20, unit at 25 and target at 10: -25 < -10, -25 <= -20 and -10 >=
    // -20, so the tower stands between them and the result is true. For Aim and Attack A and C are
    // the same point, which must then lie exactly at the tower's x.
    return A * d < B * d && A * d <= T && C * d >= T;
}

bool NoktarisAi::ShouldAim(const Unit* t, const Unit* u) {
    // The standoff test may run before the null checks because it copes with a missing unit or
    // target itself.
    if (TowerStandoff(Standoff::Aim, t) || !t || !u) return false;
    if (u->type != UnitType::NOKTARIS) return false;
    if (u->IsBehindWall()) return false;
    // Once aiming has begun it holds for 2 s after the last step without aiming, even if the
    // target leaves the range or the side garrisons meanwhile. After that the tests below decide
    // each step again.
    if (isAiming && Q(MatchHandle::time()) - Q(lastNotAimingTime) < kAimHold) return true;
    if (SideGarrisoned() || NeedsToRunAway()) return false;
    // One unit more than the range, so the bow can already be drawn when the target comes within
    // reach.
    if (Abs(Q(X(t)) - Q(X(u))) >= Q(GetRange()) + 4096) return false;
    // Wider than the 1 unit that Update asks for before drawing: between 1 and 1.5 units of height
    // difference the flyer turns its bow but does not draw it.
    return Abs(Q(Y(t)) - Q(Y(u))) < kAimHeight || t->type == UnitType::BARRICADE;
}

bool NoktarisAi::InAgroRange(const Unit* t, const Unit* u) {
    if (!t || !u || !u->team || TowerStandoff(Standoff::Agro, t)) return false;
    if (SideGarrisoned() || NeedsToRunAway()) return false;
    // Height plays no part here, so a target far above or below still pulls the flyer closer until
    // CanAttack accepts it.
    return Abs(Q(X(t)) - Q(X(u))) < Q(GetRange());
}

bool NoktarisAi::CanAttack(const Unit* t, const Unit* u) {
    if (TowerStandoff(Standoff::Attack, t) || !t || !u) return false;
    if (t->IsBehindWall() || SideGarrisoned() || NeedsToRunAway()) return false;
    if (u->IsBehindWall()) return false;
    const std::int64_t dx = Abs(Q(X(t)) - Q(X(u)));
    // At 0.8 unit or less it does not shoot; GetTargetAttackSpot then moves it away, as such a
    // distance is below its hold minimum.
    if (dx <= kTooClose) return false;
    const Archer* a = dynamic_cast<const Archer*>(u);
    const std::int64_t push = a && a->IsBeingPushedApart() ? kPushTolerance : 0;
    const std::int64_t missed = a ? std::int64_t{a->numArrowsLaunchedWithoutDamagingATarget} * kMissTolerance : 0;
    // The height difference allowed for a shot. After 3 arrows without damage it is 1227 + 409 =
    // 1636, about 0.4 unit; a falling or rising target adds 0.5 unit, and so does a barricade.
    const std::int64_t tolerance = push + missed + (t->type == UnitType::BARRICADE ? kWideTolerance : 0) +
                                   (MovesVertically(t) ? kWideTolerance : 0) + kBaseTolerance;
    if (Abs(Q(Y(t)) - Q(Y(u))) >= tolerance) return false;
    const float range = a ? a->range : 0.0f;
    // Being pushed apart stretches the range by the same 0.35 unit, so jostling at the edge of the
    // range does not stop the attack.
    return dx < Q(range) + push;
}

bool NoktarisAi::ShouldKite() {
    if (TowerStandoff(Standoff::Kite, target) || !IsBeingUserControlledByPro() || !unit) return false;
    // Within 3 units of its own wall there is no room left to back away, so the flyer stays.
    if (unit->team && unit->team->wall && Abs(Q(X(unit)) - Q(ObjectX(unit->team->wall))) < kKiteWallClear) return false;
    if (!target) return false;
    const Archer* a = AsArcher();
    // Backs off only while reloading and nearer than 0.9 of the range, the very distance the
    // kiting spot lies at, so it stops once it gets there.
    return a && a->IsReloading() && Abs(Q(X(target)) - Q(X(unit))) < Q(0.9f * a->range);
}

bool NoktarisAi::IsCloseEnoughToAdjustYTowardsTarget(const Unit* u, AiPoint p) {
    // 0x8000 is 8 units, measured along x alone.
    return u && Abs(Q(p.x) - Q(X(u))) < 0x8000;
}

float NoktarisAi::AiDistance(const Unit* t, const Unit* u) {
    if (!t || !u) return NO_TARGET_DISTANCE;
    float uy = Y(u);
    // For its own unit in formation the height of its row counts instead of its current one, so
    // drifting off the row does not change which target seems nearest.
    if (u->ai.get() == this && IsInTheFormationNow()) uy = Team::GetYPositionFromRow(rowInFormation, unitsInColumn);
    const std::int64_t dx = Q(X(t)) - Q(X(u));
    const std::int64_t dy = Q(Y(t)) - Q(uy);
    // Height weighs ten times as much as x: 3 units across and 0.4 unit up give sqrt(9 + 16) = 5.
    // This favours targets on the same level.
    return static_cast<float>(IntMath::SqrtLong(dx * dx + 100 * dy * dy)) / 4096.0f;
}

// ---------------------------------------------------------------- movement

AiPoint NoktarisAi::GetTargetAttackSpot() {
    if (!target || !unit) return {};
    const float range = GetRange();
    const float tx = X(target);
    const float ux = X(unit);
    float x = ux;
    if (ShouldKite()) {
        // Stays on the side of the target it is already on; at the same x it goes to the right.
        const float s = ux - tx >= 0.0f ? 1.0f : -1.0f;
        x = tx + s * 0.9f * range;
    } else {
        const std::int64_t dx = Abs(Q(tx) - Q(ux));
        const Team* side = unit->team;
        const std::int64_t dir = side ? side->direction : 1;
        const bool inFront = !side || !side->wall || Q(ObjectX(side->wall)) * dir < Q(ux) * dir;
        // Stays put while between 0.9 unit and the range and past its own wall; otherwise heads
        // for a point 3 units from the target on its own side.
        if (dx >= Q(range) || dx < kHoldMinimum || !inFront) x = ux < tx ? tx - kApproachOffset : tx + kApproachOffset;
    }
    if (unit->team && unit->team->wall && unit->IsXBehindWall(x)) {
        // Whichever spot was chosen, one behind the own wall is replaced by a point about 0.9 unit
        // in front of it.
        x = ObjectX(unit->team->wall) + static_cast<float>(unit->team->direction * 36864 / 10) / 4096.0f;
    }
    return {x, Y(target)};
}

// ---------------------------------------------------------------- the step

void NoktarisAi::Update() {
    if (!unit || unit->IsAiDisabled() || unit->IsInStone()) return;
    Archer* a = AsArcher();
    // A unit without a bow gets the base behaviour, so everything below can use the archer
    // unchecked.
    if (!a) return UnitAi::Update();

    const float ux = X(unit);
    bool drew = false;
    // Works on the target kept from the previous step, since UpdateTarget runs only afterwards.
    if (target && ShouldAim(target, unit)) {
        isAiming = true;
        const std::int64_t dx = Q(X(target)) - Q(ux);
        const std::int64_t flight = Abs(dx) / 15;
        std::int32_t vx = 0;
        // vx stays 0 when the target has no body to read, and the shot is then aimed without a
        // lead.
        TargetVelocityX(target, vx);
        const std::int64_t lead = std::int64_t{vx} * flight / 4096;
        // A target 30 units off closing at 3 units/s is 2 s of flight away, so the arc is solved
        // for 24 units.
        const float distance = static_cast<float>(Abs(dx + lead)) / 4096.0f;
        bool able = false;
        const float angle = AimAngle(distance, able, ArcherAi::PROJECTILE_SPEED, target, unit, currentShotBodyRandomness);
        // AimAngle returns minus the elevation, while the bow takes it as positive upwards.
        a->targetAim = -angle;
        unit->directionFacing = dx >= 0 ? 1.0f : -1.0f;
        if (able && (Abs(Q(Y(target)) - Q(Y(unit))) < kDrawHeight || target->type == UnitType::BARRICADE)) {
            a->DrawBowGradually(1.0f);
            drew = true;
        } else {
            a->UnDrawBow();
        }
    } else {
        isAiming = false;
        // Moved forward on every step without aiming, so the 2 s hold in ShouldAim counts from the
        // moment aiming starts.
        lastNotAimingTime = MatchHandle::time();
        a->targetAim = 0.0f;
        a->UnDrawBow();
    }

    // May change or clear the target, so the code below reads it afresh; drew still speaks of the
    // one aimed at above.
    UpdateTarget();

    const float tx = target ? X(target) : 0.0f;
    if (CanAttack(target, unit)) {
        if (!ShouldKite()) {
            // The flyer lets go once the bow is drawn; the bow need not have turned yet.
            if (drew && a->IsAttacking() && a->IsBowDrawn()) {
                // A new aim point is drawn only when the arrow has really left; a refused release
                // keeps the old one for the next try.
                if (a->ReleaseAttack()) GenerateNextShotRandomness();
            }
            // Returns even when nothing was released: in range the flyer waits for its bow and
            // does not move.
            return;
        }
        RunToPosition(GetTargetAttackSpot(), false, true, true);
        return;
    }
    if (InAgroRange(target, unit)) {
        RunToPosition(GetTargetAttackSpot(), false, true, false);
        // Nearly above or below the target the run says little about the facing, so it is set
        // toward the target.
        if (target && Abs(Q(tx) - Q(X(unit))) < kFaceNear) Face(target);
        return;
    }
    // Out of reach of a target, a unit not ordered to attack goes back to its waypoint first and
    // only there turns and counts as in formation.
    if (!unit->doesAlwaysAttack()) {
        if (!AtWaypoint()) {
            RunToPosition({waypointX, waypointY}, true, true, true);
            return;
        }
        if (target) {
            FaceDirection(Q(tx) - Q(ux) >= 0 ? 1 : -1);
        } else if (unit->team) {
            FaceDirection(unit->team->direction);
        }
        hasReachedFormation = true;
        return;
    }
    const Team* side = unit->team;
    if (!side) return;
    FaceDirection(side->direction);
    const Team* enemy = side->enemyTeam;
    // With neither statue nor wall to march on, the goal is the unit's own x, so it keeps its
    // place.
    float goal = ux;
    if (enemy && enemy->statue) {
        goal = X(enemy->statue);
    } else if (enemy && enemy->wall) {
        goal = ObjectX(enemy->wall);
    }
    // Marches at its present height; the height is matched to a target only once one comes into
    // range.
    RunToPosition({goal, Y(unit)}, false, true, true);
}

}  // namespace ardenfall
