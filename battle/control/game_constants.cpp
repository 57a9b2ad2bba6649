/*
 * The limit is 50 plus the controller's extraPopulation, or just 50 without a controller.
 */
#include "battle/control/game_constants.h"

#include "battle/control/game_controller.h"

namespace ardenfall {

std::int32_t GameConstants::PopulationLimit() {
    return 50 + (GameController::Instance ? GameController::Instance->extraPopulation : 0);
}

}  // namespace ardenfall
