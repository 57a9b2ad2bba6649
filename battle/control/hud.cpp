#include "battle/control/hud.h"

namespace ardenfall {

Hud* Hud::Instance = nullptr;

void Hud::awake() { Instance = this; }

void Hud::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace ardenfall
