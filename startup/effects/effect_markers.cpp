/*
 * Start hooks publish the latest scorch or emitter through its static pointer and destroy hooks
 * withdraw it, while the load helper delays a change of particle clock.
 */
#include "startup/effects/effect_markers.h"

#include "engine/core/object.h"
#include "engine/render/particle_system.h"

namespace ardenfall {

void ExplosionScorch::start() { instance = this; }

void ExplosionScorch::onDestroy() {
    // Clears only its own entry: if B started after A, destroying A leaves `instance` on B.
    if (instance == this) instance = nullptr;
}

void GroundSlam::start() {
    particleSystem = getComponent<engine::ParticleSystem>();
    instance = this;
}

void GroundSlam::onDestroy() {
    if (instance == this) instance = nullptr;
}

void StoneParticleSystem::start() {
    particleSystem = getComponent<engine::ParticleSystem>();
    instance = this;
}

void StoneParticleSystem::onDestroy() {
    if (instance == this) instance = nullptr;
}

void ParticleSystemToScaledTimeAfterLoad::start() {
    invoke([this] { SwitchToScaledTime(); }, 2.0f, "SwitchToScaledTime");
}

void ParticleSystemToScaledTimeAfterLoad::SwitchToScaledTime() {
    // Without a particle system on the object, the switch does nothing.
    if (auto* particles = getComponent<engine::ParticleSystem>()) particles->settings.useUnscaledTime = false;
}

}  // namespace ardenfall
