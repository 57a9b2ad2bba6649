#pragma once
// Components that mark an effect template or register a scene's single particle emitter,
// so the battle finds them in a pooled instance or by their static `instance`.
#include <limits>

#include "engine/core/component.h"

namespace engine {
class ParticleSystem;
}

namespace ardenfall {

// Marks arrow-effect templates.
class ArrowEffect : public engine::Component {};

// Marks the "ExplosionGroundScorch" template; the last one started is `instance`.
class ExplosionScorch : public engine::Component {
public:
    static inline ExplosionScorch* instance = nullptr;
    void start() override;
    void onDestroy() override;
};

// The giants' slam dust; the slams move its object to the slam point.
class GroundSlam : public engine::Component {
public:
    engine::ParticleSystem* particleSystem = nullptr;
    static inline GroundSlam* instance = nullptr;
    void start() override;
    void onDestroy() override;
};

// Marks the rain object of a background.
class Rain : public engine::Component {
public:
    void start() override {}
    void update() override {}
};

// The falling-statue effect: the losing statue is put under `statueParent`.
class StatueDeath : public engine::Component {
public:
    engine::Object* statueParent = nullptr;
    void start() override {}
    void update() override {}
};

// The battle's stone-chip emitter. Damaged statues and barricades emit from it at most
// once per 0.3 s of engine time; the lowest float lets the first hit through.
class StoneParticleSystem : public engine::Component {
public:
    engine::ParticleSystem* particleSystem = nullptr;
    static inline StoneParticleSystem* instance = nullptr;
    float lastDamagedTime = std::numeric_limits<float>::lowest();
    void start() override;
    void onDestroy() override;
};

// Particles that must show while a loading scene holds the time scale at 0 run on
// unscaled time first, then follow the time scale from 2 s after the start.
class ParticleSystemToScaledTimeAfterLoad : public engine::Component {
public:
    void start() override;
    void SwitchToScaledTime();
};

}  // namespace ardenfall
