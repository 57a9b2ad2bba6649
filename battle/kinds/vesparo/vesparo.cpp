/*
 * Runs the stealth swordsman's fight and registers the kind data and button actions for it and two
 * other kinds. Stealth opens a timed window; Attack closes it and stores a bonus in extraDamge,
 * Hit spends that bonus, and HitWithDamage adds the combo on top. Parry and Stun share
 * lastParryTime, so being stunned also delays the next parry. In a match the state tests read the
 * unit status, offline the running animation. Times and damage are worked out as integers in
 * 1/4096 steps and turned back into floats for storage.
 */
#include "battle/kinds/vesparo/vesparo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "battle/kinds/vesparo/vesparo_ai.h"
#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint2.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/frame_command.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/team.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/skin.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/core/units/unit_tracks.h"
#include "battle/kinds/projectiles/arrow_rules.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

using FixedPoint::FloatToFix64;
using FixedPoint::VInt2;
using FixedPoint::VInt3;

namespace {

constexpr const char* kSwordUpgrade = "vesparo_sword";
// 4096 squared, the scale that results from multiplying a 1/4096 damage by a 1/4096 share.
constexpr std::int64_t kQ24 = 16777216;
// Per-level share of the sword upgrade in a match, 819/4096 (about a fifth).
constexpr std::int64_t kSwordShare = 819;

bool OnMatch() { return MatchManager::instance().isOnMatch; }
std::int64_t Q12(float v) { return FloatToFix64(v); }
std::int64_t Now() { return Q12(MatchHandle::time()); }
float FromQ12(std::int64_t v) { return static_cast<float>(static_cast<double>(v) / 4096.0); }

bool InList(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The current track-0 entry is one of `list` and its time is below 80 % of its end.
bool EarlyIn(const Unit& u, const std::vector<std::string>& list) {
    const TrackEntry* e = unit_tracks::Current(u, 0);
    if (!e || !InList(list, e->name())) return false;
    // An entry of length 1.0 gives 4096 * 8 / 10 = 3276, so it counts as early up to 3275.
    return Q12(e->animationTime()) < Q12(e->duration()) * 8 / 10;
}

// clamp01(elapsed / cooldown) on the 1/4096 grid.
float CooldownShare(float last, std::int64_t cooldown) {
    // The elapsed time is in 1/4096 s and the cooldown in whole seconds, so the quotient is
    // already a 1/4096 share: 1.5 s of a 3 s cooldown is 6144 / 3 = 2048, or 0.5.
    const std::int64_t share = (Now() - Q12(last)) / cooldown;
    return FixedPoint::Q12ToFloat(std::clamp<std::int64_t>(share, 0, 4096));
}

bool NeverStunnedByParry(UnitType t) {
    return t == UnitType::GIANT || t == UnitType::STATUE || t == UnitType::GIANT_BOSS || t == UnitType::GIANT_LEADER;
}

}  // namespace

void Vesparo::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<Vesparo>("Vesparo")
        .base<Unit>()
        .field("parryAnimations", &Vesparo::parryAnimations)
        .field("slashAnimations", &Vesparo::slashAnimations)
        .field("stealthEffect", &Vesparo::stealthEffect)
        .field("weaponEffect", &Vesparo::weaponEffect);
}

