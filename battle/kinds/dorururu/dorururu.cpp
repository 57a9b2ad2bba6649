/*
 * Runs the mage's two casts, the stun blast and the minion summon, on integer clocks of 1/4096 s.
 * A cast starts the animation and stamps its cooldown at once, while its effect lands later:
 * through the unit state's event when the mage has a unit status, or through Hit, which goes by
 * the state in a match and by the track-0 animation offline. IsAttacking reads the same state or
 * track, so a running cast holds back the next one. Summoned minions go into a list that is pruned
 * on logic updates and measured against maxMinions. Init must run at each spawn, since it restores
 * template values before upgrades are applied.
 */
#include "battle/kinds/dorururu/dorururu.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/kinds/dorururu/dorururu_ai.h"
#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint2.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/status_synchronization.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/structures/fog.h"
#include "battle/core/team/team.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/skin.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/core/units/unit_tracks.h"
#include "battle/kinds/units/body_drag.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/quaternion.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody_2d.h"
#include "platform/skeleton/bone_follower.h"
#include "startup/cache/pools.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

using FixedPoint::FloatToFix64;
using FixedPoint::VInt2;
using FixedPoint::VInt3;

namespace {

constexpr const char* kStunUpgrade = "dorururu_stun";
constexpr const char* kSummonUpgrade = "dorururu_summon";
constexpr const char* kStaffBone = "pickaxe1";
// The scale of a product of two Q12 values (4096 * 4096); dividing such a product by it leaves a
// whole number.
constexpr std::int64_t kQ24 = 16777216;
// Wand effects come this long after the cast starts (1/4096 s in a match, seconds offline).
constexpr std::int32_t kStunWandDelay = 1433;
// The same wait as the match constant above: 0.35 * 4096 = 1433.6, held as 1433 ticks.
constexpr float kStunWandSeconds = 0.35f;
constexpr std::int32_t kSummonWandDelay = 2867;
constexpr float kSummonWandSeconds = 0.7f;

bool OnMatch() { return MatchManager::instance().isOnMatch; }
std::int64_t Q12(float v) { return FloatToFix64(v); }
std::int64_t Now() { return Q12(MatchHandle::time()); }

bool InList(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The track-0 entry is `name` (or one of `list`) and its time is below num/10 of its end.
bool EarlyIn(const TrackEntry* e, std::int64_t num) {
    // With a one-second clip and num 9 the limit is 4096 * 9 / 10 = 3686 ticks, so the entry
    // counts as early for just under 0.9 s. The caller must have checked that e is not null.
    return Q12(e->animationTime()) < Q12(e->duration()) * num / 10;
}

// False without a running battle or without a team, so callers need no null checks of their own.
bool PlayersSide(const Unit& u) {
    const Battle* gc = Battle::Controlled();
    return gc && u.team && u.team == gc->FriendlyTeam;
}

bool TournamentMage(const Unit& u) {
    return PlayersSide(u) && Hooks().IsInTournamentMode() && Hooks().TournamentAvatar() == AvatarType::DORURURU;
}

// The falling rows of both drag tables; false when the unit is not falling.
bool FallingDrag(const Unit& u, float& drag) {
    // drag is left untouched here, so the caller's own value stands when the unit is not falling.
    if (!u.IsFalling()) return false;
    if (OnMatch()) {
        // A missing layer counts as a late fall and gets 4.
        const UnitStateList* layer = u.unitStatus ? u.unitStatus->GetUnitState(0) : nullptr;
        drag = layer && layer->currentTime < 3276 ? 2.0f : 4.0f;
    } else {
        const TrackEntry* e = unit_tracks::Current(u, 0);
        // 3276 ticks is just under 0.8 s. Offline the early fall has no drag at all and the limit
        // itself still counts as early, unlike in a match.
        drag = e && Q12(e->animationTime()) <= 3276 ? 0.0f : 4.0f;
    }
    return true;
}

// Reads the drag back as a whole number and applies the slowed factor num/den.
void FinishDrag(Unit& u, std::int64_t num, std::int64_t den) {
    // The fraction goes before the factor is applied, so SetBodyDrag must have run first. A drag
    // of 10.7 becomes 10, and slowed by 6553/4096 it ends near 15.998; the last division is done
    // in double and keeps its fraction.
    const auto whole = static_cast<std::int64_t>(FixedPoint::TruncToInt32(BodyDrag(u)));
    const std::int64_t factor = u.hasBeenSlowed ? num : den;
    SetBodyDrag(u, static_cast<float>(static_cast<double>(whole * factor) / static_cast<double>(den)));
}

// +1 when x lies at or right of `from`, else -1.
std::int32_t SideOf(std::int64_t x, std::int64_t from) { return x - from >= 0 ? 1 : -1; }

}  // namespace

void Dorururu::registerComponents() {
    // The string keys are separate from the member names, so renaming a member does not change its
    // key. Cast times, minion lists and the original* copies are left out because they are
    // run-time state, filled in by the code below.
    engine::ComponentRegistry::instance()
        .add<Dorururu>("Dorururu")
        .base<Unit>()
        .field("stunAnimation", &Dorururu::stunAnimation)
        .field("summonAnimation", &Dorururu::summonAnimation)
        .field("stunDuration", &Dorururu::stunDuration)
        .field("stunDamage", &Dorururu::stunDamage)
        .field("stunUpgradePercentagePerLevel", &Dorururu::stunUpgradePercentagePerLevel)
        .field("extraMinionPerUpgradeLevel", &Dorururu::extraMinionPerUpgradeLevel)
        .field("dorururuSpeedPercentagePerLevel", &Dorururu::dorururuSpeedPercentagePerLevel)
        .field("maxMinions", &Dorururu::maxMinions)
        .field("hatUpgrades", &Dorururu::hatUpgrades)
        .field("staffUpgrades", &Dorururu::staffUpgrades)
        .field("userControlledDragMultiplier", &Dorururu::userControlledDragMultiplier)
        .field("userControlledCooldownMultiplier", &Dorururu::userControlledCooldownMultiplier);
}

void Minion::registerComponents() { engine::ComponentRegistry::instance().add<Minion>("Minion").base<Unit>(); }

void RegisterMageMoves() {
    // A steered summoner summons while its side's secondary button is down.
    for (UnitType kind : {UnitType::DORURURU, UnitType::MAGIS, UnitType::ZILAROS}) {
        // The cast to Dorururu guards the call: a unit of one of these kinds that is built from
        // another class ignores the button. CastSummon checks cooldown and limit itself, so
        // holding the button down does not stack summons.
        Kinds::Describe(kind).actions.secondary = [](Unit& u) {
            if (auto* mage = dynamic_cast<Dorururu*>(&u)) mage->CastSummon();
        };
    }
    // A mage rebuilt from a match snapshot takes back the minions rebuilt before it.
    StatusSynchronization::giveMinions = [](Unit& u, const std::vector<Unit*>& minions) {
        auto* mage = dynamic_cast<Dorururu*>(&u);
        if (!mage) return;
        // Null entries and minions already on the list are skipped; a duplicate would take up two
        // places of the summon limit.
        for (Unit* m : minions)
            if (m && std::find(mage->minions.begin(), mage->minions.end(), m) == mage->minions.end())
                mage->minions.push_back(m);
    };
    using T = UnitType;
    Kinds::Describe(T::DORURURU).templateName = "Dorururu";
    Kinds::Describe(T::MINION).templateName = "Minion";
    for (T kind : {T::MAGIS, T::ZILAROS}) Kinds::Describe(kind).templateName = std::string(to_string(kind));
    Kinds::Describe(T::MINION).roleName = "仆从";
    Kinds::Describe(T::DORURURU).roleName = "法师";
    Kinds::Describe(T::DORURURU).panel = ControlPanel::Mage;
    Kinds::Describe(T::DORURURU).hitTimes = {{"Dorururu-Spell1", 1.01f}, {"Dorururu-Spell2", 1.45f}};
}

// ---------------------------------------------------------------- set-up

std::int32_t Dorururu::UpgradeLevel(const char* key) const {
    // A mage without a team asks with direction 0. In a match the level is looked up by side and
    // by player, so two players on one side can have different levels.
    if (OnMatch()) return MatchManager::instance().GetUpgradeLevel(key, team ? team->direction : 0, teamPlayerId);
    // Offline only the player's own side has upgrades.
    return PlayersSide(*this) ? Hooks().UpgradeLevel(key) : 0;
}

void Dorururu::Init(Team* team_) {
    // A pooled mage starts each life from its template values, so upgrades never compound.
    if (hasInited) {
        // The first life stores the template values and later lives read them back. Without this,
        // the tournament doubling of maxHealth and the drag cut below would build on the last
        // life's result.
        runningDrag = originalRunningDrag;
        stunDuration = originalStunDuration;
        maxHealth = originalMaxHealth;
    } else {
        originalRunningDrag = runningDrag;
        originalStunDuration = stunDuration;
        originalMaxHealth = maxHealth;
    }
    // The minions of an earlier life are not this one's: their pooled objects may come back
    // as someone else's minions.
    minions.clear();
    minionsToRemove.clear();
    unitsToDamage.clear();
    health = MaxHealth();
    Unit::Init(team_);
    // This check reads the team, so it comes after the base Init has been given the side. Health
    // is set again because it was filled from the undoubled maximum above.
    if (TournamentMage(*this)) {
        maxHealth = 2.0f * maxHealth;
        health = MaxHealth();
    }
    // Takes over the plain AI the base made (its draws, place and goal): no second set of draws.
    ai = ai ? std::unique_ptr<Ai>(std::make_unique<DorururuAi>(*ai)) : std::unique_ptr<Ai>(std::make_unique<DorururuAi>(this));

    if (OnMatch()) {
        // With the default of one extra minion per level, level 3 allows 2 + 3 = 5 minions.
        maxMinions = MIN_SPAWNED_MINIONS + extraMinionPerUpgradeLevel * UpgradeLevel(kSummonUpgrade);
        stunDuration = originalStunDuration;
        // Two Q12 factors give a Q24 product, so the drag is brought to Q24 as well before the cut
        // is taken off. A drag of 10 with 0.02 per level ends near 9 at level 5.
        const std::int64_t cut = Q12(dorururuSpeedPercentagePerLevel) * Q12(originalRunningDrag) * UpgradeLevel(kStunUpgrade);
        const std::int64_t q24 = static_cast<std::int64_t>(static_cast<double>(originalRunningDrag) * static_cast<double>(kQ24));
        runningDrag = static_cast<float>(static_cast<double>(q24 - cut) / static_cast<double>(kQ24));
    } else if (!PlayersSide(*this)) {
        // Opposing mages offline scale their limit with the difficulty in place of upgrades, and
        // keep the template's running drag and stun time.
        maxMinions = MIN_SPAWNED_MINIONS + static_cast<std::int32_t>(Hooks().OfflineDifficulty());
    } else {
        maxMinions = MIN_SPAWNED_MINIONS + extraMinionPerUpgradeLevel * UpgradeLevel(kSummonUpgrade);
        stunDuration = originalStunDuration;
        runningDrag = originalRunningDrag *
                      (1.0f - dorururuSpeedPercentagePerLevel * static_cast<float>(UpgradeLevel(kStunUpgrade)));
    }
}

// ---------------------------------------------------------------- frame steps

void Dorururu::UpdateLogic() {
    const Battle* gc = Battle::Controlled();
    // Nothing runs, the base step included, until the battle has been set up.
    if (!gc || !gc->inited()) return;
    Unit::UpdateLogic();
    UpdateMinions();
}

void Dorururu::UpdateMinions() {
    // Lost minions are gathered first and erased in a second pass, because erasing inside this
    // loop would invalidate its iterator. Presence is tested first so that IsDead is not called on
    // a minion that is gone.
    for (Unit* m : minions) {
        if (!engine::Present(m) || m->IsDead() || !m->gameObject().activeSelf()) minionsToRemove.push_back(m);
    }
    for (Unit* gone : minionsToRemove) minions.erase(std::remove(minions.begin(), minions.end(), gone), minions.end());
    minionsToRemove.clear();
}

bool Dorururu::IsDirectlyControlled() const {
    if (!team) return false;
    // Player 1 steers through unitSelected; any other player number reads unitSelected2.
    const Unit* selected = teamPlayerId == 1 ? team->unitSelected : team->unitSelected2;
    return selected == this;
}

void Dorururu::UpdateDrag() {
    float drag = runningDrag;
    // The branch is empty because FallingDrag has already filled in drag. Falling outranks being
    // stunned, and both outrank the run command's age.
    if (FallingDrag(*this, drag)) {
    } else if (IsStunned()) {
        drag = runningDrag;
    } else {
        const std::int64_t since = Now() - Q12(lastRunCommand);
        // The drag depends on how long ago the last run command came: under 409 ticks (about 0.1
        // s) the mage counts as running, up to 4096 ticks (1 s) it is stopping, and after that it
        // stands.
        if (since >= 409) {
            // A blockingDrag of zero means no special value, so a blocking mage then falls through
            // to the running cases.
            drag = since > 4096 ? staticDrag : stoppingDrag;
        } else if (IsBlocking() && blockingDrag != 0.0f) {
            drag = blockingDrag;
        } else if (IsDirectlyControlled()) {
            // Dividing the Q24 product by kQ24 drops the fraction: a running drag of 10 with
            // multiplier 3 gives 40960 * 12288 / 16777216 = 30.
            drag = static_cast<float>(Q12(runningDrag) * Q12(userControlledDragMultiplier) / kQ24);
        } else {
            drag = runningDrag;
        }
    }
    // The value must be on the body before FinishDrag, which reads it back from there.
    SetBodyDrag(*this, drag);
    FinishDrag(*this, 6553, 4096);
}

void Minion::UpdateDrag() {
    float drag = runningDrag;
    if (FallingDrag(*this, drag)) {
    } else if (IsStunned()) {
        drag = runningDrag;
    } else {
        const std::int64_t since = Now() - Q12(lastRunCommand);
        // The minion stops counting as running at 410 ticks, one later than the mage, and has no
        // blocking or steering case.
        if (since >= 410) drag = since > 4096 ? staticDrag : stoppingDrag;
        else drag = runningDrag;
    }
    SetBodyDrag(*this, drag);
    // The slowed factor is 102/64 = 1.59375, slightly below the mage's 6553/4096; a whole drag of
    // 10 becomes 15.9375.
    FinishDrag(*this, 102, 64);
}

// ---------------------------------------------------------------- the blast

bool Dorururu::CanAttack() const {
    // IsAttacking is this class's own override, so a stun or summon in progress also blocks a new
    // blast.
    if (IsDead() || IsAttacking(false) || IsStunned() || GetIsBeingReaped()) return false;
    return !IsBehindWall();
}

void Dorururu::Attack() {
    if (!CanAttack()) return;
    if (Now() - Q12(lastStunCast) <= std::int64_t{STUN_COOLDOWN} * 4096) return;
    CastStun();
    // StunOpponents reads directionFacing when it runs, so turning towards the target here still
    // aims the blast. A steered mage keeps the facing its player gave it.
    if (ai && ai->target && !IsDirectlyControlled()) {
        directionFacing = ai->target->Position().x >= Position().x ? 1.0f : -1.0f;
    }
}

void Dorururu::CastStun() {
    // Repeats the tests of Attack because this method is public and can be called directly. The
    // wait must be exceeded: at exactly 6 * 4096 = 24576 ticks the blast is still refused.
    if (Now() - Q12(lastStunCast) <= std::int64_t{STUN_COOLDOWN} * 4096 || !CanAttack()) return;
    PlayAnimation(stunAnimation, false, 1.0f, 0, false, true);
    if (unitStatus) {
        // The length is read from track 0, so the animation has to be started first. Nine tenths
        // of it matches the share that IsAttacking uses offline.
        const std::int32_t duration = static_cast<std::int32_t>(std::int64_t{unit_tracks::FullLength(*this, 0)} * 9 / 10);
        unitStatus->SetState(UnitStatus::STUN, stunAnimation, duration, 0, false,
                             UnitStatus::AnimationEventTime(stunAnimation, type), [this] { StunOpponents(); }, 1.0f, 0);
    }
    lastStunCast = MatchHandle::time();
    AfterWandDelay(kStunWandDelay, kStunWandSeconds, "CreateStunOnWandCastingEffect",
                   &Dorururu::CreateStunOnWandCastingEffect);
}

std::int64_t Dorururu::StunDamageQ12() const {
    const std::int64_t d = Q12(stunDamage);
    // The level bonus is a Q24 product brought back to Q12. Base 10 with 0.2 per level at level 2
    // gives 40960 + 819 * 40960 * 2 / 4096 = 57340, which is about 13.999 and not quite 14.
    return d + Q12(stunUpgradePercentagePerLevel) * d * UpgradeLevel(kStunUpgrade) / 4096;
}

void Dorururu::StunOpponents() {
    unitsToDamage.clear();
    const VInt3 origin(Position());
    const std::int32_t facing = directionFacing >= 0.0f ? 1 : -1;
    const bool match = OnMatch();

    if (MatchManager::instance().shouldUseEffect) {
        // Subtracting left times the facing moves the effect four units ahead of the mage. Its
        // height and depth come from the middle of the field, not from the mage.
        VInt3 at = origin - VInt3::left * (facing * 4);
        at.y = at.z = (BattlefieldPresenter::top + BattlefieldPresenter::bot) / 2;
        if (engine::Object* blast = Pools::GetEffect("DorururuStun")) {
            blast->transform().setPosition(at.vec3());
            blast->transform().setLocalScale({static_cast<float>(facing), 1.0f, 1.0f});
        }
        if (engine::Object* scorch = Pools::GetEffect("ExplosionGroundScorch")) {
            engine::Transform& t = scorch->transform();
            // When the scorch has a child, only that child is moved and the root stays where it
            // is.
            engine::Transform& ground = t.childCount() > 0 ? *t.child(0) : t;
            ground.setPosition((at + VInt3::forward * 3).vec3());
        }
    }

    const std::int64_t reach = Q12(attackRange);
    auto inReach = [&](const Unit& u) {
        const VInt3 p(u.Position());
        // The distance must be strictly below the range. A unit at exactly the mage's x counts as
        // being on the right, so it is struck only when the mage faces right.
        return (p - origin).magnitude() < reach && SideOf(p.x, origin.x) == facing;
    };

    Team* enemy = team ? team->enemyTeam : nullptr;
    if (enemy) {
        std::int32_t struck = 0;
        // A copy: the stun's fall can change nothing of the list, but the damage below may.
        const std::vector<Unit*> units = enemy->units;
        for (Unit* u : units) {
            // Targets are taken in the order of the enemy's list, not by distance, so with four
            // units in reach the fourth on the list goes unharmed.
            if (struck >= MAX_STUN_TARGETS) break;
            if (!u || !inReach(*u)) continue;
            ++struck;
            // A falling unit gets no push, but it still uses up a target place and is stunned and
            // damaged.
            if (!u->IsFalling()) {
                const bool hasBody = match ? u->analogPhysics != nullptr : u->rigidbody2d != nullptr;
                if (hasBody) {
                    const std::int64_t r = MatchHandle::Range(0, 10240);
                    const std::int64_t away = SideOf(VInt3(u->Position()).x, origin.x);
                    // The push runs from 655360 / 4096 = 160 at a draw of 0 up to (819200 +
                    // 655360) / 4096 = 360 at 10240. In a match it is scaled back up to Q12 for
                    // the physics.
                    const std::int64_t force = away * (r * 80 + 655360) / 4096;
                    if (match) u->analogPhysics->AddForce(VInt2(force * 4096, std::int64_t{0}));
                    else u->rigidbody2d->addForce({static_cast<float>(force), 0.0f});
                }
            }
            u->Stun(stunDuration, true);
            unitsToDamage.push_back(u);
        }
    }
    if (const Battle* gc = Battle::Controlled(); gc && gc->barricades) {
        for (Barricade* b : gc->barricades->barricades) {
            // Barricades are only damaged, with no stun or push, and do not count towards the
            // target limit.
            if (b && inReach(*b)) unitsToDamage.push_back(b);
        }
    }

    std::int64_t amount = StunDamageQ12();
    if (IsDirectlyControlled()) amount = amount * Q12(userControlledDamageMultiplier) / 4096;
    const float damage = static_cast<float>(static_cast<double>(amount) / 4096.0);
    const std::int32_t ownDirection = team ? team->direction : 1;
    // Damage waits until every target has been pushed and stunned. The direction points away from
    // the blast; a unit without a body for the current mode falls back to its team's direction, or
    // to the mage's when it has no team.
    for (Unit* u : unitsToDamage) {
        std::int32_t dir;
        if (match && u->analogPhysics) dir = SideOf(u->analogPhysics->goPosition.x, origin.x);
        else if (!match && u->rigidbody2d) dir = SideOf(VInt3(u->Position()).x, origin.x);
        else dir = u->team ? u->team->direction : ownDirection;
        u->Damage(damage, static_cast<float>(dir), this, false, false, DamageType::NORMAL, false, std::nullopt, true);
    }
}

float Dorururu::StunCooldown() const {
    // Dividing ticks by whole seconds gives a Q12 share directly: 3 s after a cast, 12288 / 6 =
    // 2048, or 0.5. The clamp holds it at 1 once the wait is over.
    const std::int64_t share = (Now() - Q12(lastStunCast)) / STUN_COOLDOWN;
    return FixedPoint::Q12ToFloat(std::clamp<std::int64_t>(share, 0, 4096));
}

// ---------------------------------------------------------------- the summon

std::int64_t Dorururu::SummonCooldownTicks() const {
    // With the default multiplier of 10 this is 5 * 40960 = 204800 ticks, or 50 s, against 20480
    // ticks for a mage that nobody steers.
    if (IsDirectlyControlled()) return std::int64_t{SUMMON_COOLDOWN} * Q12(userControlledCooldownMultiplier);
    return std::int64_t{SUMMON_COOLDOWN} * 4096;
}

float Dorururu::SummonCooldown() const {
    const std::int64_t cooldown = SummonCooldownTicks();
    // A multiplier of zero makes the wait zero; returning here avoids dividing by it.
    if (cooldown <= 0) return 1.0f;
    const std::int64_t share = (Now() - Q12(lastSummonCast)) * 4096 / cooldown;
    return FixedPoint::Q12ToFloat(std::clamp<std::int64_t>(share, 0, 4096));
}

// Dead minions hold their place until the next UpdateMinions call. The comparison is >= because
// the list can be longer than the limit, for example after minions are given back from a snapshot.
bool Dorururu::IsAtMaxMinions() const { return static_cast<std::int32_t>(minions.size()) >= maxMinions; }

bool Dorururu::CanSummon() const {
    if (IsBehindWall() || IsAtMaxMinions()) return false;
    return !IsAttacking(false);
}

void Dorururu::AfterWandDelay(std::int32_t matchDelay, float seconds, const char* name, void (Dorururu::*effect)()) {
    if (OnMatch()) {
        // The shared token is captured by value, so it can still be read when the action fires,
        // and it is tested before the mage is touched.
        std::shared_ptr<bool> alive = lifeToken();
        MatchManager::instance().AddInvok(matchDelay, [this, alive, effect] {
            if (*alive) (this->*effect)();
        });
    } else {
        // Offline the life number at the time of the cast is compared with the current one, so a
        // call left over from an earlier spawn does nothing.
        const std::uint32_t thisLife = life;
        invoke([this, thisLife, effect] { if (life == thisLife) (this->*effect)(); }, seconds, name);
    }
}

void Dorururu::CastSummon() {
    // Cooldown and limit are tested only here, at the start of the cast; Summon adds its minion
    // without asking again.
    if (Now() - Q12(lastSummonCast) <= SummonCooldownTicks() || !CanSummon()) return;
    AfterWandDelay(kSummonWandDelay, kSummonWandSeconds, "CreateSummonOnWandCastingEffect",
                   &Dorururu::CreateSummonOnWandCastingEffect);
    PlayAnimation(summonAnimation, false, 1.0f, 0, false, true);
    if (unitStatus) {
        const std::int32_t duration = static_cast<std::int32_t>(std::int64_t{unit_tracks::FullLength(*this, 0)} * 9 / 10);
        unitStatus->SetState(UnitStatus::SUMMON, summonAnimation, duration, 0, false,
                             UnitStatus::AnimationEventTime(summonAnimation, type), [this] { SpawnMinionOnMatch(); },
                             1.0f, 0);
    }
    lastSummonCast = MatchHandle::time();
}

bool Dorururu::FogHides() const {
    const BattleLevel* level = Battle::CurrentLevel();
    if (!level || !level->fogs) return false;
    const engine::Vec3 p = Position();
    return level->fogs->CanHide(p.x, p.y);
}

void Dorururu::Summon(bool onMatch) {
    if (!team) return;
    const VInt3 spawn = VInt3(Position()) + VInt3::right * (directionFacing >= 0.0f ? 1 : -1);
    // Fog suppresses the effect only in a match, whereas the sound further down is held back by
    // fog in both modes.
    if (!onMatch || (MatchManager::instance().shouldUseEffect && !FogHides())) {
        if (engine::Object* effect = Pools::GetEffect("SpawnMinion")) {
            engine::Vec3 at = spawn.vec3();
            at.z = (skeletonRenderer ? skeletonRenderer->transform().position().z : at.z) - 1.0f;
            effect->transform().setPosition(at);
        }
    }
    // BuildUnit may return null, in which case no place is used up. The minion gets the mage's
    // teamPlayerId, so it belongs to the same player.
    if (Unit* minion = team->BuildUnit(UnitType::MINION, true, nullptr, nullptr, teamPlayerId)) {
        minion->Position(spawn.vec3());
        // In a match the physics has its own position, so it is synchronised after the new place
        // has been set.
        if (onMatch) minion->SyncPositionToPhysics(true);
        minions.push_back(minion);
    }
    if (!FogHides()) {
        SoundManager::PlayRandomSound("SpawnMinion", Position(), 0.5f, true, 200, SoundManager::MIXER_GROUP::DUCK2);
    }
}

void Dorururu::SpawnMinionOnMatch() { Summon(true); }

engine::Routine Dorururu::SpawnMinion() {
    // The minion is raised before the routine first waits, so it joins the list in the routine's
    // first step.
    Summon(false);
    co_await engine::WaitFrame{};
}

void Dorururu::Hit() {
    if (OnMatch()) {
        // In a match the unit state decides which effect lands; in any other state the hit does
        // nothing.
        const auto state = unitStatus ? unitStatus->GetState(0) : UnitStatus::NONE;
        if (state == UnitStatus::STUN) StunOpponents();
        else if (state == UnitStatus::SUMMON) SpawnMinionOnMatch();
        return;
    }
    const TrackEntry* e = unit_tracks::Current(*this, 0);
    if (!e) return;
    if (e->name() == stunAnimation) {
        StunOpponents();
    } else if (e->name() == summonAnimation) {
        startRoutine(SpawnMinion());
        // The tournament's mage avatar raises two at a time while the limit allows.
        if (TournamentMage(*this) && !IsAtMaxMinions()) startRoutine(SpawnMinion());
    }
}

bool Dorururu::IsAttacking(bool /*checkIfCloseToFinishing*/) const {
    if (OnMatch()) {
        // Without a unit status the state counts as NONE, so the mage is not attacking.
        const auto s = unitStatus ? unitStatus->GetState(0) : UnitStatus::NONE;
        return s == UnitStatus::ATTACK || s == UnitStatus::STUN || s == UnitStatus::SUMMON;
    }
    const TrackEntry* e = unit_tracks::Current(*this, 0);
    if (!e) return false;
    // Ordinary attacks release the unit after 8/10 of the clip, the two casts after 9/10.
    if (InList(attackAnimations, e->name())) return EarlyIn(e, 8);
    if (e->name() == stunAnimation || e->name() == summonAnimation) return EarlyIn(e, 9);
    return false;
}

// ---------------------------------------------------------------- wand effects

void Dorururu::WandEffect(const char* pool, bool toggleFollower) {
    if (IsDead()) return;
    engine::Object* effect = Pools::GetEffect(pool);
    if (!effect) return;
    engine::Object* figure = skeletonRenderer ? &skeletonRenderer->gameObject() : nullptr;
    // Attached without keeping its world position, so the effect takes its place relative to the
    // figure.
    if (figure) effect->transform().setParent(&figure->transform(), false);
    auto* follower = effect->getComponent<platform::BoneFollower>();
    if (!follower) return;
    // The follower is switched on just long enough to be placed once at the staff bone, then off
    // again. After that the effect moves with the figure but no longer follows the bone.
    if (toggleFollower) follower->setEnabled(true);
    follower->boneName = kStaffBone;
    follower->UpdateFromBone();
    if (toggleFollower) {
        follower->setEnabled(false);
        effect->transform().setLocalRotation(engine::Quaternion::identity());
    }
}

void Dorururu::CreateStunOnWandCastingEffect() { WandEffect("DorururuStunStaffFollow", false); }
void Dorururu::CreateSummonOnWandCastingEffect() { WandEffect("SpawnMinionStaffFollow", false); }
void Dorururu::CreateStunEffectForCast() { WandEffect("DorururuStunStaffCast", true); }

// ---------------------------------------------------------------- looks

namespace {
const std::string* LookOfLevel(const std::vector<std::string>& looks, std::int32_t level) {
    if (looks.empty()) return nullptr;
    // A loadout's level is outside input: never past either end of the list.
    const std::int32_t last = static_cast<std::int32_t>(looks.size()) - 1;
    // The pointer leads into the skin's own list, so it must be used before that list changes.
    // With three looks, level 5 gives index 2 and a negative level gives index 0.
    return &looks[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

bool IsDefaultSkin(const Skin* skin) { return !skin || skin == Hooks().EmptySkin() || skin->Name() == "Default"; }
}  // namespace

void Dorururu::SetSlotsFromCampaignData(SkeletonAnimation* skeleton, bool shouldUseCampaignUpgradeLevel) {
    const Skin* skin = GetCurrentSkin();
    if (!skeleton || IsDefaultSkin(skin)) return;
    // The helmet shows the summon upgrade and the staff the stun upgrade. Without campaign levels
    // both use the enemy team's single level.
    auto level = [&](const char* key) { return shouldUseCampaignUpgradeLevel ? UpgradeLevel(key) : GetEnemyTeamUpgradeLevel(); };
    if (const std::string* helm = LookOfLevel(skin->slot_helm, level(kSummonUpgrade))) SetSlot(skeleton, SLOT_HELMET, *helm);
    if (const std::string* staff = LookOfLevel(skin->slot_weapon, level(kStunUpgrade))) SetSlot(skeleton, SLOT_WEAPON, *staff);
}

void Dorururu::SetSlotsForSkinSelect(SkeletonGraphic* s, Skin* skin, std::int32_t level) {
    if (!s || IsDefaultSkin(skin)) return;
    // An empty look list returns null and leaves that slot as it is; here one level drives both
    // slots.
    if (const std::string* helm = LookOfLevel(skin->slot_helm, level)) SetSlot(s, SLOT_HELMET, *helm);
    if (const std::string* staff = LookOfLevel(skin->slot_weapon, level)) SetSlot(s, SLOT_WEAPON, *staff);
}

}  // namespace ardenfall
