#include "frontend/armory/register_armory.h"

#include "frontend/armory/armory_menu.h"

namespace ardenfall {

void RegisterArmoryComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    ArmoryMenu::registerComponent();
}

}  // namespace ardenfall
