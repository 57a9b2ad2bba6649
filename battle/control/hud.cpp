#include "battle/control/hud.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace ardenfall {

Hud* Hud::Instance = nullptr;

void Hud::awake() { Instance = this; }

float Hud::HudBoundaryLowerEdge() const {
    return hudBoundary ? hudBoundary->transform().position().y : 0.0f;
}

void Hud::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace ardenfall
