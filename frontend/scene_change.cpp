/*
 * Sends scene changes through the loading overlay and opens the scene asked for at launch.
 * OpenSceneOnStart can be called repeatedly: it returns without effect until the start-up data and
 * the overlay are there, then uses up the request and passes a known name to
 * ChangeSceneThroughOverlay.
 */
#include "frontend/scene_change.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "frontend/loading_screen.h"
#include "frontend/main_menu.h"
#include "frontend/stand_in_scene.h"
#include "platform/catalog/asset_catalog.h"
#include "startup/aa.h"

namespace ardenfall {

namespace {
const engine::ResetRegistrar resetEntry("scene on start", [] { sceneOnStart.clear(); });
}  // namespace

bool ChangeSceneThroughOverlay(const std::string& sceneName) {
    // A tap in the first frames, while the overlay is still being made, waits for it.
    if (!LoadingScreen::instance && LoadingScreen::IsBeingCreated()) {
        LoadingScreen::LoadLevelAsync(sceneName, true, 0.25f);
        return true;
    }
    // The overlay neither exists nor is being made, so nothing is started and the caller gets
    // false.
    if (!LoadingScreen::instance) {
        engine::logger("frontend")->error("no loading screen to load {}", sceneName);
        return false;
    }
    LoadingScreen::ReleaseSceneHandle();
    LoadingScreen::instance->startRoutine(LoadingScreen::instance->LoadScene(sceneName, true, 0.25f));
    return true;
}

bool IsSceneInCatalog(const std::string& sceneName) {
    auto* catalog = AA::Catalog();
    // "Arena" is looked up as "Assets/_Scenes/Arena" plus the scene extension; without a catalog
    // the answer is false.
    return catalog && catalog->data().find("Assets/_Scenes/" + sceneName + AA::kSceneExtension);
}

void OpenSceneOnStart() {
    if (sceneOnStart.empty() || !MainMenu::startInitDone || !LoadingScreen::instance) return;
    // Emptied before any of the checks below, so an unknown name is logged once and not on every
    // call.
    const std::string name = std::exchange(sceneOnStart, std::string());
    if (name == "MainMenu") return;
    if (StandInScene::SceneToLoad(name, IsSceneInCatalog(name)).empty()) {
        engine::logger("frontend")->error("no scene named \"{}\" to open; staying in the main menu", name);
        return;
    }
    engine::logger("frontend")->info("opening the scene {} asked for at launch", name);
    ChangeSceneThroughOverlay(name);
}

}  // namespace ardenfall
