/*
 * Runs the guide screen. start() collects the pages, shows the default one and hooks up the canvas
 * buttons; from then on clicks and the back key drive it. Tab clicks go through PickPanel() to
 * ShowOnly(), which works on panels_, so the list must be filled first. BackButton() and
 * OpenCredits() share leaving_, so a scene change begun by one blocks the other.
 */
#include "frontend/game_guide.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "frontend/menu_sounds.h"
#include "frontend/scene_change.h"

namespace ardenfall {

void GameGuide::awake() { instance = this; }

void GameGuide::onDestroy() {
    // The check keeps a guide destroyed late from clearing the pointer of a newer one that has
    // already woken.
    if (instance == this) instance = nullptr;
}

void GameGuide::start() {
    // Hidden pages are no longer found by tag: the list is taken once, while all are up.
    panels_ = engine::World::current().findGameObjectsWithTag(kPanelTag);
    ShowOnly(defaultPanel);
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    if (!canvas) {
        engine::logger("frontend")->error("the guide has no canvas");
        return;
    }
    engine::ui::Widget& root = canvas->canvas();
    if (auto* back = root.findAs<engine::ui::Button>(kButtons[0]))
        back->onClick.push_back([this] { BackButton(); });
    if (auto* credits = root.findAs<engine::ui::Button>(kButtons[1]))
        credits->onClick.push_back([this] { OpenCredits(); });
    for (engine::Object* panel : panels_) {
        // A page named "Rules" is picked by the button "Tab_Rules"; a page without a tab stays in
        // panels_ and is still hidden with the others.
        auto* tab = root.findAs<engine::ui::Button>(std::string(kTabPrefix) + panel->name());
        if (!tab) continue;
        tab->onClick.push_back([this, panel] { PickPanel(panel); });
    }
}

void GameGuide::update() {
    if (engine::Input* input = engine::Input::current(); input && input->backKeyDown()) BackButton();
}

void GameGuide::ShowOnly(engine::Object* panel) {
    for (engine::Object* p : panels_) p->setActive(false);
    // Null hides every page.
    if (panel) panel->setActive(true);
}

void GameGuide::PickPanel(engine::Object* panel) {
    menu_sounds::PlayButton();
    ShowOnly(panel);
}

engine::Object* GameGuide::ShownPanel() const {
    for (engine::Object* p : panels_)
        if (p->activeSelf()) return p;
    return nullptr;
}

void GameGuide::BackButton() {
    // One press leaves once; a second before the scene changes would start a second load.
    if (leaving_) return;
    menu_sounds::PlayButton();
    // The flag takes the call's result, so after a false the buttons stay live for another try.
    leaving_ = ChangeSceneThroughOverlay(kBackScene);
}

void GameGuide::OpenCredits() {
    if (leaving_) return;
    menu_sounds::PlayButton();
    leaving_ = ChangeSceneThroughOverlay(kCreditsScene);
}

void GameGuide::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<GameGuide>("GameGuide")
        .field("defaultPanel", &GameGuide::defaultPanel)
        .method("BackButton", &GameGuide::BackButton)
        .method("OpenCredits", &GameGuide::OpenCredits);
}

}  // namespace ardenfall
