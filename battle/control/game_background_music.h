#pragma once
// The battle's music source. Offline it follows the engine's pause: it stops while time
// stands still (pause menu, result screens, the shop) and goes on with the battle. A match
// runs at time scale 0 throughout, so there the music keeps playing.
#include "engine/audio/audio_clip.h"
#include "engine/audio/fwd.h"
#include "engine/core/component.h"

namespace ardenfall {

class GameBackgroundMusic : public engine::Component {
public:
    static GameBackgroundMusic* Instance;

    // The "GameBackgroundMusic" scene component; idempotent.
    static void registerComponents();

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // Sets the clip without starting it; nothing without a source.
    void PlayAudioClip(const engine::AudioClipPtr& clip);
    // Sets the clip and plays it once (the source enabled, looping off).
    void PlayNonLoopingClip(const engine::AudioClipPtr& clip);

    engine::AudioSource* _backgroundMusic = nullptr;

private:
    bool paused_ = false;
};

}  // namespace ardenfall
