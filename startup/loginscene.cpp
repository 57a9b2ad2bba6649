/*
 * Drives the loading scene: update acts as the clock, moving the bar by elapsed time and starting
 * steps at set frames or when a flag allows it. download sets downloadEnd when there is nothing to
 * fetch or when the fetch reports back, and update then starts startLoading, which brings in the
 * tip and afterwards the main menu. The bar follows time alone and does not measure the download.
 * Both coroutines and the download callbacks share alive_, cleared in onDestroy, to learn whether
 * the component still exists after a wait.
 */
#include "startup/loginscene.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_reader.h"
#include "platform/loc/localizer.h"
#include "services/gconfig_data.h"
#include "services/qv_callback.h"
#include "services/user_data.h"
#include "startup/aa.h"
#include "startup/effects/effects_registry.h"
#include "startup/resources_init.h"
#include "startup/texture_annotator.h"

namespace ardenfall {

void StartScene::Initialize() {
    auto& scenes = engine::World::current().scenes();
    if (scenes.activeScene().name() == "LoginScene") return;
    if (auto loaded = scenes.loadScene("LoginScene", engine::LoadSceneMode::Single); !loaded)
        engine::logger("startup")->error("the loading scene did not load: {}", loaded.error());
}

// Rises linearly to P at time D, then climbs to the 0.98 cap, reached at 3D, so that time alone
// does not fill the bar. With D = 4.8 and P = 0.8, t = 2.4 gives 0.4, t = 9.6 gives 0.89 and t =
// 14.4 gives 0.98. D must be greater than zero, as the second part divides by it.
float loginscene::Fill(float t, float D, float P) {
    if (t < D) return P * t / D;
    return std::min(0.98f, P + (t - D) / (2.0f * D) * (0.98f - P));
}

std::string loginscene::PercentText(float fill) {
    // A whole number: a player reads "40%", not "40.27778%".
    return std::to_string(std::lround(std::clamp(fill, 0.0f, 1.0f) * 100.0f)) + "%";
}

const engine::ui::WidgetBindings<loginscene>& loginscene::Widgets() {
    using namespace engine::ui;
    static const WidgetBindings<loginscene> bindings{{
        {"ProcessBarBack/ProcessBar", &loginscene::ProcessBar},
        {"ProcessBarBack/ProcessText", &loginscene::ProcessText},
        {"Tipinfo", &loginscene::tipPanel_},
        {"Tipinfo/TipText", &loginscene::TipText},
        {"VersionGo", &loginscene::versionLabel_},
    }};
    return bindings;
}

void loginscene::FindWidgets() {
    using namespace engine::ui;
    auto* host = gameObject().getComponent<CanvasComponent>();
    if (!host) {
        engine::logger("startup")->error("the loading scene's \"{}\" has no Canvas", gameObject().name());
        // The widget pointers stay null on this path, which is why UpdateLoadProcess and update
        // test them before use.
        return;
    }
    for (const auto* lacking : Widgets().bind(host->canvas(), *this))
        engine::logger("startup")->error("the loading scene's canvas has no {} \"{}\"", lacking->kind, lacking->path);
    if (versionLabel_) versionLabel_->text = GConfigdata::GetVersionShow();
}

bool loginscene::IsSoundOrMusicKey(const std::string& key) {
    return key.find("sounds_assets_assets") != std::string::npos ||
           key.find("music_assets_assets") != std::string::npos;
}

void loginscene::awake() {
    current = this;
    loadedAt_ = world().time().time();
    FindWidgets();
    ResourcesInit::InitResourceGo();
    QvCallback::InitQvPrefab();
    // Replaces the nominal time, so the bar takes 8 seconds to reach DefPercent: with the default
    // 0.8 it shows 50% at 5 seconds, where 4.8 would already have passed 80%.
    if (QvCallback::IsWeixin()) DefLoadTimes = 8.0f;
}

void loginscene::start() {
    QvCallback::GetChannelState();
    world().time().setTimeScale(1.0f);
    // This object's state also governs versionLabel_, which update copies from it every frame.
    if (VersionGo) VersionGo->setActive(QvCallback::IsBT() || QvCallback::IsWeixin());
    if (AgeGo) AgeGo->setActive(false);
    if (Tipinfo) Tipinfo->setActive(false);
}

void loginscene::onDestroy() {
    *alive_ = false;
    // The delay is part of the user record: keep what the tip counted.
    if (tipShown) UserData::Save();
    // Another loginscene may have woken and taken over current before this one is destroyed; its
    // pointer must stay.
    if (current == this) current = nullptr;
}

void loginscene::UpdateLoadProcess() {
    if (!ProcessBar) return;
    ProcessBar->fillAmount = Fill(world().time().time() - loadedAt_, DefLoadTimes, DefPercent);
    if (ProcessText) ProcessText->text = PercentText(ProcessBar->fillAmount);
}

void loginscene::update() {
    UpdateLoadProcess();
    framecount += 1.0f;
    // framecount has just been raised, so 2 means the second update. Exact comparison works
    // because a float holds whole numbers of this size without rounding.
    if (framecount == 2.0f) download().detach();
    if (framecount == 45.0f) HideSplash();
    // startLoading sets startLoaded before its first wait, so later frames do not start a second
    // load.
    if (downloadEnd && !startLoaded) startLoading().detach();
    // Holds for a single frame per first start: the delay stored below is at least 0.1, so the
    // next frame does not restart the clock. A user record that already has a delay above zero
    // never shows the tip.
    if (UserData::isLoaded && UserData::FSceneDelayed <= 0.0f) {
        tipShown = true;
        if (Tipinfo) Tipinfo->setActive(true);
        LoginBegintime = std::chrono::steady_clock::now();
    }
    if (tipShown) {
        // For example, 2.34 s becomes 23.4, rounds to 23, gives 2.3 and is stored as 2.4. The
        // extra 0.1 keeps the value above zero even in the first frame, where the rounded time is
        // 0.
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - LoginBegintime).count();
        // Rounded to one decimal, ties to even (the default rounding mode).
        UserData::FSceneDelayed = float(std::nearbyint(seconds * 10.0) / 10.0 + 0.1);
        // The delay is measured for the start-up offer, not shown: the tip tells the player
        // why this first start takes a while.
        if (TipText) TipText->text = platform::Localizer::global().translate(kFirstStartTip, kFirstStartTipEnglish);
    }
    // The tip panel shows while the scene's tip object does.
    if (tipPanel_) tipPanel_->active = Tipinfo ? Tipinfo->activeInHierarchy() : tipShown;
    if (versionLabel_) versionLabel_->active = VersionGo && VersionGo->activeInHierarchy();
}

