/*
 * Steps the homing shot, the shock zone and the spinning guts, and gives the stone its own blow on
 * top of the arrow's flight. Init of a tracker or a wall stores the ids of the units involved and
 * puts the object on its side's projectile list. UpdateLogic then runs from that list in a match
 * and from update offline, until the object takes itself off the list and deactivates. The stone
 * chooses its splash victims, damages them and remembers the hit for the moment it breaks. The
 * registration functions at the end expose the tunable fields by name.
 */
#include "battle/kinds/projectiles/other_projectiles.h"

#include <algorithm>
#include <cstdint>

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint2.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/engine_clock.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/team.h"
#include "battle/core/units/skin.h"
#include "battle/kinds/ashen_giant/ashen_giant.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "startup/cache/pools.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

using FixedPoint::FloatToFix64;
using FixedPoint::FloatToQ12;
using FixedPoint::VInt2;
using FixedPoint::VInt3;

namespace {

bool InMatch() { return MatchManager::instance().IsOnMatch(); }

void Unlist(Team* side, Projectiles* p) {
    if (side) std::erase(side->projectiles, p);
}

void List(Team* side, Projectiles* p) {
    // The search keeps an object initialised twice from being listed twice, which would step it
    // twice per pass.
    if (!side) return;
    if (std::find(side->projectiles.begin(), side->projectiles.end(), p) == side->projectiles.end())
        side->projectiles.push_back(p);
}

}  // namespace

// ---------------------------------------------------------------- homing shot

void Tracker::Init(Unit* target_, std::int32_t speed_, Unit* inflictor_, float damage_) {
    target = target_;
    speed = speed_;
    inflictor = inflictor_;
    damage = damage_;
    // Unit objects are reused, so the pointer alone does not identify a spawn; the id stored here
    // is compared again in LiveTarget and LiveInflictor.
    targetId_ = target ? target->id : -1;
    inflictorId_ = inflictor ? inflictor->id : -1;
    side_ = inflictor ? inflictor->team : nullptr;
    const VInt3 at(transform().position());
    // Without a target the aim is the shot's own position: the distance is 0 and the first step
    // already counts as arrival.
    lastAim_ = target ? VInt3(target->Position()) + VInt3::up : at;
    currentFramePos = nextFramePos = at;
    canFrameMove = false;
    init = true;
    List(side_, this);
}

Unit* Tracker::LiveTarget() const {
    if (!target || target->id != targetId_ || target->IsDead()) return nullptr;
    return target;
}

Unit* Tracker::LiveInflictor() const {
    // Death is not tested here: an inflictor that died but keeps its id is still credited with the
    // hit.
    if (!inflictor || inflictor->id != inflictorId_) return nullptr;
    return inflictor;
}

float Tracker::HitDirection() const {
    if (const Unit* by = LiveInflictor()) return by->directionFacing;
    // Compares the aim point with the end of the last step; an equal x counts as flying to the
    // right.
    return lastAim_.x >= nextFramePos.x ? 1.0f : -1.0f;
}

void Tracker::UpdateLogic() {
    if (!init) return;
    const bool match = InMatch();
    // In a match the step starts where the last one ended, not where the drawing pass has the
    // object on this device.
    const VInt3 at = match ? nextFramePos : VInt3(transform().position());
    if (const Unit* t = LiveTarget()) lastAim_ = VInt3(t->Position()) + VInt3::up;
    const VInt3 d = lastAim_ - at;
    const std::int32_t dist = d.magnitude();
    const std::int32_t dt = FloatToQ12(MatchHandle::deltaTime());
    // Q12 speed times Q12 seconds gives 2^-24 units. Speed 49152 over 1/64 s (64) is 3145728, and
    // dividing by 4096 leaves a step of 768, or 0.1875 units.
    const std::int32_t reach = speed * dt;
    const std::int32_t step = reach / 4096;
    // A distance equal to the step already counts as arrival, so the shot does not fly past its
    // aim point.
    if (dist > step) {
        VInt3 dir = d;
        dir.NormalizeTo(4096);
        // The direction has length 4096, so scaling by reach / 2^24 gives the step in Q12; 4096 *
        // 0.1875 is 768 again. Using reach rather than step keeps the fraction that the division
        // cut off.
        const VInt3 move = dir * static_cast<float>(static_cast<double>(reach) / 16777216.0);
        const VInt3 to = at + move;
        if (match) {
            currentFramePos = at;
            nextFramePos = to;
            canFrameMove = true;
        } else {
            // Kept up to date offline too, because HitDirection reads it when the inflictor is
            // gone.
            nextFramePos = to;
            transform().setPosition(to.vec3());
        }
        return;
    }
    // The shot leaves the list before it deals damage, so code running inside the hit no longer
    // finds it there. Clearing init makes later steps do nothing until the next Init.
    Unlist(side_, this);
    OnTrackEnter();
    init = false;
    canFrameMove = false;
    gameObject().setActive(false);
}

