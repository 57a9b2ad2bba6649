/*
 * Runs an elemental whose plain attack and two cooldown abilities all release through one method,
 * Hit. FireBreath and FireStorm check CanAttack and their cooldown, then BeginAbility clears
 * hasHit, starts the animation and arranges the release. Hit asks which ability is still playing
 * and casts that one, or falls back to a plain blow. A cast spreads its damage over later steps:
 * coroutines offline, timed actions through AddInvok in a match. Both routes end in the same
 * damage code, so a change to a delay has to be made on both sides.
 */
#include "battle/kinds/element_fire_storm/element_fire_storm.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "battle/kinds/element_fire_storm/element_fire_storm_ai.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/team/team.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/core/units/unit_tracks.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "startup/cache/effects_spawner.h"
#include "startup/cache/pools.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

using FixedPoint::FloatToFix64;
using FixedPoint::VInt3;

namespace {

constexpr const char* kBreathUpgrade = "elementFireStorm_firebreath";
constexpr const char* kStormUpgrade = "elementFireStorm_firestorm";
constexpr const char* kDragonSkin = "dragon";

bool OnMatch() { return MatchManager::instance().isOnMatch; }
std::int64_t Q12(float v) { return FloatToFix64(v); }
std::int64_t Now() { return Q12(MatchHandle::time()); }

// Times are put on the 1/4096 grid before they are compared, and the test is strict. With last = 5
// and cooldown = 10, time 15 gives 40960 > 40960, which is false, so the ability opens just after
// that moment.
bool Ready(float last, float cooldown) { return Now() - Q12(last) > Q12(cooldown); }

// Progress from 0 to 1 as a plain float: 4 s into a 10 s cooldown gives 0.4. At exactly the full
// cooldown it already gives 1 while Ready still refuses.
float Share(float last, float cooldown) { return std::clamp((MatchHandle::time() - last) / cooldown, 0.0f, 1.0f); }

struct Blast {
    std::int32_t ahead;  // units ahead of the cast point
    float radius;
    float dragonRadius;
};
// Indexed by blast number minus one. FireStormHit picks dragonRadius instead of radius when the
// dragon skin is worn.
constexpr Blast kBlasts[] = {{3, 2.0f, 3.0f}, {4, 4.0f, 6.0f}};

}  // namespace

void ElementFireStorm::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<ElementFireStorm>("ElementFireStorm")
        .base<Element>()
        .field("fireBreathAnimation", &ElementFireStorm::fireBreathAnimation)
        .field("fireStormAnimation", &ElementFireStorm::fireStormAnimation);
}

void RegisterFireStormMoves() {
    KindActions& actions = Kinds::Describe(UnitType::ELEMENT_FIRE_STORM).actions;
    actions.firstSkill = [](Unit& u) {
        if (auto* dragon = dynamic_cast<ElementFireStorm*>(&u)) dragon->FireBreath();
    };
    actions.secondSkill = [](Unit& u) {
        if (auto* dragon = dynamic_cast<ElementFireStorm*>(&u)) dragon->FireStorm();
    };
    KindDescriptor& d = Kinds::Describe(UnitType::ELEMENT_FIRE_STORM);
    d.templateName = "ELEMENT_FIRE_STORM";
    d.With(KindTrait::NoBlockButton);
    d.skillButtons = {"火流星", "火龙", true, -2.0f, -4.0f};
    d.roleName = "火焰领主";
    d.hitTimes = {{"Dragon-Attack1", 0.9f}};
}

// ---------------------------------------------------------------- set-up

