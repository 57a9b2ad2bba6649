// The big undead's abilities: the knock-up blow that strikes a few enemies in front of the
// giant, the earthquake that runs five shocks along the ground ahead of it, and the giant
// Tul's riser waves. Everything that changes the battle reads the match clock, the match
// random source and positions on the 1/4096 grid; offline the shocks wait on engine routines,
// in a match on timed match actions.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "battle/core/battle.h"
#include "battle/core/fixedpoint/int_math.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint2.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/structures/fog.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/core/units/unit_tracks.h"
#include "battle/kinds/zombie/zombie.h"
#include "battle/ports/modes_port.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/core/wait.h"
#include "engine/physics/rigidbody_2d.h"
#include "startup/cache/pools.h"
#include "startup/effects/earthquake_effect.h"
#include "startup/effects/effect_markers.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

using FixedPoint::VInt2;
using FixedPoint::VInt3;

namespace {

constexpr std::int64_t kQ24 = 16777216;
// The earthquake's crack runs this many whole units ahead, in this many shocks.
constexpr std::int32_t kQuakeLength = 7;
constexpr std::int32_t kQuakeShocks = 5;

bool OnMatch() { return MatchManager::instance().isOnMatch; }
std::int64_t Q12(float v) { return FixedPoint::FloatToFix64(v); }
std::int64_t Now() { return Q12(MatchHandle::time()); }
std::int32_t SignOf(std::int64_t v) { return v >= 0 ? 1 : -1; }

// Strictly more than the cooldown has passed since `last`, on the 1/4096 grid.
bool CooldownPassed(float last, float cooldown) { return Now() - Q12(last) > Q12(cooldown); }

bool FogHides(const Unit& u) {
    const BattleLevel* level = Battle::CurrentLevel();
    if (!level || !level->fogs) return false;
    const engine::Vec3 p = u.Position();
    return level->fogs->CanHide(p.x, p.y);
}

const TrackEntry* FirstTrack(const Unit& u) { return unit_tracks::Current(u, 0); }

bool TrackZeroIs(const Unit& u, const std::string& animation) {
    const TrackEntry* e = FirstTrack(u);
    return e && !animation.empty() && e->name() == animation;
}

// Plays a giant move on track 0 and returns its length in 1/4096 s (0 without a figure).
std::int64_t PlayMove(Zombie& z, const std::string& animation) {
    const TrackEntry* entry = z.PlayAnimation(animation, false, 1.0f, 0, false, true);
    return entry ? Q12(entry->duration()) : 0;
}

engine::Routine ShockAfter(Zombie& z, VInt3 position, float delay, float damage, float modifier) {
    co_await engine::WaitSeconds{delay};
    z.FindTargetsToHit(position, damage, 1.0f, 2 * z.numberOfUnitsHitAtOnce, false, modifier);
}

}  // namespace

// ---------------------------------------------------------------- readiness and states

bool Zombie::CanDoKnockUpAttack() const {
    return hasGiantKnockUpAttack && CooldownPassed(_lastKnockUpAttack, knockUpAttackCooldown);
}

bool Zombie::CanDoEarthQuakeAttack() const {
    return hasEarthQuakeAbility && CooldownPassed(_lastEarthQuake, earthQuakeCooldown);
}

bool Zombie::IsKnockUpAttack() const {
    if (OnMatch()) return unitStatus && unitStatus->GetState(0) == UnitStatus::ZOMBIE_KNOCK_UP;
    return TrackZeroIs(*this, knockUpAttackAnimation);
}

bool Zombie::IsEarthQuakeAttack() const {
    if (OnMatch()) return unitStatus && unitStatus->GetState(0) == UnitStatus::ZOMBIE_EARTH_QUAKE;
    return TrackZeroIs(*this, earthQuakeAnimation);
}