void Tracker::update() {
    // In a match the list walk does the stepping; stepping here as well would double the shot's
    // speed.
    if (!InMatch()) UpdateLogic();
}

// ---------------------------------------------------------------- fireball

bool FireElementAttack::IsLava() const {
    // Once the inflictor has been rebuilt for another spawn the answer is no, and the shot lands
    // as a plain fireball.
    const Unit* by = LiveInflictor();
    if (!by || by->type != UnitType::ELEMENT_FIRE) return false;
    const Skin* skin = by->GetCurrentSkin();
    return skin && skin->Name() == "lava";
}

void FireElementAttack::OnTrackEnter() {
    Unit* hit = LiveTarget();
    if (!hit) return;
    Unit* by = LiveInflictor();
    const float direction = HitDirection();
    if (IsLava()) {
        Team* enemy = side_ ? side_->enemyTeam : nullptr;
        if (enemy) {
            const VInt3 at(hit->Position());
            // The splash distance is taken on x and y alone, so a difference in z does not count.
            const VInt2 centre(at.x, at.y);
            // A copy: a splash kill takes the unit off the list.
            const std::vector<Unit*> units = enemy->units;
            for (Unit* u : units) {
                if (!u || u == hit || u->IsDead()) continue;
                const VInt3 p(u->Position());
                if ((VInt2(p.x, p.y) - centre).magnitude() > LAVA_SPLASH_RANGE) continue;
                u->Damage(damage * 0.5f, direction, by, false, false, DamageType::NORMAL, false, std::nullopt, true);
            }
        }
        // Added after the splash, so neighbours get half of the base damage: with 20 they take 10
        // and the target 25. Changing the field does not add up over flights, since Init sets it
        // anew.
        damage += 5.0f;
    }
    hit->Damage(damage, direction, by, false, false, DamageType::FIRE, false, std::nullopt, true);
}

// ---------------------------------------------------------------- catapult stone

std::vector<Unit*> EnslaveStone::SplashTargets(const Unit& hit, const VInt3& stonePosition) {
    std::vector<Unit*> out;
    // A barricade has no side: nobody shares its blow.
    if (!hit.team) return out;
    struct Near {
        Unit* unit;
        std::int32_t toStone;
        std::size_t index;
    };
    std::vector<Near> near;
    const VInt3 centre(hit.Position());
    const std::vector<Unit*>& units = hit.team->units;
    for (std::size_t i = 0; i < units.size(); ++i) {
        Unit* u = units[i];
        if (!u || u == &hit || u->IsDead()) continue;
        const VInt3 p(u->Position());
        // Two distances are in use: nearness to the struck unit decides who qualifies, nearness to
        // the stone decides who is picked. Of candidates 3000, 1000 and 2000 from the stone, the
        // last two are taken.
        if ((p - centre).magnitude() > SPLASH_RANGE) continue;
        near.push_back({u, (p - stonePosition).magnitude(), i});
    }
    // Lockstep state: every device must pick the same pair, so ties go by id, then list order.
    std::stable_sort(near.begin(), near.end(), [](const Near& a, const Near& b) {
        if (a.toStone != b.toStone) return a.toStone < b.toStone;
        if (a.unit->id != b.unit->id) return a.unit->id < b.unit->id;
        return a.index < b.index;
    });
    for (std::size_t i = 0; i < near.size() && i < SPLASH_COUNT; ++i) out.push_back(near[i].unit);
    return out;
}

