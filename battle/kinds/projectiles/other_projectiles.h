#pragma once
// The battle's smaller projectiles beside the arrow:
//   Tracker            a homing shot that flies straight at a unit and hits on arrival
//   FireElementAttack  the fire element's fireball (pool "FireAttack"), a tracker with its own hit
//   EnslaveStone       the catapult giant's stone (pool "Stone"): an arrow that stuns, splashes
//                      and breaks on impact, showing the "Rock" effect
//   ElectricWall       a standing zone that shocks enemies near its x at a fixed rate
//   GutSpinner         the spin of the thrown "Guts" of the undead thrower (decoration)
//   RockProjectile     data of rock throws; nothing reads it
// All come from the effect pools and run on the main thread; in a match every rule that
// changes the battle is on the 1/4096 grid.
#include <cstdint>
#include <vector>

#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/projectiles/projectiles.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/projectiles/arrow_projectile.h"
#include "engine/core/component.h"

namespace ardenfall {

class Team;

// A homing shot. Init appends it to the inflictor's side's projectile list, which the match
// logic pass walks; offline the engine's frame callback steps it.
class Tracker : public Projectiles {
public:
    Unit* inflictor = nullptr;
    Unit* target = nullptr;
    // Q12 world units per second.
    std::int32_t speed = 0;
    float damage = 0.0f;

    Tracker() { projectileType = ProjectileType::TRACKER; }

    // The caller places the object first.
    virtual void Init(Unit* target, std::int32_t speed, Unit* inflictor, float damage);
    // One homing step: toward one unit above the target, or, once the target's life has ended,
    // toward the last aim point; arrival takes it off the list, hits and deactivates it.
    void UpdateLogic() override;
    // The hit on arrival; nothing for a plain tracker.
    virtual void OnTrackEnter() {}

    // The target of this shot while it is the same life of that unit: a dead target still
    // counts (the shot lands on the body), a pooled unit rebuilt for a new spawn does not.
    Unit* LiveTarget() const;
    const FixedPoint::VInt3& LastAim() const { return lastAim_; }

    // The inflictor while it is the spawn that launched this shot.
    Unit* LiveInflictor() const;

    void update() override;
    static void registerComponents();

protected:
    // The inflictor's facing, or the way the shot flew without it.
    float HitDirection() const;
    // The side that launched the shot: its projectile list holds it.
    Team* side_ = nullptr;

private:
    std::int32_t targetId_ = -1;
    std::int32_t inflictorId_ = -1;
    FixedPoint::VInt3 lastAim_;
};

// The fire element's fireball.
class FireElementAttack : public Tracker {
public:
    // Launch speeds of the fire element's fireball, plain and with its "lava" skin.
    static constexpr std::int32_t SPEED = 49152;
    static constexpr std::int32_t LAVA_SPEED = 98304;
    // A lava fireball splashes enemies nearer than this (Q12, under one unit) to its target.
    static constexpr std::int32_t LAVA_SPLASH_RANGE = 4095;

    void OnTrackEnter() override;
    // The inflictor is a fire element wearing its "lava" skin.
    bool IsLava() const;

    static void registerComponents();
};

// The catapult giant's stone.
class EnslaveStone : public ArrowProjectile {
public:
    static constexpr float STUN_TIME = 2.0f;
    // Units of the struck unit's side this near to it (Q12) share the blow.
    static constexpr std::int32_t SPLASH_RANGE = 4096;
    static constexpr std::size_t SPLASH_COUNT = 2;

    // This flight has damaged a unit.
    bool isDamage = false;
    // The stone's pull in a match (Q12 units per second squared, from its template). The
    // thrower aims a stone at 1.25 times the draw with half the match gravity, so a stone falls
    // 1.25^2 / 2 as fast as that gravity to land where it was aimed.
    std::int32_t matchGravity = -31392;

    void Init(engine::Vec3 arrowVector, float drawPower, Unit* shooter, ArrowType arrowType, bool mark) override;

    void Damage(Unit* unit, float amount, float direction, Unit* shooter, bool isHead, bool isBlockable,
                DamageType damageType, bool isCrit, bool canApplyDamageToback) override;
    // Breaks: the arrow's SetInActive, the "Rock" effect and its sound; in a match a flight that
    // hurt nobody tells its AI-driven thrower to move.
    void SetInActive() override;
    // Does not fly back: breaks at once.
    void Rebound() override;

    // The two (SPLASH_COUNT) units that share a blow on `hit`: the others of its side within
    // SPLASH_RANGE of it, nearest to `stonePosition` first, equal distances by unit id then by
    // list order. A unit without a side (a barricade) shares with nobody.
    static std::vector<Unit*> SplashTargets(const Unit& hit, const FixedPoint::VInt3& stonePosition);
    // Half the amount on the Q12 grid.
    static float SplashAmount(float amount);

    static void registerComponents();
};

// A standing shock zone: every rateTime seconds it hurts each living enemy of its inflictor
// within 1.5 units of its x, at any depth, until endTime (match time). Init also puts it on the
// inflictor's side's projectile list so that a match steps it.
class ElectricWall : public Projectiles {
public:
    // Under 1.5 units, Q12.
    static constexpr std::int32_t REACH = 6143;

    bool isInited = false;
    float initTime = 0.0f;
    float rateTime = 0.5f;
    float lastHurtTime = 0.0f;
    float endTime = 0.0f;
    std::int32_t damage = 16;
    Unit* inflictor = nullptr;

    ElectricWall() { projectileType = ProjectileType::ELECTRIC_WALL; }

    void Init(float endTime, Unit* unit, float rateTime, std::int32_t damage);
    void UpdateLogic() override;

    void update() override;
    static void registerComponents();

private:
    void Expire();
    std::int32_t inflictorId_ = -1;
    Team* side_ = nullptr;
};

// The thrown guts' spin: a random start angle, then turnSpeed degrees a second of engine time.
class GutSpinner : public engine::Component {
public:
    float turnSpeed = 1.0f;

    void start() override;
    void update() override;
    static void registerComponents();

private:
    float angle_ = 0.0f;
};

// Template data of rock throws; nothing reads it.
class RockProjectile : public engine::Component {
public:
    engine::Object* hitParticlesFront = nullptr;
    engine::Object* hitParticlesBack = nullptr;
    float minThrowAngle = 0.0f;
    float maxThrowAngle = 0.0f;
    float rotationSpeed = 0.0f;

    static void registerComponents();
};

// Shorter names used by the pools and templates.
using FireAttack = FireElementAttack;
using Guts = GutSpinner;
using Rock = RockProjectile;

// Registers every component above.
void RegisterOtherProjectiles();

}  // namespace ardenfall
