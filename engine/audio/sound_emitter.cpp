/*
 * Turns an emitter's settings into gain and pan, and keeps the list of voices it has started.
 * Voices come from AudioSystem::startVoice, which may refuse; after that refresh updates their
 * gain and pan every frame. Without a system, gain and pan are zero and nothing starts.
 */
#include "engine/audio/sound_emitter.h"

#include <algorithm>

#include "engine/audio/audio_system.h"

namespace engine {

// Logarithmic with minimum 1 and maximum 500 gives 0.25 at distance 4, and stays at 0.002 beyond
// 500. Linear from 1 to 5 gives 0.5 at distance 3. Equal limits never reach the division, since
// one of the two early returns applies.
float rolloffFactor(RolloffMode mode, float d, float minD, float maxD) {
    minD = std::max(0.0f, minD);
    maxD = std::max(minD, maxD);
    if (mode == RolloffMode::Linear) {
        if (d <= minD) return 1.0f;
        if (d >= maxD) return 0.0f;
        return (maxD - d) / (maxD - minD);
    }
    // Logarithmic: inverse distance past the minimum, held at its value at the maximum.
    if (d <= minD || minD <= 0.0f) return d <= minD ? 1.0f : 0.0f;
    return minD / std::min(d, maxD);
}

SoundEmitter::SoundEmitter(AudioSystem* system) : system_(system) {
    if (system_) system_->attach(this);
}

SoundEmitter::~SoundEmitter() {
    stop();
    if (system_) system_->detach(this);
}

float SoundEmitter::gain(float scale) const {
    if (!system_ || settings_.mute) return 0.0f;
    float spatial = std::clamp(settings_.spatialBlend, 0.0f, 1.0f);
    float d = (settings_.position - system_->listenerPosition()).length();
    float distance = rolloffFactor(settings_.rolloff, d, settings_.minDistance, settings_.maxDistance);
    float g = std::max(0.0f, settings_.volume) * std::max(0.0f, scale);
    // The blend moves the factor between 1 and the distance value: distance 0.25 at blend 0.5
    // gives 0.625.
    g *= 1.0f + (distance - 1.0f) * spatial;
    g *= system_->mixer().effectiveVolume(settings_.outputGroup);
    return g * system_->listenerVolume();
}

float SoundEmitter::pan() const {
    if (!system_ || settings_.maxDistance <= 0.0f) return 0.0f;
    float dx = settings_.position.x - system_->listenerPosition().x;
    // Full pan is reached at maxDistance: 250 to the right with a maximum of 500 and blend 1 gives
    // 0.5.
    return std::clamp(dx / settings_.maxDistance, -1.0f, 1.0f) * std::clamp(settings_.spatialBlend, 0.0f, 1.0f);
}

void SoundEmitter::start(const AudioClipPtr& clip, float scale, bool main, bool loop) {
    if (!system_ || !clip) return;
    VoiceStart s;
    s.gain = gain(scale);
    s.pan = pan();
    s.pitch = settings_.pitch;
    s.loop = loop;
    s.priority = settings_.priority;
    VoiceId id = system_->startVoice(clip, s);
    // Id 0 means no voice was granted, so there is nothing to track.
    if (id != 0) voices_.push_back({id, scale, main});
}

void SoundEmitter::play() {
    if (system_)
        std::erase_if(voices_, [&](const Voice& v) {
            if (!v.main) return false;
            system_->device().stop(v.id);
            return true;
        });
    paused_ = false;
    start(settings_.clip, 1.0f, true, settings_.loop);
}

void SoundEmitter::playOneShot(const AudioClipPtr& clip, float volumeScale) {
    start(clip, volumeScale, false, false);
    if (paused_ && system_ && !voices_.empty()) system_->device().pause(voices_.back().id);
}

void SoundEmitter::stop() {
    if (system_)
        for (const Voice& v : voices_) system_->device().stop(v.id);
    voices_.clear();
    paused_ = false;
}

void SoundEmitter::pause() {
    if (paused_) return;
    paused_ = true;
    if (system_)
        for (const Voice& v : voices_) system_->device().pause(v.id);
}

void SoundEmitter::unPause() {
    if (!paused_) return;
    paused_ = false;
    if (system_)
        for (const Voice& v : voices_) system_->device().resume(v.id);
}

bool SoundEmitter::isPlaying() const {
    if (!system_ || paused_) return false;
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return system_->device().sounding(v.id); });
}

void SoundEmitter::refresh() {
    if (!system_) return;
    AudioDevice& device = system_->device();
    // Also forgets voices that startVoice stopped to make room for a more important sound.
    std::erase_if(voices_, [&](const Voice& v) { return !device.sounding(v.id); });
    float p = pan();
    // The stored scale keeps a one-shot's volumeScale in force each frame. Pitch and loop are not
    // sent again, so changes to them wait for the next start.
    for (const Voice& v : voices_) device.setVoice(v.id, gain(v.scale), p);
}

}  // namespace engine
