/*
 * Gathers the registration of the armory's component types into one call, which runs each type's
 * own registerComponent; a new armory component joins this list.
 */
#include "online/armory/register_armory.h"

#include "online/armory/armory_panel_host.h"
#include "online/armory/match_unit.h"
#include "online/armory/match_unit_images.h"
#include "online/armory/match_unit_panel.h"
#include "online/armory/unlock_panel.h"

namespace ardenfall {

void RegisterArmoryCards() {
    MatchUnit::registerComponent();
    MatchUnitImages::registerComponent();
    MatchUnitPanel::registerComponent();
    UnlockPanel::registerComponent();
    ArmoryPanelHost::registerComponent();
}

}  // namespace ardenfall
