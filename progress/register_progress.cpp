/*
 * Makes the progress layer's component types known to the engine by running each module's own
 * registration once, in a fixed list; a new type needs a call here or inside one of the grouped
 * functions.
 */
#include "progress/register_progress.h"

#include "progress/achievements_data.h"
#include "progress/achievements_menu.h"
#include "progress/award_popups.h"
#include "progress/level_result.h"
#include "progress/reward_flight.h"
#include "progress/shop_data.h"
#include "progress/skin_shop_controller.h"

namespace ardenfall {

void RegisterProgressComponents() {
    ShopData::registerComponent();
    RegisterLevelResultComponents();
    RegisterRewardFlights();
    RegisterAwardPopups();
    AchievementPopup::registerComponent();
    ShowAchievementNum::registerComponent();
    AchievementsMenu::registerComponent();
    SkinShopController::registerComponents();
}

}  // namespace ardenfall
