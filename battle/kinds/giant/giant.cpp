/*
 * Runs a slow club fighter whose ordinary blow and earthquake share one impact method,
 * HitWithDamage. That method reads the current state or animation to tell the two apart, places
 * the slam effect, and then either strikes around the giant or sends a row of delayed quake points
 * forward. Both ways go through FindTargetsToHit, which gathers targets and hands them to
 * HitTarget for damage, push and stun. The list targetsHit carries over between quake points, so
 * HitWithDamage must clear it before a new blow. Most steps have a match form, driven by the
 * timeline and fixed-point values, and an offline form, driven by animation tracks and engine
 * physics. The boss variant replaces the death sequence with its own.
 */
#include "battle/kinds/giant/giant.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "battle/kinds/giant/giant_ai.h"
#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/fixedpoint/int_math.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint2.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/frame_command.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/structures/fog.h"
#include "battle/core/structures/statue_skin.h"
#include "battle/core/team/team.h"
#include "battle/core/units/health_bar.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/skin.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/core/units/unit_tracks.h"
#include "battle/kinds/units/special_moves.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/core/wait.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/renderer.h"
#include "startup/cache/pools.h"
#include "startup/effects/earthquake_effect.h"
#include "startup/effects/effect_markers.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

using FixedPoint::VInt2;
using FixedPoint::VInt3;