bool Zombie::IsInGiantSummonAnimation() const {
    if (OnMatch()) return unitStatus && unitStatus->GetState(0) == UnitStatus::ZOMBIE_TUL_SUMMON;
    if (!TrackZeroIs(*this, giantTulSummonAnimation)) return false;
    const TrackEntry* e = FirstTrack(*this);
    return Q12(e->animationTime()) < Q12(e->duration()) * 3686 / 4096;
}

bool Zombie::CanGiantTulSummon() const {
    return isGiantTulSummoner && !IsAttacking(false) && CooldownPassed(lastSummonTime, summonCooldown);
}

float Zombie::SummonCooldown() const {
    const std::int64_t cooldown = Q12(summonCooldown);
    if (cooldown == 0) return 0.0f;
    const std::int64_t now = FixedPoint::TruncToInt64(static_cast<double>(MatchHandle::time()) * kQ24);
    const std::int64_t last = FixedPoint::TruncToInt64(static_cast<double>(lastSummonTime) * kQ24);
    return FixedPoint::Q12ToFloat(FixedPoint::IntMath::Clamp01((now - last) / cooldown));
}

// ---------------------------------------------------------------- the summon

void Zombie::GiantTulSummon() {
    const std::int64_t end = PlayMove(*this, giantTulSummonAnimation);
    if (unitStatus) {
        unitStatus->SetState(UnitStatus::ZOMBIE_TUL_SUMMON, giantTulSummonAnimation,
                             static_cast<std::int32_t>(end * 9 / 10), 0, false,
                             static_cast<std::int32_t>(end / 4 * 3), [this] { Hit(); }, 1.0f);
    }
    lastSummonTime = MatchHandle::time();
}

// ---------------------------------------------------------------- the knock-up blow

Unit* Zombie::GiantHitWithDamage(float damage) {
    const std::int32_t facing = static_cast<std::int32_t>(directionFacing);
    const VInt3 origin(Position());
    const VInt3 landing = origin + (VInt3::right * facing) * attackRange;
    if (!FogHides(*this)) {
        SoundManager::PlayRandomSound("GiantThump", landing.vec3(), 0.6f, false, 100,
                                      SoundManager::MIXER_GROUP::DUCK1);
    }
    engine::Object* slam = MatchManager::instance().shouldUseEffect ? Pools::GetEffect("GroundSlam") : nullptr;
    const TrackEntry* move = FirstTrack(*this);
    if (slam) {
        slam->transform().setLocalScale({1.0f, 1.0f, 1.0f});
        if (move) {
            // The slam shows under the club of the giant figures' blows, on the landing point
            // for the undead's own.
            const float e = type == Type::GIANT_BOSS ? 1.9f : type == Type::GIANT_LEADER ? 1.7f : 1.0f;
            const std::string& name = move->name();
            VInt3 offset = VInt3::zero;
            if (name == "Giant-Attack2") {
                offset = (VInt3::left * facing) * (e * 2.2f);
            } else if (name == "Giant-Stomp") {
                slam->transform().setLocalScale((VInt3::one * 0.2f).vec3());
                offset = (VInt3::left * facing) * 0.7f;
            } else if (name == "Giant-Attack") {
                offset = (VInt3::left * facing) * (e * 1.8f);
            }
            if (GroundSlam* ground = slam->getComponentInChildren<GroundSlam>(true)) {
                const VInt3 at = landing - offset;
                ground->transform().setPosition(VInt3(at.x, at.y, landing.z).vec3());
            }
            slam->setActive(true);
        }
    }
    // The blow lands with or without a figure: what it strikes must not depend on presentation.
    targetsToHit.clear();
    targetsHit.clear();
    FindTargetsToHit(origin, damage, attackRange, numberOfUnitsHitAtOnce, true, 1.0f);
    return nullptr;
}

// ---------------------------------------------------------------- the earthquake

