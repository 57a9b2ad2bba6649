#include "modes/tower/register_tower.h"

namespace ardenfall {

void RegisterTowerLevels() {}

}  // namespace ardenfall
