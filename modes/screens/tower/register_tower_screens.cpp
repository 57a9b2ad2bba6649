/*
 * Registers the tower map's menu component; repeated calls add nothing.
 */
#include "modes/screens/tower/register_tower_screens.h"

#include "modes/screens/tower/towermap_menu.h"

namespace ardenfall {

void RegisterTowerScreens() { TowermapMenu::registerComponent(); }

}  // namespace ardenfall