void Zombie::CastEarthQuake(float damage, const VInt3& startPosition) {
    if (!FogHides(*this)) {
        SoundManager::PlayRandomSound("giant-earthquake", Position(), 1.0f, false, 128,
                                      SoundManager::MIXER_GROUP::DEFAULT);
    }
    const std::int32_t facing = static_cast<std::int32_t>(directionFacing);
    if (MatchManager::instance().shouldUseEffect) {
        if (engine::Object* crack = Pools::GetEffect("GroundCrack")) {
            crack->setActive(true);
            if (auto* effect = crack->getComponent<EarthquakeEffect>()) {
                const VInt3 end = startPosition + VInt3::right * (facing * kQuakeLength);
                effect->Setup(startPosition.vec3(), end.vec3(), 0.8f);
            }
        }
    }
    // One quake strikes each unit at most once, however many shock circles it stands in.
    targetsHit.clear();
    for (std::int32_t k = 0; k < kQuakeShocks; ++k) {
        const std::int64_t t = (std::int64_t{4096} * k + 4096) / kQuakeShocks;
        const std::int64_t m = 1638 + ((std::int64_t{4096} * k / kQuakeShocks) * 8) / 5;
        const float modifier = FixedPoint::Q12ToFloat(m);
        if (OnMatch()) {
            // Every device strikes in the same logic frame, from where the giant faces by then.
            const auto delay = static_cast<std::int32_t>(t * 2867 / 4096);
            MatchManager::instance().AddInvok(delay, [this, startPosition, t, damage, modifier] {
                const std::int64_t f = static_cast<std::int32_t>(directionFacing);
                const auto ahead = static_cast<std::int32_t>(t * f * kQuakeLength / 4096);
                FindTargetsToHit(startPosition + VInt3::right * ahead, damage, 1.0f, 2 * numberOfUnitsHitAtOnce,
                                 false, modifier);
            });
        } else {
            const auto ahead = static_cast<std::int32_t>(t * facing * kQuakeLength / 4096);
            const float delay = static_cast<float>(static_cast<double>(t * 2867) / static_cast<double>(kQ24));
            EarthQuakePoint(startPosition + VInt3::right * ahead, delay, damage, modifier);
        }
    }
}

void Zombie::EarthQuakePoint(const VInt3& position, float delay, float damage, float attackPushPowerModifier) {
    startRoutine(ShockAfter(*this, position, delay, damage, attackPushPowerModifier));
}

// ---------------------------------------------------------------- the area hits

void Zombie::FindTargetsToHit(const VInt3& position, float damage, float range, std::int32_t numCanHit,
                              bool isOnlyInFront, float attackPushPowerModifier) {
    const std::int64_t reach = Q12(range);
    const std::int32_t facing = directionFacing >= 0.0f ? 1 : -1;
    const VInt2 at(position.x, position.y);
    auto distance = [&](const Unit& u) {
        const VInt3 p(u.Position());
        return std::int64_t{(VInt2(p.x, p.y) - at).magnitude()};
    };
    auto inFront = [&](const Unit& u) { return SignOf(std::int64_t{VInt3(u.Position()).x} - position.x) == facing; };
    auto consider = [&](Unit* u, std::int64_t limit) {
        if (!u || distance(*u) >= limit) return;
        if (isOnlyInFront && !inFront(*u)) return;
        if (std::find(targetsHit.begin(), targetsHit.end(), u) != targetsHit.end()) return;
        if (std::find(targetsToHit.begin(), targetsToHit.end(), u) != targetsToHit.end()) return;
        targetsToHit.push_back(u);
    };
    targetsToHit.clear();
    if (Team* enemy = team ? team->enemyTeam : nullptr) {
        for (Unit* u : enemy->units) consider(u, reach);
    }
    if (const Barricades* holder = Battle::Current().barricades) {
        // A barricade stands across the whole road: twice the reach.
        for (Barricade* b : holder->barricades) consider(b, 2 * reach);
    }
    // By index over the copy: a blow may kill and so change the sides' lists, never this one.
    const std::size_t count = std::min(targetsToHit.size(), static_cast<std::size_t>(std::max(numCanHit, 0)));
    for (std::size_t i = 0; i < count; ++i) {
        Unit* u = targetsToHit[i];
        HitTargetGiant(u, damage, attackPushPowerModifier);
        targetsHit.push_back(u);
    }
    targetsToHit.clear();
}

