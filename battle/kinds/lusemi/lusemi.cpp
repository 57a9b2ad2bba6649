/*
 * Builds the healer out of the ordinary unit: a swing starts only when the AI holds a target, and
 * the swing's hit gives that target health. Init wraps the base's AI in the healer's own, and the
 * choice it makes is read through the AI at the swing and again at the hit, so the two may differ.
 * CastHeal is a second way to the same Hit, with its own animation and cooldown. Times and amounts
 * are compared as integers in units of 1/4096.
 */
#include "battle/kinds/lusemi/lusemi.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "battle/kinds/lusemi/lusemi_ai.h"
#include "battle/core/field/render_layer.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/team.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/core/units/unit_tracks.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "startup/cache/pools.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

using FixedPoint::FloatToFix64;
using FixedPoint::VInt3;

namespace {

bool OnMatch() { return MatchManager::instance().isOnMatch; }
bool EffectsOn() { return MatchManager::instance().shouldUseEffect; }
// Times become 64-bit counts of 1/4096 second, so 1 second is 4096 and differences are exact.
std::int64_t Q12(float v) { return FloatToFix64(v); }
std::int64_t Now() { return Q12(MatchHandle::time()); }

// The multiplication comes before the division to keep precision: 9/10 of a 1 second animation is
// 4096 * 9 / 10 = 3686, reached after about 0.9 seconds.
bool EarlyIn(const TrackEntry& e, std::int64_t num, std::int64_t den) {
    return Q12(e.animationTime()) < Q12(e.duration()) * num / den;
}

void SetHeadShotCollider(Unit& u, bool enabled) {
    if (u.headShotCollider2d) u.headShotCollider2d->setEnabled(enabled);
}

}  // namespace

void Lusemi::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<Lusemi>("Lusemi")
        .base<Unit>()
        .field("healAmount", &Lusemi::healAmount)
        .field("healCooldown", &Lusemi::healCooldown)
        .field("healingAnimation", &Lusemi::healingAnimation)
        .field("Protective", &Lusemi::Protective);
    KindDescriptor& d = Kinds::Describe(UnitType::LUSEMI);
    d.templateName = "LUSEMI";
    d.roleName = "卢瑟米";
    d.hitTimes = {{"Lusemi-Attack1", 0.7f}};
}

// ---------------------------------------------------------------- set-up

void Lusemi::Init(Team* team_) {
    // The base must run first, since the AI it leaves behind is what the healer's AI is built from
    // below.
    Unit::Init(team_);
    // Its death hides the figure; every new life shows it again.
    if (skeletonRenderer) skeletonRenderer->setEnabled(true);
    // Takes over the plain AI the base made (its draws, place and goal): no second set of draws.
    ai = ai ? std::unique_ptr<Ai>(std::make_unique<LusemiAi>(*ai)) : std::unique_ptr<Ai>(std::make_unique<LusemiAi>(this));
    // Attack measures its opening delay from this stamp, so each new life must set it afresh.
    lastHealEffectSpawn = MatchHandle::time();
    if (Protective) Protective->setActive(false);
    SetHeadShotCollider(*this, false);
}

// Null when there is no AI or when it is of another class, so callers check before use.
LusemiAi* Lusemi::HealerAi() const { return dynamic_cast<LusemiAi*>(ai.get()); }

Unit* Lusemi::HealTarget() const { return ai ? ai->target : nullptr; }

bool Lusemi::IsDirectlyControlled() const {
    if (!team) return false;
    // Player 1 is matched against the first selection; every other player id reads the second.
    const Unit* selected = teamPlayerId == 1 ? team->unitSelected : team->unitSelected2;
    return selected == this;
}

// ---------------------------------------------------------------- frame steps

void Lusemi::UpdateLogic() {
    // The player's healer keeps choosing whom to heal while the AI does not run it.
    if (IsDirectlyControlled()) {
        if (LusemiAi* healer = HealerAi()) healer->UpdateTarget();
    }
    Unit::UpdateLogic();
    // 20480 is 5 seconds. The starting lastDefendTime is -2147483648 in 1/4096 units, so the
    // subtraction needs the 64 bits that Now() returns.
    if (Protective && Protective->activeSelf() && Now() - Q12(lastDefendTime) > 20480) {
        Protective->setActive(false);
        if (!OnMatch()) SetHeadShotCollider(*this, false);
    }
}

// Turns are ignored during a cast. FaceHealTarget writes directionFacing itself and so is not held
// back by this check.
void Lusemi::FaceDirection(float direction) {
    if (IsCastingHeal()) return;
    Unit::FaceDirection(direction);
}

void Lusemi::FaceHealTarget(const Unit& target) {
    if (&target == this) {
        // Comparing its own x with itself would always give 1.0, turning a healer of the other
        // side backwards. Without a side the present facing stays.
        directionFacing = team ? static_cast<float>(team->direction) : directionFacing;
    } else {
        directionFacing = target.Position().x >= Position().x ? 1.0f : -1.0f;
    }
}

// ---------------------------------------------------------------- the heal

