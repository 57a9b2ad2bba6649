/*
 * Runs an archer's decisions for one step: whether to follow its general's volley, aim and draw,
 * shoot, kite, approach or hold its post. Update drives it all and stops at the first branch that
 * applies, so the order of its tests is the order of priority. The tests share the target, the
 * waypoint and the random body offset of the current shot, which stays fixed until a shot is made.
 * Distances and times are compared as Q12 integers, where 4096 is one unit or one second. Castle
 * archers take their own path through most tests, because they stay at a waypoint.
 */
#include "battle/kinds/archer/archer_ai.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <typeinfo>

#include "battle/ai/match_aim.h"
#include "battle/core/battle.h"
#include "battle/core/fixedpoint/int_math.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vfactor.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/engine_clock.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/statue.h"
#include "battle/core/structures/tower.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_place.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/kinds/projectiles/arrow_projectile.h"
#include "battle/kinds/archer/archer.h"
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
float X(const Unit* u) { return PlaceOf(u).x; }
float Y(const Unit* u) { return PlaceOf(u).y; }
float ObjectX(const engine::Object* o) { return o->transform().position().x; }
std::int64_t Abs(std::int64_t v) { return v < 0 ? -v : v; }

// Asked several times a step: the exact kind needs no search of the class tree.
const Archer* ArcherOf(const Unit* u) {
    if (u && typeid(*u) == typeid(Archer)) return static_cast<const Archer*>(u);
    return dynamic_cast<const Archer*>(u);
}

constexpr std::int64_t kAimHold = 8192;            // 2 s
constexpr std::int64_t kAimHeight = 6144;          // 1.5 units
constexpr std::int64_t kTooClose = 3276;           // 0.8 unit
constexpr std::int64_t kPushTolerance = 1433;      // 0.35
constexpr std::int64_t kMissTolerance = 409;       // per arrow without damage
constexpr std::int64_t kBaseTolerance = 409;       // 0.1 unit
constexpr std::int64_t kWideTolerance = 2048;      // moving target, barricade
constexpr std::int64_t kOnPost = 81;               // castle archer at its waypoint
constexpr std::int64_t kKiteAtOnce = 0x4000;       // 4 units

// Offline 0.4 (0.5 on a large target) around 0.95 of the body, in a match the same in Q12.
constexpr match_aim::ShotSpread kShotSpread{0.4f, 0.5f, 0.95f, 1638, 2048, 4, 3891};

}  // namespace

ArcherAi::ArcherAi(Unit* unit_) : RangedAi(unit_) { GenerateNextShotRandomness(); }

ArcherAi::ArcherAi(const Ai& plain) : RangedAi(plain) { GenerateNextShotRandomness(); }

// Null when the unit is missing or is no archer, so callers must test the result. The const_cast
// lets const methods share ArcherOf, while Update needs the archer mutable to draw and release.
Archer* ArcherAi::AsArcher() const { return const_cast<Archer*>(ArcherOf(unit)); }

// A general is its own commander; another unit answers for its leader, and one without a leader is
// never under command.
bool ArcherAi::InTeamCommand() const {
    if (!unit) return false;
    const Unit* commander = unit->isGeneral ? unit : unit->leader;
    return commander && commander->isInCommandSelectTarget && commander->shouldTeamController();
}

// ---------------------------------------------------------------- randomness

float ArcherAi::NextGaussian() {
    float u = 0.0f, v = 0.0f, s = 0.0f;
    // Draws points in the square until one falls inside the unit circle. Zero must be rejected
    // too, since the next step takes its logarithm and divides by it.
    do {
        u = 2.0f * engine_clock::RandomRange(0.0f, 1.0f) - 1.0f;
        v = 2.0f * engine_clock::RandomRange(0.0f, 1.0f) - 1.0f;
        s = u * u + v * v;
    } while (s == 0.0f || s >= 1.0f);
    return u * std::sqrt(-2.0f * std::log(s) / s);
}

std::int32_t ArcherAi::NextGaussianMatch() {
    const std::int64_t a = MatchHandle::Range(0, 8192) - 4096;
    const std::int64_t b = MatchHandle::Range(0, 8192) - 4096;
    const std::int64_t s = a * a + b * b;
    // Takes exactly two draws from the match's random source per call, with no retry. A point
    // outside the circle, or one so near the centre that the division would give 0, uses 2048
    // (0.5) instead. For a = 2048 and b = 0, s is 4194304 and q is 1024.
    const std::int64_t q = (Abs(s) < 4096 || s >= (std::int64_t{1} << 24)) ? 2048 : s / 4096;
    return static_cast<std::int32_t>(a * IntMath::Sqrt(q) / 4096);
}

