#pragma once
// Audio source component: a sound emitter placed at its object. Settings live here (so
// templates can set them before any sound system exists) and are handed to the emitter
// whenever it plays and once per frame. Plays its clip when enabled if playOnAwake is set;
// disabling it stops it.
#include <memory>
#include <string>

#include "engine/audio/sound_emitter.h"
#include "engine/core/component.h"
#include "engine/core/vec3.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return settings_.clip; }
    void setClip(AudioClipPtr clip);
    // Clip named by file path (template field "clip"); loaded through the audio system.
    const std::string& clipPath() const { return clipPath_; }
    void setClipPath(std::string path);

    float volume() const { return settings_.volume; }
    void setVolume(float v) { settings_.volume = v < 0.0f ? 0.0f : v; }
    float pitch() const { return settings_.pitch; }
    void setPitch(float p) { settings_.pitch = p; }
    bool loop() const { return settings_.loop; }
    void setLoop(bool on) { settings_.loop = on; }
    int priority() const { return settings_.priority; }
    void setPriority(int p) { settings_.priority = p < 0 ? 0 : (p > 256 ? 256 : p); }
    float spatialBlend() const { return settings_.spatialBlend; }
    void setSpatialBlend(float b) { settings_.spatialBlend = b < 0.0f ? 0.0f : (b > 1.0f ? 1.0f : b); }
    float minDistance() const { return settings_.minDistance; }
    void setMinDistance(float d) { settings_.minDistance = d < 0.0f ? 0.0f : d; }
    float maxDistance() const { return settings_.maxDistance; }
    void setMaxDistance(float d) { settings_.maxDistance = d < 0.0f ? 0.0f : d; }
    RolloffMode rolloffMode() const { return settings_.rolloff; }
    void setRolloffMode(RolloffMode m) { settings_.rolloff = m; }
    int rolloffModeField() const { return int(settings_.rolloff); }
    void setRolloffModeField(int m) { settings_.rolloff = m == 1 ? RolloffMode::Linear : RolloffMode::Logarithmic; }
    bool mute() const { return settings_.mute; }
    void setMute(bool on) { settings_.mute = on; }
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool on) { playOnAwake_ = on; }
    // Output mixer group by index (AudioMixer::kNoGroup: straight to the listener) or name.
    int outputGroup() const { return settings_.outputGroup; }
    void setOutputGroup(int group);
    const std::string& outputGroupName() const { return groupName_; }
    void setOutputGroupName(std::string name);
    // Kept for templates; our mixer has no Doppler, reverb zones or spatializer plug-ins.
    float dopplerLevel = 1.0f;
    float reverbZoneMix = 1.0f;
    bool spatialize = false;

    void play();
    void playOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const;

    // A fully positioned one-shot at `position` on a temporary object that removes itself
    // when the clip is over.
    static void playClipAtPoint(const AudioClipPtr& clip, Vec3 position, float volume = 1.0f);

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    SoundEmitter* emitter();
    void pushSettings();

    SoundSettings settings_;
    std::string clipPath_;
    std::string groupName_;
    bool playOnAwake_ = true;
    std::unique_ptr<SoundEmitter> emitter_;
};

}  // namespace engine
