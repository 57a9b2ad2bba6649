/*
 * Runs the turret spell and the beams it fires. TurretPower heals the statue when cast, then on
 * each logic step shows the turret part, fires a pooled LazerBeam at the enemy's front unit when
 * the wait and the range allow, and drops beams that have gone out. Offline a beam steps itself
 * from its engine callbacks; in a match the turret steps it. Times and positions are worked out in
 * 1/4096 steps, and life tokens guard pointers to pooled or destroyed objects.
 */
#include "battle/kinds/spells/statue_turret.h"

#include <algorithm>
#include <cmath>

#include "battle/core/battle.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/statue.h"
#include "battle/core/structures/statue_skin.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/animation.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "startup/cache/pools.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

using FixedPoint::VInt3;

namespace {

bool OnMatch() { return MatchManager::instance().isOnMatch; }
// Onto the 1/4096 grid: 1.5 becomes 6144, and FromQ12 turns 6144 back into 1.5.
std::int64_t Q12(float v) { return FixedPoint::FloatToFix64(v); }
std::int64_t Now() { return Q12(MatchHandle::time()); }
float FromQ12(std::int64_t v) { return static_cast<float>(v) / 4096.0f; }

// 10 units in 1/4096.
constexpr std::int64_t kTurretReach = 40960;
// The closing sound starts this long (1/4096 s) before the lines go.
constexpr std::int64_t kCloseSoundLead = 1064;

constexpr const char* kBeamEffect = "LazerBeam";
constexpr const char* kTurretPartEffect = "StatueTurretTower";

engine::Vec2 Flat(const VInt3& v) { return {v.fx(), v.fy()}; }

}  // namespace

// ================================================================ the beam

void LazerBeam::start() {
    if (lazerRenderer) lazerRenderer->setSortingLayer("Stage");
    if (lazerRenderer2) lazerRenderer2->setSortingLayer("Stage");
}

Unit* LazerBeam::Target() const {
    // The token is tested before the unit is read, as the unit may be gone. The life number then
    // rules out a pooled unit that has come back as a new one.
    if (!target_ || !targetAlive_ || !*targetAlive_ || target_->life != targetLife_) return nullptr;
    return target_;
}

// Resets everything a reused beam may carry from its last shot. Without a statue it returns before
// changing anything, so the caller checks for the statue first.
void LazerBeam::Init(Unit* unit, float damagePerSecond_, Team* side) {
    if (!side || !side->statue) return;
    target_ = unit;
    targetLife_ = unit ? unit->life : 0;
    targetAlive_ = unit ? unit->lifeToken() : nullptr;
    damagePerSecond = damagePerSecond_;
    team = side;
    if (groundSmoke) {
        groundSmoke->stop(true);
        groundSmoke->clear();
    }

    Statue& statue = *side->statue;
    // The lines start at the turret part when the statue has one, which is why UpdateLogic
    // switches the part on before it shoots.
    const VInt3 base = statue.towerPowerAnimator ? VInt3(statue.towerPowerAnimator->transform().position())
                                                 : VInt3(statue.Position());
    // The depth comes from the statue's y less about a tenth of a unit: y = 2 gives 8192 - 409 =
    // 7783. It replaces the z taken from the base.
    const std::int32_t depth = static_cast<std::int32_t>(Q12(statue.Position().y) - 409);
    lazerOrigin = base + VInt3(0, 40, 0);
    lazerOrigin2 = base + VInt3(573, 40, 0);
    lazerOrigin.z = depth;
    lazerOrigin2.z = depth;

    // Both numbers are drawn with or without a unit, so a shot uses the same count of draws either
    // way.
    const float m = MatchHandle::Range(0.0f, 1.0f);
    const float o = MatchHandle::Range(0.0f, 1.0f);
    const VInt3 at = unit ? VInt3(unit->Position()) : VInt3();
    // The beam sweeps across the target from A to B. With m = 0.5, o = 0.25 and a unit at (10, 2),
    // it goes from (10.5, 2.25) to (9.5, 1.75).
    const VInt3 sweep(m, o, 0.0f);
    lazerEndpointA = at + sweep;
    lazerEndpointB = at - sweep;

    // Counts as a hit made now, so the first damage comes only after one full damageFrequency.
    lastDamageTime = MatchHandle::time();
    if (lazerRenderer) lazerRenderer->setEnabled(true);
    if (lazerRenderer2) lazerRenderer2->setEnabled(true);
    t = 0.0f;
    endSoundPlayed = false;
    // Drawn at once, or a pooled beam would show the points of its last shot until the next step.
    SetRendererPositions(lazerEndpointA);
    if (groundSmoke) groundSmoke->play();
    if (engine::AudioSource* hum = SoundSource(0)) {
        // A random clip is picked only for a source with neither a clip nor a path. It stays on
        // the pooled object, so later shots reuse it.
        if (!hum->clip() && hum->clipPath().empty()) hum->setClip(SoundManager::RetrieveRandomSoundOfType("LazerHum"));
        if (hum->clip()) hum->play();
    }
    if (engine::AudioSource* fire = SoundSource(1)) {
        if (!fire->clip() && fire->clipPath().empty()) fire->setClip(SoundManager::RetrieveRandomSoundOfType("LazerFire"));
        if (fire->clip()) fire->play();
    }
}