// Called on construction and after a shot is made, not every step, so the aim does not jump about
// during a draw. Without an archer the range counts as 0.
void ArcherAi::GenerateNextShotRandomness() {
    const Archer* archer = AsArcher();
    const float range = archer ? archer->GetRange() : 0.0f;
    currentShotBodyRandomness = match_aim::ShotBodyRandomness(target, unit, range, kShotSpread);
}

// ---------------------------------------------------------------- the launch angle

float ArcherAi::AimGravity() {
    if (OnMatch()) return MATCH_GRAVITY;
    // The battlefield's physics is flat (its y is depth); an arrow in flight then pulls
    // itself down, so a shot is aimed with that pull.
    engine::PhysicsScene* scene = engine::PhysicsScene::current();
    const float g = scene ? scene->world().gravity().y : 0.0f;
    // Gravity must come out negative: a scene whose y gravity is zero or positive, or no scene at
    // all, falls back to the arrow's own pull.
    return g < 0.0f ? g : -ArrowProjectile::GRAVITY;
}

float ArcherAi::AimAngle(float distance, bool& isAbleToHitTarget, float v, const Unit* target, const Unit* source,
                         float currentShotRandomness) {
    const std::int64_t G = Q64(AimGravity());
    std::int32_t d = 0;
    if (!target) {
        d = FixedPoint::FloatToQ12(distance);
    } else if (source) {
        const std::int32_t L =
            typeid(*source) == typeid(Archer)
                ? FixedPoint::FloatToQ12(static_cast<const Archer*>(source)->ArrowSpawnPosition(false).y)
                : match_aim::BodyLaunchHeight(source);
        d = match_aim::LaunchDrop(L, target, currentShotRandomness);
    }
    return match_aim::LaunchAngle(distance, isAbleToHitTarget, v, G, d);
}

float ArcherAi::ShotAngle(float distance, bool& able) {
    return AimAngle(distance, able, PROJECTILE_SPEED, target, unit, currentShotBodyRandomness);
}

// ---------------------------------------------------------------- tests

bool ArcherAi::TowerStandoff() const {
    if (!unit || !unit->team || !unit->team->tower) return false;
    if (const Archer* a = AsArcher(); a && a->isCastleArcher) return false;
    const Battle* gc = Battle::Controlled();
    if (!gc || !gc->screenEdgeRight || !gc->FriendlyTeam || !gc->EnemyTeam) return false;
    if (ObjectX(gc->screenEdgeRight) >= 60.0f) return false;
    const float f = gc->FriendlyTeam->lastPosition;
    const float e = gc->EnemyTeam->lastPosition;
    const float t = X(unit->team->tower);
    // True while the tower stands between the two fronts, ends included: fronts at 10 and 30 with
    // the tower at 20 qualify, if the right edge is below 60. Aiming, attacking, approaching and
    // kiting are then all refused, so Update goes on to its last branches.
    return f < e && f <= t && e >= t;
}

bool ArcherAi::ShouldAim(const Unit* t, const Unit* u) {
    if (TowerStandoff() || !t || !u) return false;
    if (InTeamCommand()) return true;
    const Archer* a = ArcherOf(u);
    if (u->type != UnitType::ARCHER && !u->isGeneral) return false;
    const bool castle = a && a->isCastleArcher;
    if (!castle && u->IsBehindWall()) return false;
    if (castle && !a->isCastleArcherActivated) return false;
    // Once aiming, the archer keeps its aim until 2 s after lastNotAimingTime, even if the target
    // leaves the range or height limits below. This keeps the bow from rising and dropping at the
    // edge of the range.
    if (isAiming && Q64(MatchHandle::time()) - Q64(lastNotAimingTime) < kAimHold) return true;
    if (!castle && UnitGarrisoned()) return false;
    if (!castle && NeedsToRunAway()) return false;
    const float range = a ? a->GetRange() : 0.0f;
    // Aiming begins one unit beyond the range, so a range of 15 aims at targets less than 16 away
    // and the draw can be under way before a shot is allowed.
    if (Abs(Q64(X(t)) - Q64(X(u))) >= Q64(range) + 4096) return false;
    return Abs(Q64(Y(t)) - Q64(Y(u))) < kAimHeight || t->type == UnitType::BARRICADE;
}

