#include "progress/screens/register_screens.h"

#include "progress/screens/chest_menu.h"
#include "progress/screens/daily_chest.h"
#include "progress/screens/deal_panels.h"
#include "progress/screens/select_skin_menu.h"
#include "progress/screens/skin_shop.h"
#include "progress/screens/spring_day_skins.h"

namespace ardenfall {

void RegisterStoreScreenComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    SkinShop::registerComponent();
    DailyChest::registerComponent();
    RegisterChestComponents();
    RegisterDealComponents();
    SelectSkinMenu::registerComponent();
    SpringDaySkins::registerComponent();
}

}  // namespace ardenfall