float EnslaveStone::SplashAmount(float amount) {
    // 2048 is half of 4096, so halving and the move to Q12 are one step: 25 becomes 51200, which
    // is 12.5. The cast drops anything finer than 1/4096.
    const std::int64_t half = static_cast<std::int64_t>(static_cast<double>(amount) * 2048.0);
    return static_cast<float>(static_cast<double>(half) / 4096.0);
}

void EnslaveStone::Init(engine::Vec3 arrowVector, float drawPower, Unit* shooter, ArrowType arrowType, bool mark) {
    // Stones are pooled, so the mark of an earlier flight must not carry over into this one.
    isDamage = false;
    ArrowProjectile::Init(arrowVector, drawPower, shooter, arrowType, mark);
    // Set after the base Init so that this pull is the one that remains; -31392 is about -7.66
    // units per second squared along y.
    if (InMatch() && analogPhysics) analogPhysics->gravity = VInt2(0, matchGravity);
}

// The unnamed parameters are ignored: a stone passes fixed values in their place and its own
// canApplyDamageToBack.
void EnslaveStone::Damage(Unit* unit, float amount, float direction, Unit* shooter, bool, bool, DamageType, bool isCrit,
                          bool) {
    if (!unit) return;
    const engine::Vec3 at = Position();
    // Picked before the blow: a kill takes the unit off its side's list.
    const std::vector<Unit*> splash = SplashTargets(*unit, VInt3(at));
    unit->Stun(STUN_TIME, false);
    unit->Damage(amount, direction, shooter, false, true, DamageType::NORMAL, isCrit, at, canApplyDamageToBack);
    const float half = SplashAmount(amount);
    for (Unit* u : splash) {
        u->Stun(STUN_TIME, false);
        u->Damage(half, direction, shooter, false, true, DamageType::NORMAL, isCrit, at, canApplyDamageToBack);
    }
    // Read in SetInActive, where a flight without damage makes the thrower move; it must be set
    // before the stone breaks.
    isDamage = true;
}

void EnslaveStone::SetInActive() {
    // State and position are read before the base call, which may change them. A stone that was
    // already inactive stops after that call, without a second effect or sound.
    const bool breaking = gameObject().activeSelf();
    const engine::Vec3 at = Position();
    ArrowProjectile::SetInActive();
    if (!breaking) return;
    if (engine::Object* rock = Pools::GetEffect("Rock")) rock->transform().setPosition(at);
    SoundManager::PlayRandomSound("rock_slinger_stone_impact", at, 1.0f, false, 128,
                                  SoundManager::MIXER_GROUP::DEFAULT);
    if (InMatch() && !isDamage && inflictor && inflictor->team) {
        const Team* side = inflictor->team;
        // A thrower that is one of its side's two selected units is left alone; only an unselected
        // giant gets shouldChange.
        if (side->unitSelected != inflictor && side->unitSelected2 != inflictor) {
            if (auto* giant = dynamic_cast<AshenGiant*>(inflictor)) giant->shouldChange = true;
        }
    }
    isDamage = false;
}

void EnslaveStone::Rebound() {
    if (isRebouned) return;
    isRebouned = true;
    SetInActive();
}

// ---------------------------------------------------------------- shock zone

void ElectricWall::Init(float endTime_, Unit* unit, float rateTime_, std::int32_t damage_) {
    // Starting lastHurtTime at the present delays the first shock by rateTime. Begun at 10 with
    // rate 0.5 and end 12, and stepped at those exact times, the wall shocks at 10.5, 11 and 11.5;
    // at 12 it expires first.
    initTime = lastHurtTime = MatchHandle::time();
    endTime = endTime_;
    inflictor = unit;
    inflictorId_ = unit ? unit->id : -1;
    rateTime = rateTime_;
    damage = damage_;
    isInited = true;
    init = true;
    side_ = unit ? unit->team : nullptr;
    List(side_, this);
}

void ElectricWall::Expire() {
    Unlist(side_, this);
    isInited = false;
    init = false;
    gameObject().setActive(false);
}