void RegisterStealthMoves() {
    // The slash is inert: a "Slash" command finds no move and changes nothing.
    // A parrying swordsman turns arrows back, in both worlds.
    ArrowQueries().turnsArrowBack = [](const Unit& u, bool /*inMatch*/) {
        const auto* v = dynamic_cast<const Vesparo*>(&u);
        return v && v->IsInParry();
    };
    KindActions& actions = Kinds::Describe(UnitType::VESPARO).actions;
    actions.secondary = [](Unit& u) {
        if (auto* v = dynamic_cast<Vesparo*>(&u)) v->Parry();
    };
    // The cooldown is checked here because Stealth() itself does not check it; Parry() does its
    // own checks.
    actions.firstSkill = [](Unit& u) {
        auto* v = dynamic_cast<Vesparo*>(&u);
        if (v && v->CanStealth()) v->Stealth();
    };
    using T = UnitType;
    Kinds::Describe(T::VESPARO).templateName = "Vesparo";
    Kinds::Describe(T::KING).templateName = "King";
    Kinds::Describe(T::BRAMMOKAN).templateName = "Brammokan";
    // The king and the charging knight carry no shield.
    for (T kind : {T::KING, T::BRAMMOKAN}) Kinds::Describe(kind).With(KindTrait::NoBlockButton);
    Kinds::Describe(T::KING).roleName = "国王";
    Kinds::Describe(T::VESPARO).roleName = "忍者";
    Kinds::Describe(T::BRAMMOKAN).roleName = "强悍骑士";
    Kinds::Describe(T::VESPARO).specialMoves = {SpecialMove::Slash};
    Kinds::Describe(T::VESPARO).skillButtons.label = "隐身";
    Kinds::Describe(T::VESPARO).hitTimes = {{"Vesparo-Attack1", 0.28f}};
    // The king rules the centre tower where there is one; without, it is one more fighter.
    Kinds::Describe(T::KING).With(KindTrait::MilitaryOnlyWithoutTower);
    Kinds::Describe(T::KING).hitTimes = {{"King-Attack1", 0.95f}, {"King-Attack2", 0.78f}};
    // The charging knight fights from the spear fighters' panel.
    Kinds::Describe(T::BRAMMOKAN).panel = ControlPanel::Spear;
    Kinds::Describe(T::BRAMMOKAN).hitTimes = {
        {"Bramm-Attack1", 0.905f}, {"Bramm-Attack2", 0.88f}, {"Bramm-Attack3", 0.87f}};
}

// ---------------------------------------------------------------- set-up

void Vesparo::Init(Team* team_) {
    // The first Init saves the configured values and later ones restore them, so a reused unit
    // does not carry the upgraded damage of its last life into the next upgrade.
    if (!hasInited) {
        originalRunningDrag = runningDrag;
        originalAttackDamage = attackDamage;
        originalMaxHealth = maxHealth;
    } else {
        runningDrag = originalRunningDrag;
        attackDamage = originalAttackDamage;
        maxHealth = originalMaxHealth;
    }
    health = MaxHealth();
    Unit::Init(team_);
    // Taken from the saved value, so the upgrade below starts from the configured damage whatever
    // Unit::Init did to attackDamage.
    const float a = originalAttackDamage;
    if (OnMatch()) {
        // A loadout's level is outside input: a negative one never lowers the damage.
        const std::int64_t l = std::max<std::int64_t>(
            0, MatchManager::instance().GetUpgradeLevel(kSwordUpgrade, team ? team->direction : 0, teamPlayerId));
        const std::int64_t q24 = static_cast<std::int64_t>(static_cast<double>(a) * static_cast<double>(kQ24));
        // Integer division drops the fraction. Damage 20 at level 1 is (335544320 + 81920 * 819) /
        // 16777216, just under 24, and is stored as 23.
        attackDamage = static_cast<float>((q24 + l * Q12(a) * kSwordShare) / kQ24);
    } else if (const Battle* gc = Battle::Controlled(); gc && team && team == gc->FriendlyTeam) {
        // Offline only the player's own side has upgrades.
        attackDamage = std::floor(a + a * 0.2f * static_cast<float>(Hooks().UpgradeLevel(kSwordUpgrade)));
    }
    // The new AI is built from the old one before the assignment releases it. Without an AI to
    // take over, a fresh one is made for this unit.
    ai = ai ? std::unique_ptr<Ai>(std::make_unique<VesparoAi>(*ai)) : std::unique_ptr<Ai>(std::make_unique<VesparoAi>(this));
    stealth = false;
    // Read from the renderer so that UpdateStealthLook, which switches it only when visible
    // changes, starts from its real state.
    visible = meshRenderer ? meshRenderer->enabled() : true;
    isInStealth = false;
    // A new life: ready to hide at once, no combo and no pending bonus from the last one.
    lastStealthTime = -static_cast<float>(STEALTH_COOLDOWN);
    lastAttackUnit = nullptr;
    lastAttackLife = 0;
    lastAttackId = -1;
    attackTimes = 0;
    extraDamge = 0;
    if (weaponEffect) weaponEffect->setActive(false);
    if (skeletonAnimation && skeletonAnimation->hasSkeleton()) skeletonAnimation->skeleton().color.a = 1.0f;
}