void LazerBeam::SetRendererPositions(VInt3 endPoint) {
    // Every frame: the two points are set in place, no list is made.
    const auto draw = [&endPoint](engine::LineRenderer* line, const VInt3& origin) {
        if (!line) return;
        if (line->positions().size() != 2) {
            line->setPositions({Flat(origin), Flat(endPoint)});
            line->setPositionCount(2);
            return;
        }
        line->setPosition(0, Flat(origin));
        line->setPosition(1, Flat(endPoint));
    };
    draw(lazerRenderer, lazerOrigin);
    draw(lazerRenderer2, lazerOrigin2);
    if (groundSmoke) groundSmoke->gameObject().transform().setPosition(endPoint.vec3());
}

// The swept share of the path is t / lazerLifeTime on the 1/4096 grid; 16777216 is 4096 squared.
// For t = 0.75 and a life of 1.5, 12582912 / 6144 = 2048, which is halfway. The clamp holds the
// end at B after the life has passed, and a zero life stays at A instead of dividing by zero.
VInt3 LazerBeam::EndPoint() const {
    const std::int64_t life = Q12(lazerLifeTime);
    const std::int64_t swept = life == 0 ? 0 : FixedPoint::TruncToInt64(static_cast<double>(t) * 16777216.0) / life;
    const std::int64_t f = std::clamp<std::int64_t>(swept, 0, 4096);
    return VInt3::Lerp(lazerEndpointA, lazerEndpointB, FromQ12(f));
}

bool LazerBeam::IsRunning() const { return gameObject().activeSelf(); }

engine::AudioSource* LazerBeam::SoundSource(std::size_t index) const {
    if (!sounds_.found) {
        // Pooled: the object and its children stay the same through every shot.
        sounds_.list = gameObject().getComponentsInChildren<engine::AudioSource>(true);
        sounds_.found = true;
    }
    // The order of the sources in the object's tree decides their role, so moving a child changes
    // which sound plays. A missing source gives null, which the callers check.
    return index < sounds_.list.size() ? sounds_.list[index] : nullptr;
}

