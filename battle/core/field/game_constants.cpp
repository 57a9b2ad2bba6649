#include "battle/core/field/game_constants.h"

#include "battle/core/battle.h"

namespace ardenfall {

std::int32_t GameConstants::PopulationLimit() {
    return 50 + (Battle::Controlled() ? Battle::Controlled()->extraPopulation : 0);
}

}  // namespace ardenfall
