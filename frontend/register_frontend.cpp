#include "frontend/register_frontend.h"

#include "frontend/init_systems_at_start_of_app.h"
#include "frontend/main_menu.h"
#include "services/gconfig_data.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

void RegisterFrontendComponents() {
    MainMenu::registerComponent();
    // The channel layer's preload runs the menus' once-per-process set-up, and its stock
    // interface sounds play through the sound service.
    GConfigdata::setupAtGameOpen = &InitSystemsAtStartOfApp::SetupAtGameOpen;
    GConfigdata::playInterfaceSound = [](const std::string& sound) {
        if (SoundManager::instance()) SoundManager::PlaySoundUserInterface(sound);
    };
}

}  // namespace ardenfall
