#pragma once
// The sound output behind the audio system: SDL_mixer for play, the headless device for
// tests and servers. The device only mixes voices at the gains it is told; group volumes,
// snapshots, roll-off and priorities are worked out above it, the same for every backend.
#include <cstdint>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/result.h"

namespace engine {

// 0 = no voice (nothing was started).
using VoiceId = uint32_t;

struct VoiceStart {
    float gain = 1.0f;   // 0..1 (louder is clipped by the device)
    float pan = 0.0f;    // -1 left .. +1 right
    float pitch = 1.0f;
    bool loop = false;
    int priority = 128;  // lower = more important
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // False when there is no sound output: everything still works, silently.
    virtual bool available() const = 0;
    // How many voices may sound at once.
    virtual int voiceLimit() const = 0;

    // A missing, unreadable or corrupt file is an error naming the file.
    virtual Result<AudioClipPtr> loadClip(const std::string& path) = 0;

    virtual VoiceId play(const AudioClipPtr& clip, const VoiceStart& start) = 0;
    virtual void setVoice(VoiceId voice, float gain, float pan) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void pause(VoiceId voice) = 0;
    virtual void resume(VoiceId voice) = 0;
    // True until the voice ends by itself or is stopped (paused voices count as sounding).
    virtual bool sounding(VoiceId voice) const = 0;

    // Once per frame with unscaled seconds (the headless device runs its clock on it).
    virtual void update(float unscaledDeltaTime) {}
};

}  // namespace engine