void LazerBeam::UpdateLogic() {
    // Time is added in whole 1/4096 steps: a frame of 1/60 s adds 68 of them.
    t = FromQ12(Q12(t) + Q12(MatchHandle::deltaTime()));
    if (lazerRepeatingSound) {
        // Fast-forwarded play (time scale 2 and up) keeps the hum quiet.
        const engine::World* w = engine::World::currentOrNull();
        const float scale = w ? w->time().timeScale() : 1.0f;
        // Halves round to even: a scale of 1.5 gives 0 and keeps the hum, 1.6 gives 1 and mutes
        // it. A scale of 0 gives -1 and mutes it as well.
        const bool normalSpeed = std::nearbyint(scale - 1.0f) == 0.0f;
        lazerRepeatingSound->setEnabled(OnMatch() || normalSpeed);
    }
    SetRendererPositions(EndPoint());

    if (Unit* aim = Target()) {
        VInt3 velocity;
        if (OnMatch()) {
            if (aim->analogPhysics) {
                const FixedPoint::VInt2 v = aim->analogPhysics->Velocity();
                // Whole numbers are taken as raw 1/4096 values, while the float form below is
                // converted; the type of the last argument must match the source.
                velocity = VInt3(v.x, v.y, 0);
            }
        } else if (aim->rigidbody2d) {
            const engine::Vec2 v = aim->rigidbody2d->velocity();
            velocity = VInt3(v.x, v.y, 0.0f);
        }
        // Only B follows the moving target, so the sweep bends towards it. The lines were already
        // drawn above, so the shift shows at the next step.
        lazerEndpointB = lazerEndpointB + velocity * MatchHandle::deltaTime();
    }

    const std::int64_t life = Q12(lazerLifeTime);
    const std::int64_t now = Q12(t);
    // With a life of 1.5 s this is reached after 6144 - 1064 = 5080 steps, about 1.24 s. The flag
    // keeps the sound to one play per shot.
    if (now > life - kCloseSoundLead && !endSoundPlayed) {
        endSoundPlayed = true;
        if (engine::AudioSource* close = SoundSource(2)) {
            if (!close->clip() && close->clipPath().empty())
                close->setClip(SoundManager::RetrieveRandomSoundOfType("LazerClose"));
            if (close->clip()) close->play();
        }
    }
    // The first line's enabled state doubles as the once-only mark for this step.
    if (now > life && lazerRenderer && lazerRenderer->enabled()) {
        lazerRenderer->setEnabled(false);
        if (lazerRenderer2) lazerRenderer2->setEnabled(false);
        if (engine::AudioSource* hum = SoundSource(0)) hum->stop();
        if (groundSmoke) groundSmoke->play();
    }
    // The smoke gets as long again as the lines had: a 1.5 s beam is put away after 3 s. Going
    // inactive is also what makes IsRunning false and lets the turret drop the beam.
    if (now > life * 2) gameObject().setActive(false);
}

void LazerBeam::FixedUpdateLogic() {
    Unit* aim = Target();
    if (!aim) return;
    // The wait must be exceeded, not just met. At 100 damage per second and a wait of 0.1 s, each
    // hit takes about 10.
    if (Now() - Q12(lastDamageTime) <= Q12(damageFrequency)) return;
    // Q12 × Q12 gives Q24; one shift back keeps the amount on the 1/4096 grid.
    const std::int64_t amount = Q12(damagePerSecond) * Q12(damageFrequency) / 4096;
    const float direction = team ? static_cast<float>(team->direction) : 1.0f;
    aim->Damage(FromQ12(amount), direction, nullptr, false, true, DamageType::NORMAL, false, std::nullopt, false);
    lastDamageTime = MatchHandle::time();
}

void LazerBeam::End() {
    if (lazerRenderer) lazerRenderer->setEnabled(false);
    if (lazerRenderer2) lazerRenderer2->setEnabled(false);
    if (engine::AudioSource* hum = SoundSource(0)) hum->stop();
    if (groundSmoke) groundSmoke->stop(true);
    // Dropping the target keeps a pooled beam from holding on to an old unit.
    target_ = nullptr;
    targetAlive_.reset();
    gameObject().setActive(false);
}

void LazerBeam::update() {
    // In a match TurretPower::UpdateLogic makes this call; doing it here too would run the beam at
    // double speed.
    if (!OnMatch()) UpdateLogic();
}

void LazerBeam::fixedUpdate() {
    if (!OnMatch()) FixedUpdateLogic();
}