void ElementFireStorm::Init(Team* team_) {
    // Without a team the upgrade levels are looked up for side 0.
    const std::int32_t side = team_ ? team_->direction : 0;
    fireBreathLevel = MatchManager::instance().GetUpgradeLevel(kBreathUpgrade, side, teamPlayerId);
    fireStormLevel = MatchManager::instance().GetUpgradeLevel(kStormUpgrade, side, teamPlayerId);
    Element::Init(team_);
    // Both stamps lie one full cooldown before time zero, so the strict test passes from any
    // moment after 0, and a reused dragon does not inherit the cooldowns of its last life.
    lastFireStormTime = -FIRE_STORM_COOLDOWN;
    lastFireBreathTime = -FIRE_BREATH_COOLDOWN;
    // Takes over the AI the elemental made (its draws, place and goal): no second set of draws.
    ai = ai ? std::unique_ptr<Ai>(std::make_unique<ElementFireStormAi>(*ai))
            : std::unique_ptr<Ai>(std::make_unique<ElementFireStormAi>(this));
}

// ---------------------------------------------------------------- cooldowns

float ElementFireStorm::FireBreathCooldown() const { return Share(lastFireBreathTime, FIRE_BREATH_COOLDOWN); }
float ElementFireStorm::FireStormCooldown() const { return Share(lastFireStormTime, FIRE_STORM_COOLDOWN); }
bool ElementFireStorm::CanFireBreath() const { return Ready(lastFireBreathTime, FIRE_BREATH_COOLDOWN); }
bool ElementFireStorm::CanFireStorm() const { return Ready(lastFireStormTime, FIRE_STORM_COOLDOWN); }

// ---------------------------------------------------------------- casting

void ElementFireStorm::HitLater(float seconds, const char* name) {
    // In a match the engine's delayed calls do not drive the battle: the timeline's event does.
    if (OnMatch()) return;
    // The life counter is copied at cast time. If it has changed when the call fires, the release
    // belongs to an earlier life and is dropped.
    const std::uint32_t thisLife = life;
    invoke([this, thisLife] { if (life == thisLife) Hit(); }, seconds, name);
}

void ElementFireStorm::BeginAbility(const std::string& animation) {
    // Offline both the state's event and the delayed call below can reach Hit. Clearing the flag
    // here arms it for this cast, and the first of them to arrive sets it again, so the cast
    // releases once.
    hasHit = false;
    PlayAnimation(animation, false, 1.0f, 0, false, true);
    if (unitStatus) {
        // Both abilities share the breath's state; the name tells them apart.
        unitStatus->SetState(UnitStatus::FIRE_BREATH, animation, unit_tracks::FullLength(*this, 0), 0, false, 1,
                             [this] { Hit(); }, 1.0f, 0);
    }
    HitLater(kReleaseSeconds, "Hit");
}

void ElementFireStorm::FireBreath() {
    if (!CanAttack() || !CanFireBreath()) return;
    BeginAbility(fireBreathAnimation);
    // Stamped when the cast starts, not when it releases, so the wait for the release counts
    // towards the cooldown. FireStorm does the same.
    lastFireBreathTime = MatchHandle::time();
    if (!CanHide()) SoundManager::PlayRandomSound("meteorSound", Position(), 1.0f, false, 128);
}

void ElementFireStorm::FireStorm() {
    if (!CanAttack() || !CanFireStorm()) return;
    BeginAbility(fireStormAnimation);
    lastFireStormTime = MatchHandle::time();
}

void ElementFireStorm::Attack() {
    if (!CanAttack()) return;
    // Offline this ends in the last branch of Hit, since no ability is playing during a plain
    // swing.
    HitLater(kPlainHitSeconds, "Hit");
    Unit::Attack();
}

bool ElementFireStorm::InAbility(const std::string& animation) const {
    // An animation name left unset must not match a track or state whose name is empty too.
    if (animation.empty()) return false;
    if (OnMatch()) {
        const UnitStateList* layer = unitStatus ? unitStatus->GetUnitState(0) : nullptr;
        return layer && layer->unitState == UnitStatus::FIRE_BREATH && layer->name == animation;
    }
    const TrackEntry* e = unit_tracks::Current(*this, 0);
    // 3891/4096 is just under 95 %: a 3 s animation has 12288 ticks and counts until tick 11673,
    // about 2.85 s. The offline release comes at 2 s, so an ability animation has to last more
    // than about 2.11 s, or Hit would no longer recognise it and would deal a plain blow.
    return e && e->name() == animation && Q12(e->animationTime()) < Q12(e->duration()) * 3891 / 4096;
}

