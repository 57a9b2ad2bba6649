#include "battle/control/level.h"

namespace ardenfall {

Level* Level::Instance = nullptr;

void Level::awake() { Instance = this; }

void Level::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace ardenfall
