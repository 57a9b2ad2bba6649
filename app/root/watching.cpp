/*
 * Sets a static Level flag and switches the settings' saves before BeginGame reads startOptions().
 */
#include "app/root/watching.h"

#include "battle/control/level.h"
#include "startup/game_settings.h"

namespace ardenfall {

void StartWatching(GameSettings& game) {
    Level::computerPlaysBothSides = true;
    game.KeepSavesInMemory();
}

}  // namespace ardenfall