bool ElementFireStorm::IsFireBreathing() const { return InAbility(fireBreathAnimation); }
bool ElementFireStorm::IsFireStorming() const { return InAbility(fireStormAnimation); }

bool ElementFireStorm::IsAttacking(bool checkIfCloseToFinishing) const {
    return IsFireBreathing() || IsFireStorming() || Unit::IsAttacking(checkIfCloseToFinishing);
}

void ElementFireStorm::FaceDirection(float direction) {
    // Turning is refused during a swing or ability because directionFacing is read late: by the
    // breath at its release and by the storm when a blast goes off.
    if (IsAttacking(false)) return;
    Element::FaceDirection(direction);
}

void ElementFireStorm::Hit() {
    if (hasHit) return;
    hasHit = true;
    if (IsFireBreathing()) {
        // Must be set before the cast, which measures the damage point from startPosition.
        startPosition = Position();
        CastFireBreath();
    } else if (IsFireStorming()) {
        CastFireStorm();
    } else {
        HitWithDamage(attackDamage, DamageType::NORMAL);
    }
}

// ---------------------------------------------------------------- the breath

void ElementFireStorm::CastFireBreath() {
    // A facing of exactly 0 counts as right.
    const std::int32_t facing = directionFacing >= 0.0f ? 1 : -1;
    const float mid = (BattlefieldPresenter::BattlefieldBottom + BattlefieldPresenter::BattlefieldTop) * 0.5f;
    const engine::Vec3 spot{Position().x + static_cast<float>(facing * kBreathReachAhead), mid, mid};
    if (engine::Object* flame = Pools::GetEffect("FireBreath2")) {
        flame->transform().setPosition(spot);
        // A negative x scale mirrors the flame when the dragon faces left.
        flame->transform().setLocalScale({static_cast<float>(facing) * 0.2f, 0.2f, 0.2f});
    }
    if (!CanHide()) SoundManager::PlayRandomSound("lavaRainSound", spot, 1.0f, false, 128);
    // The damage point starts from the dragon's own position, while the flame above is drawn on
    // the battlefield's middle line. From x = 10 facing left, both lie at x = 5.
    const VInt3 point = VInt3(startPosition) + (VInt3::right * facing) * kBreathReachAhead;
    // Worked out once, so all pulses of a cast deal the same: at level 2 that is 16 + 4 * 2 = 24 a
    // pulse, up to 120 for an enemy caught by all five.
    const float damage = BreathPulseDamage();
    for (std::int32_t i = 0; i < kBreathPulses; ++i) {
        const float delay = static_cast<float>(i) * 0.5f;
        if (OnMatch()) FireBreathPointMatch(point, delay, damage);
        else (void)startRoutine(FireBreathPoint(point, delay, damage));
    }
}

// The parameters are taken by value because the coroutine resumes after CastFireBreath has
// returned, when references to its locals would dangle.
engine::Routine ElementFireStorm::FireBreathPoint(VInt3 point, float delay, float damage) {
    // The first pulse has delay 0 and skips the wait.
    if (delay > 0.0f) co_await engine::WaitSeconds{delay};
    FindTargetsToHit(point.vec3(), damage, kBreathRange, kBreathTargets, false);
}

void ElementFireStorm::FireBreathPointMatch(VInt3 point, float delay, float damage) {
    // A timed match action runs even after the dragon's death; only a destroyed object stops it.
    std::shared_ptr<bool> alive = lifeToken();
    MatchManager::instance().AddInvok(static_cast<std::int32_t>(Q12(delay)), [this, alive, point, damage] {
        // The token is read before any member, since the captured this may no longer point to a
        // dragon by then.
        if (*alive) FindTargetsToHit(point.vec3(), damage, kBreathRange, kBreathTargets, false);
    });
}

