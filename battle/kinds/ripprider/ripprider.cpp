/*
 * Runs a mounted fighter that can strike while it rides: the run uses layer 0, the blow uses
 * ATTACK_TRACK, and CanRun() does not ask about a blow in progress. Attack() draws a swing, plays
 * it and, given a unit status, books Hit() at 7/12 of its length. HitWithDamage() gathers the
 * enemies and the barricade in reach before it hurts any of them. In a match the unit status
 * decides whether a blow is under way; offline the animation track does.
 */
#include "battle/kinds/ripprider/ripprider.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "battle/core/battle.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint2.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/fixedpoint/wrap_int.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/core/units/unit_tracks.h"
#include "engine/core/component_registry.h"
#include "engine/physics/rigidbody_2d.h"

namespace ardenfall {

using FixedPoint::VInt2;
using FixedPoint::VInt3;
namespace wrap = FixedPoint::wrap;

namespace {

bool OnMatch() { return MatchManager::instance().isOnMatch; }
std::int32_t Q12(float v) { return FixedPoint::FloatToQ12(v); }

bool InList(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Up to three enemies share one blow: the first at full damage, the others at half.
constexpr std::size_t kStruckByOneBlow = 3;
// Height difference on the field within which a blow reaches: a steered rider's own lane only.
constexpr std::int64_t kSteeredLane = 2048;
// Three units up or down the field, against half a unit for a rider selected by its player.
constexpr std::int64_t kAiLane = 12288;

}  // namespace

void Ripprider::registerComponents() {
    engine::ComponentRegistry::instance().add<Ripprider>("Ripprider").base<Unit>();
    // The rider's blows at 7/12 of their 1.2 s and 0.96 s (the rider times them itself).
    KindDescriptor& d = Kinds::Describe(UnitType::RIPPRIDER);
    d.templateName = "RIPPRIDER";
    d.With(KindTrait::NoBlockButton);
    d.roleName = "开膛骑士";
    d.hitTimes = {{"Ripprider-Attack1", 0.699f}, {"Ripprider-Attack2", 0.5589f}};
}

bool Ripprider::IsSelectedOfItsSide() const {
    if (!team) return false;
    // Any player id other than 1 is compared with the second selection.
    return (teamPlayerId == 1 ? team->unitSelected : team->unitSelected2) == this;
}

// ---------------------------------------------------------------- frame steps

void Ripprider::UpdateLogic() {
    Unit::UpdateLogic();
    // Once the blow is over and the rider stands, or when it is dead, the swing is taken off its
    // own track. A running rider keeps the track as it is.
    if ((IsInStandAnimation() && !IsAttacking(false)) || IsDead()) {
        if (platform::AnimationState* state = unit_tracks::AnimState(*this); state && state->getCurrent(ATTACK_TRACK))
            state->clearTrack(ATTACK_TRACK);
    }
}

void Ripprider::RunUpdate() {
    const std::string& run = RandomAnimation(runAnimations);
    const float scale = GetRunModifier();
    PlayAnimation(run, true, scale, 0, false, false);
    // The length is read from track 0, so the run has to be playing there before the state is set.
    if (unitStatus)
        unitStatus->SetState(UnitStatus::RUN, run, unit_tracks::FullLength(*this, 0), 0, true, 0, {}, scale, 0);
}

void Ripprider::DirectionFacingUpdate() {
    VInt2 velocity;
    if (OnMatch()) {
        if (analogPhysics) velocity = analogPhysics->velocity;
    } else if (rigidbody2d) {
        const engine::Vec2 v = rigidbody2d->velocity();
        velocity = VInt2(v.x, v.y);
    }
    // Turning needs no pause in the blow: the rider strikes on either side of the saddle.
    const std::int64_t sinceRun =
        FixedPoint::FloatToFix64(MatchHandle::time()) - FixedPoint::FloatToFix64(lastRunCommand);
    // The rider turns only while really moving, at about 0.2 units a second (820 / 4096), and
    // within half a second of its last run command. Otherwise the old facing stays.
    if (velocity.magnitude() >= 820 && sinceRun < 2048) directionFacing = intendedRunDirection;
    if (skeletonAnimation && skeletonAnimation->hasSkeleton()) skeletonAnimation->setFacing(directionFacing);
}

// ---------------------------------------------------------------- queries

bool Ripprider::CanAttack() const { return !IsAttacking(false); }

bool Ripprider::CanRun() const { return !hasBeenFrozen && !IsDead(); }

bool Ripprider::IsAttacking(bool checkIfCloseToFinishing) const {
    // In a match the argument has no effect: the blow lasts as long as its state.
    if (OnMatch()) return unitStatus && unitStatus->GetState(ATTACK_TRACK) == UnitStatus::ATTACK;
    const TrackEntry* e = unit_tracks::Current(*this, ATTACK_TRACK);
    if (!e || !InList(attackAnimations, e->name())) return false;
    // 3481 / 4096 is about 85 % and 4091 / 4096 about 99.9 %. A 1.2 s swing asked with the flag
    // set therefore stops counting as an attack after about 1.02 s. Multiplying both sides avoids
    // a rounding division.
    const std::int64_t share = checkIfCloseToFinishing ? 3481 : 4091;
    return std::int64_t{Q12(e->animationTime())} * 4096 < std::int64_t{Q12(e->duration())} * share;
}

// ---------------------------------------------------------------- the blow

void Ripprider::Attack() {
    // An empty list has to leave here, since the clamp below would get an upper bound of -1, under
    // its lower bound.
    if (!CanAttack() || attackAnimations.empty()) return;
    hasHit = false;
    const float speed = DetermineAttackSpeed();
    const auto count = static_cast<std::int32_t>(attackAnimations.size());
    const std::int32_t drawn = std::clamp(MatchHandle::Range(0, count), 0, count - 1);
    const std::string& animation = attackAnimations[static_cast<std::size_t>(drawn)];
    PlayAnimation(animation, false, speed, ATTACK_TRACK, false, true);
    if (unitStatus) {
        // Read after PlayAnimation(), because the length comes from the swing now on the track.
        const std::int32_t length = unit_tracks::FullLength(*this, ATTACK_TRACK);
        const std::int32_t duration = static_cast<std::int32_t>(std::int64_t{length} * ATTACK_STATE_PERCENT / 100);
        // Dividing before multiplying rounds down: 1.2 s is 4915, 4915 / 12 = 409, and 409 * 7 =
        // 2863, about 0.699 s, the time registered for the first swing. The callback holds a bare
        // this, so the state must not outlive the rider.
        unitStatus->SetState(UnitStatus::ATTACK, animation, duration, ATTACK_TRACK, false, length / 12 * 7,
                             [this] { Hit(); }, speed, 0);
    }
    // A rider selected by its player keeps its facing; any other turns to its target, and to the
    // right when both share the same x.
    if (ai && ai->target && !IsSelectedOfItsSide())
        directionFacing = ai->target->Position().x >= Position().x ? 1.0f : -1.0f;
}

std::int32_t Ripprider::Reach() const {
    const std::int32_t r = ai && ai->colInFormation == 1 ? Q12(attackRangeSecondLine) : Q12(attackRange);
    // Each product of two 1/4096 values is divided by 4096 to return to the grid. Range 2 (8192)
    // with multiplier 1.5 (6144) and scale 1 gives 12288, or 3 units. A product of 128 or more no
    // longer fits in 32 bits before the division.
    const std::int32_t factor = wrap::Mul(Q12(attackRangeMultiplier), Q12(scaleModifier)) / 4096;
    return wrap::Mul(r, factor) / 4096;
}

std::vector<Unit*> Ripprider::UnitsInReach() const {
    std::vector<Unit*> struck;
    if (!team || !team->enemyTeam) return struck;
    const std::int64_t reach = Reach();
    // Enemies count up to one and a half times the reach, on both sides of the rider, since facing
    // is not checked. A reach of 8192 takes in those less than 12288 away in x.
    const std::int64_t across = reach * 3 / 2;
    const std::int64_t lane = IsSelectedOfItsSide() ? kSteeredLane : kAiLane;
    const VInt3 own(Position());
    // (distance, place in the enemy list): unique keys, so every device orders ties the same.
    std::vector<std::pair<std::int64_t, std::size_t>> keyed;
    const std::vector<Unit*>& enemies = team->enemyTeam->units;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        Unit* u = enemies[i];
        if (!u || (u->isFlyer && !canAttackFlyer)) continue;
        const VInt3 at(u->Position());
        if (std::llabs(std::int64_t{at.x} - own.x) >= across) continue;
        if (std::llabs(std::int64_t{at.y} - own.y) >= lane) continue;
        keyed.emplace_back((at - own).magnitude(), i);
    }
    std::sort(keyed.begin(), keyed.end());
    struck.reserve(keyed.size());
    for (const auto& [distance, place] : keyed) struck.push_back(enemies[place]);
    return struck;
}

Unit* Ripprider::BarricadeInReach() const {
    const Battle* gc = Battle::Controlled();
    if (!gc || !gc->barricades) return nullptr;
    const std::int64_t reach = Reach();
    const std::int64_t halfWidth = std::int64_t{Q12(BARRICADE_WIDTH)} * 4 / 10;
    const std::int32_t ox = Q12(Position().x);
    const Unit* aiTarget = ai ? ai->target : nullptr;
    Unit* nearest = nullptr;
    std::int64_t nearestDx = 0;
    for (Barricade* b : gc->barricades->barricades) {
        if (!b) continue;
        const std::int32_t bx = Q12(b->Position().x);
        const std::int64_t dx = std::llabs(std::int64_t{bx} - ox);
        const float side = std::int64_t{bx} - ox >= 0 ? 1.0f : -1.0f;
        // Reach is measured to a point four tenths of the width from the barricade's centre, not
        // to the centre itself. The facing is compared exactly, so it must be 1 or -1 for a
        // barricade to be found at all.
        if (dx - halfWidth >= reach || side != directionFacing) continue;
        // The AI's own target wins as soon as it qualifies, even over a nearer barricade; among
        // the others, the first of two equally near ones is kept.
        if (b == aiTarget) return b;
        if (!nearest || dx < nearestDx) {
            nearest = b;
            nearestDx = dx;
        }
    }
    return nearest;
}

Unit* Ripprider::HitWithDamage(float damage, DamageType damageType) {
    const std::vector<Unit*> struck = UnitsInReach();
    Unit* barricade = BarricadeInReach();
    // Half the damage, cut to the 1/4096 grid: 25 becomes 51200, which is 12.5.
    const float half = FixedPoint::Q12ToFloat(FixedPoint::TruncToInt64(static_cast<double>(damage) * 2048.0));
    // With 50 damage and four enemies in reach, the nearest takes 50, the next two 25 each and the
    // fourth nothing. The list is a copy, so changes to the enemy side's own list during Damage()
    // do not disturb the loop.
    for (std::size_t i = 0; i < struck.size() && i < kStruckByOneBlow; ++i)
        struck[i]->Damage(i == 0 ? damage : half, directionFacing, this, false, false, damageType, false, std::nullopt,
                          true);
    // The barricade takes the full damage on top of the three units and is given no inflictor.
    if (barricade)
        barricade->Damage(damage, directionFacing, nullptr, false, false, damageType, false, std::nullopt, true);
    // The result is null even after a hit, so a caller cannot use it to tell whether anything was
    // struck.
    return nullptr;
}

}  // namespace ardenfall
