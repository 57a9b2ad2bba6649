// The base fighting unit's attack: whether it may attack, how fast, which animation it
// plays, which enemy its blow lands on at the animation's hit moment, the push, and the
// splash a special skin adds to the steered unit's blows. Also the start of a block.
// Offline the hit moment is the animation's own event; in a match the timeline raises it.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint2.h"
#include "battle/core/fixedpoint/wrap_int.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/skin.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/core/units/unit_tracks.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody_2d.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

namespace {

using unit_tracks::AnimState;
using unit_tracks::Current;
using unit_tracks::FullLength;

using FixedPoint::VInt2;

// Positions, ranges and lengths in 1/4096; an infinite value counts as 0.
std::int32_t Fix32(float v) { return std::isinf(v) ? 0 : FixedPoint::FloatToQ12(v); }

// The running battle's match.
MatchManager& TheMatch() { return MatchManager::instance(); }
bool OnMatch() { return TheMatch().isOnMatch; }


// +1 when x lies at or to the right of the unit, else -1.
std::int32_t SideOf(const Unit& self, float x) {
    // The subtraction runs in 64 bits, so positions far apart cannot wrap and flip the sign. With
    // the unit at 2.0 (8192) and x at 1.5 (6144) the difference is -2048 and the result -1.
    return static_cast<std::int64_t>(Fix32(x)) - Fix32(self.Position().x) >= 0 ? 1 : -1;
}

std::int32_t Speed(const Unit& u) {
    if (OnMatch()) return u.analogPhysics ? u.analogPhysics->velocity.magnitude() : 0;
    if (!u.rigidbody2d) return 0;
    const engine::Vec2 v = u.rigidbody2d->velocity();
    return VInt2(v.x, v.y).magnitude();
}

bool SkinsApply() { return TheMatch().CanUseSkin(1, 1); }

// Null when there is no battle or it has no barricade holder, which callers take as nothing to
// search. The list stays the battle's own and may hold null entries.
const std::vector<Barricade*>* BattleBarricades() {
    Battle* gc = Battle::Controlled();
    if (!gc || !gc->barricades) return nullptr;
    return &gc->barricades->barricades;
}

}  // namespace

// ---------------------------------------------------------------- permission and speed

bool Unit::CanAttack() const {
    if (const_cast<Unit*>(this)->IsInStone()) return false;
    // Giants and reaped units skip the stance test; the steered unit always does.
    if (!IsUserControlled() && !StanceAllowsAttacking() && formationGroup != Formation::Group::GIANTS &&
        !isBeingReaped)
        return false;
    // A blow still in progress refuses the next one. Without this a repeated Attack would restart
    // the animation and clear hasHit, letting one swing land twice.
    return !IsAttacking(true) && !IsStunned();
}

bool Unit::StanceAllowsAttacking() const { return team && stance != Team::Stance::GARRISON; }

float Unit::DetermineAttackSpeed() const {
    if (Hooks().HasInterface() && IsUserControlled() && SkinsApply()) {
        const Skin* skin = GetCurrentSkin();
        if (skin && skin->hasUserControlledSpeedAndAttackSpeed) return USER_CONTROLLED_ATTACK_SPEED;
    }
    const std::int64_t inner = FixedPoint::FloatToFix64(attackSpeedModifier) * FixedPoint::FloatToFix64(runOverrideModifier) / 4096;
    const std::int64_t s = FixedPoint::wrap::Mul(FixedPoint::FloatToFix64(customAttackSpeedModifier), inner) / 4096;
    return static_cast<float>(s) / 4096.0f;
}

bool Unit::ShouldAttackWithBlockAttack() const {
    return !attackWhileBlockingAnimations.empty() && (IsBlocking() || IsAttackingWhileBlocking());
}

// ---------------------------------------------------------------- attack

