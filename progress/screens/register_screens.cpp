#include "progress/screens/ad_reward_panels.h"
#include "progress/screens/item_shop.h"
#include "progress/screens/loot_box_screen.h"
#include "progress/screens/shop_screen.h"

namespace ardenfall {

void RegisterStoreScreens() {
    Shop::registerComponent();
    WelcomeToTheShopMessage::registerComponent();
    ShopKeep::registerComponent();
    ShopCounterScaler::registerComponent();
    GemPanel::registerComponent();
    GemsDisplay::registerComponent();
    GemShopButton::registerComponent();
    ItemShop::registerComponent();
    GemShopCards::registerComponent();
    WaitingForPurchaseScreen::registerComponent();
    OpenLootBoxScreen::registerComponent();
    HourVideo::registerComponent();
    GemShop::registerComponent();
    // An opened box (already given) shows on the loot-box screen.
    OpenLootBoxScreen::Listen();
}

}  // namespace ardenfall