void Lusemi::Attack() {
    Unit* target = HealTarget();
    if (!CanAttack() || !target || IsAttacking(false)) return;
    // No heal within the first second of a life.
    if (Now() - Q12(lastHealEffectSpawn) <= 4096) return;
    // Must come before the glow, whose side and mirroring are taken from directionFacing.
    FaceHealTarget(*target);
    if (!CanHide()) {
        SoundManager::PlayRandomSound(strikeSound, Position(), 0.4f, false, 128, SoundManager::MIXER_GROUP::DEFAULT);
    }
    if (EffectsOn()) {
        if (engine::Object* glow = Pools::GetEffect("LusemiHeal")) {
            const std::int32_t facing = directionFacing >= 0.0f ? 1 : -1;
            // The glow sits 2 units up and 1.15 units ahead: a healer at x 10 facing left gets it
            // at about 8.85.
            const VInt3 at = VInt3(Position()) + VInt3::up * 2 + VInt3::right * facing * 1.15f;
            // A negative x scale mirrors the glow, so facing left gives (-3, 3, 3).
            glow->transform().setLocalScale((VInt3(facing * 4096, 4096, 4096) * 3).vec3());
            glow->transform().setPosition(at.vec3());
            RenderLayer::SetRenderLayer(glow, &gameObject(), -0.01f);
        }
    }
    Unit::Attack();
    // The base turns toward the target's x, which for a self-heal is its own: keep the side's way.
    FaceHealTarget(*target);
}

// An amount of 40 is 163840; steered by its player it becomes 245760, which is 60 points.
// Fractions are cut off, not rounded.
std::int32_t Lusemi::HealPoints() const {
    std::int64_t amount = Q12(healAmount);
    if (IsDirectlyControlled()) amount = amount * 15 / 10;
    return static_cast<std::int32_t>(amount / 4096);
}

void Lusemi::Hit() {
    if (hasHit) return;
    // Set before the target is checked, so a hit that finds nobody to heal still uses up the
    // swing.
    hasHit = true;
    Unit* target = HealTarget();
    if (!target) return;
    // A target killed between the swing and its hit has left its side: healing it would bring a
    // listed-as-gone body back to life, to be killed (and counted off the population) again.
    if (target->IsDead() || !target->team || target->team != team) return;
    const auto& listed = team->units;
    if (std::find(listed.begin(), listed.end(), target) == listed.end()) return;
    // The points are worked out at the hit, so selecting the healer after the swing began still
    // brings the larger amount.
    target->Heal(HealPoints(), true, false);
}

void Lusemi::CastHeal() {
    Unit* target = HealTarget();
    if (!CanCastHeal()) return;
    // A cast may start without a target; Hit then looks for one when it fires and does nothing if
    // there is still none.
    if (target) FaceHealTarget(*target);
    // Clears the mark of the previous hit; otherwise Hit would return at once and the cast would
    // heal nobody.
    hasHit = false;
    PlayAnimation(healingAnimation, false, 1.0f, 0, false, true);
    if (unitStatus) {
        // The hit at a quarter of the length falls inside the state, which lasts a third: for a
        // length of 1200 the hit comes at 400 - 100 = 300.
        const std::int32_t end = unit_tracks::FullLength(*this, 0);
        unitStatus->SetState(UnitStatus::ATTACK, healingAnimation, end / 3, 0, false, end / 4, [this] { Hit(); }, 1.0f, 0);
    }
    lastHealTime = MatchHandle::time();
}

bool Lusemi::CanCastHeal() const {
    // Only CastHeal stamps lastHealTime, so ordinary heals through Attack neither wait for this
    // cooldown nor restart it.
    return Unit::CanAttack() && Now() - Q12(lastHealTime) > Q12(healCooldown);
}

bool Lusemi::IsCastingHeal() const {
    if (healingAnimation.empty()) return false;
    const TrackEntry* e = unit_tracks::Current(*this, 0);
    return e && e->name() == healingAnimation && EarlyIn(*e, 9, 10);
}

bool Lusemi::IsAttacking(bool /*checkIfCloseToFinishing*/) const {
    // In a match the recorded state decides instead of the animation track. CastHeal records
    // ATTACK too, so casts are covered here.
    if (OnMatch()) return unitStatus && unitStatus->GetState(0) == UnitStatus::ATTACK;
    if (const TrackEntry* e = unit_tracks::Current(*this, 0)) {
        const bool attack = std::find(attackAnimations.begin(), attackAnimations.end(), e->name()) != attackAnimations.end();
        // Offline an attack counts as over at 80 % of its animation, a cast only at 90 %.
        if (attack && EarlyIn(*e, 8, 10)) return true;
    }
    return IsCastingHeal();
}

float Lusemi::DefendCooldown() const {
    // Dividing elapsed 1/4096 seconds by the whole seconds gives the share directly: 5 seconds is
    // 20480 / 10 = 2048, or 0.5.
    const std::int64_t share = (Now() - Q12(lastDefendTime)) / DEFEND_COOLDOWN;
    return FixedPoint::Q12ToFloat(std::clamp<std::int64_t>(share, 0, 4096));
}

// ---------------------------------------------------------------- death

void Lusemi::Kill(bool isHeadShot, float dir, bool isSpearHeadShot, Unit* /*inflictor*/) {
    // The burst is held back for a unit already killed in this life, and the flag is read before
    // the base's Kill runs.
    if (EffectsOn() && !killedThisLife) {
        if (engine::Object* burst = Pools::GetEffect("LusemiDeath")) {
            burst->transform().setPosition(Position());
            RenderLayer::SetRenderLayer(burst, &gameObject(), -0.01f);
        }
    }
    if (skeletonRenderer) skeletonRenderer->setEnabled(false);
    // The healer's killer is never credited.
    Unit::Kill(isHeadShot, dir, isSpearHeadShot, nullptr);
}

}  // namespace ardenfall
