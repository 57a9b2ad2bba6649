/*
 * Plays interface sounds through SoundManager when an object is enabled or PlaySound() is called,
 * and holds back a panel's animation until its music has samples. AnimationControlledMusic starts
 * only the animation; the music starts when PlayBackground() is called.
 */
#include "frontend/interface_sounds.h"

#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/render/animation.h"
#include "frontend/interface_animation.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

void PlayRandomSound::onEnable() { SoundManager::PlaySoundUserInterface(sound, 1.0f); }

void PlaySoundOnEvent::PlaySound(const std::string& sound) { SoundManager::PlaySoundUserInterface(sound, volume); }

void AnimationControlledMusic::start() {
    ourAnim = getComponent<engine::Animation>();
    // If the path is empty or leads to no audio source, backgroundAudio keeps its null default and
    // update() does not start the animation.
    if (!backgroundAudioPath.empty())
        if (auto* o = FindSceneObject(*this, backgroundAudioPath)) backgroundAudio = o->getComponent<engine::AudioSource>();
}

void AnimationControlledMusic::update() {
    // An animation that is already running is left to end first, not restarted.
    if (hasPlayed || !ourAnim || ourAnim->isPlaying()) return;
    // The panel waits for its music's data, so picture and sound start together.
    if (!backgroundAudio || !backgroundAudio->clip() || !backgroundAudio->clip()->samples) return;
    ourAnim->Play();
    // Nothing here clears the flag, so disabling and enabling the object does not replay the
    // panel.
    hasPlayed = true;
}

void AnimationControlledMusic::PlayBackground() {
    if (backgroundAudio) backgroundAudio->play();
}

void RegisterInterfaceSounds() {
    auto& registry = engine::ComponentRegistry::instance();
    registry.add<PlayRandomSound>("PlayRandomSound").field("sound", &PlayRandomSound::sound);
    registry.add<PlaySoundOnEvent>("PlaySoundOnEvent")
        .field("volume", &PlaySoundOnEvent::volume)
        .method("PlaySound", &PlaySoundOnEvent::PlaySound);
    registry.add<AnimationControlledMusic>("AnimationControlledMusic")
        .field("backgroundAudio", &AnimationControlledMusic::backgroundAudioPath)
        .method("PlayBackground", &AnimationControlledMusic::PlayBackground);
    registry.add<Invoker>("Invoker");
}

}  // namespace ardenfall
