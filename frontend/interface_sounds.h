#pragma once
// Sound triggers of menu objects: a sound when an object shows, a sound an animation event
// or a control names, and a comic panel that starts only once its music can play.
#include <string>

#include "engine/core/component.h"

namespace engine {
class Animation;
class AudioSource;
}  // namespace engine

namespace ardenfall {

class PlayRandomSound : public engine::Component {
public:
    std::string sound;
    void onEnable() override;
};

class PlaySoundOnEvent : public engine::Component {
public:
    float volume = 1.0f;
    void PlaySound(const std::string& sound);
};

class AnimationControlledMusic : public engine::Component {
public:
    static constexpr const char* kPanelState = "ComicSinglePanelAnimation";
    std::string backgroundAudioPath;  // the scene path of the music's object
    engine::AudioSource* backgroundAudio = nullptr;
    engine::Animation* ourAnim = nullptr;
    bool hasPlayed = false;

    void PlayBackground();
    void start() override;
    void update() override;
};

// Nothing to do: a named object animation events and designers can point at.
class Invoker : public engine::Component {};

void RegisterInterfaceSounds();

}  // namespace ardenfall
