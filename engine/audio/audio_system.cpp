/*
 * Owns the device and mixer, and shares the device's limited voices among the registered emitters.
 * Emitters ask startVoice for a voice, and update drives fades, device and gains in a fixed order
 * each frame. Emitters are held as plain pointers that they add and remove themselves, and each
 * side copes with the other being destroyed first.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cassert>

#include "engine/audio/audio_components.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Not owned; the destructor clears it if it still points to the system being destroyed.
AudioSystem* g_current = nullptr;
}

AudioSystem* AudioSystem::current() { return g_current; }
AudioMixer* AudioMixer::current() { return g_current ? &g_current->mixer() : nullptr; }
void AudioSystem::setCurrent(AudioSystem* system) { g_current = system; }

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {
    assert(device_);
    registerAudioComponents();  // templates name these classes; cheap to repeat
}

AudioSystem::~AudioSystem() {
    for (SoundEmitter* e : emitters_) {
        // stop needs system_ to reach the device, so it runs before the link is cut. Clearing the
        // link keeps an emitter that lives longer from calling detach on a dead system.
        e->stop();
        e->system_ = nullptr;
    }
    if (g_current == this) g_current = nullptr;
}

void AudioSystem::detach(SoundEmitter* e) { std::erase(emitters_, e); }

Result<AudioClipPtr> AudioSystem::loadClip(const std::string& path) {
    auto clip = device_->loadClip(path);
    if (!clip && std::find(reportedFailures_.begin(), reportedFailures_.end(), path) == reportedFailures_.end()) {
        reportedFailures_.push_back(path);
        logger("audio")->error("{}", clip.error());
    }
    return clip;
}

void AudioSystem::setListenerVolume(float v) { listenerVolume_ = std::clamp(v, 0.0f, 1.0f); }

// Returns 0 when no voice is given. Finished voices are dropped first so they do not count towards
// the limit.
VoiceId AudioSystem::startVoice(const AudioClipPtr& clip, const VoiceStart& start) {
    std::erase_if(voices_, [&](const ActiveVoice& v) { return !device_->sounding(v.id); });
    if (int(voices_.size()) >= device_->voiceLimit()) {
        // Full: the least important voice (highest number, oldest first) gives way, but
        // only to something more important.
        auto victim = std::max_element(voices_.begin(), voices_.end(), [](const ActiveVoice& a, const ActiveVoice& b) {
            return a.priority != b.priority ? a.priority < b.priority : a.order > b.order;
        });
        // Equal priority does not displace. Among voices of priority 200, 200 and 128, the older
        // 200 is picked; a new sound of 128 replaces it, one of 200 is refused.
        if (victim == voices_.end() || victim->priority <= start.priority) return 0;
        device_->stop(victim->id);
        voices_.erase(victim);
    }
    VoiceId id = device_->play(clip, start);
    if (id != 0) voices_.push_back({id, start.priority, nextOrder_++});
    return id;
}

void AudioSystem::update(float dt) {
    // Flags are gathered first so ducks react this frame, and refresh comes last so gains use the
    // new mixer volumes. Just the emitter's own group is marked, not its parents.
    std::vector<bool> sounding(size_t(mixer_.groupCount()), false);
    for (SoundEmitter* e : emitters_) {
        int g = e->settings().outputGroup;
        if (g >= 0 && g < mixer_.groupCount() && !sounding[size_t(g)] && e->isPlaying()) sounding[size_t(g)] = true;
    }
    mixer_.setSounding(sounding);
    mixer_.update(dt);
    device_->update(dt);
    for (SoundEmitter* e : emitters_) e->refresh();
    std::erase_if(voices_, [&](const ActiveVoice& v) { return !device_->sounding(v.id); });
}

void AudioSystem::stopAll() {
    for (SoundEmitter* e : emitters_) e->stop();
}

int AudioSystem::activeVoiceCount() const {
    return int(std::count_if(voices_.begin(), voices_.end(), [&](const ActiveVoice& v) { return device_->sounding(v.id); }));
}

}  // namespace engine
