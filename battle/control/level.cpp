#include "battle/control/level.h"

namespace ardenfall {

Level* Level::Instance = nullptr;

void Level::awake() { Instance = this; }

void Level::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Level::ShowTutorialMessage(const std::string& message, bool /*doesHaveBlockImage*/) {
    tutorialMessage = message;
}

void Level::DelayedHideTips() {
    invoke([this] { tutorialMessage.clear(); }, 4.0f);
}

}  // namespace ardenfall