namespace {

constexpr const char* kHealthUpgrade = "giant_health";
// 4096 * 4096, the scale of a product of two 1/4096 values. Such products can be summed with Q24
// values without shifting first.
constexpr std::int64_t kQ24 = 16777216;
// The statue's giant bonus: +819/4096 health, blows ×4915/4096, +0.2 body scale.
constexpr std::int64_t kBonusHealth = 819;
constexpr std::int64_t kBonusDamage = 4915;
constexpr float kBonusScale = 0.2f;

bool OnMatch() { return MatchManager::instance().isOnMatch; }
std::int64_t Q12(float v) { return FixedPoint::FloatToFix64(v); }
std::int64_t Q24(float v) { return FixedPoint::TruncToInt64(static_cast<double>(v) * static_cast<double>(kQ24)); }
float FromQ24(std::int64_t v) { return static_cast<float>(static_cast<double>(v) / static_cast<double>(kQ24)); }
std::int64_t Now() { return Q12(MatchHandle::time()); }

bool InList(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// A skin's attachment of a slot at an upgrade level; the level is outside input, so it never
// reads past either end of the list. Empty when the skin has none for the slot.
const std::string& SkinAttachment(const std::vector<std::string>& looks, std::int32_t level) {
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::string none;
    if (looks.empty()) return none;
    const std::int32_t last = static_cast<std::int32_t>(looks.size()) - 1;
    // With three looks, level 7 gives the last one and level -1 the first.
    return looks[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

bool FogHides(const Unit& u) {
    const BattleLevel* level = Battle::CurrentLevel();
    // Without a level or fog nothing is hidden. The callers use the answer to mute sounds that
    // would give a giant away.
    if (!level || !level->fogs) return false;
    const engine::Vec3 p = u.Position();
    return level->fogs->CanHide(p.x, p.y);
}

// Zero counts as positive, so a target at exactly the giant's x is in front of a giant facing
// right and behind one facing left.
std::int32_t SignOf(std::int64_t v) { return v >= 0 ? 1 : -1; }

}  // namespace

// ---------------------------------------------------------------- registration

void Giant::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<Giant>("Giant")
        .base<Unit>()
        .field("stunAnimation", &Giant::stunAnimation)
        .field("scaleIncreasePerLevel", &Giant::scaleIncreasePerLevel)
        .field("healthIncreasePerLevel", &Giant::healthIncreasePerLevel)
        .field("numberOfUnitsHitAtOnce", &Giant::numberOfUnitsHitAtOnce)
        .field("canAiCastStun", &Giant::canAiCastStun);
}

void GiantBoss::registerComponents() {
    engine::ComponentRegistry::instance().add<GiantBoss>("GiantBoss").base<Giant>();
}

void RegisterGiantMoves() {
    special_moves::Register(SpecialMove::CastStun, [](Unit& u) {
        if (auto* giant = dynamic_cast<Giant*>(&u)) giant->CastStun();
    });
    // In a match a steered giant quakes while its side's secondary button is down.
    for (UnitType kind : {UnitType::GIANT, UnitType::GIANT_LEADER}) {
        // Each kind's descriptor gets its own action. The cast checks cooldown and permission
        // itself, so calling it repeatedly while the button is held does no harm.
        Kinds::Describe(kind).actions.secondary = [](Unit& u) {
            if (auto* giant = dynamic_cast<Giant*>(&u)) giant->CastStun();
        };
    }
    using T = UnitType;
    Kinds::Describe(T::GIANT).templateName = "Giant";
    for (T kind : {T::GIANT_LEADER, T::GIANT_BOSS}) Kinds::Describe(kind).templateName = std::string(to_string(kind));
    Kinds::Describe(T::GIANT).roleName = "巨人";
    Kinds::Describe(T::GIANT_BOSS).roleName = "银甲巨人";
    Kinds::Describe(T::GIANT_LEADER).roleName = "巨灵大帝";
    for (T kind : {T::GIANT, T::GIANT_LEADER, T::GIANT_BOSS}) Kinds::Describe(kind).panel = ControlPanel::Giant;
    // GIANT_BOSS is left out here and in the secondary loop above: it gets the giant panel and its
    // names, but no cast is bound to it.
    for (T kind : {T::GIANT, T::GIANT_LEADER}) Kinds::Describe(kind).specialMoves = {SpecialMove::CastStun};
    Kinds::Describe(T::GIANT).hitTimes = {{"Giant-Attack", 1.67f}, {"Giant-Attack2", 1.78f}, {"Giant-Stomp", 1.25f}};
}

// ---------------------------------------------------------------- set-up

std::int32_t Giant::UpgradeLevel(const char* key) const {
    // In a match the level belongs to a side and a player, while offline the hooks supply it by
    // key alone.
    if (OnMatch()) return MatchManager::instance().GetUpgradeLevel(key, team ? team->direction : 0, teamPlayerId);
    return Hooks().UpgradeLevel(key);
}

bool Giant::HasStatueBonus() const { return team && team->statueSkin && team->statueSkin->hasGiantBonus; }

void Giant::Init(Team* team_) {
    // A pooled giant starts each life from its template health, so upgrades never compound.
    if (hasKeptOriginals) {
        health = maxHealth = originalMaxHealth;
    } else {
        originalMaxHealth = maxHealth;
        hasKeptOriginals = true;
    }
    health = MaxHealth();
    // One full cooldown before time zero, so the strict test in CastStun passes from just after 0
    // and a reused giant starts with its stun ready.
    lastStunCast = -static_cast<float>(STUN_COOLDOWN);
    Unit::Init(team_);

    bool upgrades = OnMatch();
    // A match applies upgrades to every giant that passes here. Offline they go to the plain GIANT
    // kind on the player's own team, so enemy giants, leaders and bosses keep their template
    // health.
    if (!upgrades) {
        const Battle* gc = Battle::Controlled();
        upgrades = gc && team && team == gc->FriendlyTeam && type == Type::GIANT;
    }
    if (upgrades) {
        // A 1/4096 value times 819/4096 gives a 1/2^24 value, which fits the sum below as it
        // stands.
        const std::int64_t bonus = HasStatueBonus() ? Q12(originalMaxHealth) * kBonusHealth : 0;
        const std::int64_t level = UpgradeLevel(kHealthUpgrade);
        // Both gains are taken from the template health and added, so they do not multiply each
        // other. With 1000 health, level 2 and a step of 0.25, the level adds 500 and the statue
        // about 200, giving about 1700.
        maxHealth = FromQ24(Q24(originalMaxHealth) + bonus +
                            Q12(originalMaxHealth) * level * Q12(healthIncreasePerLevel));
        health = maxHealth;
    }
    // Takes over the plain AI the base made (its draws, place and goal): no second set of draws.
    ai = ai ? std::unique_ptr<Ai>(std::make_unique<GiantAi>(*ai)) : std::unique_ptr<Ai>(std::make_unique<GiantAi>(this));
    // Filled again after the upgrades through MaxHealth, the same value UpdateHealthBar compares
    // against. A giant at full health therefore does not count as wounded.
    health = MaxHealth();
    targetsToHit.clear();
    targetsHit.clear();
}

// ---------------------------------------------------------------- damage taken

void Giant::Damage(float amount, float direction, Unit* inflictor, bool isHeadShot, bool isBlockable,
                   DamageType damageType, bool isCrit, std::optional<engine::Vec3> arrowHitLocation,
                   bool canApplyDamageToback) {
    // Counts every incoming blow, in and out of tournament mode, running 1, 2, 0 from a start of
    // 0. The third call is the one that can be turned away.
    hitNumber = (hitNumber + 1) % 3;
    const Battle* gc = Battle::Controlled();
    if (hitNumber == 0 && Hooks().IsInTournamentMode() && Hooks().TournamentAvatar() == AvatarType::GIANT && gc &&
        team && team == gc->FriendlyTeam) {
        // Under the giant avatar every third blow on the player's giant glances off.
        if (engine::Object* tick = Pools::GetEffect("BlockTick")) {
            if (gc->screenSpaceCanvas) tick->transform().setParent(&gc->screenSpaceCanvas->transform(), false);
            engine::Vec3 at = Position();
            if (engine::Renderer* body = gameObject().getComponentInChildren<engine::Renderer>()) {
                const engine::Bounds b = body->worldBounds();
                // The middle of the drawn body is used when its bounds are known. Otherwise the
                // mark sits at the giant's own position.
                if (!b.empty()) at = {b.center().x, b.center().y, Position().z};
            }
            at.z -= 0.2f;  // VInt3 back: just in front of the figure
            tick->transform().setPosition(at);
            tick->setActive(true);
        }
        SoundManager::PlayRandomSound("ImpactShield", Position(), 0.4f, true, 253, SoundManager::MIXER_GROUP::DUCK3);
        // Leaves before Unit::Damage, so a blocked blow costs no health and triggers none of the
        // base reactions.
        return;
    }
    Unit::Damage(amount, direction, inflictor, isHeadShot, isBlockable, damageType, isCrit, arrowHitLocation,
                 canApplyDamageToback);
}

// ---------------------------------------------------------------- the blow

Unit* Giant::HitWithDamage(float damage, DamageType /*damageType*/) {
    // A blow of 50 becomes 50 * 4915 / 4096, just under 60.
    if (HasStatueBonus()) damage = FromQ24(Q12(damage) * kBonusDamage);
    // Scales how far ahead the club lands for the bigger kinds. It changes neither the damage nor
    // the attack range.
    const float kindFactor = type == Type::GIANT_BOSS ? 1.9f : type == Type::GIANT_LEADER ? 1.7f : 1.0f;
    const VInt3 origin(Position());
    if (!FogHides(*this)) {
        SoundManager::PlayRandomSound("GiantThump", origin.vec3(), 0.6f, true, 100, SoundManager::MIXER_GROUP::DUCK1);
    }
    engine::Object* slam = MatchManager::instance().shouldUseEffect ? Pools::GetEffect("GroundSlam") : nullptr;
    if (slam) slam->transform().setLocalScale({1.0f, 1.0f, 1.0f});

    // Where the club lands, and what kind of blow it is.
    enum class Blow { None, Ground, Quake };
    Blow blow = Blow::None;
    float ahead = 0.0f;
    float slamScale = 1.0f;
    if (OnMatch()) {
        const UnitStateList* layer = unitStatus ? unitStatus->GetUnitState(0) : nullptr;
        // In a match any state other than ATTACK or STUN leaves the blow at None: the slam effect
        // may show, but nobody is struck.
        const auto state = layer ? layer->unitState : UnitStatus::NONE;
        if (state == UnitStatus::ATTACK) {
            // A boss playing "Giant-Attack" lands its club 1.8 * 1.9 = 3.42 units ahead.
            ahead = (layer->name == "Giant-Attack" ? 1.8f : 2.2f) * kindFactor;
            blow = Blow::Ground;
        } else if (state == UnitStatus::STUN) {
            ahead = 0.7f;
            slamScale = 0.2f;
            blow = Blow::Quake;
        }
    } else {
        const TrackEntry* e = unit_tracks::Current(*this, 0);
        // Offline a giant without an animated figure has no name to go by. It takes the distance
        // of the first swing but is treated as a quake below.
        const bool figure = unit_tracks::AnimState(*this) != nullptr;
        const std::string name = e ? e->name() : std::string();
        if (!figure || name == "Giant-Attack") {
            ahead = 1.8f * kindFactor;
        } else if (name == "Giant-Attack2") {
            ahead = 2.2f * kindFactor;
        } else if (name == "Giant-Stomp") {
            ahead = 0.7f;
            slamScale = 0.2f;
        }
        // The distances above go by fixed animation names, while the kind of blow goes by
        // stunAnimation. If that field is set to a name not listed above, the giant still quakes,
        // but from its own position.
        blow = !figure || name == stunAnimation ? Blow::Quake : Blow::Ground;
    }
    // Subtracting left times the facing moves the point forward. From x = 10 facing left with 2.2
    // ahead, the impact is at x = 7.8.
    const VInt3 impact = origin - (VInt3::left * static_cast<std::int32_t>(directionFacing)) * ahead;
    if (slam) {
        slam->transform().setLocalScale({slamScale, slamScale, slamScale});
        if (GroundSlam* ground = slam->getComponentInChildren<GroundSlam>(true)) {
            ground->transform().setPosition(impact.vec3());
        }
        // Switched on last, once scale and place are set, so that it does not start with the
        // values of an earlier use.
        slam->setActive(true);
    }
    // Starts the record of struck units afresh. Quake points run later and keep adding to
    // targetsHit, which is what stops one quake from hitting the same unit at several points. A
    // new blow landing before the last point has run clears that record too.
    targetsToHit.clear();
    targetsHit.clear();

    if (blow == Blow::Ground) {
        // Measured from the giant itself: the impact point only places the slam.
        FindTargetsToHit(origin, damage, attackRange, numberOfUnitsHitAtOnce, true, 1.0f);
    } else if (blow == Blow::Quake) {
        CastEarthQuake(damage, impact);
    }
    // The caller gets null whatever was struck, since a blow can hit several units or, for a
    // quake, units that are only found later.
    return nullptr;
}

// Works in two passes: it first collects everyone in reach into targetsToHit, then strikes from
// that list. Units already in targetsHit are passed over, so the caller decides by clearing it
// whether they can be struck again.
void Giant::FindTargetsToHit(const VInt3& position, float damage, float range, std::int32_t numCanHit,
                             bool isOnlyInFront, float attackPushPowerModifier) {
    const std::int64_t reach = Q12(range);
    const std::int32_t facing = directionFacing >= 0.0f ? 1 : -1;
    const VInt2 at(position.x, position.y);
    auto distance = [&](const Unit& u) {
        const VInt3 p(u.Position());
        // Measured in x and y alone, in 1/4096 units; depth does not count.
        return std::int64_t{(VInt2(p.x, p.y) - at).magnitude()};
    };
    auto add = [&](Unit* u) {
        if (std::find(targetsHit.begin(), targetsHit.end(), u) == targetsHit.end()) targetsToHit.push_back(u);
    };
    if (Team* enemy = team ? team->enemyTeam : nullptr) {
        for (Unit* u : enemy->units) {
            // A unit at exactly the reach is not struck.
            if (!u || distance(*u) >= reach) continue;
            if (isOnlyInFront && SignOf(std::int64_t{VInt3(u->Position()).x} - position.x) != facing) continue;
            add(u);
        }
    }
    // Barricades are collected after the units, so when the limit is tight the units are struck
    // first.
    if (const Battle* gc = Battle::Controlled(); gc && gc->barricades) {
        for (Barricade* b : gc->barricades->barricades) {
            if (!b) continue;
            // A barricade stands across the whole road: twice the reach.
            if (!(std::int64_t{static_cast<std::int64_t>(range * 8192.0f)} > distance(*b))) continue;
            if (isOnlyInFront && SignOf(std::int64_t{VInt3(b->Position()).x} - position.x) != facing) continue;
            add(b);
        }
    }
    std::int32_t struck = 0;
    // By index: a blow may kill and so change the sides' lists, never this one.
    for (std::size_t i = 0; i < targetsToHit.size(); ++i) {
        Unit* u = targetsToHit[i];
        // The check in add does not look for doubles within targetsToHit. A unit listed twice
        // there is caught here, once its first blow has been recorded.
        if (std::find(targetsHit.begin(), targetsHit.end(), u) != targetsHit.end()) continue;
        // The limit takes targets in list order, not nearest first.
        if (struck >= numCanHit) break;
        HitTarget(u, damage, attackPushPowerModifier);
        // Recorded and counted even if HitTarget turned the target away, for instance behind its
        // wall. Such a unit uses up one of the places and is skipped by later quake points.
        targetsHit.push_back(u);
        ++struck;
    }
    targetsToHit.clear();
}

void Giant::HitTarget(Unit* target, float damage, float attackPushPowerModifier) {
    if (!target) return;
    const bool barricade = target->type == Type::BARRICADE;
    if (target->team && !barricade) {
        // Behind its own wall an enemy is out of reach.
        if (const engine::Object* wall = target->team->wall) {
            const std::int64_t dir = target->team->direction;
            // Multiplying by the side's direction lets one comparison serve both sides. For
            // direction 1, a wall at 5 shelters a target at 3 (5 >= 3). For direction -1, a wall
            // at 5 shelters one at 7 (-5 >= -7).
            if (dir * Q12(wall->transform().position().x) >= dir * Q12(target->Position().x)) return;
        }
    } else if (!target->team && !barricade) {
        // Apart from barricades, a target without a team is ignored.
        return;
    }

    std::int64_t amount = Q12(damage);
    // Plain giants take two and a half times the damage, so 40 becomes 100. Leaders and bosses are
    // other types and take the normal amount.
    if (target->type == Type::GIANT) amount = amount * 10 / 4;
    target->Damage(FixedPoint::Q12ToFloat(amount), directionFacing, this, false, false, DamageType::NORMAL, false,
                   std::nullopt, true);

    const bool match = OnMatch();
    // A target without the body its mode needs takes the damage but gets neither push nor stun.
    if (match ? !target->analogPhysics : !target->rigidbody2d) return;
    // Something already falling is not pushed again, though it is still stunned below.
    if (!target->IsFalling()) {
        const std::int64_t r = MatchHandle::Range(0, 10240);
        // r + 8192 is a random factor from 2 up to about 4.5 in 1/4096 units. Three such factors
        // divided by 2^24 leave a 1/4096 result, so a push power of 10 with modifier 1 gives a
        // force between 40 and about 90.
        std::int64_t f = 2 * Q12(attackPushPower) * Q12(attackPushPowerModifier) * (r + 8192) / kQ24;
        // Pushes away from the giant. A target at the same x goes to the right.
        if (target->Position().x < Position().x) f = -f;
        if (match) {
            target->analogPhysics->AddForce(VInt2(f, std::int64_t{0}));
        } else {
            target->rigidbody2d->addForce({FixedPoint::Q12ToFloat(f), 0.0f});
        }
    }
    target->Stun(2.0f, true);
}

// ---------------------------------------------------------------- the earthquake

Giant::QuakePoint Giant::QuakePointOf(std::int32_t i) {
    // The point's share of the whole quake, in 1/4096. The last point has t = 4096, so it lies
    // exactly QUAKE_LENGTH ahead and goes off after 2867/4096, about 0.7 s.
    const std::int64_t t = std::int64_t{i} * 4096 / QUAKE_POINTS;
    return {t * QUAKE_LENGTH, static_cast<std::int32_t>(t * 7 / 10),
            static_cast<std::int32_t>(1638 + (std::int64_t{i - 1} * 4096 / 50) * 16)};
}

void Giant::CastEarthQuake(float damage, const VInt3& start) {
    if (!FogHides(*this)) {
        SoundManager::PlayRandomSound("giant-earthquake", Position(), 1.0f, false, 128,
                                      SoundManager::MIXER_GROUP::DEFAULT);
    }
    const std::int32_t facing = directionFacing >= 0.0f ? 1 : -1;
    // The end point just places the crack effect; the damage points are derived separately below.
    const VInt3 end = start + VInt3::right * (facing * QUAKE_LENGTH);
    if (MatchManager::instance().shouldUseEffect) {
        if (engine::Object* crack = Pools::GetEffect("GroundCrack")) {
            crack->setActive(true);
            if (auto* effect = crack->getComponent<EarthquakeEffect>()) effect->Setup(start.vec3(), end.vec3(), 0.8f);
        }
    }
    // Counts from 1 because point 0 would be the impact itself, with no delay. Since a unit is
    // struck once per quake, one standing near the start gets the weaker push of the early points.
    for (std::int32_t i = 1; i <= QUAKE_POINTS; ++i) {
        const QuakePoint q = QuakePointOf(i);
        const VInt3 point = start + VInt3(static_cast<std::int32_t>(q.ahead * facing), 0, 0);
        const float delay = FixedPoint::Q12ToFloat(q.delay);
        const float modifier = FixedPoint::Q12ToFloat(q.pushModifier);
        if (OnMatch()) {
            EarthQuakePointMatch(point, delay, damage, modifier);
        } else {
            EarthQuakePoint(point, delay, damage, modifier);
        }
    }
}

void Giant::EarthQuakePointMatch(const VInt3& position, float delay, float damage, float attackPushPowerModifier) {
    // The timed action runs on every device in the same logic frame, even once the giant is down.
    MatchManager::instance().AddInvok(FixedPoint::FloatToQ12(delay), [this, position, damage, attackPushPowerModifier] {
        // Every point reaches 1 unit to both sides, whatever way the giant faces, and may strike
        // twice as many units as an ordinary blow. The giant's number is read when the point goes
        // off, not when the quake is cast.
        FindTargetsToHit(position, damage, 1.0f, 2 * numberOfUnitsHitAtOnce, false, attackPushPowerModifier);
    });
}

namespace {
// The position is copied because the coroutine resumes after the caller's loop variable is gone.
// The giant is held by reference and has to exist when the wait ends; the routine is started on
// that same giant.
engine::Routine QuakePointAfter(Giant& giant, VInt3 position, float delay, float damage, float modifier) {
    co_await engine::WaitSeconds{delay};
    giant.FindTargetsToHit(position, damage, 1.0f, 2 * giant.numberOfUnitsHitAtOnce, false, modifier);
}
}  // namespace

void Giant::EarthQuakePoint(const VInt3& position, float delay, float damage, float attackPushPowerModifier) {
    startRoutine(QuakePointAfter(*this, position, delay, damage, attackPushPowerModifier));
}

// ---------------------------------------------------------------- the stun

bool Giant::CanCastStun() const {
    // This flag allows the cast without looking at the skin. Otherwise the giant must wear a skin
    // that its side and player may use and that unlocks the extra spell.
    if (canAiCastStun) return true;
    const Skin* skin = currentSkin;
    if (!skin || !MatchManager::instance().CanUseSkin(team ? team->direction : 0, teamPlayerId)) return false;
    return skin->doesUnlockExtraSpell;
}

float Giant::StunCooldown() const {
    // Dividing 1/4096 s by whole seconds leaves a share in 1/4096: half the cooldown gives 2048,
    // or 0.5. The clamp keeps it at 1 afterwards.
    const std::int64_t share = (Now() - Q12(lastStunCast)) / STUN_COOLDOWN;
    return FixedPoint::Q12ToFloat(FixedPoint::IntMath::Clamp01(share));
}

void Giant::CastStun() {
    // Strict, as the cooldown must be exceeded: at exactly its length StunCooldown already shows 1
    // but the cast is still refused.
    if (Now() - Q12(lastStunCast) <= std::int64_t{STUN_COOLDOWN} * 4096) return;
    if (!CanAttack() || !CanCastStun()) return;
    hasHit = false;
    TrackEntry* entry = PlayAnimation(stunAnimation, false, 1.0f, 0, false, true);
    if (unitStatus) {
        // If no animation could be started, the state is still set, with a duration of 0.
        const std::int32_t duration = entry ? FixedPoint::FloatToQ12(entry->duration()) : 0;
        unitStatus->SetState(UnitStatus::STUN, stunAnimation, duration, 0, false,
                             UnitStatus::AnimationEventTime(stunAnimation, type), [this] { Hit(); }, 1.0f, 508);
    }
    if (!FogHides(*this)) {
        SoundManager::PlayRandomSound("giant-activates-earthquake", Position(), 1.5f, false, 0,
                                      SoundManager::MIXER_GROUP::DEFAULT);
        SoundManager::PlayRandomSound("giant-wind-up-earthquake", Position(), 1.5f, false, 128,
                                      SoundManager::MIXER_GROUP::DEFAULT);
    }
    // Reached by casts that really started, so a refused attempt does not restart the cooldown.
    lastStunCast = MatchHandle::time();
}

// ---------------------------------------------------------------- states

bool Giant::IsAttacking(bool /*checkIfCloseToFinishing*/) const {
    if (OnMatch()) {
        const auto s = unitStatus ? unitStatus->GetState(0) : UnitStatus::NONE;
        // HitWithDamage accepts the same two states, so in a match the giant counts as attacking
        // exactly in the states whose blows land.
        return s == UnitStatus::STUN || s == UnitStatus::ATTACK;
    }
    const TrackEntry* e = unit_tracks::Current(*this, 0);
    if (!e) return false;
    const std::int64_t time = Q12(e->animationTime());
    // A swing counts for its first 80 % and the stun below for 90 %. A 2 s swing has 8192 ticks
    // and ends for this test at tick 6553, about 1.6 s.
    if (InList(attackAnimations, e->name())) return time < Q12(e->duration()) * 8 / 10;
    if (e->name() == stunAnimation) {
        return time < static_cast<std::int64_t>(static_cast<double>(e->duration()) * 4096.0 * 9.0 / 10.0);
    }
    return false;
}

bool Giant::IsAtEndOfAttackAnimationAndSoCanNotChangeDirections() const {
    if (OnMatch()) {
        const auto s = unitStatus ? unitStatus->GetState(0) : UnitStatus::NONE;
        // STUN is not listed, so the earthquake cast does not lock the direction through this
        // test.
        return s == UnitStatus::ATTACK || s == UnitStatus::ATTACK_SECEND || s == UnitStatus::ATTACK_WHILEBLOCK;
    }
    const TrackEntry* e = unit_tracks::Current(*this, 0);
    if (!e) return false;
    const std::string& n = e->name();
    if (!InList(attackAnimations, n) && !InList(attackAnimationsSecondLine, n) &&
        !InList(attackWhileBlockingAnimations, n))
        return false;
    // A giant cannot turn from the first moment of its swing until 80 % through it.
    const std::int64_t time = Q12(e->animationTime());
    return time > 0 && time < static_cast<std::int64_t>(static_cast<double>(e->duration()) * 4096.0 * 8.0 / 10.0);
}

void Giant::UpdateHealthBar() {
    if (!Hooks().HasInterface() || !healthBar) return;
    healthBar->UpdateStatus(*this);
    const float max = MaxHealth();
    engine::Object& bar = healthBar->gameObject();
    // Guards the division when the maximum is 0; the bar then shows empty.
    const float share = max != 0.0f ? health / max : 0.0f;
    // A wounded giant keeps its bar up, not only for a while after each blow.
    const bool wounded = health != max || MatchManager::instance().isMultip();
    if (wounded && !bar.activeSelf()) {
        bar.setActive(true);
        healthBar->SetBarAmount(share, 1.0f);
    } else if (!wounded && bar.activeSelf()) {
        bar.setActive(false);
    }
    // Runs after the bar has been shown or hidden, so a bar just switched off is not updated.
    if (bar.activeSelf()) healthBar->SetBarAmount(share, 0.1f);
    SetHealthBarPosition(false);
}

void Giant::Kill(bool isHeadShot, float dir, bool isSpearHeadShot, Unit* inflictor) {
    Unit::Kill(isHeadShot, dir, isSpearHeadShot, inflictor);
}

// ---------------------------------------------------------------- looks

void Giant::SetSlotsFromCampaignData(SkeletonAnimation* skeleton, bool shouldUseCampaignUpgradeLevel) {
    // Leaders and bosses return here and keep their own scale and slots.
    if (type != Type::GIANT || !skeleton) return;
    float scale = 1.0f;
    if (OnMatch()) {
        const std::int64_t level = UpgradeLevel(kHealthUpgrade);
        // With an original scale of 1, a step of 0.25 and level 2 this gives 1.5, and the statue's
        // flat 0.2 makes it 1.7.
        scale = FromQ24(Q24(originalScale.x) + Q12(originalScale.x) * Q12(scaleIncreasePerLevel) * level);
    } else if (shouldUseCampaignUpgradeLevel) {
        scale = originalScale.x * (1.0f + scaleIncreasePerLevel * static_cast<float>(UpgradeLevel(kHealthUpgrade)));
    }
    if (HasStatueBonus()) scale += kBonusScale;

    engine::Transform& figure = skeleton->transform();
    // The sign of x holds the way the figure is mirrored. It is read before the new scale is
    // written, so resizing does not turn the giant round.
    const float sign = figure.localScale().x < 0.0f ? -1.0f : 1.0f;
    figure.setLocalScale({sign * std::fabs(scale), scale, scale});
    if (!OnMatch() && boxCollider2d) {
        engine::Transform& box = boxCollider2d->transform();
        // The collider's first scale is kept once and every later size is taken from it. Scaling
        // the current value instead would make the box grow with each call.
        if (!hasSetBoxColliderScale) {
            originalBoxColliderScale = box.localScale();
            hasSetBoxColliderScale = true;
        }
        box.setLocalScale(originalBoxColliderScale * scale);
    }
    SetHealthBarPosition(true);

    const Skin* skin = currentSkin;
    // The scale above applies with any skin; just the slots depend on a real one.
    if (!skin || skin == Hooks().EmptySkin() || skin->Name() == "Default") return;
    const std::int32_t level = shouldUseCampaignUpgradeLevel
                                   ? MatchManager::instance().GetUpgradeLevel(kHealthUpgrade, team ? team->direction : 0,
                                                                              teamPlayerId)
                                   : GetEnemyTeamUpgradeLevel();
    // Skeletons without a giant helmet slot wear the skin's helmet in the plain one.
    SetSlot(skeleton, SLOT_GIANT_HELMET, SkinAttachment(skin->slot_helm, level));
    SetSlot(skeleton, SLOT_HELMET, SkinAttachment(skin->slot_helm, level));
    SetSlot(skeleton, SLOT_WEAPON, SkinAttachment(skin->slot_weapon, level));
}

void Giant::SetSlotsForSkinSelect(SkeletonGraphic* s, Skin* skin, std::int32_t level) {
    if (type != Type::GIANT || !s || !skin) return;
    const std::string& helm = SkinAttachment(skin->slot_helm, level);
    // Unlike the battle version, the preview falls back to the giant's own gear where the skin has
    // none. For the helmet that fallback fills the plain slot alone.
    if (!helm.empty()) {
        SetSlot(s, SLOT_GIANT_HELMET, helm);
        SetSlot(s, SLOT_HELMET, helm);
    } else {
        SetSlot(s, SLOT_HELMET, slot_helm);
    }
    const std::string& weapon = SkinAttachment(skin->slot_weapon, level);
    SetSlot(s, SLOT_WEAPON, weapon.empty() ? slot_weapon : weapon);
}

// ---------------------------------------------------------------- the boss

void GiantBoss::UpdateLogic() {
    // Restores the original scale before each base step, undoing resizing done since the last one.
    // Anything the base step sets afterwards stands.
    if (skeletonAnimation) skeletonAnimation->transform().setLocalScale(originalScale);
    Unit::UpdateLogic();
}

void GiantBoss::Kill(bool isHeadShot, float dir, bool /*isSpearHeadShot*/, Unit* /*inflictor*/) {
    // Further calls in the same life do nothing, so the boss leaves its team, sounds its death and
    // starts its fall once.
    if (killedThisLife) return;
    killedThisLife = true;
    health = 0.0f;
    SettAllCollider(false);
    // This changes the side's unit list in the middle of a blow, which is why FindTargetsToHit
    // strikes from its own list.
    if (team) team->RemoveUnit(this);
    setEnabled(false);
    if (healthBar) healthBar->gameObject().setActive(false);
    PlayAnimation("", false, 1.0f, 1, false, false);
    if (unitStatus) unitStatus->SetState(UnitStatus::NONE, "", 0, 0, true, 0, nullptr, 1.0f, 15);
    // Brings the playback speed back to normal before the death animation starts, in case it had
    // been slowed or stopped.
    if (skeletonAnimation && skeletonAnimation->hasSkeleton()) skeletonAnimation->state().timeScale = 1.0f;
    if (OnMatch()) {
        // The fraction is cut off here, so a staticDrag of 2.7 counts as 2 in a match, while the
        // offline body below gets the full value.
        if (analogPhysics) analogPhysics->linearDrag = FixedPoint::TruncToInt32(static_cast<double>(staticDrag));
        // Only its fall keeps playing on the match's animation pass; the body never leaves.
        MatchHandle::dieUnit().push_back(this);
    } else {
        if (collider2d) collider2d->setEnabled(false);
        if (rigidbody2d) rigidbody2d->setDrag(staticDrag);
    }
    SoundManager::PlayRandomSound(deathSound, Position(), 1.5f, false, 128, SoundManager::MIXER_GROUP::DEFAULT);
    // Comes last, after the state and animation resets above, which would otherwise act on the
    // fall itself.
    PlayDeathAnimation(isHeadShot, dir, false);
}

}  // namespace ardenfall