bool ArcherAi::InAgroRange(const Unit* t, const Unit* u) {
    if (!t || !u || !u->team || TowerStandoff()) return false;
    const Archer* a = ArcherOf(u);
    const bool castle = a && a->isCastleArcher;
    if (castle && u->team->tower && t->team) {
        // Multiplying by the enemy's direction makes larger mean further advanced for either side.
        // With direction -1 and the tower at 20, a front at 25 and a target at 30 give -25 and
        // -30, both at most -20, so the target is ignored. If the front reaches 15, -15 passes -20
        // and the range test decides.
        const std::int64_t dir = t->team->direction;
        const std::int64_t tower = Q64(X(u->team->tower)) * dir;
        if (Q64(t->team->lastPosition) * dir <= tower && Q64(X(t)) * dir <= tower) return false;
    }
    if (!castle && UnitGarrisoned()) return false;
    if (!castle && NeedsToRunAway()) return false;
    const float range = a ? a->GetRange() : 0.0f;
    return Abs(Q64(X(t)) - Q64(X(u))) < Q64(range);
}

// Here u must be this AI's own unit, because the garrison, run-away and waypoint tests read the
// AI's state and not u. A null target is allowed and gives false.
bool ArcherAi::CanAttack(const Unit* t, const Unit* u) {
    if (TowerStandoff() || !t || !u) return false;
    const Archer* a = ArcherOf(u);
    const bool castle = a && a->isCastleArcher;
    if (t->IsBehindWall() || (!castle && UnitGarrisoned())) return false;
    if (castle && !a->isCastleArcherActivated) return false;
    if (!castle && NeedsToRunAway()) return false;
    if (castle && Abs(Q64(X(u)) - Q64(waypointX)) > kOnPost) return false;
    if (!castle && u->IsBehindWall()) return false;
    const std::int64_t dx = Abs(Q64(X(t)) - Q64(X(u)));
    if (dx <= kTooClose) return false;
    const std::int64_t push = a && a->IsBeingPushedApart() ? kPushTolerance : 0;
    const std::int64_t missed = a ? std::int64_t{a->numArrowsLaunchedWithoutDamagingATarget} * kMissTolerance : 0;
    // The allowed depth difference grows with each arrow that did no damage, so an archer that
    // keeps missing becomes less strict about lining up. Three such arrows at a vertically moving
    // target give 2048 + 1227 + 409 = 3684, about 0.9 unit.
    const std::int64_t tolerance = (match_aim::MovesVertically(t) ? kWideTolerance : 0) + push + missed +
                                   (t->type == UnitType::BARRICADE ? kWideTolerance : 0) + kBaseTolerance;
    if (Abs(Q64(Y(t)) - Q64(Y(u))) >= tolerance) return false;
    // Under command the range limit is dropped, but the depth and too-close tests above still
    // hold.
    if (InTeamCommand()) return true;
    const float range = a ? a->GetRange() : 0.0f;
    return dx < Q64(range) + push;
}

bool ArcherAi::ShouldKite() {
    if (TowerStandoff() || !IsBeingUserControlledByPro() || !target || !unit) return false;
    if (TooNearOwnWallToKite()) return false;
    const std::int64_t dx = Abs(Q64(X(target)) - Q64(X(unit)));
    if (dx < kKiteAtOnce) return true;
    const Archer* a = AsArcher();
    // Beyond 4 units it backs off only while reloading: with a range of 15, that means targets
    // nearer than 13.5.
    return a && a->IsReloading() && dx < Q64(0.9f * a->range);
}

bool ArcherAi::NeedsToRunAway() {
    if (InTeamCommand()) return false;
    return UnitAi::NeedsToRunAway();
}

AiPoint ArcherAi::AdjustXSoWeDontRunToBehindWall(AiPoint p) {
    if (const Archer* a = AsArcher(); a && a->isCastleArcher) return p;
    return UnitAi::AdjustXSoWeDontRunToBehindWall(p);
}

// ---------------------------------------------------------------- movement

