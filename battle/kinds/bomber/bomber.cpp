/*
 * Takes the bomber from spawn to removal. Init puts the template values back and applies the
 * upgrades, then an attack or a fatal blow leads to Hit, which damages the enemies in reach and
 * ends in Kill. A blow therefore passes through Kill twice: with attackTimes still 0 it only
 * starts the attack through GoOff, and once Hit has set attackTimes to 1 it goes on to Vanish.
 * attackTimes, exploding_ and killedThisLife carry that sequence and are what keeps repeated calls
 * harmless.
 */
#include "battle/kinds/bomber/bomber.h"

#include <cstdint>

#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/team.h"
#include "battle/core/units/health_bar.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/core/units/unit_tracks.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "startup/cache/pools.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

using FixedPoint::FloatToFix64;

namespace {

// Despite the "Time" in its key, this level enlarges the blast radius and the width of the effect;
// no duration depends on it here.
constexpr const char* kRangeUpgrade = "boomer_boomTime";
constexpr const char* kDamageUpgrade = "boomer_boom";

bool OnMatch() { return MatchManager::instance().isOnMatch; }

bool PlayersSide(const Unit& u) {
    const Battle* gc = Battle::Controlled();
    return gc && u.team && u.team == gc->FriendlyTeam;
}

}  // namespace

void Bomber::registerComponents() {
    engine::ComponentRegistry::instance().add<Bomber>("Bomber").base<Unit>();
    // The blast three quarters into the attack.
    KindDescriptor& d = Kinds::Describe(UnitType::BOMBER);
    d.templateName = "BOMBER";
    d.With(KindTrait::NoBlockButton);
    d.roleName = "炸弹人";
    d.hitTimes = {{"Bomber-Attack", 0.75f}};
}

// ---------------------------------------------------------------- set-up

float Bomber::UpgradedRange(float range, std::int32_t level) {
    // The sixth is cut to a whole Q12 step before the level multiplies it: a range of 2.0 at level
    // 3 is 8192 + 3 * 1365 = 12287, just under 3.0.
    const std::int64_t r = FloatToFix64(range);
    return static_cast<float>(r + level * (r / 6)) / 4096.0f;
}

float Bomber::UpgradedDamage(float damage, std::int32_t level) {
    // Damage 50 at level 2 is 204800 + 2 * 40960 = 286720, which is 70.
    const std::int64_t d = FloatToFix64(damage);
    return static_cast<float>(d + level * (d / 5)) / 4096.0f;
}

std::int32_t Bomber::UpgradeLevel(const char* key) const {
    if (OnMatch()) return MatchManager::instance().GetUpgradeLevel(key, team ? team->direction : 0, teamPlayerId);
    // Offline the campaign's upgrades are the player's side's alone.
    return PlayersSide(*this) ? Hooks().UpgradeLevel(key) : 0;
}

void Bomber::Init(Team* team_) {
    // A pooled bomber starts each life from its template values, so upgrades never compound.
    if (hasInited) {
        attackDamage = originalAttackDamage;
        attackRange = originalAttackRage;
    } else {
        // The first Init is the only moment the fields still hold the template values, so they are
        // saved before the upgrades below overwrite them.
        originalAttackDamage = attackDamage;
        originalAttackRage = attackRange;
    }
    // Set ahead of the base Init because UpgradeLevel reads the team for its direction and for
    // whether it is the player's side.
    team = team_;
    timeLevel = UpgradeLevel(kRangeUpgrade);
    attackRange = UpgradedRange(originalAttackRage, timeLevel);
    attackDamage = UpgradedDamage(originalAttackDamage, UpgradeLevel(kDamageUpgrade));
    Unit::Init(team_);
    // Without this reset a reused bomber would keep attackTimes at 1: Hit would return at once and
    // the first blow would skip the explosion.
    attackTimes = 0;
    inflictor = nullptr;
    exploding_ = false;
}

// ---------------------------------------------------------------- the explosion

bool Bomber::CanAttack() const {
    // exploding_ covers the stretch between the blow that set it off and Hit, while attackTimes is
    // still 0.
    if (exploding_ || attackTimes != 0 || IsDead()) return false;
    return Unit::CanAttack();
}

std::vector<Unit*> Bomber::UnitsInBlast() const {
    std::vector<Unit*> caught;
    const Team* enemy = team ? team->enemyTeam : nullptr;
    if (!enemy) return caught;
    const FixedPoint::VInt3 at(Position());
    const std::int64_t reach = FloatToFix64(attackRange);
    for (Unit* u : enemy->units) {
        if (!u) continue;
        // Strictly less: an enemy exactly at the upgraded range is spared.
        if ((FixedPoint::VInt3(u->Position()) - at).magnitude() < reach) caught.push_back(u);
    }
    return caught;
}

