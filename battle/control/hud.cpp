/*
 * Publishes the most recently awakened HUD through a static pointer and registers its component
 * type once. Panel helpers do nothing, or report inactive, without an object.
 */
#include "battle/control/hud.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace ardenfall {

void Hud::registerComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::ComponentRegistry::instance().add<Hud>("Hud");
}

Hud* Hud::Instance = nullptr;

void HudPanel::SetActive(bool active) const {
    if (object) object->setActive(active);
}

bool HudPanel::IsActive() const { return object && object->activeSelf(); }

void Hud::awake() { Instance = this; }

float Hud::HudBoundaryLowerEdge() const {
    return hudBoundary ? hudBoundary->transform().position().y : 0.0f;
}

void Hud::onDestroy() {
    // A newer HUD may already have replaced the pointer, so only the current holder clears it.
    if (Instance == this) Instance = nullptr;
}

}  // namespace ardenfall
