#pragma once
// Marker components of effect templates, and scene emitters that hold themselves in a
// static `instance` while they live. Of these the battle reads only the stone-chip emitter.
#include <limits>

#include "engine/core/component.h"
#include "engine/render/fwd.h"

namespace ardenfall {

// Marks arrow-effect templates; nothing looks for the mark.
class ArrowEffect : public engine::Component {};

// Marks the "ExplosionGroundScorch" template; the last one started is `instance`.
class ExplosionScorch : public engine::Component {
public:
    static inline ExplosionScorch* instance = nullptr;
    void start() override;
    void onDestroy() override;
};

// The giants' slam dust emitter: on start it takes its object's particle system and becomes
// `instance`. Nothing in the battle moves or fires it.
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

// Marks the falling-statue effect; `statueParent` comes from the template and nothing reads it.
class StatueDeath : public engine::Component {
public:
    engine::Object* statueParent = nullptr;
    void start() override {}
    void update() override {}
};

// The battle's stone-chip emitter: statues and barricades that are hit, and barricades that
// fall, emit their chips from it. `lastDamagedTime` starts at the lowest float so the first
// hit always shows.
class StoneParticleSystem : public engine::Component {
public:
    engine::ParticleSystem* particleSystem = nullptr;
    static inline StoneParticleSystem* instance = nullptr;
    float lastDamagedTime = std::numeric_limits<float>::lowest();
    void start() override;
    void onDestroy() override;
};

// For particles that must show while a loading scene holds the time scale at 0 (their
// template puts them on unscaled time): 2 s of scaled time after start, they follow the
// time scale again. While the scale stays at 0 the switch waits.
class ParticleSystemToScaledTimeAfterLoad : public engine::Component {
public:
    void start() override;
    void SwitchToScaledTime();
};

}  // namespace ardenfall