bool Vesparo::OnLocalSide() const { return team && MatchManager::instance().teamId == team->direction; }

// ---------------------------------------------------------------- parry

bool Vesparo::CanParry() const { return Now() - Q12(lastParryTime) > std::int64_t{PARRY_COOLDOWN} * 4096; }
float Vesparo::ParryCooldown() const { return CooldownShare(lastParryTime, PARRY_COOLDOWN); }
float Vesparo::SlashCooldown() const { return CooldownShare(lastSlashTime, SLASH_COOLDOWN); }

void Vesparo::Parry() {
    if (!CanAttack() || !CanParry() || !team) return;
    // Each of the two player slots on a team has its own selected unit; only the one selected by
    // this unit's slot may parry.
    const Unit* selected = teamPlayerId == 1 ? team->unitSelected : team->unitSelected2;
    if (selected != this || shouldTeamController()) return;
    if (!CanHide()) SoundManager::PlayRandomSound("Swoosh", Position(), 0.75f, true, 200, SoundManager::MIXER_GROUP::DEFAULT);
    if (!parryAnimations.empty()) {
        const auto n = static_cast<std::int32_t>(parryAnimations.size());
        // The clamp keeps the index inside the list whether or not Range includes its upper bound.
        const std::int32_t pick = std::clamp(MatchHandle::Range(0, n), 0, n - 1);
        PlayAnimation(parryAnimations[static_cast<std::size_t>(pick)], false, 1.0f, 0, false, true);
        if (unitStatus) {
            // The status lasts 80 % of the animation, the same share EarlyIn uses offline, so
            // IsInParry covers a similar window in both modes.
            const std::int32_t duration = static_cast<std::int32_t>(std::int64_t{unit_tracks::FullLength(*this, 0)} * 8 / 10);
            unitStatus->SetState(UnitStatus::PARRY, parryAnimations.front(), duration, 0, false, 0, nullptr, 1.0f, 0);
        }
    }
    // Set even when there is no parry animation or no enemy in reach: the attempt itself costs the
    // cooldown.
    lastParryTime = MatchHandle::time();
    if (Team* enemy = team->enemyTeam) {
        const VInt3 here(Position());
        // A copy: a stun may change the list under the loop.
        const std::vector<Unit*> units = enemy->units;
        for (Unit* u : units) {
            if (!u || NeverStunnedByParry(u->type)) continue;
            // The reach is inclusive: 5528 / 4096 is about 1.35 units. Stun is virtual, so an
            // enemy of this same class takes the shortened stun below and has its own parry
            // cooldown restarted.
            if ((VInt3(u->Position()) - here).magnitude() <= kParryReach) u->Stun(2.0f, false);
        }
    }
    // Only the window closes here; the stealth flag stays set so that the next UpdateStealthLook
    // can restore the opacity.
    isInStealth = false;
}

bool Vesparo::IsInParry() const {
    if (OnMatch()) return unitStatus && unitStatus->GetState(0) == UnitStatus::PARRY;
    return EarlyIn(*this, parryAnimations);
}

bool Vesparo::IsInSlash() const {
    if (OnMatch()) return unitStatus && unitStatus->GetState(0) == UnitStatus::SLASH;
    return EarlyIn(*this, slashAnimations);
}

void Vesparo::Stun(float t, bool /*shouldFall*/) {
    if (IsDead()) return;
    lastParryTime = MatchHandle::time();
    // A 2 s stun is 8192 / 10 = 819, about 0.2 s.
    timeStunnedTill = FromQ12(Now() + Q12(t) / 10);
    if (!standAnimations.empty()) PlayAnimation(standAnimations.front(), false, 1.0f, 0, false, true);
    platform::AnimationState* state = unit_tracks::AnimState(*this);
    if (!state || hitFrontMidSmall.empty()) return;
    TrackEntry* body = state->getCurrent(0);
    // The flinch plays on track 2, over the stand animation on track 0, and takes over that
    // track's time. UpdateLogic clears it once the stun is over.
    TrackEntry* flinch = state->setAnimation(2, hitFrontMidSmall.front(), false);
    if (flinch && body) flinch->setTrackTime(body->trackTime());
    state->apply(skeletonAnimation->skeleton());
}

