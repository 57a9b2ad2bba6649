#include "modes/comic_book_cut_scene_events.h"

#include "battle/ports/frontend_port.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/render/animation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"

namespace ardenfall {

void ComicBookCutSceneEvents::TurnOnSkipButton() {
    if (skipButton) skipButton->setActive(true);
}

void ComicBookCutSceneEvents::TurnOffSkipButton() {
    if (skipButton) skipButton->setActive(false);
}

void ComicBookCutSceneEvents::start() {
    if (!skipButton) return;
    if (auto* canvas = skipButton->getComponent<engine::ui::CanvasComponent>())
        if (auto* button = dynamic_cast<engine::ui::Button*>(canvas->canvas().find("Skip")))
            button->onClick.push_back([this] { Leave(); });
}

void ComicBookCutSceneEvents::update() {
    const auto* animator = getComponent<engine::Animator>();
    if (animator && !animator->currentState().empty() && animator->normalizedTime() >= 1.0f) Leave();
}

void ComicBookCutSceneEvents::Leave() {
    if (left_ || nextScene.empty()) return;
    left_ = true;
    Frontend().LoadScene(nextScene);
}

void ComicBookCutSceneEvents::registerComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    if (registry.find("ComicBookCutSceneEvents")) return;
    registry.add<ComicBookCutSceneEvents>("ComicBookCutSceneEvents")
        .field("skipButton", &ComicBookCutSceneEvents::skipButton)
        .field("nextScene", &ComicBookCutSceneEvents::nextScene)
        .method("TurnOnSkipButton", &ComicBookCutSceneEvents::TurnOnSkipButton)
        .method("TurnOffSkipButton", &ComicBookCutSceneEvents::TurnOffSkipButton);
}

}  // namespace ardenfall
