/*
 * Registers the components of the store screens with the engine in two groups and connects what
 * they need at run time. RegisterStoreScreens also sets the loot-box screen listening, and
 * RegisterStoreScreenComponents installs the payout that ShareManager calls when gems are earned.
 * The second group is added once per process; the first has no such guard.
 */
#include "progress/screens/register_screens.h"

#include "progress/gem_controller.h"
#include "progress/screens/ad_reward_panels.h"
#include "progress/screens/channel_extra.h"
#include "progress/screens/chest_menu.h"
#include "progress/screens/daily_chest.h"
#include "progress/screens/deal_panels.h"
#include "progress/screens/inert_store_pieces.h"
#include "progress/screens/item_shop.h"
#include "progress/screens/loot_box_screen.h"
#include "progress/screens/offer_panels.h"
#include "progress/screens/select_skin_menu.h"
#include "progress/screens/shop_screen.h"
#include "progress/screens/skin_shop.h"
#include "progress/screens/spring_day_skins.h"
#include "progress/screens/watch_video.h"
#include "services/ads/share_manager.h"

namespace ardenfall {

// Shop::awake calls Listen as well. The call made here covers a box that is opened before a shop
// has woken.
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

void RegisterStoreScreenComponents() {
    // The flag lives as long as the process, so a second call returns before it can add a
    // component twice or replace the gem hook. It is set before the work, so a nested call would
    // return too.
    static bool done = false;
    if (done) return;
    done = true;
    SkinShop::registerComponent();
    DailyChest::registerComponent();
    RegisterChestComponents();
    RegisterDealComponents();
    SelectSkinMenu::registerComponent();
    SpringDaySkins::registerComponent();
    WatchVideo::registerComponent();
    ShowStartFreePackage::registerComponent();
    ShowGiantPackage::registerComponent();
    ShowBonusOfToday::registerComponent();
    PurchaseManager::registerComponent();
    ShowFreeVideoTime::registerComponent();
    ChannelExtra::registerComponent();
    // The WeChat side panel's rewards pay as the store's other gems do.
    ShareManager::giveGems = [](std::int32_t gems) { GemController::GiveGems(gems, "Purchase Gems", true); };
    RegisterInertStorePieces();
}

}  // namespace ardenfall
