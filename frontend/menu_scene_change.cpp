/*
 * Hands a menu's scene change to the loading screen and picks the campaign's scene. Load notes the
 * request before anything can stop it, so `lastRequested` is set even when nothing loads.
 */
#include "frontend/menu_scene_change.h"

#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "frontend/loading_screen.h"
#include "battle/ports/frontend_port.h"
#include "platform/catalog/asset_catalog.h"
#include "startup/aa.h"

namespace ardenfall {

void MenuSceneChange::Load(const std::string& scene, bool showOverlay) {
    lastRequested = scene;
    if (showOverlay) Frontend().ShowLoadingOverlay();
    // A tap in the first frames, while the overlay is still being made, waits for it.
    if (!LoadingScreen::instance && LoadingScreen::IsBeingCreated()) {
        LoadingScreen::LoadLevelAsync(scene, false, 0.25f);
        return;
    }
    if (!LoadingScreen::instance) {
        engine::logger("frontend")->error("no loading screen to load {}", scene);
        return;
    }
    LoadingScreen::ReleaseSceneHandle();
    LoadingScreen::instance->startRoutine(LoadingScreen::instance->LoadScene(scene, false, 0.25f));
}

std::string MenuSceneChange::CampaignScene() {
    auto* catalog = AA::Catalog();
    // Without a catalog the answer is "Map", the same as when the menu scene is missing from it.
    const bool hasMenu = catalog && catalog->data().find(std::string("Assets/_Scenes/CampaignMenu") + AA::kSceneExtension);
    return hasMenu ? "CampaignMenu" : "Map";
}

namespace {
const engine::ResetRegistrar resetEntry("MenuSceneChange", &MenuSceneChange::Reset);
}  // namespace

}  // namespace ardenfall