void Unit::Attack() {
    if (!CanAttack()) return;
    // Cleared before the new animation starts, so that Hit can land for this attack and then
    // ignore a second event from it.
    hasHit = false;
    const float ts = DetermineAttackSpeed();
    const bool steered = IsUserControlled();

    // The default is picked even when a branch below replaces it, so RandomAnimation runs twice in
    // those cases.
    const std::string* chosen = &RandomAnimation(attackAnimations);
    UnitStatus::UnitState state = UnitStatus::ATTACK;
    // The second-line choice is tested before the blocking attack and wins when both would fit.
    if (!doesAlwaysAttack() && ai && !ai->isAtFrontOfFormation && !attackAnimationsSecondLine.empty() && !steered) {
        chosen = &RandomAnimation(attackAnimationsSecondLine);
        state = UnitStatus::ATTACK_SECEND;
    } else if (ShouldAttackWithBlockAttack() && !attackWhileBlockingAnimations.empty()) {
        chosen = &RandomAnimation(attackWhileBlockingAnimations);
        // Track 1 is where CanBlockAttack looks for the block pose; an empty name goes there so
        // the pose does not cover the attack on track 0.
        PlayAnimation({}, false, 1.0f, 1, false, false);
        state = UnitStatus::ATTACK_WHILEBLOCK;
    }

    const std::string& animation = *chosen;
    PlayAnimation(animation, false, ts, 0, false, true);
    if (unitStatus) {
        // Set after PlayAnimation because AttackStateDuration measures the animation now on track
        // 0. The callback holds a bare pointer to this unit, so it must not fire once the unit is
        // gone.
        unitStatus->SetState(state, animation, AttackStateDuration(), 0, false, UnitStatus::AnimationEventTime(animation, type),
                             [this] { Hit(); }, ts);
    }

    // The facing decides the blow too: FindTargetHit drops whatever lies on the side the unit is
    // turned away from.
    if (ai && ai->target && !steered) directionFacing = static_cast<float>(SideOf(*this, ai->target->Position().x));
}

// Four fifths of the length on track 0. Multiplying first keeps precision: 4096 gives 32768 / 10 =
// 3276, where dividing first would give 409 × 8 = 3272.
std::int32_t Unit::AttackStateDuration() const { return FixedPoint::wrap::Mul(FullLength(*this, 0), 8) / 10; }

// hasHit is set even when no enemy was in reach, so a miss uses up the attack as well.
void Unit::Hit() {
    if (hasHit) return;
    HitWithDamage(attackDamage, DamageType::NORMAL);
    hasHit = true;
}

// Looks for the target now, not when the attack began, so the enemy struck can differ from the one
// aimed at. Returns null on a miss.
Unit* Unit::HitWithDamage(float damage, DamageType damageType) {
    Unit* target = FindTargetHit(attackRange, attackRangeSecondLine);
    if (!target) return nullptr;
    target->Damage(damage, directionFacing, this, false, false, damageType, false, std::nullopt, true);

    // The target is used again after Damage, even if the blow killed it, so Kill has to leave the
    // unit allocated.
    if (target->CanBePushed()) {
        const std::int32_t s = SideOf(*this, target->Position().x);
        // Signed so that the target moves away from the attacker. Power 1.5 (6144) against a
        // target on the left gives 6144 × 10 × -1 = -61440, or -15.0.
        const std::int64_t push = static_cast<std::int64_t>(Fix32(attackPushPower)) * 10 * s;
        if (OnMatch()) {
            if (target->analogPhysics) target->analogPhysics->AddForce(VInt2(push, std::int64_t{0}));
        } else if (target->rigidbody2d) {
            const float k = target->AttackAddForceScale();
            target->rigidbody2d->addForce({k * static_cast<float>(push) / 4096.0f, 0.0f});
        }
    }

    if (SkinsApply() && IsUserControlled()) {
        const Skin* skin = GetCurrentSkin();
        if (skin && skin->hasUserControlledSplash) {
            // A fifth of the blow, cut to whole Q12 steps: damage 12 gives 9830.4, kept as 9830,
            // just under 2.4.
            const float share =
                static_cast<float>(FixedPoint::TruncToInt64(static_cast<double>(damage * 4096.0f / 5.0f))) / 4096.0f;
            SplashDamage(target->Position(), share, target);
        }
    }
    return target;
}

