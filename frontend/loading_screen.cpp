/*
 * Runs a scene change as a routine and a per-frame update that hand over to each other. LoadScene
 * picks the scene, starts or rejoins its load and waits until it is built; it then passes the held
 * activation to update through loadingAsyncOperation and inLoading. From there update lets the
 * scene in after the minimum time, counts steps and calls Reset once count and total are equal.
 * Most of the load's state is static, so it outlives the routine that set it, and loadSerial_
 * tells an older routine that a newer load has replaced it.
 */
#include "frontend/loading_screen.h"

#include <cmath>
#include <utility>

#include "battle/control/hud/tutorial_widgets.h"
#include "battle/core/match/match_manager.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "frontend/interface_animation.h"
#include "frontend/scene_change.h"
#include "frontend/stand_in_scene.h"
#include "platform/catalog/asset_catalog.h"
#include "platform/catalog/catalog_operation.h"
#include "progress/shop_presenter.h"
#include "startup/aa.h"
#include "startup/cache/asset_cache.h"

namespace ardenfall {

namespace {

const engine::ResetRegistrar resetOverlay("LoadingScreen", &LoadingScreen::ResetStatics);

// What a LoadLevelAsync asked before the overlay existed runs once it is there.
std::function<void()> whenCreated;

void trace(const std::string& line) {
    if (AA::DebugFlag) engine::logger("frontend")->info("{}", line);
}

// Unscaled, because update sets the time scale to 0 during a match; a scaled clock would stop
// there and the time-outs would never pass.
float Now() { return engine::World::current().time().unscaledTime(); }

// The scene is built and waits for its activation (or the load has ended).
bool LoadReady(const platform::SceneLoad& load) {
    if (load.isDone()) return true;
    auto activation = load.activation();
    return activation && (activation->isDone() || activation->progress() >= 0.9f);
}

// Covers both stages, the load itself and the activation that follows it. Work still in progress
// is not a failure.
bool LoadFailed(const platform::SceneLoad& load) {
    if (load.isDone() && !load.succeeded()) return true;
    auto activation = load.activation();
    return activation && activation->isDone() && !activation->succeeded();
}

std::string LoadError(const platform::SceneLoad& load) {
    if (!load.error().empty()) return load.error();
    auto activation = load.activation();
    return activation ? activation->error() : std::string("the scene did not load");
}

// A held activation blocks every scene load behind it: let it through before it is forgotten.
void LetHeldSceneIn() {
    auto& op = LoadingScreen::loadingAsyncOperation;
    if (op && !op->isDone()) op->setAllowSceneActivation(true);
}

}  // namespace

// With unitsInited false, leaving one of the four named scenes still passes, leaving "Game" does
// not, and leaving another scene depends on unitsInited1.
bool LoadingScreen::CanFinishLoad(const std::string& sceneLeft) {
    if (AssetCache::unitsInited) return true;
    if (sceneLeft == "MainMenu" || sceneLeft == "CampaignMenu" || sceneLeft == "SagaMenu" ||
        sceneLeft == "EndlessGhoulsIntro")
        return true;
    return sceneLeft != "Game" && AssetCache::unitsInited1;
}

// The target is looked at first, so going from "Game" to "MainMenu" counts even while unitsInited
// is false, whereas "Game" to "Game" waits for it.
bool LoadingScreen::ActivationCounts(const std::string& target, const std::string& sceneLeft) {
    // These menus need no unit template to show.
    if (target == "MainMenu" || target == "CampaignMenu" || target == "SagaMenu" || target == "EndlessGhoulsIntro")
        return true;
    return CanFinishLoad(sceneLeft);
}

// The longest delay has to stay below kHideTimeout, or update's time-out would cut it short.
float LoadingScreen::HideDelay(const std::string& sceneName, bool onMatch) {
    if (sceneName == "Game" || onMatch) return 0.0f;
    return sceneName == "Intro" ? 1.0f : 0.5f;
}

// ------------------------------------------------------------------- creation

void LoadingScreen::Init() {
    // A template can arrive some frames after the request; creating_ keeps a second call in that
    // gap from asking for another overlay.
    if (instance || creating_) return;
    creating_ = true;
    // Takes the template, or null when there is none. The instance is checked again because an
    // overlay may have appeared while the template was loading. A template without a LoadingScreen
    // component is thrown away and replaced like a missing one.
    auto place = [](engine::Object* prototype) {
        creating_ = false;
        if (instance) return;
        engine::Object* go = prototype ? &engine::Object::instantiate(*prototype) : nullptr;
        if (go && !go->getComponent<LoadingScreen>()) {
            engine::Object::destroyImmediate(go);
            go = nullptr;
        }
        if (!go) {
            // Without its template the overlay still runs the protocol, only with nothing to see.
            engine::logger("frontend")->warn("no loading screen template at {}; the overlay stays blank",
                                             kTemplateAddress);
            go = &engine::Object::create("LoadingScreen");
            go->addComponent<LoadingScreen>();
        }
        engine::Object::dontDestroyOnLoad(go);
        instance = go->getComponent<LoadingScreen>();
        instance->SetShown(false);
        // The slot is emptied before the call, since the stored request runs LoadLevelAsync, which
        // may fill it again.
        if (auto next = std::exchange(whenCreated, {})) next();
    };
    // Without a catalog place runs at once, so instance is set when Init returns. On the
    // asynchronous path below it may still be null then, and callers have to check.
    if (!AA::Catalog()) return place(nullptr);
    if (AA::SyncLoadType != 0)
        AA::LoadAssetAsync<engine::Object>(kTemplateAddress, place, [place] { place(nullptr); });
    else
        place(AA::loadAddress(kTemplateAddress, nullptr));
}

void LoadingScreen::awake() {
    // The first overlay wins. This one leaves before subscribing, so its onDestroy has no listener
    // to remove and leaves the other's instance alone.
    if (instance && instance != this) {
        engine::Object::destroyImmediate(&gameObject());
        return;
    }
    instance = this;
    animator = getComponent<engine::Animator>();
    canvas = getComponent<engine::ui::CanvasComponent>();
    gameObject().setLayer(0);
    sceneChangedId_ = world().scenes().activeSceneChanged += [](engine::Scene&, engine::Scene&) {
        UpdatesOnSceneChange();
    };
}

void LoadingScreen::onDestroy() {
    if (sceneChangedId_) world().scenes().activeSceneChanged.remove(sceneChangedId_);
    if (instance == this) instance = nullptr;
}

void LoadingScreen::UpdatesOnSceneChange() { ShopPresenter::SyncAllDisplayNumbersOnSceneChange(); }

// ------------------------------------------------------------------- showing and hiding

void LoadingScreen::Show() {
    if (!instance) Init();
    if (!instance) return;
    // Keeps update from hiding or timing out an overlay shown by hand; it then stays up until Hide
    // or a load ends it.
    instance->inLoading = false;
    instance->SetShown(true);
}

void LoadingScreen::Hide() {
    if (instance) instance->SetShown(false);
}

void LoadingScreen::StartOverlay(bool miner) {
    SetShown(true);
    // The count restarts here but the total does not: Reset puts it back to 1 and preloadObject
    // may raise it to 2.
    custom_currentStep = 0;
    minerClock_ = 0.0f;
    if (animator) animator->SetTrigger(miner ? "start" : "startBlack");
}

void LoadingScreen::ShowLoadingScreen() {
    // While this is set, update returns before its time-outs, so the overlay stays until
    // HideLoadingScreen or until LoadScene clears the flag.
    isManualMode = true;
    Init();
    if (!instance) return;
    instance->SetShown(true);
    if (instance->animator) instance->animator->SetTrigger("startBlack");
}

void LoadingScreen::HideLoadingScreen() {
    // LoadScene clears the flag, so a late call from a manual user does not close the overlay of a
    // load that has begun since.
    if (!isManualMode) return;
    isManualMode = false;
    if (!instance) return;
    if (instance->animator) instance->animator->SetTrigger("done");
    instance->SetShown(false);
}

// True once either entry animation has played to its end; without an animator it stays false.
bool LoadingScreen::HasFinishedAnimatingIn() const {
    if (!animator) return false;
    const std::string& state = animator->currentState();
    return (state == "LoadingScreen" || state == "LoadingScreenBlack") && animator->normalizedTime() >= 1.0f;
}

void LoadingScreen::HasFinishedAnimatingnAway() { SetShown(false); }

void LoadingScreen::SetShown(bool shown) {
    shown_ = shown;
    if (canvas) canvas->setEnabled(shown);
}

// The common end of a load, whether it finished, failed or timed out. The pending delayed call is
// cancelled so that it cannot hide a later load, and the counters return to 0 of 1.
void LoadingScreen::Reset() {
    if (animator) animator->SetTrigger("done");
    cancelInvoke("Reset");
    SetShown(false);
    LetHeldSceneIn();
    loadingAsyncOperation = nullptr;
    inLoading = false;
    custom_currentStep = 0;
    custom_totalStep = 1;
    isReset = false;
}

// ------------------------------------------------------------------- steps

void LoadingScreen::IncStep() {
    // Call it once per finished step: update compares count and total for equality, so a step too
    // many would miss the hide.
    if (instance) ++instance->custom_currentStep;
}

void LoadingScreen::LoadingResources(const std::string& detialsTxt, const std::function<void()>& loadingAction,
                                     const std::function<void()>& onCustomLoadingFinished) {
    if (!instance) {
        // No overlay to wait behind: the work goes on by itself.
        if (loadingAction) loadingAction();
        return;
    }
    // Stored before the work starts, because CustomLoading may call it before returning.
    instance->OnCustomLoadingFinished = onCustomLoadingFinished;
    instance->CustomLoading(detialsTxt, loadingAction);
}

void LoadingScreen::CustomLoading(const std::string& detialsTxt, const std::function<void()>& loadingAction) {
    progressDetailsTxt = detialsTxt;
    // Makes room for one more step. At 1 of 1 the total becomes 2, so the overlay does not hide
    // during the work; if the action calls IncStep before it returns, the count is 2 of 2 and the
    // finish callback runs here.
    if (custom_currentStep == custom_totalStep) custom_totalStep = custom_currentStep + 1;
    if (loadingAction) loadingAction();
    if (custom_currentStep == custom_totalStep && OnCustomLoadingFinished) OnCustomLoadingFinished();
}

void LoadingScreen::preloadObject(const std::string& levelName) {
    if (levelName == lastLevelName) return;
    lastLevelName = levelName;
    // One step is the activation counted in update, the other is the one the scene reports through
    // IncStep.
    if (ReportsItsOwnStep(levelName) && instance) instance->custom_totalStep = 2;
}

// ------------------------------------------------------------------- loading

void LoadingScreen::ReleaseSceneHandle() {
    // With the flag down, LoadScene skips its check for a load still on its way and starts a new
    // one.
    _loadSceneed = false;
    AA::ReleaseSceneHandle();
}

// Clearing the flag keeps a retry from being taken for a load still running. Reset hides the
// overlay and lets in a scene already handed to update, so it does not block the next load.
void LoadingScreen::FailLoad(const std::string& levelName, const std::string& why) {
    engine::logger("frontend")->error("scene {} did not load: {}; staying in {}", levelName, why,
                                      engine::World::current().scenes().activeScene().name());
    _loadSceneed = false;
    if (instance) instance->Reset();
    if (Tip::Instance) Tip::Instance->PlayAnimayion("This screen could not be opened");
}

void LoadingScreen::LoadLevelAsync(const std::string& levelName, bool showMiner, float minimumLoadingTime) {
    Init();
    if (!instance) {
        // The arguments are copied because the caller's string may be gone when this runs. There
        // is one slot, so a later request replaces an earlier one.
        whenCreated = [levelName, showMiner, minimumLoadingTime] {
            LoadLevelAsync(levelName, showMiner, minimumLoadingTime);
        };
        return;
    }
    instance->SetShown(true);
    ReleaseSceneHandle();
    instance->startRoutine(LoadScene(levelName, showMiner, minimumLoadingTime));
}

// The name is taken by value, since the routine outlives the call that started it. Parts after a
// wait must allow for a newer load or a missing overlay.
engine::Routine LoadingScreen::LoadScene(std::string levelName, bool showMiner, float minimumLoadingTime) {
    isManualMode = false;
    auto& world = engine::World::current();
    auto& scenes = world.scenes();
    // A screen still to come shows its stand-in, named for the screen asked for.
    const std::string asked = levelName;
    if (levelName != "MainMenu" && StandInScene::SceneToLoad(levelName, IsSceneInCatalog(levelName)) ==
                                       StandInScene::kScene) {
        // Kept in a static besides the local name: update reads it if this routine ends before the
        // scene arrives.
        StandInScene::shownName = asked;
        engine::logger("frontend")->info("scene {} is still to come; loading its stand-in", asked);
        levelName = StandInScene::kScene;
    }
    std::string address = "Assets/_Scenes/" + levelName + AA::kSceneExtension;
    // A battle that is over has nothing to go back to: leaving it for a screen the content
    // lacks lands on the main menu. Anywhere else the player stays where they were.
    if (auto* catalog = AA::Catalog(); catalog && levelName != "MainMenu" && !catalog->data().find(address) &&
                                       scenes.activeScene().name() == "Game") {
        engine::logger("frontend")->warn("scene {} is not in the catalog; loading MainMenu", levelName);
        levelName = "MainMenu";
        address = "Assets/_Scenes/MainMenu" + std::string(AA::kSceneExtension);
    }

    // An unreleased load still on its way: another scene waits its turn, the same one goes on.
    bool restart = false;
    if (_loadSceneed && downloadingAsyncOperation && !LoadReady(*downloadingAsyncOperation)) {
        trace(std::to_string(Now()) + "  downloadingAsyncOperation.IsDone: false");
        // Leaves before the serial is raised, so the load under way is not superseded and its
        // overlay is untouched.
        if (levelName != lastLevelName) co_return;
        restart = true;
    }
    // A stand-in counts as the screen it stands for.
    previousLevel = scenes.activeScene().name() == StandInScene::kScene ? currentSceneName : scenes.activeScene().name();
    // A new number makes older routines stale. If this one holds 4 and finds 5 after a wait, it
    // stops and leaves the overlay to the newer load.
    const std::uint64_t serial = ++loadSerial_;
    Init();
    // The start-up creates the overlay long before; a load that comes first waits for it.
    while (!instance && creating_) co_await engine::WaitFrame{};
    if (serial != loadSerial_) co_return;
    // Replaces the caller's value in both directions: 0.15 and 2.0 both become 0.5 with the miner.
    if (showMiner) minimumLoadingTime = 0.5f;
    if (instance) {
        // A delayed hide from the previous load would otherwise close the overlay in the middle of
        // this one. Clearing inLoading below keeps update off the old operation until the new
        // activation is handed over.
        instance->cancelInvoke("Reset");
        instance->showMinerLoadingForLongerLoadTimes = showMiner;
        instance->minimumLoadingTime = minimumLoadingTime;
        instance->inLoading = false;
        instance->StartOverlay(showMiner);
        instance->isReset = false;
    }
    timeStartedLoading = Now();
    // A restart keeps the operation already running and just waits on it again, with the clock
    // started afresh.
    if (!restart) {
        LetHeldSceneIn();
        auto* catalog = AA::Catalog();
        if (!catalog) {
            FailLoad(levelName, "there is no content catalog");
            co_return;
        }
        if (!catalog->data().find(address)) {
            FailLoad(levelName, "it is not in the catalog");
            co_return;
        }
        scenes.setTemplateResolver(AA::TemplateResolver());
        downloadingAsyncOperation = catalog->loadScene(scenes, address, engine::LoadSceneMode::Single, false, 100);
    }
    // A local share keeps this operation alive when a newer load replaces the static one.
    auto load = downloadingAsyncOperation;
    _loadSceneed = true;
    preloadObject(levelName);

    while (!LoadReady(*load)) {
        if (Now() - timeStartedLoading > kStuckTimeout) {
            // The player gets the old screen back; the scene, should it still come, is let in.
            FailLoad(levelName, "it took longer than 10 s");
            while (!LoadReady(*load)) co_await engine::WaitFrame{};
            if (auto held = load->activation()) held->setAllowSceneActivation(true);
            co_return;
        }
        co_await engine::WaitFrame{};
    }
    if (serial != loadSerial_) co_return;
    // LoadReady is also true for a load that ended in failure, so success has to be checked
    // separately.
    if (LoadFailed(*load)) {
        FailLoad(levelName, LoadError(*load));
        co_return;
    }
    auto activation = load->activation();
    if (!activation) {
        FailLoad(levelName, LoadError(*load));
        co_return;
    }
    // From here update decides when the scene goes in. isResetTime starts a second 10 s limit,
    // separate from the one on the waiting loop above.
    loadingAsyncOperation = activation;
    if (instance) {
        instance->isResetTime = Now();
        instance->inLoading = true;
        instance->isEnd = false;
        instance->isSettimeScale = false;
        instance->isReset = false;
    } else {
        // Without an overlay no update would release the activation, and the wait below would not
        // end.
        activation->setAllowSceneActivation(true);
    }
    while (!activation->isDone()) co_await engine::WaitFrame{};
    if (!activation->succeeded()) {
        // A stale routine stays silent, as FailLoad would reset the overlay of the newer load.
        if (serial == loadSerial_) FailLoad(levelName, activation->error());
        co_return;
    }
    if (serial == loadSerial_) currentSceneName = levelName == StandInScene::kScene ? asked : levelName;
}

// ------------------------------------------------------------------- per frame

void LoadingScreen::update() {
    // Runs before the early return, so the dots keep moving in manual mode too.
    AnimateMiner(world().time().unscaledDeltaTime());
    if (!inLoading || isManualMode) return;
    const float now = Now();
    // Backs up the delayed Reset below: the longest delay is 1 s, so 2 s pass only if that call
    // did not come.
    if (isReset && now - isResetTime > kHideTimeout) return Reset();
    if (now - isResetTime > kStuckTimeout) {
        trace("LoadScene " + lastLevelName + " time > 10s ");
        return Reset();
    }
    if (!loadingAsyncOperation) return;
    auto& op = *loadingAsyncOperation;
    // A scene here is built within a frame or two, when its held activation reads 0.9 at
    // once: the overlay keeps it out until its minimum time, so the change is seen.
    if (now - timeStartedLoading < minimumLoadingTime) return;
    op.setAllowSceneActivation(true);
    const bool onMatch = MatchManager::instance().IsOnMatch();
    // Done once per load, so a time scale the new scene sets afterwards is not overwritten each
    // frame.
    if (!isSettimeScale) {
        isSettimeScale = true;
        world().time().setTimeScale(onMatch ? 0.0f : 1.0f);
    }
    if (op.isDone() && !op.succeeded()) return FailLoad(lastLevelName, op.error());
    // The load's routine may have gone with the scene it was started in: the overlay notes the arrival.
    if (op.isDone() && !isEnd)
        currentSceneName = lastLevelName == StandInScene::kScene ? StandInScene::shownName : lastLevelName;
    // Tried again each frame until the scene is in and ActivationCounts agrees; isEnd then keeps
    // the step from being counted twice.
    if (op.progress() >= 0.9f && op.isDone() && !isEnd && ActivationCounts(lastLevelName, previousLevel)) {
        ++custom_currentStep;
        isEnd = true;
        trace(std::to_string(now) + " load scene end lastLevelName:" + lastLevelName);
    }
    // "Game" gets here with its activation and its own step, 2 of 2, and hides at once; "Intro"
    // waits 1 s more. isReset stops later frames from scheduling the hide again.
    if (custom_currentStep == custom_totalStep && !isReset) {
        isResetTime = now;
        const float delay = HideDelay(lastLevelName, onMatch);
        if (delay <= 0.0f) return Reset();
        // The name must match the one given to cancelInvoke, or a new load could not call this
        // off.
        invoke([this] { Reset(); }, delay, "Reset");
        isReset = true;
    }
}

void LoadingScreen::AnimateMiner(float dt) {
    if (!canvas) return;
    minerClock_ += dt;
    auto& root = canvas->canvas();
    if (auto* miner = root.find("Miner")) {
        miner->active = showMinerLoadingForLongerLoadTimes && !isManualMode;
        // The pick rises slowly and falls fast, twice a second.
        const float phase = std::fmod(minerClock_ * 2.0f, 1.0f);
        // Phase 0.35 gives lift 0.5 on the way up and 0.85 gives 0.5 on the way down, both a
        // height of 20. The two halves meet at 1 when the phase is 0.7.
        const float lift = phase < 0.7f ? phase / 0.7f : 1.0f - (phase - 0.7f) / 0.3f;
        if (auto* pick = miner->find("Pick")) pick->rect.anchoredPosition.y = 40.0f * lift;
        // The window spans the wrap from 1 to 0, where the pick is at its lowest: a fifth of a
        // swing, or 0.1 s.
        if (auto* chips = miner->find("Chips")) chips->active = phase > 0.95f || phase < 0.15f;
    }
    if (auto* dots = dynamic_cast<engine::ui::Text*>(root.find("Label/Dots"))) {
        static const char* kDots[] = {"", ".", "..", "..."};
        // Moves on three times a second: at 0.7 s the product is 2.1, which picks two dots, and
        // after the fourth entry it starts again.
        dots->text = kDots[static_cast<int>(minerClock_ * 3.0f) % 4];
    }
}

// ------------------------------------------------------------------- registration

void Preloader::start() {
    // A path that finds nothing is skipped. The list is completed before anything is switched off,
    // so the lookups see the scene as it was.
    for (const std::string& path : stuffToSetInactivePaths)
        if (auto* o = FindSceneObject(*this, path)) stuffToSetInactive.push_back(o);
    for (engine::Object* o : stuffToSetInactive)
        if (o) o->setActive(false);
    engine::Object::destroy(&gameObject(), 2.0f);
}

void LoadingScreen::registerComponent() {
    auto& registry = engine::ComponentRegistry::instance();
    registry.add<LoadingScreen>("LoadingScreen")
        .method("Reset", &LoadingScreen::Reset)
        .method("HasFinishedAnimatingnAway", &LoadingScreen::HasFinishedAnimatingnAway);
    // The registered name fills the list of paths; the object list of the same name is built from
    // it in start.
    registry.add<Preloader>("Preloader").field("stuffToSetInactive", &Preloader::stuffToSetInactivePaths);
}

// loadSerial_ is left counting, so a load after the reset does not reuse the number of one before
// it.
void LoadingScreen::ResetStatics() {
    instance = nullptr;
    timeStartedLoading = 0.0f;
    previousLevel.clear();
    downloadingAsyncOperation = nullptr;
    isManualMode = false;
    _loadSceneed = false;
    loadingAsyncOperation = nullptr;
    lastLevelName.clear();
    currentSceneName.clear();
    creating_ = false;
    whenCreated = nullptr;
}

}  // namespace ardenfall
