/*
 * Registers three component types with the engine; the static flag is set before the first
 * registration, so a repeated call does nothing.
 */
#include "frontend/armory/register_armory.h"

#include "frontend/armory/armory_menu.h"
#include "frontend/armory/armory_unit_display.h"
#include "frontend/armory/upgrade_box.h"

namespace ardenfall {

void RegisterArmoryComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    ArmoryMenu::registerComponent();
    UpgradeBox::registerComponent();
    ArmaryUnitDisplay::registerComponent();
}

}  // namespace ardenfall