// Returns the AI's own target as soon as it is found in reach, otherwise the nearest candidate on
// the faced side, or null. Distances are compared along x; height is a separate limit for units.
Unit* Unit::FindTargetHit(float attackRange_, float attackRangeSecondLine_) {
    const std::int32_t r = ai && ai->colInFormation == 1 ? Fix32(attackRangeSecondLine_) : Fix32(attackRange_);
    // A multiplier of 1.5 (6144) at scale 1.0 (4096) gives a factor of 6144; a range of 2.0 (8192)
    // then gives a reach of 12288, or 3.0.
    const std::int32_t reachFactor = FixedPoint::wrap::Mul(Fix32(attackRangeMultiplier), Fix32(scaleModifier)) / 4096;
    const std::int32_t reach = FixedPoint::wrap::Mul(reachFactor, r) / 4096;
    const std::int32_t vertical = IsUserControlled() ? 2048 : 12288;
    const std::int32_t ox = Fix32(Position().x);
    const std::int32_t oy = Fix32(Position().y);
    Unit* const aiTarget = ai ? ai->target : nullptr;

    Unit* best = nullptr;
    std::int64_t bestDx = 0;
    // True ends the search. The strict comparison keeps the earlier candidate on a tie, so a unit
    // wins over a barricade at the same distance.
    auto consider = [&](Unit* candidate, std::int64_t dx) -> bool {
        if (candidate == aiTarget) return true;
        if (!best || dx < bestDx) {
            best = candidate;
            bestDx = dx;
        }
        return false;
    };
    // Compared exactly, so directionFacing has to be 1 or -1 for a blow to find a target.
    auto facing = [&](std::int32_t x) {
        return (static_cast<std::int64_t>(x) - ox >= 0 ? 1.0f : -1.0f) == directionFacing;
    };

    if (team && team->enemyTeam) {
        // Units are struck out to one and a half times the reach: 12288 gives 18432, or 4.5.
        const std::int64_t limit = FixedPoint::wrap::Mul(reach, 3) / 2;
        for (Unit* u : team->enemyTeam->units) {
            if (!u || (u->isFlyer && !canAttackFlyer)) continue;
            const std::int32_t ux = Fix32(u->Position().x);
            const std::int32_t uy = Fix32(u->Position().y);
            const std::int64_t dx = std::llabs(static_cast<std::int64_t>(ux) - ox);
            if (dx < limit && facing(ux) && std::llabs(static_cast<std::int64_t>(uy) - oy) < vertical) {
                if (consider(u, dx)) return u;
            }
        }
    }
    if (const auto* barricades = BattleBarricades()) {
        // A barricade is wide: it may stand a little beyond the reach.
        const std::int32_t w = FixedPoint::wrap::Mul(2, Fix32(BARRICADE_WIDTH)) / 5;
        for (Barricade* b : *barricades) {
            if (!b) continue;
            const std::int32_t bx = Fix32(b->Position().x);
            const std::int64_t dx = std::llabs(static_cast<std::int64_t>(ox) - bx);
            // With a reach of 12288 and w of 2048 a barricade at 14000 counts, since 11952 is
            // below the reach, but it competes for nearest with its full 14000.
            if (dx - w < reach && facing(bx)) {
                if (consider(b, dx)) return b;
            }
        }
    }
    return best;
}

void Unit::SplashDamage(engine::Vec3 position, float amount, Unit* targetHit) {
    const VInt2 centre(Fix32(position.x), Fix32(position.y));
    if (team && team->enemyTeam) {
        for (Unit* u : team->enemyTeam->units) {
            if (!u || u == targetHit) continue;
            const VInt2 p(Fix32(u->Position().x), Fix32(u->Position().y));
            // Magnitudes are whole Q12 steps, so at most 4095 means closer than 1.0 to the struck
            // target.
            if ((p - centre).magnitude() <= 4095) targetsToHitWithSplash.push_back(u);
        }
    }
    if (const auto* barricades = BattleBarricades()) {
        const std::int32_t ox = Fix32(Position().x);
        for (Barricade* b : *barricades) {
            if (!b) continue;
            // Barricades are measured from the attacker, not from the splash centre, and along x
            // alone: closer than 2.0.
            const VInt2 d(FixedPoint::wrap::Sub(Fix32(b->Position().x), ox), 0);
            if (d.magnitude() < 8192) targetsToHitWithSplash.push_back(b);
        }
    }
    // Taken out of the member first: a hit may kill and start another splash.
    std::vector<Unit*> hits;
    hits.swap(targetsToHitWithSplash);
    // The limit keeps the first entries in list order, not the nearest, so barricades get what the
    // enemy units leave over.
    const std::size_t n = std::min<std::size_t>(hits.size(), USER_CONTROLLED_SPLASH_HIT_LIMIT);
    for (std::size_t i = 0; i < n; ++i) SplashDamageUnit(hits[i], amount);
}

void Unit::SplashDamageUnit(Unit* unit, float amount) {
    if (!unit) return;
    const float direction = team ? static_cast<float>(team->direction) : directionFacing;
    unit->Damage(amount, direction, this, false, false, DamageType::NORMAL, false, std::nullopt, true);
}

