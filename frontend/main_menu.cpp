#include "frontend/main_menu.h"

#include <utility>

#include "engine/audio/audio_mixer.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "battle/control/level_loader.h"
#include "frontend/loading_screen.h"
#include "services/user_data.h"
#include "startup/aa.h"
#include "startup/ardenfall_analytics.h"
#include "startup/resources_init.h"
#include "startup/sound/sound_manager.h"
#include "startup/sound/sound_settings_data.h"

namespace ardenfall {

std::int32_t MainMenu::FinishedBattles() { return UserData::finishedBattles; }

void MainMenu::awake() {
    instance = this;
    awaitStartInit().detach();
}

void MainMenu::onDestroy() {
    if (instance == this) instance = nullptr;
}

engine::Task<> MainMenu::awaitStartInit() {
    try {
        auto steps = ResourcesInit::StartInit();
        co_await steps;
    } catch (const std::exception& e) {
        engine::logger("frontend")->warn("start-up data step stopped: {}", e.what());
    }
    startInitDone = true;
}

void MainMenu::SetupAtGameOpen() {
    if (processSetupDone) return;
    processSetupDone = true;
    engine::logger("frontend")->info("start-up reached the main menu after {:.2f} s",
                                     engine::World::current().time().realtimeSinceStartup());
    ArdenfallAnalytics::Init();
    LoadingScreen::CreateLoadingScreen();
    engine::World::current().time().setTargetFrameRate(60);
}

const engine::ui::WidgetBindings<MainMenu>& MainMenu::Widgets() {
    static const engine::ui::WidgetBindings<MainMenu> bindings{{
        {"Battle", &MainMenu::battleButton_},
        {"Achievements", &MainMenu::achievementsButton_},
    }};
    return bindings;
}

void MainMenu::start() {
    SetupAtGameOpen();
    if (auto* canvas = getComponent<engine::ui::CanvasComponent>())
        for (const auto* lacking : Widgets().bind(canvas->canvas(), *this))
            engine::logger("frontend")->error("the main menu has no {} \"{}\"", lacking->kind, lacking->path);
    // The battle button plays the plain field, once the start-up data is in.
    if (battleButton_)
        battleButton_->onClick.push_back([] {
            if (levelOnStart.empty()) levelOnStart = kBattleLevel;
        });
    // The achievements screen, through the overlay like every scene change.
    if (achievementsButton_)
        achievementsButton_->onClick.push_back([] {
            if (!LoadingScreen::instance) return;
            LoadingScreen::ReleaseSceneHandle();
            LoadingScreen::instance->startRoutine(LoadingScreen::instance->LoadScene("Achievements", false, 0.25f));
        });
    LoadingScreen::currentSceneName = "MainMenu";
    if (auto* mixer = engine::AudioMixer::current())
        mixer->transitionTo(SoundSettingsData::GetAudioMixerSnapshotName(), 0.0f);
}

void MainMenu::PlayLevelOnStart() {
    if (levelOnStart.empty() || !startInitDone || !LoadingScreen::instance) return;
    const std::string name = std::exchange(levelOnStart, std::string());
    if (!LevelLoader::SetLevelToLoad(name, nullptr)) {
        engine::logger("frontend")->error("no level named \"{}\" to play; staying in the main menu", name);
        return;
    }
    LoadingScreen::ReleaseSceneHandle();
    LoadingScreen::instance->startRoutine(LoadingScreen::instance->LoadScene("Game", true, 0.5f));
}

void MainMenu::update() {
    ++frameCount;
    ++ownFrames;
    PlayLevelOnStart();
    if (frameCount == 2) SoundManager::Init();
    if (frameCount > 10 && frameCount % 13 == 0 && ownFrames < 1000 && SoundManager::instance()) {
        SoundManager::LoadInMainmenuFirst();
        if (UserData::isLoaded) {
            if (FinishedBattles() >= 1) SoundManager::LoadInMainmenuUnit();
            if (frameCount % 26 == 0 && FinishedBattles() > 2) SoundManager::LoadInMainmenuEnd();
        }
    }
    if (frameCount > 35 && !preDownloadedIntro && FinishedBattles() <= 1 && ResourcesInit::ins) {
        preDownloadedIntro = true;
        ResourcesInit::ins->perload(std::string("Assets/_Scenes/Intro") + AA::kSceneExtension);
    }
}

namespace {
const engine::ResetRegistrar resetEntry("MainMenu", &MainMenu::Reset);
}  // namespace

void MainMenu::Reset() {
    instance = nullptr;
    frameCount = 0;
    startInitDone = false;
    preDownloadedIntro = false;
    processSetupDone = false;
}

void MainMenu::registerComponent() { engine::ComponentRegistry::instance().add<MainMenu>("MainMenu"); }

}  // namespace ardenfall
