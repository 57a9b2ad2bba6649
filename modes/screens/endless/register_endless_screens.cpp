/*
 * Registers the endless screens' and alerts' components with the engine; a static flag makes every
 * call after the first do nothing, so several startup paths may call it.
 */
#include "modes/screens/endless/register_endless_screens.h"

#include "modes/endless/endless_alerts.h"
#include "modes/screens/endless/endless_ghouls_menu.h"

namespace ardenfall {

void RegisterEndlessScreens() {
    static bool done = false;
    if (done) return;
    done = true;
    EndlessGhoulsMenu::registerComponent();
    EndlessGhoulsIntro::registerComponent();
    EndOfGhoulsMenu::registerComponent();
    EndlessGhoulsBarricadeUpgrade::registerComponent();
    EndlessGhoulsLeaderboard::registerComponent();
    RegisterEndlessAlertComponents();
}

}  // namespace ardenfall