AiPoint ArcherAi::GetTargetAttackSpot() {
    if (!target || !unit) return {};
    const Archer* a = AsArcher();
    // A castle archer keeps its waypoint's x and only follows the target in depth.
    if (a && a->isCastleArcher) return {waypointX, Y(target)};
    const float range = a ? a->GetRange() : 0.0f;
    const bool kite = ShouldKite();
    return match_aim::AttackSpot(*unit, *target, range, kite);
}

void ArcherAi::RunToTargetCastleArcher(Unit* u, AiPoint p, bool adjustYEarly) {
    if (!u) return;
    const std::int64_t power = u->RunPower();
    const std::int64_t dx = Q64(p.x) - Q64(X(u));
    const std::int64_t dy = Q64(p.y) - Q64(Y(u));
    constexpr double k24 = 16777216.0;
    // Within half a unit the input shrinks with the distance, so the archer settles on its spot
    // instead of overshooting. At a power of 4096, a dx of 1024 gives 0.25, while anything past
    // 2048 gives the full 1.0.
    const double h = Abs(dx) <= 2048 ? static_cast<double>(power * dx) / k24
                                     : static_cast<double>(power * ((dx > 0) - (dx < 0))) / 4096.0;
    // Depth is corrected only once x is less than 7 units away, unless adjustYEarly asks for it
    // sooner.
    const double v = adjustYEarly || Abs(dx) < 0x7000 ? static_cast<double>(power * dy) / k24 : 0.0;
    u->Run(static_cast<float>(h), static_cast<float>(v), false);
}

// ---------------------------------------------------------------- the step

void ArcherAi::Update() {
    if (!unit || unit->IsAiDisabled() || !unit->HasInited() || unit->IsInStone()) return;
    Archer* a = AsArcher();
    if (!a) return UnitAi::Update();
    if (MatchManager::instance().useNewData && !a->isCastleArcher) GoToFront();

    // The volley of a selected general: copy its draw, release with it.
    if (a->commandShot > 0 && unit->leader && unit->team && unit->leader == unit->team->unitSelected) {
        if (auto* lead = dynamic_cast<Archer*>(unit->leader)) {
            if (lead->IsAiming()) {
                a->targetAim = lead->targetAim;
                a->DrawBow(lead->drawPower);
                return;
            }
            if (a->shouldSpawnArrowWithLeader) {
                a->ReleaseAttack();
                a->shouldSpawnArrowWithLeader = false;
                --a->commandShot;
                return;
            }
        }
    }

    const float ux = X(unit);
    bool drew = false;
    // Aiming uses the target kept from the previous step, since UpdateTarget runs afterwards; the
    // attack tests below see the new one.
    if (target && ShouldAim(target, unit)) {
        drew = AimAndDraw(*a);
    } else {
        LowerBow(*a);
    }

    UpdateTarget();

    const float tx = target ? X(target) : 0.0f;
    if (CanAttack(target, unit)) {
        if (!ShouldKite()) {
            // A shot needs a draw made in this step, a bow drawn past 0.99 and a settled aim.
            // Until then the archer stands and waits, and the random offset is renewed only when
            // ReleaseAttack reports a shot.
            if (drew && a->IsAttacking() && a->IsBowDrawn() && a->IsAimed()) {
                if (a->ReleaseAttack()) GenerateNextShotRandomness();
            }
            return;
        }
        RunToPosition(GetTargetAttackSpot(), false, true, true);
        return;
    }
    if (InAgroRange(target, unit) && (!a->isCastleArcher || a->isCastleArcherActivated)) {
        const AiPoint spot = GetTargetAttackSpot();
        if (a->isCastleArcher) {
            RunToTargetCastleArcher(unit, spot, false);
            // The run above does not turn the figure, so its facing is set here toward the team's
            // direction.
            if (unit->team) FaceDirection(unit->team->direction);
        } else {
            RunToPosition(spot, false, true, false);
        }
        if (target && Abs(Q64(tx) - Q64(X(unit))) < 2048) Face(target);
        return;
    }
    // A volley under the side's command lines up with its target where it stands.
    if (!unit->doesAlwaysAttack() && InTeamCommand() && target) {
        // Its own x is kept, so only its depth changes.
        RunToPosition({ux, Y(target)}, false, true, true);
        FaceFromPost(ux);
        return;
    }
    HoldPostElseMarch(ux);
}

}  // namespace ardenfall
