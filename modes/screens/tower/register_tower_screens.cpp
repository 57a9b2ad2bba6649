#include "modes/screens/tower/register_tower_screens.h"

namespace ardenfall {

void RegisterTowerScreens() {}

}  // namespace ardenfall