void Zombie::HitTargetGiant(Unit* targetHit, float damage, float attackPushPowerModifier) {
    if (!targetHit) return;
    // Units inside their castle are safe from the giants' area blows.
    if (const Team* side = targetHit->team; side && side->wall) {
        const std::int64_t dir = side->direction;
        if (Q12(targetHit->Position().x) * dir <= Q12(side->wall->transform().position().x) * dir) return;
    }

    float amount = damage;
    if (targetHit->type == Type::GIANT) {
        amount = static_cast<float>(Q12(damage) * 5 / 8192);
    } else if (targetHit->type == Type::STATUE) {
        amount = static_cast<float>(FixedPoint::FloatToFix64(damage * 2.0f) / 4096);
    }
    targetHit->Damage(amount, directionFacing, this, false, true, DamageType::NORMAL, false, std::nullopt, false);

    if (!targetHit->IsFalling()) {
        const std::int64_t s = Q12(targetHit->Position().x) >= Q12(Position().x) ? 1 : -1;
        if (OnMatch()) {
            if (targetHit->analogPhysics) {
                const std::int64_t r = MatchHandle::Range(8192, 18432);
                // In whole units of force, like the offline push; the body takes 1/4096 units.
                const std::int64_t x = (Q12(attackPushPowerModifier) * Q12(attackPushPower) / 4096 * s * r * 2) / kQ24;
                targetHit->analogPhysics->AddForce(VInt2(x * 4096, std::int64_t{0}));
            }
        } else if (targetHit->rigidbody2d) {
            const float spread = 2.0f + 2.5f * MatchHandle::Range(0.0f, 1.0f);
            targetHit->rigidbody2d->addForce(
                {static_cast<float>(s) * attackPushPower * attackPushPowerModifier * 2.0f * spread, 0.0f});
        }
    }
    targetHit->Stun(2.0f, true);
}

// ---------------------------------------------------------------- riser waves

void Zombie::RiserWave() {
    ++waveNumber;
    const BattleLevel* level = Battle::CurrentLevel();
    const bool towerBoss =
        level && Modes().Rules(level->GetGameType()).towerCapture && level->zombieTulGiant == static_cast<Unit*>(this);
    if (!towerBoss) {
        const std::int32_t n = std::clamp(waveNumber / 3 + 4, 4, 10);
        for (std::int32_t i = 0; i < n; ++i) SpawnRiser();
        return;
    }
    // The tower boss keeps at most MAX_TOWER_RISERS risers of its own alive. Risers are pooled:
    // a gone riser's object may come back as a new one, so an entry also counts as gone when
    // the same unit is listed again further on (the later entry is the live one).
    auto gone = [this](std::size_t i) {
        const Unit* u = spawnRiserList[i];
        if (!u || u->IsDead() || u->team != team || !u->gameObject().activeInHierarchy()) return true;
        return std::find(spawnRiserList.begin() + static_cast<std::ptrdiff_t>(i) + 1, spawnRiserList.end(), u) !=
               spawnRiserList.end();
    };
    const std::int32_t n = std::clamp(waveNumber / 3 + 1, 1, 4);
    for (std::int32_t k = 0; k < n; ++k) {
        if (static_cast<std::int32_t>(spawnRiserList.size()) < MAX_TOWER_RISERS) {
            if (Unit* riser = SpawnRiser()) spawnRiserList.push_back(riser);
            continue;
        }
        std::size_t slot = 0;
        while (slot < spawnRiserList.size() && !gone(slot)) ++slot;
        if (slot == spawnRiserList.size()) return;
        spawnRiserList.erase(spawnRiserList.begin() + static_cast<std::ptrdiff_t>(slot));
        if (Unit* riser = SpawnRiser()) spawnRiserList.push_back(riser);
    }
}

}  // namespace ardenfall
