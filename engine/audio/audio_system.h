#pragma once
// The process's sound: the device, the mixer, the listener and every emitter. Static
// access (current()) serves the game's global calls (listener volume, snapshots); the
// start-up code makes one and sets it current, tests make their own over the headless
// device.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/sound_emitter.h"
#include "engine/core/world.h"

namespace engine {

// Added to a World's frame hooks, it updates once at the end of every frame.
class AudioSystem : public FrameHooks {
public:
    explicit AudioSystem(std::unique_ptr<AudioDevice> device);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The system the game's static calls use; null when there is none.
    static AudioSystem* current();
    static void setCurrent(AudioSystem* system);

    AudioDevice& device() { return *device_; }
    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }
    void setMixer(AudioMixer mixer) { mixer_ = std::move(mixer); }

    // Loads a clip; a missing or corrupt file is reported (and logged once per path) and
    // the caller gets the error, never a crash.
    Result<AudioClipPtr> loadClip(const std::string& path);

    Vec2 listenerPosition() const { return listener_; }
    void setListenerPosition(Vec2 p) { listener_ = p; }
    // Global listener volume (0..1): the sound switches set it.
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float v);

    // Once per frame, unscaled seconds: mixer fades, device clock, gains, finished voices.
    void update(float unscaledDeltaTime);
    void stopAll();
    void endFrame(World& world) override { update(world.time().unscaledDeltaTime()); }

    int activeVoiceCount() const;

private:
    friend class SoundEmitter;
    struct ActiveVoice {
        VoiceId id;
        int priority;
        uint64_t order;
    };
    VoiceId startVoice(const AudioClipPtr& clip, const VoiceStart& start);
    void attach(SoundEmitter* e) { emitters_.push_back(e); }
    void detach(SoundEmitter* e);

    std::unique_ptr<AudioDevice> device_;
    AudioMixer mixer_;
    Vec2 listener_;
    float listenerVolume_ = 1.0f;
    std::vector<SoundEmitter*> emitters_;
    std::vector<ActiveVoice> voices_;
    uint64_t nextOrder_ = 0;
    std::vector<std::string> reportedFailures_;
};

}  // namespace engine
