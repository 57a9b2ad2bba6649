#pragma once
// Where the game hears from (normally on the main camera): each frame it moves the audio
// system's listener to its object. The listener volume is global, as the sound switches
// need it.
#include "engine/core/component.h"

namespace engine {

class AudioListener : public Component {
public:
    static float volume();
    static void setVolume(float volume);

    void onEnable() override { follow(); }
    void lateUpdate() override { follow(); }

private:
    void follow();
};

}  // namespace engine
