/*
 * Picks the scene a requested name leads to and runs the placeholder screen. The static
 * `shownName` carries the requested name over to the new scene object, where start writes it into
 * the title. Both the button and the back key end in BackButton.
 */
#include "frontend/stand_in_scene.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "frontend/menu_sounds.h"
#include "frontend/scene_change.h"

namespace ardenfall {

namespace {
// `shownName` is static and outlives every scene object, so it needs its own reset.
const engine::ResetRegistrar resetEntry("StandInScene", [] { StandInScene::shownName.clear(); });
}  // namespace

bool StandInScene::IsStandInName(std::string_view name) {
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

// "Lobby" gives "Lobby" when it is in the catalog and "StandIn" otherwise; an unlisted name
// outside the catalog gives "".
std::string StandInScene::SceneToLoad(const std::string& name, bool inCatalog) {
    if (inCatalog) return name;
    return IsStandInName(name) ? kScene : "";
}

std::string StandInScene::Title() const { return shownName.empty() ? std::string(kScene) : shownName; }

void StandInScene::start() {
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    if (!canvas) {
        engine::logger("frontend")->error("the stand-in scene has no canvas");
        return;
    }
    engine::ui::Widget& root = canvas->canvas();
    if (auto* title = root.findAs<engine::ui::Text>("Title")) title->text = Title();
    if (auto* back = root.findAs<engine::ui::Button>("BackButton")) back->onClick.push_back([this] { BackButton(); });
    else engine::logger("frontend")->error("the stand-in scene has no back button");
}

void StandInScene::update() {
    if (engine::Input* input = engine::Input::current(); input && input->backKeyDown()) BackButton();
}

void StandInScene::BackButton() {
    if (leaving_) return;
    menu_sounds::PlayButton();
    // Keeps the result of the request: after a false one the player can press again, after a true
    // one further presses do nothing.
    leaving_ = ChangeSceneThroughOverlay(kBackScene);
}

void StandInScene::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<StandInScene>("StandInScene")
        .method("BackButton", &StandInScene::BackButton);
}

}  // namespace ardenfall
