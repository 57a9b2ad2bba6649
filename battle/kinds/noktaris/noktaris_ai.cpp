/*
 * Decides when the flying archer aims, shoots, closes in, backs off or goes on with its post.
 * Update first draws or lowers the bow for the target it already has, then picks the target anew
 * and asks CanAttack, then InAgroRange, and otherwise holds or marches. ShouldAim, InAgroRange,
 * CanAttack and ShouldKite all give way to TowerStandoff. currentShotBodyRandomness is drawn at
 * construction and again after a successful release, so one value serves a shot from aim to
 * release. Positions are compared as integers with 4096 to the unit.
 */
#include "battle/kinds/noktaris/noktaris_ai.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <typeinfo>

#include "battle/kinds/archer/archer_ai.h"
#include "battle/ai/match_aim.h"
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
#include "battle/kinds/noktaris/noktaris.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody_2d.h"

namespace ardenfall {

using FixedPoint::FloatToFix64;
using FixedPoint::IntMath;

namespace {

using FixedPoint::Q64;
float X(const Unit* u) { return u->Position().x; }
float Y(const Unit* u) { return u->Position().y; }
float ObjectX(const engine::Object* o) { return o->transform().position().x; }
std::int64_t Abs(std::int64_t v) { return v < 0 ? -v : v; }

constexpr std::int64_t kAimHold = 8192;          // 2 s
constexpr std::int64_t kAimHeight = 6144;        // 1.5 units
constexpr std::int64_t kTooClose = 3276;         // 0.8 unit
constexpr std::int64_t kPushTolerance = 1433;    // 0.35
constexpr std::int64_t kMissTolerance = 409;     // per arrow without damage
constexpr std::int64_t kBaseTolerance = 409;     // 0.1 unit
constexpr std::int64_t kWideTolerance = 2048;    // moving target, barricade
constexpr std::int64_t kFaceNear = 2048;         // 0.5 unit
constexpr std::int64_t kShortField = 245760;     // 60 units

// The archers' spread: offline 0.4 (0.5 on a large target) around 0.95 of the body.
constexpr match_aim::ShotSpread kShotSpread{0.4f, 0.5f, 0.95f, 1638, 2048, 4, 3891};

}  // namespace

// Drawn here so that the first shot already has its spread.
NoktarisAi::NoktarisAi(Unit* unit_) : RangedAi(unit_) { GenerateNextShotRandomness(); }

// The spread is drawn fresh, not carried over from the previous AI.
NoktarisAi::NoktarisAi(const Ai& previous) : RangedAi(previous) { GenerateNextShotRandomness(); }

Archer* NoktarisAi::AsArcher() const { return dynamic_cast<Archer*>(unit); }

float NoktarisAi::GetRange() const {
    const Archer* a = AsArcher();
    // Range 0 for a unit that is no archer makes InAgroRange fail at any distance, since the
    // comparison is strict.
    return a ? a->range : 0.0f;
}

bool NoktarisAi::AttackLargeTarget() const { return target && target->GetHeight() > 4.0f; }

float NoktarisAi::PushApartTolerance() const {
    const Archer* a = AsArcher();
    return a && a->IsBeingPushedApart() ? 0.35f : 0.0f;
}

float NoktarisAi::MissingArrowsTolerance() const {
    const Archer* a = AsArcher();
    // Three arrows without damage give 3 * 409 / 4096, about 0.3 units.
    return a ? static_cast<float>(std::int64_t{a->numArrowsLaunchedWithoutDamagingATarget} * kMissTolerance) / 4096.0f
             : 0.0f;
}

// ---------------------------------------------------------------- randomness

// The match's draw is the archers' own, so a flyer and an archer at the same distance
// spread their shots alike on every device.
void NoktarisAi::GenerateNextShotRandomness() {
    currentShotBodyRandomness = match_aim::ShotBodyRandomness(target, unit, GetRange(), kShotSpread);
}

// ---------------------------------------------------------------- the launch angle

float NoktarisAi::AimAngle(float distance, bool& isAbleToHitTarget, float v, const Unit* target, const Unit* source,
                           float currentShotRandomness) {
    const std::int64_t G = Q64(ArcherAi::AimGravity());
    // Stays 0 if the target or the source is null, so the angle is then worked out without a
    // height difference.
    std::int32_t d = 0;
    if (target && source) {
        // The exact type test is what makes the static_cast valid. A source of another class, a
        // derived one included, uses the general launch height.
        const std::int32_t L =
            typeid(*source) == typeid(Noktaris)
                ? FixedPoint::FloatToQ12(static_cast<const Noktaris*>(source)->ArrowSpawnPosition(false).y)
                : match_aim::BodyLaunchHeight(source);
        d = match_aim::LaunchDrop(L, target, currentShotRandomness);
    }
    return match_aim::LaunchAngle(distance, isAbleToHitTarget, v, G, d);
}

float NoktarisAi::ShotAngle(float distance, bool& able) {
    return AimAngle(distance, able, ArcherAi::PROJECTILE_SPEED, target, unit, currentShotBodyRandomness);
}

// ---------------------------------------------------------------- tests

bool NoktarisAi::TowerStandoff(Standoff test, const Unit* t) const {
    // Whatever is missing here or below means no standoff, so the callers go on with their
    // ordinary tests.
    if (!unit || !unit->team || !unit->team->tower) return false;
    const Battle* gc = Battle::Controlled();
    if (!gc || !gc->screenEdgeRight) return false;
    const std::int64_t right = Q64(ObjectX(gc->screenEdgeRight));
    const bool widthTest = test == Standoff::Aim || test == Standoff::Attack;
    // Aim and Attack measure the field from edge to edge, Agro and Kite only the right edge's x;
    // from 60 units on there is no standoff.
    if (widthTest) {
        if (!gc->screenEdgeLeft || right - Q64(ObjectX(gc->screenEdgeLeft)) >= kShortField) return false;
    } else if (right >= kShortField) {
        return false;
    }
    const Team& side = *unit->team;
    const Team* enemy = side.enemyTeam;
    std::int64_t A = 0, B = 0, C = 0;
    switch (test) {
        // Aim and Kite compare the two teams' positions and do not read t, while Agro and Attack
        // compare the unit with t and need it.
        case Standoff::Aim:
            if (!enemy) return false;
            A = C = Q64(side.lastPosition);
            B = Q64(enemy->lastPosition);
            break;
        case Standoff::Agro:
            if (!t) return false;
            A = Q64(unit->lastPosition());
            B = C = Q64(t->lastPosition());
            break;
        case Standoff::Attack:
            if (!t) return false;
            A = C = Q64(unit->lastPosition());
            B = Q64(t->lastPosition());
            break;
        case Standoff::Kite:
            if (!enemy) return false;
            A = Q64(unit->lastPosition());
            B = C = Q64(enemy->lastPosition);
            break;
    }
    const std::int64_t d = side.direction;
    const std::int64_t T = Q64(X(side.tower)) * d;
    // Multiplying by the direction makes forward positive for both sides. Agro with direction 1,
    // tower at 10, unit at 8 and target at 12 holds: 8 < 12, 8 <= 10 and 12 >= 10. With direction
    // -1, tower at 50, unit at 52 and target at 45 it holds too, as -52 < -45, -52 <= -50 and -45
    // >= -50.
    return A * d < B * d && A * d <= T && C * d >= T;
}

bool NoktarisAi::ShouldAim(const Unit* t, const Unit* u) {
    // TowerStandoff copes with a null t, so it may be asked before the null tests.
    if (TowerStandoff(Standoff::Aim, t) || !t || !u) return false;
    if (u->type != UnitType::NOKTARIS) return false;
    if (u->IsBehindWall()) return false;
    // Keeps a raised bow up for 2 s, ahead of the garrison, retreat and distance tests, so that it
    // does not flicker at their limits. Last not aiming at 10.0 s and now 11.5 s gives 6144, still
    // below 8192.
    if (isAiming && Q64(MatchHandle::time()) - Q64(lastNotAimingTime) < kAimHold) return true;
    if (SideGarrisoned() || NeedsToRunAway()) return false;
    // One unit more than the range, so the bow can come up before the target can be shot. Both
    // limits are strict.
    if (Abs(Q64(X(t)) - Q64(X(u))) >= Q64(GetRange()) + 4096) return false;
    return Abs(Q64(Y(t)) - Q64(Y(u))) < kAimHeight || t->type == UnitType::BARRICADE;
}

bool NoktarisAi::InAgroRange(const Unit* t, const Unit* u) {
    if (!t || !u || !u->team || TowerStandoff(Standoff::Agro, t)) return false;
    if (SideGarrisoned() || NeedsToRunAway()) return false;
    return Abs(Q64(X(t)) - Q64(X(u))) < Q64(GetRange());
}

bool NoktarisAi::CanAttack(const Unit* t, const Unit* u) {
    if (TowerStandoff(Standoff::Attack, t) || !t || !u) return false;
    if (t->IsBehindWall() || SideGarrisoned() || NeedsToRunAway()) return false;
    if (u->IsBehindWall()) return false;
    const std::int64_t dx = Abs(Q64(X(t)) - Q64(X(u)));
    // At 0.8 units or closer the flyer does not shoot.
    if (dx <= kTooClose) return false;
    const Archer* a = dynamic_cast<const Archer*>(u);
    const std::int64_t push = a && a->IsBeingPushedApart() ? kPushTolerance : 0;
    const std::int64_t missed = a ? std::int64_t{a->numArrowsLaunchedWithoutDamagingATarget} * kMissTolerance : 0;
    // The allowed height difference is a sum. Two arrows without damage against a target moving
    // vertically give 818 + 2048 + 409 = 3275, about 0.8 units; with no extras only 0.1 remains.
    // Each miss loosens it, so a flyer that keeps missing is not stuck seeking an exact line.
    const std::int64_t tolerance = push + missed + (t->type == UnitType::BARRICADE ? kWideTolerance : 0) +
                                   (match_aim::MovesVertically(t) ? kWideTolerance : 0) + kBaseTolerance;
    if (Abs(Q64(Y(t)) - Q64(Y(u))) >= tolerance) return false;
    const float range = a ? a->range : 0.0f;
    // Being pushed apart also stretches the reach; missed arrows do not.
    return dx < Q64(range) + push;
}

bool NoktarisAi::ShouldKite() {
    if (TowerStandoff(Standoff::Kite, target) || !IsBeingUserControlledByPro() || !unit) return false;
    if (TooNearOwnWallToKite() || !target) return false;
    const Archer* a = AsArcher();
    // Backs off only while reloading, and only from a target nearer than nine tenths of the range:
    // 9 units for a range of 10.
    return a && a->IsReloading() && Abs(Q64(X(target)) - Q64(X(unit))) < Q64(0.9f * a->range);
}

// ---------------------------------------------------------------- movement

AiPoint NoktarisAi::GetTargetAttackSpot() {
    if (!target || !unit) return {};
    const float range = GetRange();
    const bool kite = ShouldKite();
    return match_aim::AttackSpot(*unit, *target, range, kite);
}

// ---------------------------------------------------------------- the step

void NoktarisAi::Update() {
    if (!unit || unit->IsAiDisabled() || unit->IsInStone()) return;
    Archer* a = AsArcher();
    // A unit that is no archer has no bow to handle and takes the general step.
    if (!a) return UnitAi::Update();

    // Taken before any movement, so HoldPostElseMarch gets the x the step began with.
    const float ux = X(unit);
    bool drew = false;
    if (target && ShouldAim(target, unit)) {
        // Works on the target left from the step before, as UpdateTarget comes later; drew
        // therefore speaks of that target.
        drew = AimAndDraw(*a);
    } else {
        LowerBow(*a);
    }

    UpdateTarget();

    const float tx = target ? X(target) : 0.0f;
    if (CanAttack(target, unit)) {
        if (!ShouldKite()) {
            // The flyer lets go once the bow is drawn; the bow need not have turned yet.
            if (drew && a->IsAttacking() && a->IsBowDrawn()) {
                // A new spread is drawn only if the arrow really left; otherwise the aim in
                // progress keeps its value.
                if (a->ReleaseAttack()) GenerateNextShotRandomness();
            }
            // Leaves even if the bow is not ready, so the flyer waits in place instead of running
            // on.
            return;
        }
        RunToPosition(GetTargetAttackSpot(), false, true, true);
        return;
    }
    if (InAgroRange(target, unit)) {
        RunToPosition(GetTargetAttackSpot(), false, true, false);
        // Asked after the run order, so at under half a unit in x the flyer faces its target
        // whichever way it was sent.
        if (target && Abs(Q64(tx) - Q64(X(unit))) < kFaceNear) Face(target);
        return;
    }
    HoldPostElseMarch(ux);
}

}  // namespace ardenfall
