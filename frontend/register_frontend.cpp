/*
 * Makes the front end known to the rest of the program: it registers the component types and fills
 * the function hooks through which other modules reach the menus, the billing, the saved data and
 * the sounds. The hooks are stored here but run later, when their owner calls them. A separate
 * step copies two settings into the static members of the menus that use them.
 */
#include "frontend/register_frontend.h"

#include "frontend/ambient_motion.h"
#include "frontend/campaign_menu.h"
#include "frontend/credits.h"
#include "frontend/dev_mode.h"
#include "frontend/game_guide.h"
#include "frontend/info_message.h"
#include "frontend/info_pages.h"
#include "frontend/init_systems_at_start_of_app.h"
#include "frontend/interface_animation.h"
#include "frontend/interface_sounds.h"
#include "frontend/intro.h"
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
#include "frontend/showcase/charge_clips.h"
#include "frontend/showcase/command_clips.h"
#include "frontend/showcase/demo_animation.h"
#include "frontend/showcase/giant_clips.h"
#include "frontend/showcase/missile_clips.h"
#include "frontend/showcase/undead_clips.h"
#include "frontend/stand_in_scene.h"
#include "platform/settings/settings.h"
#include "progress/armory_team_record.h"
#include "progress/deal_data.h"
#include "progress/iap.h"
#include "progress/shop_data.h"
#include "progress/tuning.h"
#include "services/gconfig_data.h"
#include "services/qv_callback.h"
#include "startup/sound/sound_manager.h"
#include "texts/lang_trans.h"
#include "texts/localized_texts.h"

namespace ardenfall {

// Scenes refer to components by their registered names, so this has to run before a scene that
// uses them is loaded.
void RegisterFrontendComponents() {
    MainMenu::registerComponent();
    LoadingScreen::registerComponent();
    RegisterInterfaceAnimation();
    // This call and RegisterScreenShape each add a whole group of types; a new type of either
    // group is registered there and needs no line here.
    RegisterPointerBehaviours();
    RegisterInterfaceSounds();
    RegisterAmbientMotion();
    RegisterScreenShape();
    LocalizedTexts::registerComponent();
    LangTrans::registerComponent();
    // The two-language labels follow the channel's Chinese-only switch of the host bridge.
    LangTrans::channelIsChineseOnly = [] { return QvCallback::IsOnlyChinese(); };
    GameGuide::registerComponent();
    Credits::registerComponent();
    CampaignMenu::registerComponent();
    Intro::registerComponent();
    DevModeAccessMenu::registerComponent();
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
    RegisterUndeadClips();
    RegisterGiantClips();
    RegisterMissileClips();
    RegisterChargeClips();
    RegisterCommandClips();
    // The channel layer's preload runs the menus' once-per-process set-up, and its stock
    // interface sounds play through the sound service.
    GConfigdata::setupAtGameOpen = &InitSystemsAtStartOfApp::SetupAtGameOpen;
    // The login's preload; the unit tables' steps come with the game's start wiring, which
    // knows their folder.
    GConfigdata::PreloadSteps steps = GConfigdata::preloadSteps;
    // `steps` is a copy of the current set, and only the members assigned here change in it. Steps
    // that another module has already put in place survive the write-back below.
    steps.setupAtGameOpen = &InitSystemsAtStartOfApp::SetupAtGameOpen;
    steps.loadShopSaveData = [] { ShopSaveData::Load(); };
    steps.initRemoteConfig = [] { RemoteConfig::init(); };
    steps.initInAppBilling = [] { InAppBilling::init(); };
    steps.loadDealData = [] { DealData::Load(); };
    // The lambda drops whatever Instance() returns; the step is there for the call itself.
    steps.createTeamSaveData = [] { TeamSaveData::Instance(); };
    // Replaces the whole set at once, so a step written straight to preloadSteps after the copy
    // was taken would be lost.
    GConfigdata::preloadSteps = std::move(steps);
    // Asks again on each call, so the answer is not frozen at its value during registration.
    GConfigdata::havePayed = [] { return InAppBilling::HavePayed(); };
    GConfigdata::playInterfaceSound = [](const std::string& sound) {
        // A sound requested while there is no sound manager is dropped silently.
        if (SoundManager::instance()) SoundManager::PlaySoundUserInterface(sound);
    };
}

// The values are copied, so a later change in `settings` has no effect until this is called again.
// RateMenu::Rate reads the address at the click, so the call may also come after that menu has
// started.
void ApplyFrontendSettings(const platform::Settings& settings) {
    RateMenu::ratingPageUrl = settings.misc.ratingPageUrl;
    DevModeAccessMenu::accessCode = settings.misc.developerAccessCode;
}

}  // namespace ardenfall
