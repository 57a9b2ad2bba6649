#pragma once
// The statue turret: heals the side's statue once and, while it lives, fires laser beams
// from the statue at the enemy's front unit when it comes within range.
//
// A beam is a pooled "LazerBeam" effect. Offline it runs on its own engine callbacks; in a
// match the turret drives its beams once per logic frame, so when it ends in a match it ends
// its beams with it: nothing would drive them after, and they would hang on screen humming.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "battle/core/fixedpoint/vint3.h"
#include "battle/kinds/spells/cast_step.h"
#include "engine/core/component.h"
#include "engine/render/fwd.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class LineRenderer;
}  // namespace engine

namespace ardenfall {

class Unit;

class LazerBeam : public engine::Component {
public:
    float lazerLifeTime = 1.5f;
    float damageFrequency = 0.1f;
    float lastDamageTime = 0.0f;
    float damagePerSecond = 0.0f;
    FixedPoint::VInt3 lazerOrigin;
    FixedPoint::VInt3 lazerOrigin2;
    FixedPoint::VInt3 lazerEndpointA;
    FixedPoint::VInt3 lazerEndpointB;
    engine::LineRenderer* lazerRenderer = nullptr;
    engine::LineRenderer* lazerRenderer2 = nullptr;
    engine::AudioSource* lazerRepeatingSound = nullptr;
    engine::ParticleSystem* groundSmoke = nullptr;
    float t = 0.0f;
    bool endSoundPlayed = false;
    Team* team = nullptr;

    // Nothing when the side has no statue.
    void Init(Unit* target, float damagePerSecond, Team* team);
    // The unit fired at while it is the same life of that pooled unit; null once it is not.
    Unit* Target() const;
    // Where the lines end now.
    FixedPoint::VInt3 EndPoint() const;
    // Whether the beam still burns or smoulders (its object is active).
    bool IsRunning() const;

    void UpdateLogic();
    void FixedUpdateLogic();
    // Put away now: lines off, hum stopped, object back to its pool.
    void End();

    void start() override;
    void update() override;
    void fixedUpdate() override;

    static void registerComponents();

private:
    void SetRendererPositions(FixedPoint::VInt3 endPoint);
    engine::AudioSource* SoundSource(std::size_t index) const;

    // The sound sources among the object's descendants (hum, fire, close), found once per
    // object: a copy (a pool's clone) looks for its own.
    struct SoundSources {
        std::vector<engine::AudioSource*> list;
        bool found = false;
        SoundSources() = default;
        SoundSources(const SoundSources&) {}
        SoundSources& operator=(const SoundSources&) {
            list.clear();
            found = false;
            return *this;
        }
    };
    mutable SoundSources sounds_;
    // A pooled unit outlives its lives: the beam holds the one life it was fired at.
    Unit* target_ = nullptr;
    std::uint32_t targetLife_ = 0;
    std::shared_ptr<bool> targetAlive_;
};

class TurretPower : public CastStep {
public:
    float turretAttackSpeed = 2.0f;
    float turretAttackDamage = 100.0f;
    float attackRange = 8.0f;
    float healthIncrease = 1000.0f;
    float _lastShootTime = 0.0f;
    std::vector<LazerBeam*> lazerBeams;

    float Cooldown() const override;
    bool AiShouldCast(Team* side) const override;
    void onDestroy() override;
    void UpdateLogic() override;
    void FxiedUpdateLogic() override;

    // Shots fired by this turret.
    std::int32_t shots = 0;
    // The statue's turret part while this turret runs (one from the pool when the statue has
    // none of its own).
    engine::Object* TurretAnimator() const;

    static void registerComponents();

protected:
    // The interface sound and the statue's heal (at a logic frame in a match).
    void Cast() override;

private:
    void Shoot(Unit* front);
    void SetAnimatorActive(bool on);
    void DropPutAwayBeams();
    void EndBeams();

    // Whether a listed beam's object still exists (the world may go first at the end).
    bool Alive(LazerBeam* beam);
    void Forget(LazerBeam* beam) { beamAlive_.erase(beam); }

    std::map<LazerBeam*, std::shared_ptr<bool>> beamAlive_;
    std::shared_ptr<bool> animatorAlive_;
    // The statue the part was put on: at the battle's end it may go before the turret.
    std::shared_ptr<bool> statueAlive_;
    bool pooledAnimator_ = false;
};

void RegisterStatueTurret();

}  // namespace ardenfall