// ---------------------------------------------------------------- stealth

bool Vesparo::CanStealth() const { return Now() - Q12(lastStealthTime) > std::int64_t{STEALTH_COOLDOWN} * 4096; }
float Vesparo::StealthCooldown() const { return CooldownShare(lastStealthTime, STEALTH_COOLDOWN); }

void Vesparo::Stealth() {
    isInStealth = true;
    // isInStealth is the rule that the blows and the timer use; stealth remembers that the look
    // has been changed and must be put back.
    stealth = true;
    if (OnLocalSide() && stealthEffect) {
        stealthEffect->setActive(true);
        if (auto* particles = stealthEffect->getComponent<engine::ParticleSystem>()) particles->play();
    }
    lastStealthTime = MatchHandle::time();
}

// ---------------------------------------------------------------- frame steps

void Vesparo::FixedUpdateLogic() {
    Unit::FixedUpdateLogic();
    // Runs before the look is updated, so the step that ends stealth also restores the figure. The
    // window is closed at exactly 28672, 7 s after the start.
    if (Now() >= Q12(lastStealthTime) + kStealthLength) isInStealth = false;
    UpdateStealthLook();
}

void Vesparo::UpdateStealthLook() {
    // While the unit can hide, the renderer is off and nothing else is touched; opacity and weapon
    // effect are caught up on the first step after that.
    if (CanHide()) {
        if (visible && meshRenderer) meshRenderer->setEnabled(false);
        visible = false;
        return;
    }
    const bool local = OnLocalSide();
    platform::Skeleton* figure = skeletonAnimation && skeletonAnimation->hasSkeleton() ? &skeletonAnimation->skeleton() : nullptr;
    if (isInStealth && stealth && local) {
        // Each step closes 3 % of the remaining gap, so the fade slows as it nears 0.35: from 1.0
        // the first step gives 1.0 - 0.65 * 0.03 = 0.9805.
        if (figure) figure->color.a += (kStealthAlpha - figure->color.a) * 0.03f;
    } else if (!isInStealth && stealth) {
        if (figure) figure->color.a = 1.0f;
        // Cleared even without a skeleton, so the restoring branch runs once per stealth.
        stealth = false;
    }
    if (!visible && meshRenderer) meshRenderer->setEnabled(true);
    visible = true;
    // The effect stays on after stealth ends until the stored bonus is spent, and only on the side
    // that owns the unit.
    if (local && weaponEffect) weaponEffect->setActive(isInStealth || extraDamge > 0);
}

void Vesparo::UpdateLogic() {
    Unit::UpdateLogic();
    platform::AnimationState* state = unit_tracks::AnimState(*this);
    // Track 2 holds the flinch started by Stun; it is left alone until the stun has run out.
    if (IsStunned() || !state || !state->getCurrent(2)) return;
    state->clearTrack(2);
    if (unitStatus) unitStatus->SetState(UnitStatus::NONE, "", 0, 2, false, 0, nullptr, 1.0f, 0);
}

// ---------------------------------------------------------------- blows

void Vesparo::Attack() {
    if (!CanAttack()) return;
    Unit::Attack();
    if (isInStealth) {
        isInStealth = false;
        // Assigned, not added, so bonuses do not pile up: an unspent 25 stays 25. isInStealth is
        // cleared above, so the next attack stores nothing new.
        extraDamge = kStealthBlowBonus;
    }
}