void loginscene::HideSplash() { QvCallback::SplashOver(); }

void loginscene::filterAssert() {
    auto& keys = AA::updateKeys;
    // Edits the shared AA::updateKeys itself, not a copy. remove_if only moves the kept keys
    // forward, and erase then cuts off the tail.
    keys.erase(std::remove_if(keys.begin(), keys.end(), IsSoundOrMusicKey), keys.end());
}

engine::Task<> loginscene::download() {
    // The coroutine's own copy of the pointer keeps the flag readable after a wait, when the
    // component itself may be gone.
    auto alive = alive_;
    if (downloadType != 1) {
        downloadEnd = true;
        co_return;
    }
    try {
        auto update = AA::UpdateCatalog();
        co_await update;
    } catch (const std::exception& e) {
        // An update that breaks off still lets the start-up go on with what is installed.
        engine::logger("startup")->warn("catalog update stopped: {}", e.what());
    }
    // No member may be touched between the wait and this test, as the scene can be destroyed while
    // the update runs.
    if (!*alive) co_return;
    if (AA::updateKeys.empty()) {
        downloadEnd = true;
        co_return;
    }
    filterAssert();
    // The callbacks capture alive beside this because they may run after the component is
    // destroyed; they then leave it untouched.
    startRoutine(AA::DownAssetImpl([this, alive] { if (*alive) downloadEnd = true; },
                                   [this, alive](std::shared_ptr<platform::Download> handle) {
                                       if (*alive) downHandle = std::move(handle);
                                   }));
}

engine::Task<> loginscene::startLoading() {
    auto alive = alive_;
    startLoaded = true;
    std::function<void(engine::Object*)> keepTip = [](engine::Object* tmpl) {
        // A missing template only skips the tip; the main menu is loaded all the same.
        if (!tmpl) return;
        engine::Object& tip = engine::Object::instantiate(*tmpl);
        // The main menu loads in Single mode, which would take the tip away with the loading scene
        // if it were not kept.
        engine::Object::dontDestroyOnLoad(&tip);
    };
    auto tipLoad = AA::LoadAssetWait<engine::Object>(kTipAddress, keepTip);
    co_await tipLoad;
    if (!*alive) co_return;
    startRoutine(AA::LoadSceneAsync(kMainMenuAddress, nullptr, nullptr, engine::LoadSceneMode::Single, true));
}

void loginscene::registerComponent() {
    // The start-up's effect templates are read by the catalog loads that follow; the
    // scene's canvas is data too.
    registerEffectComponents();
    engine::ui::registerUiComponents();
    registerTextAnnotatorComponents();
    engine::ComponentRegistry::instance()
        .add<loginscene>("loginscene")
        .field("downloadType", &loginscene::downloadType)
        .field("DefLoadTimes", &loginscene::DefLoadTimes)
        .field("DefPercent", &loginscene::DefPercent)
        .field("Tipinfo", &loginscene::Tipinfo)
        .field("VersionGo", &loginscene::VersionGo)
        .field("AgeGo", &loginscene::AgeGo);
}

}  // namespace ardenfall
