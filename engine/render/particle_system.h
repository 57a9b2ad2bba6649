#pragma once
// Particle emitter and its simulation: emission rate and bursts, lifetime, start speed,
// size and colour, gravity, colour and size over lifetime, world or local space. Each
// system has its own seeded random source, so a burst at a fixed seed and time always
// looks the same (the screenshot test relies on it). Visual only; never decides a match.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

struct FloatRange {
    float min = 0, max = 0;
    FloatRange() = default;
    FloatRange(float v) : min(v), max(v) {}  // NOLINT: a constant is a range of one value
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

enum class SimulationSpace { Local, World };

struct ParticleBurst {
    float time = 0;
    int count = 10;
};

struct ParticleSettings {
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;
    FloatRange startLifetime{1.0f};
    FloatRange startSpeed{2.0f};
    FloatRange startSize{0.2f};
    FloatRange startRotation{0.0f};  // radians
    Color startColor = Color::white();
    float gravity = 0.0f;  // world units per second², downwards
    SimulationSpace space = SimulationSpace::World;
    int maxParticles = 500;
    float rateOverTime = 0.0f;
    std::vector<ParticleBurst> bursts;
    // Emission shape: a circle of this radius; directions within ±arc/2 around arcCenter (radians).
    float shapeRadius = 0.0f;
    float arc = 6.2831853f;
    float arcCenter = 1.5707963f;
    Gradient colorOverLifetime;
    bool useColorOverLifetime = false;
    FloatRange sizeOverLifetime{1.0f, 1.0f};  // size multiplier from birth to death
    float drag = 0.0f;
    bool useUnscaledTime = false;
    uint32_t seed = 1;
    int circleSegments = 0;  // 0: square particles; otherwise round ones with this many sides
};

struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    float rotation = 0;
    Color color;
};

class ParticleSystem : public Renderer {
public:
    ParticleSettings settings;

    ParticleSystem() = default;
    explicit ParticleSystem(ParticleSettings s) : settings(std::move(s)) { reseed(settings.seed); }

    void play();
    // Stops emitting; live particles play out (or go at once with clear).
    void stop(bool clearParticles = false);
    void clear() { particles_.clear(); }
    // Emits `count` particles now, whether playing or not.
    void emit(int count);
    void reseed(uint32_t seed) { random_.seed(seed); }

    // Advances by `scaledDt` (or `unscaledDt` when the settings ask for unscaled time).
    void simulate(float scaledDt, float unscaledDt);
    void simulate(float dt) { simulate(dt, dt); }

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isAlive() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return time_; }

    const Mesh& mesh() override;
    bool meshInWorldSpace() const override { return settings.space == SimulationSpace::World; }

    // On an object: starts when the object starts (play on awake) and steps with the
    // engine clock, scaled or unscaled as the settings say. A pooled effect shown again
    // (enabled after its start) plays afresh.
    void start() override;
    void update() override;
    void onEnable() override;

private:
    float random01();
    float range(const FloatRange& r);
    void spawn();

    std::mt19937 random_{1};
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float emitCarry_ = 0;
    size_t nextBurst_ = 0;
    bool startedOnObject_ = false;
    Mesh mesh_;
};

}  // namespace engine
