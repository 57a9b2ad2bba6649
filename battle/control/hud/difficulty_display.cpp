/*
 * Picks the badge picture from the offline difficulty, or switches the whole object off outside
 * the editor. The choice is made once, in start, so a difficulty changed later does not reach the
 * badge.
 */
#include "battle/control/hud/difficulty_display.h"

#include "battle/core/battle_hooks.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "services/qv_callback.h"

namespace ardenfall {

namespace {

// Depth-first search in child order: a child is tested before its own children. The root itself is
// not tested, so an image there is not found.
engine::ui::Image* FirstImage(const engine::ui::Widget& root) {
    for (const auto& child : root.children()) {
        if (auto* image = dynamic_cast<engine::ui::Image*>(child.get())) return image;
        if (auto* found = FirstImage(*child)) return found;
    }
    return nullptr;
}

}  // namespace

void DifficultyDisplay::registerComponents() {
    engine::ComponentRegistry::instance().add<DifficultyDisplay>("DifficultyDisplay");
}

void DifficultyDisplay::start() {
    if (!QvCallback::IsEditor()) {
        gameObject().setActive(false);
        return;
    }
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    engine::ui::Image* badge = canvas ? FirstImage(canvas->canvas()) : nullptr;
    if (!badge) return;
    switch (Hooks().OfflineDifficulty()) {
        case Difficulty::NORMAL: badge->sprite = normal; break;
        case Difficulty::HARD: badge->sprite = hard; break;
        case Difficulty::INSANE: badge->sprite = insane; break;
    }
}

}  // namespace ardenfall
