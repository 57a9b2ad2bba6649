/*
 * Keeps the battle's music in step with the engine's time scale. awake publishes the instance,
 * start finds the audio source and hands this component to the controller, and update then
 * compares the wanted state with the source in each frame. The two clip methods work on the same
 * source, so they do nothing before start has run.
 */
#include "battle/control/game_background_music.h"

#include "battle/control/game_controller.h"
#include "battle/core/match/match_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace ardenfall {

GameBackgroundMusic* GameBackgroundMusic::Instance = nullptr;

void GameBackgroundMusic::registerComponents() {
    engine::ComponentRegistry::instance().add<GameBackgroundMusic>("GameBackgroundMusic");
}

void GameBackgroundMusic::awake() { Instance = this; }

void GameBackgroundMusic::start() {
    _backgroundMusic = getComponent<engine::AudioSource>();
    // The controller disables the music when the battle is left.
    if (auto* controller = getComponent<GameController>()) controller->music = this;
}

// Both pointers are cleared only while they still point here, so a newer instance that has taken
// over keeps its place.
void GameBackgroundMusic::onDestroy() {
    if (Instance == this) Instance = nullptr;
    if (auto* controller = getComponent<GameController>(); controller && controller->music == this)
        controller->music = nullptr;
}

void GameBackgroundMusic::update() {
    engine::AudioSource* source = _backgroundMusic;
    // A disabled source is left alone; without this test update would start it again.
    if (!GameController::Instance || !source || !source->isActiveAndEnabled()) return;
    const bool stopped = engine::currentTime().timeScale() == 0.0f;
    const bool onMatch = MatchManager::instance().isOnMatch;
    if (stopped && !onMatch) {
        if (source->isPlaying()) {
            source->pause();
            // Remembers that the silence is a pause made here, so that the resume below goes on
            // instead of restarting.
            paused_ = true;
        }
    } else if (!source->isPlaying()) {
        // A paused loop goes on where it stopped; anything else starts again.
        if (paused_) source->unPause();
        paused_ = false;
        if (!source->isPlaying()) source->play();
    }
}

void GameBackgroundMusic::PlayAudioClip(const engine::AudioClipPtr& clip) {
    if (_backgroundMusic) _backgroundMusic->setClip(clip);
}

void GameBackgroundMusic::PlayNonLoopingClip(const engine::AudioClipPtr& clip) {
    if (!_backgroundMusic) return;
    _backgroundMusic->setClip(clip);
    _backgroundMusic->setEnabled(true);
    _backgroundMusic->setLoop(false);
    _backgroundMusic->play();
}

}  // namespace ardenfall
