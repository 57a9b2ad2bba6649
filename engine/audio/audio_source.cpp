/*
 * Holds the sound settings of a game object and passes them to a SoundEmitter that is made on
 * first use. Playing copies settings and position to the emitter first, then starts the voice;
 * lateUpdate repeats the copy each frame so that moves and volume changes are heard. Clip and
 * group can be given by name before any audio system exists, and pushSettings resolves them when
 * sound is wanted.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

// The emitter is left out, so a copy starts silent and makes its own when it first plays.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      dopplerLevel(other.dopplerLevel),
      reverbZoneMix(other.reverbZoneMix),
      spatialize(other.spatialize),
      settings_(other.settings_),
      clipPath_(other.clipPath_),
      groupName_(other.groupName_),
      playOnAwake_(other.playOnAwake_) {}

AudioSource::~AudioSource() = default;

void AudioSource::setClip(AudioClipPtr clip) {
    settings_.clip = std::move(clip);
    clipPath_ = settings_.clip ? settings_.clip->path : std::string();
}

void AudioSource::setClipPath(std::string path) {
    clipPath_ = std::move(path);
    settings_.clip.reset();  // loaded when first needed
}

// The name is taken from the index, and is empty if there is no mixer or the index is out of
// range.
void AudioSource::setOutputGroup(int group) {
    settings_.outputGroup = group;
    AudioMixer* mixer = AudioMixer::current();
    groupName_ = mixer && group >= 0 && group < mixer->groupCount() ? mixer->groupName(group) : std::string();
}

void AudioSource::setOutputGroupName(std::string name) {
    groupName_ = std::move(name);
    AudioMixer* mixer = AudioMixer::current();
    // The name is kept even when the lookup fails, which lets pushSettings try again later.
    settings_.outputGroup = mixer && !groupName_.empty() ? mixer->findGroup(groupName_) : AudioMixer::kNoGroup;
}

// The emitter is tied to whichever system is current at the first call.
SoundEmitter* AudioSource::emitter() {
    if (!emitter_) emitter_ = std::make_unique<SoundEmitter>(AudioSystem::current());
    return emitter_.get();
}

void AudioSource::pushSettings() {
    if (!settings_.clip && !clipPath_.empty())
        if (AudioSystem* system = AudioSystem::current()) {
            auto loaded = system->loadClip(clipPath_);  // a bad file is logged there, once
            if (loaded) settings_.clip = *loaded;
        }
    if (!groupName_.empty() && settings_.outputGroup == AudioMixer::kNoGroup) setOutputGroupName(groupName_);
    SoundSettings& s = emitter()->settings();
    // This overwrites the emitter's position too, so the position has to be set afterwards.
    s = settings_;
    Vec3 p = transform().position();
    s.position = {p.x, p.y};
}

void AudioSource::play() {
    pushSettings();
    emitter()->play();
}

void AudioSource::playOneShot(const AudioClipPtr& clip, float volumeScale) {
    pushSettings();
    emitter()->playOneShot(clip, volumeScale);
}

void AudioSource::stop() {
    // Uses the pointer directly, so stopping a source that never played does not create an
    // emitter.
    if (emitter_) emitter_->stop();
}

void AudioSource::pause() {
    if (emitter_) emitter_->pause();
}

void AudioSource::unPause() {
    if (emitter_) emitter_->unPause();
}

bool AudioSource::isPlaying() const { return emitter_ && emitter_->isPlaying(); }

void AudioSource::onEnable() {
    if (playOnAwake_ && (settings_.clip || !clipPath_.empty())) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::lateUpdate() {
    if (!emitter_) return;
    Vec3 p = transform().position();
    SoundSettings& s = emitter_->settings();
    // A clip set while the emitter already has one waits for the next pushSettings; the other
    // settings take effect this frame.
    AudioClipPtr playing = s.clip;
    s = settings_;
    s.clip = playing ? playing : settings_.clip;
    s.position = {p.x, p.y};
}

void AudioSource::onDestroy() { emitter_.reset(); }

void AudioSource::playClipAtPoint(const AudioClipPtr& clip, Vec3 position, float volume) {
    World* world = World::currentOrNull();
    if (!clip || !world) return;
    Object& o = world->createObject("One shot audio");
    o.transform().setPosition(position);
    auto& source = o.addComponent<AudioSource>();
    // The settings go in before play, which works out the voice's first gain from them.
    source.setSpatialBlend(1.0f);
    source.setVolume(volume);
    source.setClip(clip);
    source.play();
    // Clips whose length is unknown get a second, like the headless device gives them.
    world->destroy(o, clip->length > 0.0f ? clip->length : 1.0f);
}

}  // namespace engine
