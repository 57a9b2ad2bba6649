#pragma once
// The shop opened from inside a battle: it freezes the battle behind it and loads the
// "Shop" screen over the HUD; the shop screen's back button closes it again.
#include <functional>
#include <memory>

#include "battle/control/fwd.h"
#include "engine/core/component.h"
#include "engine/core/fwd.h"
#include "engine/core/routine.h"

namespace ardenfall {

class InGameShop {
public:
    // Where the "Shop" template comes from; unset, the asset loader.
    using TemplateSource = std::function<std::shared_ptr<const engine::Template>()>;
    static inline TemplateSource shopSource;

    explicit InGameShop(GameController& controller) : _gameController(&controller) {}

    // Nothing while the shop shows; else the battle's time stands still and the shop
    // screen loads (a routine on the battle controller).
    void OpenShop();
    // Back to the time scale the battle had when the shop opened (a shop opened over the
    // pause menu, a result screen or a match keeps time still) and the HUD's input on.
    void CloseShop();
    // The loading overlay, the shop screen, then the HUD's input off. Without a shop screen
    // the battle gets its time scale back and the HUD says the shop did not open.
    engine::Routine LoadShopAsync();

    bool isShowingShop = false;
    // The shop screen this shop put up (null before it loaded).
    engine::Object* shopScreen = nullptr;

private:
    void Instantiate(const engine::Template* shop);

    GameController* _gameController;
    float timeScaleAtOpen_ = 1.0f;
};

// Gives the battle controller on its object its shop ("InGameShop" in the battle scene):
// made when the controller's object wakes, gone with it.
class InGameShopHost : public engine::Component {
public:
    // The "InGameShop" scene component; idempotent.
    static void registerComponents();

    void awake() override;
    void onDestroy() override;

    std::unique_ptr<InGameShop> shop;
};

}  // namespace ardenfall