// ---------------------------------------------------------------- block

bool Unit::CanBlockAttack() const {
    // Blocking is read from what plays on track 1, so a block counts while one of blockAnimations
    // is current there. The damage pipeline uses this to cut the amount.
    const TrackEntry* e = Current(*this, 1);
    return e && std::find(blockAnimations.begin(), blockAnimations.end(), e->name()) != blockAnimations.end();
}

void Unit::BlockAttack() { lastBlockTime = MatchHandle::time(); }

// Puts the arms on track 1 in the body's present pose, then changes the body on track 0. Called
// again during a block or an attack, it just renews blockTime and the facing.
void Unit::Block() {
    if (IsStunned() || IsBeingReaped() || blockAnimations.empty()) return;

    if (!IsInBlockAnimation() && !IsAttacking(false)) {
        platform::AnimationState* state = AnimState(*this);
        TrackEntry* body = Current(*this, 0);
        const bool running = IsRunning();
        // In a match an overlay's fade ends by the rendered frames' clock, so the block track
        // counts as free when the timeline's layer 1 holds no state.
        const bool overlay = OnMatch() ? unitStatus && unitStatus->GetState(1) != UnitStatus::NONE
                                       : state && state->getCurrent(1);
        // This overlay step has to precede the change on track 0 below, because it copies the name
        // and time of the body animation still playing there.
        if (state && body && !overlay) {
            const UnitStateList* layer0 = unitStatus ? unitStatus->GetUnitState(0) : nullptr;
            const bool standing = body->name().find("Stand") != std::string::npos ||
                                  (layer0 && layer0->name.find("Stand") != std::string::npos);
            if (standing && !CanHide())
                SoundManager::PlayRandomSound(blockSound, Position(), 0.3f, true, 255, SoundManager::MIXER_GROUP::DUCK3);

            TrackEntry* arms = nullptr;
            if (running && basicRunWithOnlyArms) {
                arms = basicRunWithOnlyArmsClip.get() == basicRunWithOnlyArms
                           ? state->setAnimation(1, basicRunWithOnlyArmsClip, false)
                           : state->setAnimation(1, basicRunWithOnlyArms->name, false);
                if (unitStatus)
                    unitStatus->SetState(UnitStatus::BASIC_RUN_WITH_ONLY_ARMS, basicRunWithOnlyArms->name,
                                         FullLength(*this, 1), 1, false);
            } else {
                // The body's own animation on the block track, so the arms start in its pose.
                const std::string name = body->name();
                PlayAnimation(name, false, 1.0f, 1, false, false);
                arms = state->getCurrent(1);
                if (unitStatus) unitStatus->SetState(unitStatus->GetState(1), name, FullLength(*this, 1), 1, false);
            }
            if (OnMatch() && unitStatus) {
                UnitStateList* layer1 = unitStatus->GetUnitState(1);
                // Both layers must show the same moment, or the timeline would start the arms from
                // the beginning while the body is midway.
                if (layer1 && layer0) layer1->currentTime = layer0->currentTime;
            }
            if (arms) {
                arms->setTrackTime(body->animationTime());
                skeletonAnimation->refreshPose();
            }
        }

        // A running unit without run-block animations falls through to the standing ones.
        if (running && !runWhileBlockingAnimations.empty()) {
            const std::string& r = RandomAnimation(runWhileBlockingAnimations);
            PlayAnimation(r, true, GetRunModifier(), 0, false, false);
            if (unitStatus) unitStatus->SetState(UnitStatus::RUN_BLOCK, r, FullLength(*this, 0), 0, true);
        } else if (!standWhileBlockingAnimations.empty()) {
            const std::string& s = RandomAnimation(standWhileBlockingAnimations);
            PlayAnimation(s, false, 1.0f, 0, false, false);
            if (unitStatus) unitStatus->SetState(UnitStatus::STAND_BLOCK, s, FullLength(*this, 0), 0, true);
        }
    }

    blockTime = MatchHandle::time();

    // Below 0.5 in speed the unit turns to its target, or to its team's direction without one; a
    // moving or steered unit keeps its facing.
    if (Speed(*this) < 2048 && !IsUserControlled()) {
        if (ai && ai->target) {
            FaceDirection(static_cast<float>(SideOf(*this, ai->target->Position().x)));
        } else if (team) {
            FaceDirection(static_cast<float>(team->direction));
        }
    }
}

}  // namespace ardenfall
