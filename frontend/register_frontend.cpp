#include "frontend/register_frontend.h"

#include "frontend/ambient_motion.h"
#include "frontend/credits.h"
#include "frontend/game_guide.h"
#include "frontend/info_message.h"
#include "frontend/info_pages.h"
#include "frontend/init_systems_at_start_of_app.h"
#include "frontend/interface_animation.h"
#include "frontend/interface_sounds.h"
#include "frontend/language_select_menu.h"
#include "frontend/loading_screen.h"
#include "frontend/main_menu.h"
#include "frontend/menu_controller.h"
#include "frontend/personality_message.h"
#include "frontend/platform_menu_pieces.h"
#include "frontend/pointer_behaviours.h"
#include "frontend/rate_menu.h"
#include "frontend/screen_shape.h"
#include "frontend/showcase/base_animation.h"
#include "frontend/showcase/demo_animation.h"
#include "frontend/showcase/undead_clips.h"
#include "frontend/stand_in_scene.h"
#include "platform/settings/settings.h"
#include "services/gconfig_data.h"
#include "startup/sound/sound_manager.h"
#include "texts/localized_texts.h"

namespace ardenfall {

void RegisterFrontendComponents() {
    MainMenu::registerComponent();
    LoadingScreen::registerComponent();
    RegisterInterfaceAnimation();
    RegisterPointerBehaviours();
    RegisterInterfaceSounds();
    RegisterAmbientMotion();
    RegisterScreenShape();
    LocalizedTexts::registerComponent();
    GameGuide::registerComponent();
    Credits::registerComponent();
    InfoPages::registerComponent();
    InfoMessage::registerComponent();
    MenuController::registerComponent();
    LanguageSelectMenu::registerComponent();
    LanguageCard::registerComponent();
    LanguageButton::registerComponent();
    RateMenu::registerComponent();
    RateStar::registerComponent();
    StandInScene::registerComponent();
    PersonalityMessage::registerComponent();
    RegisterPlatformMenuPieces();
    BaseAnimation::registerComponent();
    DemoAnimation::registerComponent();
    FigureClip::registerComponent();
    RegisterUndeadClips();
    // The channel layer's preload runs the menus' once-per-process set-up, and its stock
    // interface sounds play through the sound service.
    GConfigdata::setupAtGameOpen = &InitSystemsAtStartOfApp::SetupAtGameOpen;
    GConfigdata::playInterfaceSound = [](const std::string& sound) {
        if (SoundManager::instance()) SoundManager::PlaySoundUserInterface(sound);
    };
}

void ApplyFrontendSettings(const platform::Settings& settings) { RateMenu::ratingPageUrl = settings.misc.ratingPageUrl; }

}  // namespace ardenfall
