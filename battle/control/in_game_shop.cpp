/*
 * Opens the shop over a running battle by stopping time, loading the shop's template in a routine
 * and switching the HUD's canvas off once the screen stands. Closing puts back the time scale
 * saved at opening and switches the canvas on. The host component owns the shop and lends the
 * controller a plain pointer to it.
 */
#include "battle/control/in_game_shop.h"

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/ports/frontend_port.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/wait.h"
#include "engine/core/world.h"
#include "startup/aa.h"

namespace ardenfall {

namespace {

constexpr const char* kShopAddress = "Shop";

}  // namespace

void InGameShop::OpenShop() {
    // A second opening would save the frozen scale 0 as the one to return to, and closing would
    // leave the battle standing still.
    if (isShowingShop) return;
    isShowingShop = true;
    shopScreen = nullptr;
    engine::Time& time = engine::currentTime();
    timeScaleAtOpen_ = time.timeScale();
    time.setTimeScale(0.0f);
    // Routines run on the controller so the load stops when the battle goes.
    _gameController->startRoutine(LoadShopAsync());
}

void InGameShop::CloseShop() {
    isShowingShop = false;
    engine::currentTime().setTimeScale(timeScaleAtOpen_);
    if (Hud* hud = _gameController->hud ? _gameController->hud : Hud::Instance) hud->SetCanvasActive(true);
}

void InGameShop::Instantiate(const engine::Template* shop) {
    // A null template leaves `shopScreen` null, which LoadShopAsync takes as the sign that loading
    // failed.
    if (shop) shopScreen = &engine::Object::instantiate(*shop);
}

engine::Routine InGameShop::LoadShopAsync() {
    Frontend().ShowLoadingOverlay();
    if (shopSource) {
        const auto shop = shopSource();
        Instantiate(shop.get());
    } else if (AA::SyncLoadType != 0) {
        co_await AA::LoadAssetCoroutine<engine::Template>(
            AA::ConvertAssetPath(kShopAddress),
            [this](std::shared_ptr<const engine::Template> shop) { Instantiate(shop.get()); });
    } else {
        const auto shop = AA::LoadAssetBlocking<engine::Template>(AA::ConvertAssetPath(kShopAddress));
        Instantiate(shop.get());
    }
    // Looked up only after the load, which may have waited over several frames.
    Hud* hud = _gameController->hud ? _gameController->hud : Hud::Instance;
    if (!shopScreen) {
        // Nothing would ever close a shop that is not there: the battle goes on at once.
        engine::logger("battle")->warn("the in-battle shop did not open: no \"{}\" template", kShopAddress);
        // The opening is undone here and not through CloseShop, as the HUD's canvas has not been
        // switched off yet.
        isShowingShop = false;
        engine::currentTime().setTimeScale(timeScaleAtOpen_);
        if (hud) hud->ShowNotice("hud_shop_unavailable", "The shop could not open");
        co_return;
    }
    if (hud) hud->SetCanvasActive(false);
    else co_await engine::WaitFrame{};
}

void InGameShopHost::registerComponents() {
    engine::ComponentRegistry::instance().add<InGameShopHost>("InGameShop");
}

void InGameShopHost::awake() {
    auto* controller = getComponent<GameController>();
    if (!controller) return;
    shop = std::make_unique<InGameShop>(*controller);
    controller->inGameShop = shop.get();
}

void InGameShopHost::onDestroy() {
    // The shop dies with this component, so the controller must not keep the pointer. A shop that
    // something else has put there since is left alone.
    if (auto* controller = getComponent<GameController>(); controller && controller->inGameShop == shop.get())
        controller->inGameShop = nullptr;
}

}  // namespace ardenfall