void Vesparo::Hit() {
    if (!CanHide()) SoundManager::PlayRandomSound("Swoosh", Position(), 0.75f, true, 200, SoundManager::MIXER_GROUP::DEFAULT);
    // One swing deals damage once, however often Hit is called before hasHit is reset. The sound
    // above comes before this test.
    if (hasHit) return;
    HitWithDamage(FromQ12(Q12(attackDamage) + std::int64_t{4096} * extraDamge), DamageType::NORMAL);
    // The bonus is spent even when HitWithDamage found no target.
    extraDamge = 0;
    hasHit = true;
}

std::int32_t Vesparo::ComboBonus(std::int32_t times) {
    // The product is 64 bits wide, so a very long combo cannot wrap round to a small bonus.
    const std::int64_t bonus = std::int64_t{4} * times;
    return bonus < 13 ? static_cast<std::int32_t>(bonus) : 16;
}

Unit* Vesparo::HitWithDamage(float damage, DamageType /*damageType*/) {
    Unit* target = FindTargetHit(attackRange, attackRangeSecondLine);
    if (!target) return nullptr;
    // All three must match: a pooled unit can come back at the same address with another life or
    // id, and then the combo starts again.
    if (target == lastAttackUnit && target->life == lastAttackLife && target->id == lastAttackId) {
        ++attackTimes;
    } else {
        lastAttackUnit = target;
        lastAttackLife = target->life;
        lastAttackId = target->id;
        attackTimes = 0;
    }
    const std::int64_t bonus = ComboBonus(attackTimes);
    // With damage 20, the third blow in a row on one target has attackTimes 2 and deals 20 + 8 =
    // 28.
    const float amount = FromQ12(Q12(damage) + 4096 * bonus);
    target->Damage(amount, directionFacing, this, false, false, DamageType::NORMAL, false, std::nullopt, true);

    if (target->CanBePushed()) {
        // The push points away from this unit; a target at the very same x is pushed to the right.
        const std::int64_t side = target->Position().x - Position().x >= 0.0f ? 1 : -1;
        // The force is ten times attackPushPower: a power of 2 gives 81920, which the offline
        // branch divides back to 20.
        const std::int64_t push = Q12(attackPushPower) * 10 * side;
        if (OnMatch()) {
            if (target->analogPhysics) target->analogPhysics->AddForce(VInt2(push, std::int64_t{0}));
        } else if (target->rigidbody2d) {
            target->rigidbody2d->addForce({static_cast<float>(push) / 4096.0f, 0.0f});
        }
    }
    if (MatchManager::instance().CanUseSkin(1, 1) && IsUserControlled()) {
        const Skin* skin = GetCurrentSkin();
        // The splash is a fifth of the damage passed in, so it includes the stealth bonus but not
        // the combo: 20 + 25 gives 9.
        if (skin && skin->hasUserControlledSplash) SplashDamage(target->Position(), FromQ12(Q12(damage) / 5), target);
    }
    return target;
}

// ---------------------------------------------------------------- state tests

bool Vesparo::CanBeFrozen() const { return !IsInParry() && !IsInSlash() && Unit::CanBeFrozen(); }

bool Vesparo::IsAtEndOfAttackAnimationAndSoCanNotChangeDirections() const {
    // Without an animation state or a current entry on track 0 there is no animation to be at the
    // end of, so the unit may turn.
    if (!unit_tracks::AnimState(*this) || !unit_tracks::Current(*this, 0)) return false;
    if (IsInParry() || IsInSlash()) return true;
    return Unit::IsAtEndOfAttackAnimationAndSoCanNotChangeDirections();
}

bool Vesparo::IsAttacking(bool /*checkIfCloseToFinishing*/) const {
    if (OnMatch()) {
        // A missing status reads as NONE, so such a unit does not count as attacking in a match.
        const auto s = unitStatus ? unitStatus->GetState(0) : UnitStatus::NONE;
        return s == UnitStatus::ATTACK || s == UnitStatus::PARRY || s == UnitStatus::SLASH;
    }
    // Offline an attack counts only for the first 80 % of its animation; the last fifth already
    // reads as not attacking.
    return EarlyIn(*this, attackAnimations) || EarlyIn(*this, attackAnimationsSecondLine) ||
           EarlyIn(*this, attackWhileBlockingAnimations) || IsInParry() || IsInSlash();
}

}  // namespace ardenfall
