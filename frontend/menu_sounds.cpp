/*
 * Plays an interface sound through the listener in `played` when one is set, which replaces the
 * sound manager, and drops that listener on reset.
 */
#include "frontend/menu_sounds.h"

#include "engine/core/reset_registry.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall::menu_sounds {

namespace {
const engine::ResetRegistrar resetListener("menu sounds", [] { played = nullptr; });
}  // namespace

void Play(const std::string& sound) {
    if (played) {
        played(sound);
        return;
    }
    if (SoundManager::instance()) SoundManager::PlaySoundUserInterface(sound);
}

}  // namespace ardenfall::menu_sounds
