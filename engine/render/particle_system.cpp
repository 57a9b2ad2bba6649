/*
 * Runs a particle emitter on the CPU: an update ages and moves the live particles, drops the
 * expired ones, then emits from the bursts and the steady rate, and mesh() turns what is alive
 * into triangles. emitting_ gates the timed emission alone, so live particles go on moving after
 * it ends. Spawning takes its random values from one generator, so the order of the draws is part
 * of how a seeded effect looks.
 */
#include "engine/render/particle_system.h"

#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Keeps the top 24 of 32 bits, which a float holds exactly, so the result can be 0 but never
// rounds up to 1.
float ParticleSystem::random01() {
    // Our own mapping from the 32-bit draw: std::uniform_real_distribution differs between
    // standard libraries and seeded effects should look the same everywhere.
    return static_cast<float>(random_() >> 8) * (1.0f / 16777216.0f);
}

float ParticleSystem::range(const FloatRange& r) {
    // Equal ends use up no draw, so giving a fixed setting a spread shifts the values drawn after
    // it.
    if (r.min == r.max) return r.min;
    return r.min + (r.max - r.min) * random01();
}

void ParticleSystem::start() {
    reseed(settings.seed);
    startedOnObject_ = true;
    if (settings.playOnAwake) play();
}

void ParticleSystem::onEnable() {
    Renderer::onEnable();
    // The first play belongs to start(), after seeding; later enables restart the effect here.
    if (!startedOnObject_ || !settings.playOnAwake) return;
    clear();
    // play() rewinds the clock only when not already playing.
    playing_ = false;
    play();
}

void ParticleSystem::update() {
    const Time& t = world().time();
    syncPlacement();
    simulate(t.deltaTime(), t.unscaledDeltaTime());
}

void ParticleSystem::play() {
    if (!playing_) {
        time_ = 0;
        emitCarry_ = 0;
        nextBurst_ = 0;
    }
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::stop(bool clearParticles) {
    playing_ = false;
    emitting_ = false;
    if (clearParticles) particles_.clear();
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i) spawn();
}

void ParticleSystem::spawn() {
    // A full system drops the new particle and keeps the old ones.
    if (static_cast<int>(particles_.size()) >= settings.maxParticles) return;
    Particle p;
    // The arc is the full angle, half of it on either side of arcCenter.
    float angle = settings.arcCenter + (random01() - 0.5f) * settings.arc;
    Vec2 dir{std::cos(angle), std::sin(angle)};
    float r = settings.shapeRadius * random01();
    Vec2 local = dir * r;
    p.velocity = dir * range(settings.startSpeed);
    // The floor keeps age / lifetime in mesh() from dividing by zero.
    p.lifetime = std::max(range(settings.startLifetime), 1e-3f);
    p.size = range(settings.startSize);
    p.rotation = range(settings.startRotation);
    p.color = settings.startColor;
    if (settings.space == SimulationSpace::World) {
        // The placement is applied once, at birth, so the particle does not follow the object
        // afterwards.
        p.position = placement.apply(local);
        p.velocity = {p.velocity.x * std::fabs(placement.scale.x), p.velocity.y * std::fabs(placement.scale.y)};
    } else {
        p.position = local;
    }
    particles_.push_back(p);
}

void ParticleSystem::simulate(float scaledDt, float unscaledDt) {
    float dt = settings.useUnscaledTime ? unscaledDt : scaledDt;
    if (dt <= 0) return;
    // Age and move what exists first, so particles born this step start at their origin.
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= settings.gravity * dt;
        // In a long step the factor would turn negative and reverse the particle; the floor stops
        // it instead.
        if (settings.drag > 0) p.velocity *= std::max(0.0f, 1.0f - settings.drag * dt);
        p.position += p.velocity * dt;
    }
    // Done before emission, so expired particles free their room under maxParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!emitting_) return;
    time_ += dt;
    // One long step can fire several bursts. They must be sorted by time, as one that is not yet
    // due holds back those after it.
    while (nextBurst_ < settings.bursts.size() && settings.bursts[nextBurst_].time <= time_) {
        emit(settings.bursts[nextBurst_].count);
        ++nextBurst_;
    }
    if (settings.rateOverTime > 0) {
        // Carries the fraction over: a rate of 30 with dt 0.05 gives 1.5, so one particle now, 0.5
        // kept, and two in the next step.
        emitCarry_ += settings.rateOverTime * dt;
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        emit(n);
    }
    if (time_ >= settings.duration) {
        if (settings.looping) {
            // Keeps the overshoot: with a duration of 2, a time of 2.1 goes on from 0.1.
            time_ = std::fmod(time_, std::max(settings.duration, 1e-3f));
            nextBurst_ = 0;
        } else {
            emitting_ = false;
            playing_ = false;
        }
    }
}

const Mesh& ParticleSystem::mesh() {
    mesh_.clear();
    int segments = settings.circleSegments;
    for (const Particle& p : particles_) {
        float t = p.age / p.lifetime;
        float size = p.size * (settings.sizeOverLifetime.min + (settings.sizeOverLifetime.max - settings.sizeOverLifetime.min) * t);
        Color c = p.color;
        if (settings.useColorOverLifetime) c = c * settings.colorOverLifetime.evaluate(t);
        float half = size * 0.5f;
        int base = static_cast<int>(mesh_.vertices.size());
        // Three or more segments make a fan around a centre vertex, fewer a textured quad.
        if (segments >= 3) {
            mesh_.addVertex(p.position, c);
            for (int i = 0; i < segments; ++i) {
                float a = p.rotation + 6.2831853f * i / segments;
                mesh_.addVertex(p.position + Vec2{std::cos(a), std::sin(a)} * half, c);
            }
            // The modulo closes the fan: with 6 segments the last triangle joins rim vertices 6
            // and 1.
            for (int i = 0; i < segments; ++i) mesh_.addTriangle(base, base + 1 + i, base + 1 + (i + 1) % segments);
        } else {
            Vec2 corners[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
            // Positions run y up but v runs down, so the lower corners take v = 1.
            Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            for (int i = 0; i < 4; ++i) mesh_.addVertex(p.position + rotate(corners[i], p.rotation), c, uvs[i]);
            mesh_.addTriangle(base, base + 1, base + 2);
            mesh_.addTriangle(base, base + 2, base + 3);
        }
    }
    return mesh_;
}

}  // namespace engine
