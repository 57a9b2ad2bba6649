/*
 * Registers the tower level kinds by handing over to CenterTowerLevel.
 */
#include "modes/tower/register_tower.h"

#include "modes/tower/center_tower_level.h"

namespace ardenfall {

void RegisterTowerLevels() { CenterTowerLevel::registerComponents(); }

}  // namespace ardenfall
