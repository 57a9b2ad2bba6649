#pragma once
// One place sound comes from: a main clip (play, loop, pause, stop) plus one-shots that
// overlap it. What the player hears is worked out by the audio system from the emitter's
// settings, its distance to the listener, its mixer group and the listener volume.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/fwd.h"
#include "engine/render/vec2.h"

namespace engine {

enum class RolloffMode { Logarithmic, Linear };

struct SoundSettings {
    AudioClipPtr clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    int priority = 128;          // 0 most important .. 256 least
    float spatialBlend = 0.0f;   // 0 flat (interface, music) .. 1 fully positioned
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    RolloffMode rolloff = RolloffMode::Logarithmic;
    bool mute = false;
    int outputGroup = AudioMixer::kNoGroup;
    // World position in the plane; sound positions are kept at the listener's depth, so
    // distance is measured in x and y only.
    Vec2 position;
};

// Distance factor of a positioned sound (before the spatial blend is applied).
float rolloffFactor(RolloffMode mode, float distance, float minDistance, float maxDistance);

class SoundEmitter {
public:
    // With no system (none set up) the emitter is silent but keeps its state.
    explicit SoundEmitter(AudioSystem* system);
    ~SoundEmitter();
    SoundEmitter(const SoundEmitter&) = delete;
    SoundEmitter& operator=(const SoundEmitter&) = delete;

    SoundSettings& settings() { return settings_; }
    const SoundSettings& settings() const { return settings_; }

    // Restarts the main clip from its start; one-shots keep playing.
    void play();
    // Plays `clip` once over whatever this emitter already plays.
    void playOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    // Ends the main clip and every one-shot.
    void stop();
    void pause();
    void unPause();
    // True while the main clip or any one-shot sounds and the emitter is not paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }

    // Gain and pan of a voice of this emitter with the given one-shot scale, as of now.
    float gain(float scale = 1.0f) const;
    float pan() const;

    // Pushes gains to the device and forgets finished voices (the system does this each frame).
    void refresh();

private:
    friend class AudioSystem;
    struct Voice {
        VoiceId id = 0;
        float scale = 1.0f;
        bool main = false;
    };
    void start(const AudioClipPtr& clip, float scale, bool main, bool loop);

    AudioSystem* system_;
    SoundSettings settings_;
    std::vector<Voice> voices_;
    bool paused_ = false;
};

}  // namespace engine