void Bomber::Hit() {
    if (attackTimes != 0) return;
    // Counted before anything else, so a second hit event does nothing and the Kill at the end
    // finds 1 and removes the bomber. Left at 0, that Kill would start the attack or, with
    // exploding_ set, do nothing.
    attackTimes = 1;
    hasHit = true;
    for (Unit* u : UnitsInBlast()) {
        u->Damage(attackDamage, 1.0f, this, false, false, DamageType::FIRE, false, std::nullopt, true);
    }

    auto& match = MatchManager::instance();
    if (match.shouldUseEffect) {
        const engine::Vec3 at = Position();
        if (engine::Object* blast = Pools::GetEffect("BomberExplosionEffect")) {
            blast->transform().setPosition({at.x, at.y, at.y});
            // Only the width grows, by 0.15 per level: level 2 draws it 1.3 wide and still 1 high.
            // directionFacing gives the sign, which mirrors the effect.
            blast->transform().setLocalScale({directionFacing * (1.0f + 0.15f * static_cast<float>(UpgradeLevel(kRangeUpgrade))), 1.0f, 1.0f});
        }
        SoundManager::PlayRandomSound("mediumExplosion", at, 2.0f, true, 80, SoundManager::MIXER_GROUP::DEFAULT);
    }
    Kill(false, 1.0f, false, inflictor);
}

void Bomber::GoOff() {
    exploding_ = true;
    hasHit = false;
    const std::string animation = attackAnimations.empty() ? std::string() : attackAnimations.front();
    PlayAnimation(animation, false, 1.0f, 0, false, true);
    if (unitStatus) {
        // Dividing before multiplying keeps this in whole numbers and rounds down: a length of
        // 4098 gives 1024 * 3 = 3072.
        const std::int32_t length = unit_tracks::FullLength(*this, 0);
        // In a match the blast comes three quarters into the attack; offline the
        // animation's own hit event sets it off.
        unitStatus->SetState(UnitStatus::ATTACK, animation, length, 0, false, length / 4 * 3, [this] { Hit(); }, 1.0f);
    }
    // A dead body's figure is stepped by the match loop only from this list.
    if (OnMatch() && IsDead()) MatchHandle::dieUnit().push_back(this);
}

void Bomber::Vanish() {
    // Set first, so any later Kill in this life returns at once.
    killedThisLife = true;
    hasBeenSlowed = false;
    slowStartTime = -524288.0f;
    if (team) team->RemoveUnit(this);
    SetStar(false);
    setEnabled(false);
    health = 0.0f;
    if (healthBar) healthBar->gameObject().setActive(false);
    Position({-100.0f, -100.0f, -100.0f});
    if (OnMatch()) {
        SyncPositionToPhysics(false);
    } else if (collider2d) {
        collider2d->setEnabled(false);
    }
    if (skeletonAnimation && skeletonAnimation->hasSkeleton()) skeletonAnimation->state().timeScale = 1.0f;
    hasBeenFrozen = false;
    if (OnMatch()) {
        // The match body takes a whole-number drag, so a staticDrag of 2.7 becomes 2; offline the
        // fraction is kept.
        if (analogPhysics) analogPhysics->linearDrag = FixedPoint::TruncToInt32(static_cast<double>(staticDrag));
    } else if (rigidbody2d) {
        rigidbody2d->setDrag(staticDrag);
    }
    SoundManager::PlayRandomSound(deathSound, Position(), 1.5f, false, 100, SoundManager::MIXER_GROUP::DUCK1);
    RemoveTheSwoosh();
    Remove();
}

// A further blow while the attack is under way changes nothing: the first inflictor stays and the
// animation is not restarted.
void Bomber::Kill(bool /*isHeadShot*/, float /*dir*/, bool /*isSpearHeadShot*/, Unit* inflictor_) {
    if (killedThisLife) return;
    if (attackTimes == 0) {
        // Set off by a blow: it goes off at its attack's hit moment, still on its side.
        if (!exploding_) {
            inflictor = inflictor_;
            GoOff();
        }
    } else {
        Vanish();
    }
    // Runs on both branches, so selection and steering are given up as soon as the blow lands,
    // before the explosion.
    if (team && team->unitSelected == this) team->UnitSelected(nullptr);
    if (Hooks().SteeredUnit() == this) Hooks().SteerUnit(nullptr);
}

}  // namespace ardenfall
