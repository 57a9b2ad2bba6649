/*
 * Adds the running battle's extra population to the base limit, but only while a controller drives
 * it.
 */
#include "battle/core/field/game_constants.h"

#include "battle/core/battle.h"

namespace ardenfall {

std::int32_t GameConstants::PopulationLimit() {
    return _PopulationLimit + (Battle::Controlled() ? Battle::Controlled()->extraPopulation : 0);
}

}  // namespace ardenfall
