#pragma once
// Sound device with no output that records what it was asked: which clip started at what
// gain, pan and pitch, and how each voice's gain changed since. Voices end on their own
// after the clip's length (on the device clock, advanced by update); clips whose files do
// not tell their length count as one second long.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {

class HeadlessAudioDevice : public AudioDevice {
public:
    static constexpr float kUnknownLength = 1.0f;

    struct Play {
        VoiceId voice = 0;
        std::string clip;
        float gain = 0.0f;
        float pan = 0.0f;
        float pitch = 1.0f;
        bool loop = false;
        int priority = 128;
        float at = 0.0f;  // device clock when it started
    };
    struct VoiceState {
        std::string clip;
        float gain = 0.0f;
        float pan = 0.0f;
        float length = 0.0f;
        float elapsed = 0.0f;
        bool loop = false;
        bool paused = false;
        bool sounding = true;
        float pitch = 1.0f;
    };

    explicit HeadlessAudioDevice(int voiceLimit = 32, bool available = true);

    bool available() const override { return available_; }
    int voiceLimit() const override { return voiceLimit_; }
    // Checks the file's header (missing and corrupt files fail by name); decodes nothing.
    Result<AudioClipPtr> loadClip(const std::string& path) override;
    VoiceId play(const AudioClipPtr& clip, const VoiceStart& start) override;
    void setVoice(VoiceId voice, float gain, float pan) override;
    void stop(VoiceId voice) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    bool sounding(VoiceId voice) const override;
    void update(float unscaledDeltaTime) override;

    // A clip made in memory, for tests that need no file.
    static AudioClipPtr makeClip(const std::string& name, float length);

    const std::vector<Play>& plays() const { return plays_; }
    // Null for a voice never started here.
    const VoiceState* voice(VoiceId id) const;
    std::vector<VoiceId> soundingVoices() const;
    float clock() const { return clock_; }
    void clearRecord() { plays_.clear(); }

private:
    int soundingCount() const;

    int voiceLimit_;
    bool available_;
    float clock_ = 0.0f;
    VoiceId next_ = 1;
    std::vector<Play> plays_;
    std::map<VoiceId, VoiceState> voices_;
};

}  // namespace engine
