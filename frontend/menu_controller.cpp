#include "frontend/menu_controller.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/render/animation.h"
#include "engine/ui/canvas_component.h"

namespace ardenfall {

void MenuController::awake() {
    animator = getComponent<engine::Animator>();
    canvas = getComponent<engine::ui::CanvasComponent>();
    // The panel waits hidden until it is asked for.
    if (canvas) {
        canvas->setEnabled(true);
        canvas->setEnabled(false);
    }
}

void MenuController::Show() {
    gameObject().setActive(true);
    if (canvas) canvas->setEnabled(true);
    if (animator) animator->SetTrigger(kShowTrigger);
}

void MenuController::Close() {
    if (animator && animator->enabled()) animator->SetTrigger(kHideTrigger);
    else FinishedClosing();
}

void MenuController::FinishedClosing() {
    if (canvas) canvas->setEnabled(false);
    // Cards and parts on child objects draw canvases of their own: they go with the panel.
    gameObject().setActive(false);
}

bool MenuController::IsShown() const { return gameObject().activeInHierarchy() && canvas && canvas->enabled(); }

void MenuController::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<MenuController>("MenuController")
        .method("Show", &MenuController::Show)
        .method("Close", &MenuController::Close)
        .method("FinishedClosing", &MenuController::FinishedClosing);
}

}  // namespace ardenfall
