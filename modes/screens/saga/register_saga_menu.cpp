/*
 * Passes through the component classes of the saga menu, its cards, the start panel and the
 * victory menu, letting each class register itself under its own name.
 */
#include "modes/screens/saga/register_saga_menu.h"

#include "modes/screens/saga/missions_start_panel.h"
#include "modes/screens/saga/saga_menu.h"

namespace ardenfall {

void RegisterSagaMenuScreens() {
    MissionCard::registerComponent();
    SagaMenu::registerComponent();
    SagaModeLock::registerComponent();
    MissionsToPlayAttention::registerComponent();
    MissionMonthBannerText::registerComponent();
    MissionsStartPanel::registerComponent();
    MissionModeVictoryMenu::registerComponent();
}

}  // namespace ardenfall