void LazerBeam::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<LazerBeam>("LazerBeam")
        .field("lazerLifeTime", &LazerBeam::lazerLifeTime)
        .field("damageFrequency", &LazerBeam::damageFrequency)
        .field("lazerRenderer", &LazerBeam::lazerRenderer)
        .field("lazerRenderer2", &LazerBeam::lazerRenderer2)
        .field("lazerRepeatingSound", &LazerBeam::lazerRepeatingSound)
        .field("groundSmoke", &LazerBeam::groundSmoke);
}

// ================================================================ the turret

float TurretPower::Cooldown() const { return CooldownDoubledBy(&StatueSkin::hasMagicSpellsBonus); }

bool TurretPower::AiShouldCast(Team* side) const {
    if (!side || !side->statue || !side->enemyTeam) return false;
    if (side->enemyTeam->stance != Team::Stance::ATTACK) return false;
    // Distance in x only, whichever side the enemy is on. Exactly 10 units is already too far.
    const std::int64_t dx = Q12(side->enemyTeam->averageMilitaryPositionX) - Q12(side->statue->Position().x);
    return (dx < 0 ? -dx : dx) < kTurretReach;
}

void TurretPower::Cast() {
    SoundManager::PlaySoundUserInterface("StatueTurret", 1.0f);
    if (team && team->statue) {
        Statue& statue = *team->statue;
        const float healed = FromQ12(Q12(statue.health) + Q12(healthIncrease));
        // Healing stops at the maximum: 2500 of 3000 plus 1000 gives 3000.
        statue.health = std::min(healed, statue.MaxHealth());
    }
    // The beam list starts empty with the object; a beam fired in the frame before this
    // (a match runs the cast a frame late) stays listed, or nothing would drive it.
}

engine::Object* TurretPower::TurretAnimator() const {
    if (!team || !team->statue) return nullptr;
    return team->statue->towerPowerAnimator;
}

// Called with true on every logic step, so it takes a part and switches it on only when needed.
// Called with false from onDestroy.
void TurretPower::SetAnimatorActive(bool on) {
    if (!team || !team->statue) return;
    // At the battle's end the statue may be destroyed while team->statue still points to it; the
    // token has to be tested before the statue is touched.
    if (!on && statueAlive_ && !*statueAlive_) return;
    Statue& statue = *team->statue;
    if (on && !statueAlive_) statueAlive_ = statue.lifeToken();
    if (on && !statue.towerPowerAnimator) {
        // The statue templates carry no turret part of their own: one comes from the pool
        // and sits on top of the statue while the turret runs.
        engine::Object* part = Pools::GetEffect(kTurretPartEffect);
        if (!part) return;
        float half = 0.0f;
        const engine::Vec3 centre = statue.BodyCentre(&half);
        part->transform().setPosition({centre.x, centre.y + half, centre.z});
        part->transform().setLocalScale({statue.directionFacing < 0 ? -1.0f : 1.0f, 1.0f, 1.0f});
        statue.towerPowerAnimator = part;
        pooledAnimator_ = true;
        animatorAlive_ = part->lifeToken();
    }
    engine::Object* part = statue.towerPowerAnimator;
    if (!part || (animatorAlive_ && !*animatorAlive_)) return;
    if (part->activeSelf() != on) part->setActive(on);
    // A part from the pool is also taken off the statue, since the pool may hand it to another
    // user. A part the statue owns is only switched off.
    if (!on && pooledAnimator_) {
        statue.towerPowerAnimator = nullptr;
        pooledAnimator_ = false;
        animatorAlive_.reset();
    }
}

// Reads the beam itself only on the first call, so that call must come while the beam surely
// exists. Later calls look at the stored token alone.
bool TurretPower::Alive(LazerBeam* beam) {
    auto it = beamAlive_.find(beam);
    // A beam is listed in the frame it is fired, alive: its token is taken when first seen.
    if (it == beamAlive_.end()) it = beamAlive_.emplace(beam, beam->lifeToken()).first;
    return *it->second;
}