void ElectricWall::UpdateLogic() {
    if (!isInited) return;
    const std::int64_t now = FloatToFix64(MatchHandle::time());
    if (now >= FloatToFix64(endTime)) return Expire();
    if (now < FloatToFix64(lastHurtTime) + FloatToFix64(rateTime)) return;
    // The next interval counts from this step, not from the planned time, so a late step moves
    // later shocks back. It is set before the owner test, so a wall without its owner idles until
    // endTime.
    lastHurtTime = MatchHandle::time();
    // A pooled inflictor rebuilt for another spawn no longer owns this wall.
    Unit* by = inflictor && inflictor->id == inflictorId_ ? inflictor : nullptr;
    Team* enemy = side_ ? side_->enemyTeam : nullptr;
    if (!by || !enemy) return;
    const std::int64_t wx = FloatToFix64(transform().position().x);
    // Copied because a kill during the loop can take a unit off the enemy's list.
    const std::vector<Unit*> units = enemy->units;
    for (Unit* u : units) {
        if (!u || u->IsDead()) continue;
        // Positive when the wall is to the unit's right: wall at 5 and unit at 4 give 4096, within
        // REACH, and a blow of direction +1.
        const std::int64_t dx = wx - FloatToFix64(u->Position().x);
        if ((dx < 0 ? -dx : dx) > REACH) continue;
        u->Damage(static_cast<float>(damage), dx >= 0 ? 1.0f : -1.0f, by, false, false, DamageType::NORMAL, false,
                  std::nullopt, true);
    }
}

void ElectricWall::update() {
    if (!InMatch()) UpdateLogic();
}

// ---------------------------------------------------------------- guts and rocks

void GutSpinner::start() {
    angle_ = engine_clock::RandomRange(0.0f, 10.0f);
    transform().setLocalEulerAngles({0.0f, angle_, 0.0f});
}

void GutSpinner::update() {
    // Uses the engine's frame time, not the match clock. The angle is not wrapped: at turnSpeed
    // 90, half a second adds 45 degrees.
    angle_ += world().time().deltaTime() * turnSpeed;
    transform().setLocalEulerAngles({0.0f, angle_, 0.0f});
}

// ---------------------------------------------------------------- registration

void Tracker::registerComponents() {
    // Both registered values last only until Init, which overwrites them with the launcher's
    // arguments.
    engine::ComponentRegistry::instance()
        .add<Tracker>("Tracker")
        .field("speed", &Tracker::speed)
        .field("damage", &Tracker::damage);
}

void FireElementAttack::registerComponents() {
    engine::ComponentRegistry::instance().add<FireElementAttack>("FireElementAttack").base<Tracker>();
}

void EnslaveStone::registerComponents() {
    // Unlike the tracker's fields, matchGravity is not replaced by Init but read there, so a
    // registered value takes effect in flight.
    engine::ComponentRegistry::instance()
        .add<EnslaveStone>("EnslaveStone")
        .base<ArrowProjectile>()
        .field("matchGravity", &EnslaveStone::matchGravity);
}

void ElectricWall::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<ElectricWall>("ElectricWall")
        .field("rateTime", &ElectricWall::rateTime)
        .field("damage", &ElectricWall::damage);
}

void GutSpinner::registerComponents() {
    engine::ComponentRegistry::instance().add<GutSpinner>("GutSpinner").field("turnSpeed", &GutSpinner::turnSpeed);
}

void RockProjectile::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<RockProjectile>("RockProjectile")
        .field("hitParticlesFront", &RockProjectile::hitParticlesFront)
        .field("hitParticlesBack", &RockProjectile::hitParticlesBack)
        .field("minThrowAngle", &RockProjectile::minThrowAngle)
        .field("maxThrowAngle", &RockProjectile::maxThrowAngle)
        .field("rotationSpeed", &RockProjectile::rotationSpeed);
}

// Tracker comes before FireElementAttack, which names it as its base; keep a base ahead of its
// derived kinds when adding one.
void RegisterOtherProjectiles() {
    Tracker::registerComponents();
    FireElementAttack::registerComponents();
    EnslaveStone::registerComponents();
    ElectricWall::registerComponents();
    GutSpinner::registerComponents();
    RockProjectile::registerComponents();
}

}  // namespace ardenfall
