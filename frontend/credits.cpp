/*
 * Wires the three buttons of the scene's canvas in start and polls the back key in update. The
 * button and the key both end in BackButton, where leaving_ keeps a second press from starting
 * another scene change.
 */
#include "frontend/credits.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "frontend/menu_sounds.h"
#include "frontend/scene_change.h"

namespace ardenfall {

void Credits::start() {
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    if (!canvas) {
        engine::logger("frontend")->error("the credits have no canvas");
        return;
    }
    engine::ui::Widget& root = canvas->canvas();
    if (auto* b = root.findAs<engine::ui::Button>(kButtons[0])) b->onClick.push_back([this] { BackButton(); });
    if (auto* b = root.findAs<engine::ui::Button>(kButtons[1]))
        b->onClick.push_back([this] { PrivacyPolicyButton(); });
    if (auto* b = root.findAs<engine::ui::Button>(kButtons[2])) b->onClick.push_back([this] { DiscordButton(); });
}

void Credits::update() {
    if (engine::Input* input = engine::Input::current(); input && input->backKeyDown()) BackButton();
}

void Credits::BackButton() {
    if (leaving_) return;
    menu_sounds::PlayButton();
    // The flag takes the result of the scene change: true makes later presses return before the
    // sound, while false leaves the button usable for another try.
    leaving_ = ChangeSceneThroughOverlay(kBackScene);
}

void Credits::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<Credits>("Credits")
        .method("BackButton", &Credits::BackButton)
        .method("PrivacyPolicyButton", &Credits::PrivacyPolicyButton)
        .method("DiscordButton", &Credits::DiscordButton);
}

}  // namespace ardenfall