std::vector<Unit*> ElementFireStorm::FindTargetsToHit(engine::Vec3 position, float damage, float range,
                                                      std::int32_t numCanHit, bool isOnlyInFront) {
    Team* enemy = team ? team->enemyTeam : nullptr;
    // With no team or no opposing team there is nobody to burn, and the list comes back empty.
    if (!enemy) return {};
    std::vector<Unit*> targets = FindTargets(position, range, numCanHit, enemy, isOnlyInFront, false);
    for (Unit* u : targets) {
        if (u) u->Damage(damage, directionFacing, this, false, false, DamageType::FIRE, false, std::nullopt, true);
    }
    // The list is returned as found, so it can still hold units that this very blow has killed.
    return targets;
}

// ---------------------------------------------------------------- the storm

void ElementFireStorm::CastFireStorm() {
    const engine::Vec3 q = Position();
    if (OnMatch()) {
        // 4096 and 12288 are 1 s and 3 s in 1/4096 s, the same delays as the routines below. The
        // cast position is fixed here, but the facing is read when each blast goes off.
        FireStormPointMatch(q, 4096, 1);
        FireStormPointMatch(q, 12288, 2);
    } else {
        (void)startRoutine(FireStormPoint(q, 1.0f, 1));
        (void)startRoutine(FireStormPoint(q, 3.0f, 2));
    }
}

engine::Routine ElementFireStorm::FireStormPoint(engine::Vec3 position, float delay, std::int32_t blast) {
    co_await engine::WaitSeconds{delay};
    FireStormHit(position, FixedPoint::TruncToInt32(directionFacing), blast);
}

void ElementFireStorm::FireStormPointMatch(engine::Vec3 position, std::int32_t delay, std::int32_t blast) {
    std::shared_ptr<bool> alive = lifeToken();
    MatchManager::instance().AddInvok(delay, [this, alive, position, blast] {
        if (*alive) FireStormHit(position, FixedPoint::TruncToInt32(directionFacing), blast);
    });
}

bool ElementFireStorm::HasDragonSkin() const { return WearsSkin(kDragonSkin); }

void ElementFireStorm::FireStormHit(engine::Vec3 position, std::int32_t direction, std::int32_t blast) {
    // Keeps the index into kBlasts within its two entries.
    if (blast != 1 && blast != 2) return;
    Team* enemy = team ? team->enemyTeam : nullptr;
    if (!enemy) return;
    const Blast& b = kBlasts[blast - 1];
    const bool dragon = HasDragonSkin();
    // For the second blast cast at x = 10 facing left, the centre is 10 - 4 = 6.
    const VInt3 centre = VInt3(position) + VInt3::right * (b.ahead * direction);
    // The first blast is a flat 10 and gains from upgrades through its stun alone. The second
    // grows with the level: 20 + 4 * 3 = 32 at level 3.
    const float damage = blast == 1 ? 10.0f : StormWideDamage();
    const std::vector<Unit*> struck =
        FindTargets(centre.vec3(), dragon ? b.dragonRadius : b.radius, kStormTargets, enemy, false, false);
    for (Unit* u : struck) {
        // The list was gathered before any damage was dealt, so a unit may be gone or dead by its
        // turn. Skipping the dead here also means the bounty below is paid just for kills made by
        // this blast.
        if (!engine::Present(u) || u->IsDead()) continue;
        u->Damage(damage, static_cast<float>(direction), this, false, false, DamageType::FIRE, false, std::nullopt, true);
        if (blast == 1) u->Stun(StormStunSeconds(), false);
        if (!dragon || !u->IsDead()) continue;
        if (const UnitLockData* record = UnitLockData::GetUnitConfData(u->type)) {
            // The bounty is a fifth of buildMinenum, so 100 gives 20 gold.
            if (team) team->gold += record->buildMinenum / 5;
            EffectsSpawner::SpawnEffect("Gold Drop Off", 0, u->Position(), "Stage");
        }
    }
}

}  // namespace ardenfall
