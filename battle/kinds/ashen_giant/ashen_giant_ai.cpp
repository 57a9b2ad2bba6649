/*
 * Decides at each step whether a stone thrower runs, aims, releases, closes in or holds its post.
 * Update first handles the forced run after a wasted throw, then works the draw against the target
 * it already has, and only then lets UpdateTarget choose again. ShouldAim, InAgroRange and
 * CanAttack route the step and share the checks for a tower standoff, a garrisoned side and a
 * retreat. ShotAngle and AimAngle turn the distance into a launch angle, using one random body
 * height that is kept until the next release.
 */
#include "battle/kinds/ashen_giant/ashen_giant_ai.h"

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
#include "battle/core/match/engine_clock.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/structures/statue.h"
#include "battle/core/structures/tower.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/kinds/projectiles/arrow_projectile.h"
#include "battle/kinds/ashen_giant/ashen_giant.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody_2d.h"

namespace ardenfall {

using FixedPoint::FloatToFix64;
using FixedPoint::IntMath;

namespace {

bool OnMatch() { return MatchManager::instance().isOnMatch; }
using FixedPoint::Q64;
float X(const Unit* u) { return u->Position().x; }
float Y(const Unit* u) { return u->Position().y; }
float ObjectX(const engine::Object* o) { return o->transform().position().x; }
std::int64_t Abs(std::int64_t v) { return v < 0 ? -v : v; }
int SideSign(float v) { return v >= 0.0f ? 1 : -1; }

bool IsThrower(UnitType t) { return t == UnitType::ASHEN_GIANT || t == UnitType::FESTER_DEAD; }

constexpr std::int64_t kAimHold = 8192;          // 2 s
constexpr std::int64_t kAimHeight = 6144;        // 1.5 units
constexpr std::int64_t kTooClose = 3276;         // 0.8 unit
// CanAttack adds this both to the height tolerance and to the range while the giant is being
// pushed apart.
constexpr std::int64_t kPushTolerance = 1433;    // 0.35
constexpr std::int64_t kBaseTolerance = 409;     // 0.1 unit
constexpr std::int64_t kWideTolerance = 2048;    // moving target, barricade
constexpr float kShortField = 60.0f;

// A lower, tighter aim than the archers': offline 0.3 (0.4 on a large target) around 0.8
// of the body.
constexpr match_aim::ShotSpread kShotSpread{0.3f, 0.4f, 0.8f, 1228, 1638, 3, 3276};

}  // namespace

AshenGiantAi::AshenGiantAi(Unit* unit_) : RangedAi(unit_) { GenerateNextShotRandomness(); }

AshenGiantAi::AshenGiantAi(const Ai& plain) : RangedAi(plain) { GenerateNextShotRandomness(); }

Archer* AshenGiantAi::AsArcher() const { return dynamic_cast<Archer*>(unit); }

float AshenGiantAi::GetRange() const {
    const Archer* a = AsArcher();
    // A unit that is not an Archer gets range 0, so the strict range tests fail for it.
    return a ? a->range : 0.0f;
}

// ---------------------------------------------------------------- randomness

void AshenGiantAi::GenerateNextShotRandomness() {
    // The drawn body height depends on the current target and range, and stays fixed until it is
    // drawn again.
    currentShotBodyRandomness = match_aim::ShotBodyRandomness(target, unit, GetRange(), kShotSpread);
}

// ---------------------------------------------------------------- the launch angle

std::int64_t AshenGiantAi::AimGravityQ12() {
    // The 2^24 scale divided by 4096 would be plain Q12, so 8192 yields half the gravity and 5120
    // four fifths of it. A gravity of -10 becomes -20480 (-5.0) in a match and -32768 (-8.0)
    // offline.
    constexpr double k24 = 16777216.0;
    if (OnMatch()) return static_cast<std::int64_t>(static_cast<double>(MATCH_GRAVITY) * k24) / 8192;
    return static_cast<std::int64_t>(static_cast<double>(ArcherAi::AimGravity()) * k24) / 5120;
}

float AshenGiantAi::AimAngle(float distance, bool& isAbleToHitTarget, float v, const Unit* target_, const Unit* source,
                             float currentShotRandomness) {
    const std::int64_t G = AimGravityQ12();
    // The drop stays 0 when the target or the source is missing, and the angle is then found for a
    // level shot.
    std::int32_t d = 0;
    if (target_ && source) {
        // An archer kind is measured at the point where its projectile appears, and another unit
        // by its body.
        const auto* thrower = dynamic_cast<const Archer*>(source);
        const std::int32_t L = thrower ? FixedPoint::FloatToQ12(thrower->ArrowSpawnPosition(false).y)
                                       : match_aim::BodyLaunchHeight(source);
        d = match_aim::LaunchDrop(L, target_, currentShotRandomness);
    }
    return match_aim::LaunchAngle(distance, isAbleToHitTarget, v, G, d);
}

float AshenGiantAi::ShotAngle(float distance, bool& able) {
    return AimAngle(distance, able, PROJECTILE_SPEED, target, unit, currentShotBodyRandomness);
}

void AshenGiantAi::LeavingForPost() {
    if (Archer* a = AsArcher()) a->targetAim = 0.0f;
}

// ---------------------------------------------------------------- tests

bool AshenGiantAi::TowerStandoff(float a, float b, float c) const {
    if (!unit || !unit->team || !unit->team->tower) return false;
    const Battle* gc = Battle::Controlled();
    if (!gc || !gc->screenEdgeRight || ObjectX(gc->screenEdgeRight) >= kShortField) return false;
    // Multiplying by the side's direction makes forward the larger value for both sides. With
    // direction -1, a tower at 30, a at 35 and b and c at 20 become -30, -35 and -20: a is still
    // short of the tower and c is past it, so the standoff holds.
    const std::int64_t dir = unit->team->direction;
    const std::int64_t tower = Q64(X(unit->team->tower)) * dir;
    return Q64(a) * dir < Q64(b) * dir && Q64(a) * dir <= tower && Q64(c) * dir >= tower;
}

bool AshenGiantAi::ShouldAim(const Unit* t, const Unit* u) {
    if (u && u->team && u->team->enemyTeam &&
        TowerStandoff(u->team->lastPosition, u->team->enemyTeam->lastPosition, u->team->lastPosition))
        return false;
    if (!t || !u) return false;
    if (!IsThrower(u->type)) return false;
    if (u->IsBehindWall()) return false;
    // Once begun, an aim is kept for up to 2 s without asking about range or height again, so a
    // target at the edge does not make the giant raise and lower its aim at every step.
    if (isAiming && Q64(MatchHandle::time()) - Q64(lastNotAimingTime) < kAimHold) return true;
    if (SideGarrisoned() || UnitAi::NeedsToRunAway()) return false;
    // Aiming is allowed up to one unit beyond the range at which InAgroRange answers yes.
    if (Abs(Q64(X(t)) - Q64(X(u))) >= Q64(GetRange()) + 4096) return false;
    return Abs(Q64(Y(t)) - Q64(Y(u))) < kAimHeight || t->type == UnitType::BARRICADE;
}

bool AshenGiantAi::InAgroRange(const Unit* t, const Unit* u) {
    if (!t || !u || !u->team) return false;
    if (TowerStandoff(u->lastPosition(), t->lastPosition(), t->lastPosition())) return false;
    if (SideGarrisoned() || UnitAi::NeedsToRunAway()) return false;
    return Abs(Q64(X(t)) - Q64(X(u))) < Q64(GetRange());
}

bool AshenGiantAi::CanAttack(const Unit* t, const Unit* u) {
    if (t && u && TowerStandoff(u->lastPosition(), t->lastPosition(), u->lastPosition())) return false;
    if (!t || !u || t->IsBehindWall() || SideGarrisoned() || UnitAi::NeedsToRunAway()) return false;
    if (u->IsBehindWall()) return false;
    const std::int64_t dx = Abs(Q64(X(t)) - Q64(X(u)));
    if (dx <= kTooClose) return false;
    const Archer* a = AsArcher();
    const std::int64_t push = a && a->IsBeingPushedApart() ? kPushTolerance : 0;
    // The allowances add up: an ordinary target has 409, about 0.1 units of height, while a
    // barricade during a push has 1433 + 2048 + 409 = 3890, about 0.95.
    const std::int64_t tolerance = push + (t->type == UnitType::BARRICADE ? kWideTolerance : 0) +
                                   (match_aim::MovesVertically(t) ? kWideTolerance : 0) + kBaseTolerance;
    if (Abs(Q64(Y(t)) - Q64(Y(u))) >= tolerance) return false;
    return dx < Q64(GetRange()) + push;
}

bool AshenGiantAi::ShouldKite() {
    if (unit && unit->team && unit->team->enemyTeam &&
        TowerStandoff(unit->lastPosition(), unit->team->enemyTeam->lastPosition, unit->team->enemyTeam->lastPosition))
        return false;
    if (!IsBeingUserControlledByPro() || !target || !unit) return false;
    if (TooNearOwnWallToKite()) return false;
    const Archer* a = AsArcher();
    // The giant gives ground only while it reloads and the target is within nine tenths of its
    // range: with a range of 10, closer than 9.
    return a && a->IsReloading() && Abs(Q64(X(target)) - Q64(X(unit))) < Q64(0.9f * a->range);
}

// ---------------------------------------------------------------- targets and places

void AshenGiantAi::UpdateTarget() {
    if (!unit) return;
    Team* own = unit->team;
    Team* enemy = own ? own->enemyTeam : nullptr;
    if (target) {
        // Barricades are exempt from the side and stealth checks, but a dead one is still dropped.
        // The exact type is compared, so a class derived from Barricade would not be exempt.
        const bool foreign = target->team != enemy && typeid(*target) != typeid(Barricade);
        if (target->IsBehindWall() || target->IsDead() || target->IsGarrisoned() || foreign ||
            (target->isInStealth && typeid(*target) != typeid(Barricade)))
            target = nullptr;
    }
    if (unit->isInCommandSelectTarget && unit->commandSelectTarget && !unit->commandSelectTarget->IsDead()) {
        // A living target chosen by command ends the search, so neither a nearer unit nor a
        // barricade can replace it.
        target = unit->commandSelectTarget;
        return;
    }

    const float cur = target ? AiDistance(target, unit) : NO_TARGET_DISTANCE;
    // A target in range is given up only for one clearly nearer: with the current one at 12, a
    // candidate must be closer than 10, since 10 times 1.2 is 12. Out of range, any gain in
    // distance is enough.
    const float factor = !target || InAgroRange(target, unit) ? 1.2f : 1.0f;
    const std::int64_t curDx = target ? Abs(Q64(X(unit)) - Q64(X(target))) : 0;
    const std::size_t n = enemy ? enemy->units.size() : 0;
    if (n > 0) {
        // The engine's draw is made in a match too; there the frame id picks, as on every device.
        auto index = static_cast<std::size_t>(engine_clock::RandomRange(0, static_cast<std::int32_t>(n)));
        if (OnMatch()) index = static_cast<std::size_t>(Battle::Current().frameid) % n;
        Unit* c = enemy->units[std::min(index, n - 1)];
        if (c && !c->IsDead() && !c->IsGarrisoned() && !c->IsBehindWall() && !c->isInStealth &&
            (unit->canAttackFlyer || !c->isFlyer)) {
            const std::int64_t candDx = Abs(Q64(X(unit)) - Q64(X(c)));
            const double weighted = static_cast<double>(Q64(AiDistance(c, unit)) * Q64(factor)) / 16777216.0;
            // A current target closer than MIN_TARGET_DISTANCE gives way to any candidate beyond
            // it, whatever the weighted distance. With no target curDx is 0, so the same test
            // applies.
            if (candDx > MIN_TARGET_DISTANCE && (weighted < static_cast<double>(cur) || curDx < MIN_TARGET_DISTANCE))
                target = c;
        }
    }

    const Barricades* holder = Battle::Current().barricades;
    if (!holder || holder->barricades.empty() || !own || own->CanCrossBarricades()) return;
    const float dir = static_cast<float>(own->direction);
    const float xu = X(unit);
    // Per-unit stances are always on: a giant ordered to attack on its own goes for the
    // barricades past its post as any other kind does.
    const bool attacking = unit->stance == Team::Stance::ATTACK;
    for (Barricade* b : holder->barricades) {
        if (!b || b->team == own) continue;
        const float xb = X(b);
        const bool pastPost = xb * dir > waypointX * dir;
        if (!target) {
            if (attacking || !pastPost || unit->doesAlwaysAttack()) target = b;
            continue;
        }
        if (!attacking && pastPost && !unit->doesAlwaysAttack()) continue;
        const float xt = X(target);
        // A barricade replaces the target only when it is nearer and on the same side of the
        // giant. From 10 with a target at 20, one at 15 takes over but one at 6 does not. Each
        // later barricade is compared with the new choice.
        if (std::fabs(xb - xu) < std::fabs(xt - xu) && SideSign(xb - xu) == SideSign(xt - xu)) target = b;
    }
}

AiPoint AshenGiantAi::GetTargetAttackSpot() {
    if (!target || !unit) return {};
    const float range = GetRange();
    const bool kite = ShouldKite();
    return match_aim::AttackSpot(*unit, *target, range, kite);
}

// ---------------------------------------------------------------- the step

void AshenGiantAi::Update() {
    if (!unit || unit->IsAiDisabled() || unit->IsInStone()) return;
    Archer* a = AsArcher();
    if (!a) return UnitAi::Update();

    // After a wasted throw the giant runs somewhere else for 3 s.
    auto* giant = dynamic_cast<AshenGiant*>(unit);
    if (giant && unit->type == UnitType::ASHEN_GIANT && giant->shouldChange && !shouldRun) {
        shouldRun = true;
        runTime = static_cast<float>(static_cast<double>(Q64(MatchHandle::time()) + RUN_TIME) / 4096.0);
        // The two draws give the run a random direction and strength, from about -360 to 360 on
        // each axis. They are made once, so the same run is repeated until runTime passes.
        runx = 360 - MatchHandle::Range(0, 720);
        runy = 360 - MatchHandle::Range(0, 720);
        giant->shouldChange = false;
    }
    if (shouldRun) {
        if (Q64(MatchHandle::time()) > Q64(runTime)) {
            shouldRun = false;
        } else {
            unit->Run(static_cast<float>(runx), static_cast<float>(runy), true);
            // Nothing else happens during the forced run: no draw, no new target and no release.
            return;
        }
    }

    const float ux = X(unit);
    bool drew = false;
    if (target && ShouldAim(target, unit) && InAgroRange(target, unit) && CanAttack(target, unit)) {
        drew = AimAndDraw(*a);
    } else {
        LowerBow(*a);
    }

    UpdateTarget();

    if (CanAttack(target, unit)) {
        if (!ShouldKite()) {
            // A release needs a draw made in this same step and a target that still passes
            // CanAttack after UpdateTarget. The random body height changes only once a stone is
            // let go, so one draw aims at one height throughout.
            if (drew && a->IsAttacking() && a->IsBowDrawn() && a->ReleaseAttack()) GenerateNextShotRandomness();
            return;
        }
        RunToPosition(GetTargetAttackSpot(), false, true, true);
        return;
    }
    if (InAgroRange(target, unit)) {
        // Out of attack reach but still within range, the aim is levelled while the giant moves to
        // a better spot. Within half a unit of the target it is turned to face it.
        a->targetAim = 0.0f;
        RunToPosition(GetTargetAttackSpot(), false, true, false);
        if (target && Abs(Q64(X(target)) - Q64(X(unit))) < 2048) Face(target);
        return;
    }
    // Without a target in range the unit falls back to its post or the march, using the x position
    // read before aiming.
    HoldPostElseMarch(ux);
}

}  // namespace ardenfall