void TurretPower::Shoot(Unit* front) {
    if (engine::Object* part = TurretAnimator())
        if (auto* animator = part->getComponentInChildren<engine::Animator>()) animator->SetTrigger("Fire");
    engine::Object* effect = Pools::GetEffect(kBeamEffect);
    LazerBeam* beam = effect ? effect->getComponent<LazerBeam>() : nullptr;
    if (!beam) {
        // An effect without the beam component is switched off again. The shot time stays as it
        // was, so the next step tries once more.
        if (effect) effect->setActive(false);
        return;
    }
    float damage = std::trunc(turretAttackDamage);
    Battle* battle = Battle::Controlled();
    // Offline the enemy's turret hits at 60 percent: 100 becomes 60.
    if (!OnMatch() && battle && team == battle->EnemyTeam) damage = std::trunc(turretAttackDamage * 0.6f);
    beam->Init(front, damage, team);
    // The pool may return a beam that went out but is still listed. A second entry would step it
    // twice per frame.
    if (std::find(lazerBeams.begin(), lazerBeams.end(), beam) == lazerBeams.end()) lazerBeams.push_back(beam);
    Alive(beam);
    _lastShootTime = MatchHandle::time();
    ++shots;
}

void TurretPower::DropPutAwayBeams() {
    std::erase_if(lazerBeams, [this](LazerBeam* b) {
        // Alive comes first: a destroyed beam must not be asked whether it runs.
        if (Alive(b) && b->IsRunning()) return false;
        // Without this, a new beam at the same address would be judged by the old token.
        Forget(b);
        return true;
    });
}

void TurretPower::EndBeams() {
    for (LazerBeam* b : lazerBeams)
        if (Alive(b) && b->IsRunning()) b->End();
    lazerBeams.clear();
    beamAlive_.clear();
}

void TurretPower::UpdateLogic() {
    Spell::UpdateLogic();
    if (!team || !team->statue) return;
    if (OnMatch() && IsFinishedCasting()) {
        // Only this turret drives its beams in a match: they end with it.
        EndBeams();
        return;
    }
    SetAnimatorActive(true);
    const Team* enemy = team->enemyTeam;
    Unit* front = enemy ? enemy->mostForwardUnit : nullptr;
    // _lastShootTime starts at 0, so the first shot needs no wait once the match clock is past
    // turretAttackSpeed.
    if (front && Now() - Q12(_lastShootTime) > Q12(turretAttackSpeed)) {
        const VInt3 gap = VInt3(front->Position()) - VInt3(team->statue->Position());
        if (gap.magnitude() < Q12(attackRange)) Shoot(front);
    }
    // Clears beams that went out since the last step; the second call below catches those that run
    // out during this one.
    DropPutAwayBeams();
    if (!OnMatch()) return;
    // Includes a beam fired just above, which thus makes its first step in the same frame.
    for (std::size_t i = 0; i < lazerBeams.size(); ++i)
        if (Alive(lazerBeams[i]) && lazerBeams[i]->IsRunning()) lazerBeams[i]->UpdateLogic();
    DropPutAwayBeams();
}

// Has no match check. If a beam's own fixedUpdate runs at the same moment offline, lastDamageTime
// keeps the second call from hitting again.
void TurretPower::FxiedUpdateLogic() {
    if (IsFinishedCasting()) return;
    for (std::size_t i = 0; i < lazerBeams.size(); ++i)
        if (Alive(lazerBeams[i]) && lazerBeams[i]->IsRunning()) lazerBeams[i]->FixedUpdateLogic();
}

void TurretPower::onDestroy() {
    // Offline the beams are left to burn out by themselves.
    if (OnMatch()) EndBeams();
    if (Battle::Controlled()) SetAnimatorActive(false);
    Spell::onDestroy();
}

void TurretPower::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<TurretPower>("TurretPower")
        .base<Spell>()
        .field("turretAttackSpeed", &TurretPower::turretAttackSpeed)
        .field("turretAttackDamage", &TurretPower::turretAttackDamage)
        .field("attackRange", &TurretPower::attackRange)
        .field("healthIncrease", &TurretPower::healthIncrease);
}

void RegisterStatueTurret() {
    LazerBeam::registerComponents();
    TurretPower::registerComponents();
}

}  // namespace ardenfall
