#pragma once
// Sound output through SDL_mixer: each voice is a mixer channel playing a decoded chunk
// (WAV, OGG and MP3 all load as chunks). Without an audio device the game runs silent:
// clips are still checked and reported by name, nothing sounds, and the log says so once.
// SDL_mixer cannot change pitch; voices play at their recorded pitch of 1.
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {

class SdlAudioDevice : public AudioDevice {
public:
    explicit SdlAudioDevice(int voices = 32);
    ~SdlAudioDevice() override;

    bool available() const override { return open_; }
    int voiceLimit() const override { return voices_; }
    Result<AudioClipPtr> loadClip(const std::string& path) override;
    VoiceId play(const AudioClipPtr& clip, const VoiceStart& start) override;
    void setVoice(VoiceId voice, float gain, float pan) override;
    void stop(VoiceId voice) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    bool sounding(VoiceId voice) const override;

private:
    // The channel a voice plays on, or -1 when the voice has ended and the channel moved on.
    int channelOf(VoiceId voice) const;
    void apply(int channel, float gain, float pan);

    bool open_ = false;
    bool subsystem_ = false;
    int voices_;
    std::vector<VoiceId> channelVoice_;
    uint32_t serial_ = 0;
};

}  // namespace engine
