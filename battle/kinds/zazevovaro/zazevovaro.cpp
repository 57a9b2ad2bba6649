/*
 * Runs the sword fighters in battle: upgrades, jump attack, rage, drag and looks, with one class
 * serving several unit types told apart by type. Init restores the template values, applies the
 * upgrades and puts the sword AI in place; the AI, a skill button or the special-move dispatcher
 * then starts JumpAttack or Rage, and Hit lands the blow later. Rage mainly stamps lastRageTime,
 * which damage, drag, attack speed and effects read back through IsInRage. In a match the move
 * states come from unitStatus, offline from the playing animation.
 */
#include "battle/kinds/zazevovaro/zazevovaro.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "battle/kinds/zazevovaro/zazevovaro_ai.h"
#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/field/render_layer.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint2.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/item_type.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/spells/spell.h"
#include "battle/core/team/team.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/skin.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/core/units/unit_tracks.h"
#include "battle/kinds/units/body_drag.h"
#include "battle/kinds/units/special_moves.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/physics/rigidbody_2d.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

using FixedPoint::FloatToFix64;
using FixedPoint::VInt2;
using FixedPoint::VInt3;

namespace {

constexpr const char* kSwordUpgrade = "zazevovaro_sword";
constexpr const char* kSpeedUpgrade = "zazevovaro_speed";
constexpr const char* kGeneralUpgrade = "koruves_all";
constexpr const char* kLeaderUpgrade = "koruves_leader";
constexpr const char* kRageTimeUpgrade = "koruves_rage_time";

// The product of two 1/4096 numbers carries 24 fractional bits, so upgrade and damage sums are
// formed on this grid and divided by it once, at the end.
constexpr std::int64_t kQ24 = 16777216;
// The KORUVES jump attack reaches every enemy nearer than 3 units.
constexpr std::int32_t kAreaReach = 12288;
// Per-level share of the KORUVES "koruves_all" upgrade, 409/4096 (about a tenth).
constexpr std::int64_t kGeneralShare = 409;

bool OnMatch() { return MatchManager::instance().isOnMatch; }
std::int64_t Q12(float v) { return FloatToFix64(v); }
std::int64_t Q24(float v) { return static_cast<std::int64_t>(static_cast<double>(v) * static_cast<double>(kQ24)); }
float FromQ24(std::int64_t v) { return static_cast<float>(static_cast<double>(v) / static_cast<double>(kQ24)); }
// The battle clock in 1/4096 s. It has to be 64 bits wide: lastJumpAttack starts at -524288 s,
// which is already -2^31 on this grid, and the distance from there to now would not fit 32 bits.
std::int64_t Now() { return Q12(MatchHandle::time()); }

bool InList(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The current track-0 entry is one of `list` and its time is below 80 % of its end.
bool EarlyIn(const Unit& u, const std::vector<std::string>& list) {
    const TrackEntry* e = unit_tracks::Current(u, 0);
    if (!e || !InList(list, e->name())) return false;
    // On integers, a 1 s animation gives 4096 * 8 / 10 = 3276, so its entry counts as early until
    // about 0.8 s.
    return Q12(e->animationTime()) < Q12(e->duration()) * 8 / 10;
}

// The side played from this device: the friendly team for teamId 1, the enemy team for another id.
// The answer differs between the two sides' devices in a match, so battle state must not depend on
// it.
Team* LocalSide() {
    Battle* gc = Battle::Controlled();
    if (!gc) return nullptr;
    return MatchManager::instance().teamId == 1 ? gc->FriendlyTeam : gc->EnemyTeam;
}

// A side has two selection slots, one per player. The slot is picked by the owner of the unit, not
// by the player at this device.
Unit* SelectedOfPlayer(const Unit& u) {
    if (!u.team) return nullptr;
    return u.teamPlayerId == 1 ? u.team->unitSelected : u.team->unitSelected2;
}

// The filter for Rage: just these two types are stamped. ZAZEVOVARO_GENERAL and
// ZAZEVOVARO_ENDLESS_GHOULS do not pass it.
bool IsSwordKind(UnitType t) { return t == UnitType::ZAZEVOVARO || t == UnitType::KORUVES; }

}  // namespace

void Zazevovaro::registerComponents() {
    // Run-time state such as lastRageTime, lastJumpAttack and the original values is not
    // registered as a field; Init sets it.
    engine::ComponentRegistry::instance()
        .add<Zazevovaro>("Zazevovaro")
        .base<Unit>()
        .field("jumpAttackDamage", &Zazevovaro::jumpAttackDamage)
        .field("jumpAttackAnimations", &Zazevovaro::jumpAttackAnimations)
        .field("zazevovaroDamagePercentagePerLevel", &Zazevovaro::zazevovaroDamagePercentagePerLevel)
        .field("zazevovaroSpeedPercentagePerLevel", &Zazevovaro::zazevovaroSpeedPercentagePerLevel)
        .field("zazevovaroHealthPercentagePerLevel", &Zazevovaro::zazevovaroHealthPercentagePerLevel)
        .field("rageParticleEffect", &Zazevovaro::rageParticleEffect)
        .field("rageRunningDragDecrease", &Zazevovaro::rageRunningDragDecrease)
        .field("commanSelectParticleEffect", &Zazevovaro::commanSelectParticleEffect);
}

void RegisterSwordMoves() {
    // The dispatcher hands over a plain Unit, so the cast decides: a unit of another class is left
    // alone.
    special_moves::Register(SpecialMove::JumpAttack, [](Unit& u) {
        if (auto* sword = dynamic_cast<Zazevovaro*>(&u)) sword->JumpAttack();
    });
    // In a match the steered general rages while its side's skill button is down.
    Kinds::Describe(UnitType::KORUVES).actions.firstSkill = [](Unit& u) {
        auto* general = dynamic_cast<Zazevovaro*>(&u);
        if (general && general->CanRage()) general->Rage();
    };
    // The sword fighters: the plain figure is also the stand-in of a kind without a figure.
    using T = UnitType;
    Kinds::Describe(T::ZAZEVOVARO).templateName = "Zazevovaro";
    Kinds::Describe(T::KORUVES).templateName = "KORUVES";
    // The raging general fights with both hands: no block button.
    Kinds::Describe(T::KORUVES).With(KindTrait::NoBlockButton);
    Kinds::Describe(T::KORUVES).skillButtons = {"激励", "群殴", true, -4.0f, -2.0f};
    Kinds::Describe(T::ZAZEVOVARO_GENERAL).templateName = "ZAZEVOVARO_GENERAL";
    Kinds::Describe(T::ZAZEVOVARO_ENDLESS_GHOULS).templateName = "ZAZEVOVARO_ENDLESS_GHOULS";
    Kinds::Describe(T::ZAZEVOVARO).roleName = "剑士";
    Kinds::Describe(T::ZAZEVOVARO_GENERAL).roleName = "剑士统领";
    Kinds::Describe(T::ZAZEVOVARO_ENDLESS_GHOULS).roleName = "无尽僵尸剑士";
    Kinds::Describe(T::KORUVES).roleName = "科鲁维斯";
    // Of the four types described here, these two list the jump attack as a special move.
    for (T kind : {T::ZAZEVOVARO, T::KORUVES}) Kinds::Describe(kind).specialMoves = {SpecialMove::JumpAttack};
    Kinds::Describe(T::ZAZEVOVARO).hitTimes = {
        {"Attack-Guy", 1.2f},          {"smash", 0.3f},
        {"Zazevovaro-Attack1", 1.025f}, {"Zazevovaro-Attack2", 0.91f}, {"Zazevovaro-Attack2a", 0.165f},
        {"Zazevovaro-Attack3", 0.165f}, {"Zazevovaro-Jump", 0.98f},    {"Zazevovaro-Jump2", 0.98f},
    };
}

// ---------------------------------------------------------------- set-up

std::int32_t Zazevovaro::UpgradeLevel(const char* key) const {
    // In a match the level belongs to a side and a player, so team and teamPlayerId must be set
    // before this gives the unit's own level. Without a team the direction passed is 0.
    if (OnMatch()) return MatchManager::instance().GetUpgradeLevel(key, team ? team->direction : 0, teamPlayerId);
    return Hooks().UpgradeLevel(key);
}

// Starts a life. The order matters: template values back first, then the base set-up, then
// upgrades on top of the template values, then full health from the raised maximum, and last the
// AI and the timers.
void Zazevovaro::Init(Team* team_) {
    // A pooled unit starts each life from its template values, so upgrades never compound.
    if (!hasInited) {
        originalRunningDrag = runningDrag;
        originalAttackDamage = attackDamage;
        originalJumpAttackDamage = jumpAttackDamage;
        originalMaxHealth = maxHealth;
    } else {
        runningDrag = originalRunningDrag;
        attackDamage = originalAttackDamage;
        jumpAttackDamage = originalJumpAttackDamage;
        maxHealth = originalMaxHealth;
    }
    // The general needs its side before Unit::Init, because UpgradeLevel reads team->direction in
    // a match. A leader upgrade of level 2 gives 2 + 4 = 6.
    if (type == Type::KORUVES) {
        team = team_;
        generalLeadNums = UpgradeLevel(kLeaderUpgrade) + 4;
    }
    Unit::Init(team_);
    generalCommandSelectTagetContinueTime = 14.0f;
    ApplyUpgrades();
    // ApplyUpgrades leaves early for a unit without upgrades and then does not touch health, so
    // health is filled here for those units too.
    health = MaxHealth();
    // Takes over the plain AI the base made (its draws, place and goal): no second set of draws.
    ai = ai ? std::unique_ptr<Ai>(std::make_unique<ZazevovaroAi>(*ai)) : std::unique_ptr<Ai>(std::make_unique<ZazevovaroAi>(this));
    if (type == Type::KORUVES && team) team->enableKoruvesTrainZazevovaro = true;
    // Exactly one cooldown back, so the general may rage as soon as the clock has passed 0. It
    // also lies outside the rage window, which reaches 30 s at a "koruves_rage_time" level of 10.
    lastRageTime = -static_cast<float>(RAGE_COOLDOWN);
    lastJumpAttack = -524288.0f;
    hasJumpAttackHit = false;
}

// Computes from the original values, not the current ones, so a second call gives the same result.
// The match branch works on integers so that devices agree; the offline branch uses floats and can
// differ by a point.
void Zazevovaro::ApplyUpgrades() {
    if (!team) return;
    const float h = originalMaxHealth, a = originalAttackDamage, j = originalJumpAttackDamage, d = originalRunningDrag;
    if (OnMatch()) {
        if (type == Type::KORUVES) {
            const std::int64_t l = UpgradeLevel(kGeneralUpgrade);
            maxHealth = FromQ24(Q24(h) + l * Q12(h) * kGeneralShare);
            health = maxHealth;
            // The integer division drops the fraction. A damage of 40 at level 1 gives 40 + 163840
            // * 409 / 2^24 = 43.99, so 43 in a match, while the offline floor below gives 44.
            // Health keeps its fraction.
            attackDamage = static_cast<float>((Q24(a) + l * Q12(a) * kGeneralShare) / kQ24);
            jumpAttackDamage = static_cast<float>((Q24(j) + l * Q12(j) * kGeneralShare) / kQ24);
            return;
        }
        const std::int64_t s = UpgradeLevel(kSpeedUpgrade);
        const std::int64_t w = UpgradeLevel(kSwordUpgrade);
        maxHealth = FromQ24(Q24(h) + Q12(h) * Q12(zazevovaroHealthPercentagePerLevel) * s);
        health = maxHealth;
        // The speed upgrade works by lowering the drag, not by raising the power. The same level
        // also raises the health above, while the sword level raises the two damages.
        runningDrag = FromQ24(Q24(d) - Q12(d) * Q12(zazevovaroSpeedPercentagePerLevel) * s);
        attackDamage = static_cast<float>((Q24(a) + Q12(a) * Q12(zazevovaroDamagePercentagePerLevel) * w) / kQ24);
        jumpAttackDamage = static_cast<float>((Q24(j) + Q12(j) * Q12(zazevovaroDamagePercentagePerLevel) * w) / kQ24);
        return;
    }
    // Offline only the player's own side has upgrades.
    const Battle* gc = Battle::Controlled();
    if (!gc || team != gc->FriendlyTeam) return;
    if (type == Type::KORUVES) {
        const auto l = static_cast<float>(UpgradeLevel(kGeneralUpgrade));
        maxHealth = h + h * 0.1f * l;
        health = maxHealth;
        attackDamage = std::floor(a + a * 0.1f * l);
        jumpAttackDamage = std::floor(j + j * 0.1f * l);
        return;
    }
    const auto s = static_cast<float>(UpgradeLevel(kSpeedUpgrade));
    const auto w = static_cast<float>(UpgradeLevel(kSwordUpgrade));
    maxHealth = h + h * zazevovaroHealthPercentagePerLevel * s;
    health = maxHealth;
    runningDrag = d - d * zazevovaroSpeedPercentagePerLevel * s;
    attackDamage = std::floor(a + a * zazevovaroDamagePercentagePerLevel * w);
    jumpAttackDamage = std::floor(j + j * zazevovaroDamagePercentagePerLevel * w);
}

// ---------------------------------------------------------------- rage

bool Zazevovaro::CanRage() const {
    if (type != Type::KORUVES) return false;
    // Strictly more than 30 s. RageCooldown already reads 1 at exactly 30 s, one tick before this
    // turns true.
    return Now() - Q12(lastRageTime) > std::int64_t{RAGE_COOLDOWN} * 4096;
}

// Example: 15 s after a rage, 61440 / 30 = 2048, which is 0.5. The clamp holds the value at 1
// however long ago the last rage was.
float Zazevovaro::RageCooldown() const {
    // Seconds since the rage over the cooldown, as a 1/4096 share.
    const std::int64_t since = (Now() - Q12(lastRageTime)) / RAGE_COOLDOWN;
    return FixedPoint::Q12ToFloat(std::clamp<std::int64_t>(since, 0, 4096));
}

bool Zazevovaro::IsInRage() const {
    // 40960 is 10 s and 8192 is 2 s: level 3 gives 65536, a window of 16 s. The level is looked up
    // for this unit's own player, so in a match two players' units on one side may stay in rage
    // for different times after the same call.
    const std::int64_t window = 40960 + 8192 * std::int64_t{UpgradeLevel(kRageTimeUpgrade)};
    return Now() - Q12(lastRageTime) < window;
}

void Zazevovaro::Rage() {
    if (!CanRage()) return;
    PlayAnimation(unitSelectedAnimation, false, 1.0f, 0, false, false);
    // Read once, so that the windows opened by this call start at the same moment.
    const float now = MatchHandle::time();
    if (team) {
        for (Unit* u : team->units) {
            if (!u || !IsSwordKind(u->type)) continue;
            auto* sword = dynamic_cast<Zazevovaro*>(u);
            if (!sword) continue;
            // The general's own CanHide decides for the sounds of the whole group, not that of the
            // fighter at whose place the sound plays.
            if (!CanHide()) {
                SoundManager::PlayRandomSound("Rage", sword->Position(), 0.7f, true, 10, SoundManager::MIXER_GROUP::DEFAULT);
            }
            // One stamp serves both as the start of the window and as the start of the cooldown.
            // Another KORUVES on the side therefore has its own cooldown restarted by this rage.
            sword->lastRageTime = now;
        }
    }
    // Covers the general when it has no team or is not in the team's list.
    lastRageTime = now;
}

const SwordRage* Zazevovaro::ActiveRage() const {
    // Null when the spell is not active, and also when the active spell object does not implement
    // SwordRage. Callers that only need to know whether the spell runs ask IsSpellActive instead.
    if (!team || !team->IsSpellActive(Item::ZAZEVOVARO_RAGE)) return nullptr;
    return dynamic_cast<const SwordRage*>(team->GetSpell(Item::ZAZEVOVARO_RAGE));
}

std::int32_t Zazevovaro::DamageFactor() const {
    // Only the spell raises the damage; the general's rage hardens and speeds up instead.
    if (IsInRage()) return 4096;
    const SwordRage* rage = ActiveRage();
    // An increase of 1.5 becomes 6144; without the spell 4096 stands for a factor of 1.
    return rage ? FixedPoint::FloatToQ12(rage->zazevovaroDamageIncrease) : 4096;
}

float Zazevovaro::ScaledDamage(float damage, std::int32_t factor) {
    // Example: damage 40 with factor 6144 is 163840 * 6144 / 2^24 = 60.
    return FromQ24(Q12(damage) * std::int64_t{factor});
}

// ---------------------------------------------------------------- the jump attack

void Zazevovaro::JumpAttack() {
    if (!CanAttack() || jumpAttackAnimations.empty()) return;
    // Steered means selected by its own player and not handed to the team controller. Such a unit
    // skips the cooldown below, but still has to pass CanAttack.
    const bool steered = SelectedOfPlayer(*this) == this && !shouldTeamController();
    if (Now() - Q12(lastJumpAttack) <= Q12(JUMP_ATTACK_COOLDOWN) && !steered) return;

    if (team && team == LocalSide()) {
        // The achievement goes to the player at this device, so the slot is chosen by the device's
        // playerId, unlike in SelectedOfPlayer. This branch runs on some devices and not others:
        // it must not change the battle or draw from MatchHandle.
        const Unit* local = MatchManager::instance().playerId == 1 ? team->unitSelected : team->unitSelected2;
        if (local == this && !shouldTeamController()) Hooks().UnlockAchievement(BattleAchievement::SWORD_JUMP);
    }

    // Until Hit sets this again, FixedUpdateLogic holds the body at running drag so that the leap
    // carries.
    hasJumpAttackHit = false;
    const auto pick = MatchHandle::Range(0, static_cast<std::int32_t>(jumpAttackAnimations.size()));
    // The list is known not to be empty here, so the clamp has a valid range and keeps the index
    // inside the list whatever the draw returns.
    const std::string& animation = jumpAttackAnimations[static_cast<std::size_t>(
        std::clamp<std::int32_t>(pick, 0, static_cast<std::int32_t>(jumpAttackAnimations.size()) - 1))];
    PlayAnimation(animation, false, 1.0f, 0, false, true);
    if (unitStatus) {
        // The state lasts 80 % of the animation, the same share EarlyIn allows offline. A 1.5 s
        // leap gives 6144 * 8 / 10 = 4915, about 1.2 s.
        const std::int32_t duration = static_cast<std::int32_t>(std::int64_t{unit_tracks::FullLength(*this, 0)} * 8 / 10);
        unitStatus->SetState(UnitStatus::JUMP_ATTACK, animation, duration, 0, false,
                             UnitStatus::AnimationEventTime(animation, type), [this] { Hit(); }, 1.0f, 300);
    }
    // Stamped for a steered jump too, so an AI that takes the unit over waits 10 s from that jump.
    lastJumpAttack = MatchHandle::time();
    // Rearms Hit, which lands one blow per start and returns at once while hasHit is set.
    hasHit = false;
}

bool Zazevovaro::IsInJumpAttack() const {
    // The match asks the timeline state and not the animation, so the answer does not hang on what
    // a device has drawn.
    if (OnMatch()) return unitStatus && unitStatus->GetState(0) == UnitStatus::JUMP_ATTACK;
    return EarlyIn(*this, jumpAttackAnimations);
}

void Zazevovaro::FindTargetsToHit(std::int32_t factor) {
    Team* enemy = team ? team->enemyTeam : nullptr;
    if (!enemy) return;
    const float amount = ScaledDamage(jumpAttackDamage, factor);
    const VInt3 here(Position());
    // A copy: a blow may kill and so change the list under the loop.
    const std::vector<Unit*> units = enemy->units;
    for (Unit* u : units) {
        if (!u || u->isFlyer) continue;
        // A distance in three dimensions on the 1/4096 grid. An enemy at exactly 3 units is out of
        // reach.
        if ((VInt3(u->Position()) - here).magnitude() >= kAreaReach) continue;
        // The blow names no inflictor and cannot be blocked. Its direction is the general's
        // facing, also for enemies that stand behind it.
        u->Damage(amount, directionFacing, nullptr, false, false, DamageType::NORMAL, false, std::nullopt, true);
    }
}

// Runs at the hit moment. The damage factor and the kind of blow are settled now, not when the
// attack began: a rage or spell that started in between counts, and a jump whose state has ended
// lands as a plain blow.
void Zazevovaro::Hit() {
    if (hasHit) return;
    hasJumpAttackHit = true;
    const std::int32_t f = DamageFactor();
    if (!IsInJumpAttack()) {
        HitWithDamage(ScaledDamage(attackDamage, f), DamageType::NORMAL);
    } else if (type == Type::KORUVES) {
        FindTargetsToHit(f);
    } else {
        HitWithDamage(ScaledDamage(jumpAttackDamage, f), DamageType::NORMAL);
    }
    hasHit = true;
}

// ---------------------------------------------------------------- frame steps

void Zazevovaro::FixedUpdateLogic() {
    if (IsInJumpAttack()) {
        if (!hasJumpAttackHit) SetBodyDrag(*this, runningDrag);
        // A facing of exactly 0 counts as right.
        const std::int64_t dir = directionFacing >= 0.0f ? 1 : -1;
        if (OnMatch()) {
            // The match body takes the force as 1/4096 integers, the offline body as floats. The
            // force is added on each step of the jump, also after the blow.
            if (analogPhysics) analogPhysics->AddForce(VInt2(dir * Q12(runPower), std::int64_t{0}));
        } else if (rigidbody2d) {
            rigidbody2d->addForce({static_cast<float>(dir) * runPower, 0.0f});
        }
    }
    UpdateEffects();
    Unit::FixedUpdateLogic();
}

void Zazevovaro::UpdateEffects() {
    const bool shown = !CanHide();
    if (rageParticleEffect) {
        const bool raging = (team && team->GetSpell(Item::ZAZEVOVARO_RAGE)) || IsInRage();
        rageParticleEffect->setActive(shown && raging);
        RenderLayer::SetRenderLayer(rageParticleEffect, &gameObject(), 0.0f);
    }
    if (commanSelectParticleEffect) commanSelectParticleEffect->setActive(shown && isInCommandSelectTarget);
}

// Picks the drag by the first case that fits: falling, stunned, a dead general, then the time
// since the last run command. The result is then cut to a whole number and raised for slowed
// units.
void Zazevovaro::UpdateDrag() {
    const bool match = OnMatch();
    float drag;
    if (IsFalling()) {
        if (match) {
            const UnitStateList* layer = unitStatus ? unitStatus->GetUnitState(0) : nullptr;
            // 3276 is about 0.8 s. The fall starts with a low drag and brakes at 4 afterwards; the
            // starting drag is 2 in a match and 0 offline.
            drag = layer && layer->currentTime < 3276 ? 2.0f : 4.0f;
        } else {
            const TrackEntry* e = unit_tracks::Current(*this, 0);
            drag = e && Q12(e->animationTime()) <= 3276 ? 0.0f : 4.0f;
        }
    } else if (IsStunned()) {
        drag = runningDrag;
    } else if (IsDead() && isGeneral) {
        drag = staticDrag;
    } else {
        const std::int64_t since = Now() - Q12(lastRunCommand);
        // 409 is about 0.1 s: a run command that recent counts as still running. From there to 1 s
        // the unit is stopping, and beyond 1 s (4096) it stands.
        if (since <= 409) {
            const bool raging = IsInRage();
            // A unit that blocks with a blocking drag set gets no speed-up from rage or spell.
            if ((IsBlocking() && blockingDrag != 0.0f) || !(raging || (team && team->IsSpellActive(Item::ZAZEVOVARO_RAGE)))) {
                drag = runningDrag;
            } else {
                // The general's rage lowers the drag twice as much as the spell.
                const std::int64_t k = raging ? 8192 : 4096;
                // With a decrease of 1.5 the spell cuts 6144 (1.5) and the general's rage 12288
                // (3), so a running drag of 10 becomes 8.5 or 7.
                const std::int64_t cut = FixedPoint::TruncToInt32(static_cast<double>(rageRunningDragDecrease) * static_cast<double>(k));
                drag = FixedPoint::Q12ToFloat(Q12(runningDrag) - cut);
            }
        } else if (since > 4096) {
            drag = staticDrag;
        } else {
            // A leap outlasts the run command that led to it, so it keeps running drag here and is
            // not braked in the air.
            drag = IsInJumpAttack() ? runningDrag : stoppingDrag;
        }
    }
    SetBodyDrag(*this, drag);
    // Read back as a whole number, then slowed units drag 6553/4096 as much.
    const auto whole = static_cast<std::int64_t>(FixedPoint::TruncToInt32(BodyDrag(*this)));
    const std::int64_t factor = hasBeenSlowed ? 6553 : 4096;
    // 6553 / 4096 is about 1.6: a drag of 7 becomes 11.2 for a slowed unit. A drag of 8.5 has
    // already been cut to 8 by this point, slowed or not.
    SetBodyDrag(*this, static_cast<float>(static_cast<double>(whole * factor) / 4096.0));
}

void Zazevovaro::Attack() {
    // Checked here as well as in the base: if the base refused the attack, the code below would
    // change the speed of whatever animation is playing.
    if (!CanAttack()) return;
    Unit::Attack();
    if (!unit_tracks::AnimState(*this)) return;
    const bool raging = IsInRage();
    const SwordRage* spell = ActiveRage();
    if (!raging && !(team && team->IsSpellActive(Item::ZAZEVOVARO_RAGE))) return;
    // The unit's own rage wins over the spell, and the two do not multiply. A spell that does not
    // implement SwordRage leaves the speed at 1.
    const float scale = raging ? RAGE_ATTACK_TIME_SCALE : (spell ? spell->zazevovaroAttackSpeedIncrease : 1.0f);
    if (TrackEntry* e = unit_tracks::Current(*this, 0)) e->timeScale = scale;
    // The match timeline follows, so the hit and the end of the attack come sooner there too.
    if (UnitStateList* layer = unitStatus ? unitStatus->GetUnitState(0) : nullptr) layer->timeScale = scale;
}

void Zazevovaro::Damage(float amount, float direction, Unit* inflictor, bool isHeadShot, bool isBlockable,
                        DamageType damageType, bool isCrit, std::optional<engine::Vec3> arrowHitLocation,
                        bool canApplyDamageToback) {
    // Three quarters of the blow lands, so 40 becomes 30. This looks at the rage window alone; the
    // spell does not harden.
    if (IsInRage()) amount = FixedPoint::Q12ToFloat(Q12(amount) * 3 / 4);
    Unit::Damage(amount, direction, inflictor, isHeadShot, isBlockable, damageType, isCrit, arrowHitLocation,
                 canApplyDamageToback);
}

bool Zazevovaro::CanBeFrozen() const { return !IsInJumpAttack() && Unit::CanBeFrozen(); }

void Zazevovaro::Kill(bool isHeadShot, float dir, bool isSpearHeadShot, Unit* inflictor) {
    Unit::Kill(isHeadShot, dir, isSpearHeadShot, inflictor);
    // Switched off at once instead of waiting for a later UpdateEffects.
    if (rageParticleEffect) rageParticleEffect->setActive(false);
    if (commanSelectParticleEffect) commanSelectParticleEffect->setActive(false);
}

void Zazevovaro::Remove() {
    Unit::Remove();
    // Takes back what Init set on the team. It runs after Unit::Remove, so it relies on the base
    // leaving type and team in place.
    if (type == Type::KORUVES && team) team->enableKoruvesTrainZazevovaro = false;
}

bool Zazevovaro::IsAtEndOfAttackAnimationAndSoCanNotChangeDirections() const {
    if (!unit_tracks::AnimState(*this) || !unit_tracks::Current(*this, 0)) return false;
    // The direction is locked for the whole jump state, since the push in FixedUpdateLogic follows
    // directionFacing and a turn would reverse the leap.
    if (IsInJumpAttack()) return true;
    return Unit::IsAtEndOfAttackAnimationAndSoCanNotChangeDirections();
}

// Does not use its argument. In a match two states count as attacking; offline it is the first 80
// % of an attack or jump animation.
bool Zazevovaro::IsAttacking(bool checkIfCloseToFinishing) const {
    if (OnMatch()) {
        const auto s = unitStatus ? unitStatus->GetState(0) : UnitStatus::NONE;
        return s == UnitStatus::JUMP_ATTACK || s == UnitStatus::ATTACK;
    }
    return EarlyIn(*this, attackAnimations) || EarlyIn(*this, attackAnimationsSecondLine) ||
           EarlyIn(*this, attackWhileBlockingAnimations) || IsInJumpAttack();
}

// ---------------------------------------------------------------- looks

namespace {
const std::string& LookOfLevel(const std::vector<std::string>& looks, std::int32_t level) {
    // A loadout's level is outside input: never past either end of the list.
    const std::int32_t last = static_cast<std::int32_t>(looks.size()) - 1;
    // Needs a list with at least one entry. Level 7 on four looks gives the last one, a negative
    // level the first. The result refers into the list, so the list has to outlive the call, which
    // is why the callers keep theirs static.
    return looks[static_cast<std::size_t>(std::clamp(level, 0, last))];
}
}  // namespace

const std::string& Zazevovaro::HelmetLook(std::int32_t level) {
    static const std::vector<std::string> looks{"helm", "upgrades/zazevovarohelm1", "upgrades/zazevovarohelm2",
                                                "upgrades/zazevovarohelm3"};
    return LookOfLevel(looks, level);
}

const std::string& Zazevovaro::SwordLook(std::int32_t level) {
    static const std::vector<std::string> looks{"sword", "upgrades/zazevovarosword1", "upgrades/zazevovarosword2",
                                                "upgrades/zazevovarosword3"};
    return LookOfLevel(looks, level);
}

namespace {

// A skin's own look for the level when it has one, else the upgrade's.
const std::string& SkinOrUpgradeLook(const Skin* skin, std::vector<std::string> Skin::*looks, std::int32_t level,
                                     const std::string& upgradeLook) {
    // An empty list falls back to the upgrade's look, which also guarantees a last index of at
    // least 0 below. A skin with two looks shows its second one from level 1 up.
    if (!skin || (skin->*looks).empty()) return upgradeLook;
    const auto& list = skin->*looks;
    const std::int32_t last = static_cast<std::int32_t>(list.size()) - 1;
    return list[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

}  // namespace

void Zazevovaro::SetSlotsFromCampaignData(SkeletonAnimation* skeleton, bool shouldUseCampaignUpgradeLevel) {
    if (type != Type::ZAZEVOVARO || !skeleton) return;
    // Without the campaign flag both slots get the one enemy team level. With it, each key is
    // looked up in MatchManager directly, offline too, unlike UpgradeLevel.
    auto level = [&](const char* key) {
        if (!shouldUseCampaignUpgradeLevel) return GetEnemyTeamUpgradeLevel();
        return MatchManager::instance().GetUpgradeLevel(key, team ? team->direction : 0, teamPlayerId);
    };
    const Skin* skin = GetCurrentSkin();
    // The helmet shows the speed upgrade and the weapon the sword upgrade.
    const std::int32_t helmLevel = level(kSpeedUpgrade), swordLevel = level(kSwordUpgrade);
    SetSlot(skeleton, SLOT_HELMET, SkinOrUpgradeLook(skin, &Skin::slot_helm, helmLevel, HelmetLook(helmLevel)));
    SetSlot(skeleton, SLOT_WEAPON, SkinOrUpgradeLook(skin, &Skin::slot_weapon, swordLevel, SwordLook(swordLevel)));
}

void Zazevovaro::SetSlotsForSkinSelect(SkeletonGraphic* s, Skin* skin, std::int32_t level) {
    if (type != Type::ZAZEVOVARO || !skin || !s) return;
    SetSlot(s, SLOT_HELMET, SkinOrUpgradeLook(skin, &Skin::slot_helm, level, HelmetLook(level)));
    SetSlot(s, SLOT_WEAPON, SkinOrUpgradeLook(skin, &Skin::slot_weapon, level, SwordLook(level)));
}

}  // namespace ardenfall
