#include "frontend/loading_screen.h"

#include <utility>

#include "battle/core/match/match_manager.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "frontend/scene_change.h"
#include "frontend/stand_in_scene.h"
#include "platform/catalog/asset_catalog.h"
#include "progress/shop_presenter.h"
#include "startup/aa.h"
#include "startup/cache/asset_cache.h"

namespace ardenfall {

namespace {
const engine::ResetRegistrar resetSteps("loading steps", &LoadingScreen::Reset);
}  // namespace

bool LoadingScreen::CanFinishLoad(const std::string& sceneLeft) {
    if (AssetCache::unitsInited) return true;
    if (sceneLeft == "MainMenu" || sceneLeft == "CampaignMenu" || sceneLeft == "SagaMenu" ||
        sceneLeft == "EndlessGhoulsIntro")
        return true;
    return sceneLeft != "Game" && AssetCache::unitsInited1;
}

std::int32_t LoadingScreen::StepsOf(const std::string& sceneName) { return sceneName == "Game" ? 2 : 0; }

void LoadingScreen::LoadingResources(const std::string& text, const std::function<void()>& action,
                                     const std::function<void()>& onFinished) {
    details = text;
    if (onFinished) whenFinished.push_back(onFinished);
    IncStep();
    if (action) action();
}

void LoadingScreen::IncStep() {
    ++stepsDone;
    if (stepsDone < stepsNeeded) return;
    // A callback may start the next load; it begins with a list of its own.
    auto finished = std::exchange(whenFinished, {});
    for (auto& f : finished) f();
}

void LoadingScreen::Reset() {
    details.clear();
    stepsNeeded = 0;
    stepsDone = 0;
    whenFinished.clear();
}

void LoadingScreen::ReleaseSceneHandle() { AA::ReleaseSceneHandle(); }

void LoadingScreen::CreateLoadingScreen() {
    if (instance) return;
    engine::Object& go = engine::Object::create("LoadingScreen");
    go.addComponent<LoadingScreen>();
    engine::Object::dontDestroyOnLoad(&go);
}

void LoadingScreen::awake() {
    if (instance && instance != this) {
        engine::Object::destroyImmediate(&gameObject());
        return;
    }
    instance = this;
}

void LoadingScreen::onDestroy() {
    if (instance == this) instance = nullptr;
}

engine::Routine LoadingScreen::LoadScene(std::string levelName, bool showMiner, float minimumLoadingTime) {
    if (showMiner && minimumLoadingTime < 0.5f) minimumLoadingTime = 0.5f;
    auto* catalog = AA::Catalog();
    if (!catalog) co_return;
    // Menus not built yet must not strand the player on a frozen screen: a screen still to
    // come shows its stand-in, any other unknown name the main menu.
    const std::string asked = levelName;
    if (levelName != "MainMenu") {
        levelName = StandInScene::SceneToLoad(levelName, IsSceneInCatalog(levelName));
        if (levelName == StandInScene::kScene) {
            StandInScene::shownName = asked;
            engine::logger("frontend")->info("scene {} is still to come; loading its stand-in", asked);
        } else if (levelName.empty()) {
            engine::logger("frontend")->warn("scene {} is not in the catalog; loading MainMenu", asked);
            levelName = "MainMenu";
        }
    }
    auto& world = engine::World::current();
    const std::string left = world.scenes().activeScene().name();
    // A stand-in counts as the screen it stands for.
    previousLevel = left == StandInScene::kScene ? currentSceneName : left;
    const float begun = world.time().unscaledTime();
    auto& scenes = world.scenes();
    // The new scene's steps count from here; its components report them as they get ready.
    stepsNeeded = StepsOf(levelName);
    stepsDone = 0;
    whenFinished.clear();
    scenes.setTemplateResolver(AA::TemplateResolver());
    auto load = catalog->loadScene(scenes, "Assets/_Scenes/" + levelName + AA::kSceneExtension,
                                   engine::LoadSceneMode::Single, true, 100);
    while (!load->isDone()) co_await engine::WaitFrame{};
    while (!CanFinishLoad(left) && world.time().unscaledTime() - begun < minimumLoadingTime)
        co_await engine::WaitFrame{};
    if (!load->succeeded()) {
        engine::logger("frontend")->error("scene {} did not load: {}", levelName, load->error());
        co_return;
    }
    currentSceneName = levelName == StandInScene::kScene ? asked : levelName;
    // Flights cut short by the change must not leave the counters behind the balance.
    ShopPresenter::SyncAllDisplayNumbersOnSceneChange();
    world.time().setTimeScale(MatchManager::instance().IsOnMatch() ? 0.0f : 1.0f);
}

}  // namespace ardenfall
