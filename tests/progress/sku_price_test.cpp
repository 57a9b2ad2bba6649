// An offer button's sku over the real store: what each kind of sku shows and when it hides
// (the giant package once bought, store products where purchases are not offered), the gem
// items bought with gems or refused without them, and a store sku bought through the local
// store server.
#include "progress/sku_price.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "progress/campaign_data.h"
#include "progress/gem_controller.h"
#include "progress/iap.h"
#include "progress/inventory_controller.h"
#include "services/gconfig_data.h"
#include "services/qv_callback.h"
#include "tests/progress/shop_fixture.h"
#include "tests/progress/store_fixture.h"
#include "tests/support/log_capture.h"

namespace shop_test {
namespace {

using store_test::PumpUntil;
using store_test::StoreServerProcess;

// The sku decides the contents: the giant package holds three stones and no gems, anything else 60
// gems. The comparisons use p.sku because the parameter has already been moved from.
InAppPurchaseData Product(std::int32_t id, std::string sku, float price, bool onetime) {
    InAppPurchaseData p;
    p.id = id;
    p.sku = std::move(sku);
    p.name = p.sku == "sku_three_giant" ? "Three Giants" : "Pouch of Gems";
    p.RbmValue = price;
    p.gems = p.sku == "sku_three_giant" ? 0 : 60;
    if (p.sku == "sku_three_giant") p.itemPackData = {{Item::SUMMON_STONE_GIANT, 3}};
    p.IsOnetime = onetime;
    return p;
}

// Both the game's shop data and the server's catalogue are built from this list, so the two sides
// cannot disagree on ids, prices or which product sells only once.
std::vector<InAppPurchaseData> Products() {
    return {Product(1, "sku_gems_60", 6, false), Product(9, "sku_three_giant", 68, true)};
}

std::vector<StoreServerProcess::Product> Catalogue() {
    std::vector<StoreServerProcess::Product> list;
    for (const InAppPurchaseData& p : Products()) list.push_back({p.id, p.sku, p.RbmValue, p.OffRbmValue, p.IsOnetime});
    return list;
}

// Adding the item's number to 40 gives different items different ids; an item numbered 2 would get
// 42.
ItemData GemItem(Item item, std::int32_t cost) {
    ItemData d;
    d.item = item;
    d.cost = cost;
    d.id = 40 + static_cast<std::int32_t>(item);
    return d;
}

// Joins the shop stores with a store server process of the test's own. Channel, supportPay and the
// billing settings are static and outlive a test, so they are saved in SetUp and put back in
// TearDown.
class SkuPriceTest : public ShopStores {
protected:
    void SetUp() override {
        test::LogCapture();
        ShopStores::SetUp();
        shop.inAppPurchaseData = Products();
        shop.items = {GemItem(Item::GOLDEN_RARUZEZE, 200), GemItem(Item::SUMMON_GOLDEN_RODURIVU, 150),
                      GemItem(Item::SUMMON_STONE_GIANT, 300)};
        ShopData::Adopt(&shop);
        savedChannel = QvCallback::Channel;
        savedPay = QvCallback::supportPay;
        QvCallback::Channel = "test";
        QvCallback::supportPay = true;
        savedSettings = InAppBilling::settings;
        // Must come before Start: the server is given this file as its state, and an old one could
        // bring back an earlier purchase of the one-time package.
        std::filesystem::remove(server.state());
        ASSERT_TRUE(server.Start());
        InAppBilling::Reset();
        // The server is started on port 0 and reports the port it got, so the address is known
        // only after Start has succeeded.
        InAppBilling::settings.serverUrl = server.url();
        InAppBilling::showText = [](const std::string&) {};
        GConfigdata::playInterfaceSound = [this](const std::string& s) { sounds.push_back(s); };
    }
    // The sound hook captures this fixture and is cleared before the fixture goes away. The server
    // is killed before its directory is removed, so it cannot write there any more.
    void TearDown() override {
        GConfigdata::playInterfaceSound = nullptr;
        InAppBilling::Reset();
        InAppBilling::settings = savedSettings;
        QvCallback::Channel = savedChannel;
        QvCallback::supportPay = savedPay;
        server.Kill();
        std::filesystem::remove_all(dir);
        ShopStores::TearDown();
    }

    // Declared before `server`, whose initializer uses it. The process id keeps test processes
    // running side by side out of each other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sku_price_" + std::to_string(::getpid()));
    StoreServerProcess server{dir, Catalogue()};
    std::string savedChannel;
    bool savedPay = true;
    IapSettings savedSettings;
    std::vector<std::string> sounds;
};

// Where purchases are not offered, a store product is hidden but its price and name are still
// filled in, as the second sku_gems_60 row shows. Golden Raruzeze stays visible there because it
// is paid for with gems, and its price text is empty.
TEST_F(SkuPriceTest, EachKindOfSkuShowsItsPriceAndNameAndHidesWhereItCannotSell) {
    struct Row {
        const char* sku;
        bool supportPay;
        bool shown;
        const char* price;
        const char* name;
    };
    const Row rows[] = {
        {"freepoint", true, false, "", "Upgrade points"},  // the armory shows that one itself
        {"Golden Raruzeze", false, true, "", "Golden Raruzeze"}, {"Golden Rodurivu", true, true, "", "Golden Rodurivu"},
        {"sku_gems_60", true, true, "¥6", "Pouch of Gems"},      {"sku_gems_60", false, false, "¥6", "Pouch of Gems"},
        {"sku_three_giant", true, true, "¥68", "Three Giants"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.sku << " pay " << r.supportPay);
        QvCallback::supportPay = r.supportPay;
        const SkuPrice::Offer o = SkuPrice::Describe(r.sku);
        EXPECT_EQ(o.shown, r.shown);
        EXPECT_EQ(o.price, r.price);
        EXPECT_EQ(o.name, r.name);
    }
}

TEST_F(SkuPriceTest, TheGiantPackageBoughtOnceHidesItsButton) {
    // Checked first, so that the hidden button below can only be the result of the purchase.
    ASSERT_TRUE(SkuPrice::Describe(SkuPrice::kGiantSku).shown);
    ASSERT_TRUE(SkuPrice::PurchaseSku(SkuPrice::kGiantSku));
    // PurchaseSku returns before the store has answered. The reply is handled on the main-thread
    // queue, so the three giants arrive only while that queue is being pumped.
    ASSERT_TRUE(PumpUntil([] { return InAppBilling::RequestsInFlight() == 0; }));
    EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::SUMMON_STONE_GIANT), 3);
    EXPECT_FALSE(SkuPrice::Describe(SkuPrice::kGiantSku).shown);
    EXPECT_FALSE(InAppBilling::CanUseSku(SkuPrice::kGiantSku));
    EXPECT_FALSE(SkuPrice::PurchaseSku(SkuPrice::kGiantSku)) << "a one-time product is not sold twice";
    // Also in the next run.
    Restart();
    // Stands for a new run: the stores are read again, billing is reset and the server's address
    // is set once more. Nothing is pumped before the check, so the button must be hidden without
    // waiting for a reply from the store.
    InAppBilling::Reset();
    InAppBilling::settings.serverUrl = server.url();
    EXPECT_FALSE(SkuPrice::Describe(SkuPrice::kGiantSku).shown);
}

// 250 gems pay for the first item at 200 and leave 50, too few for the second at 150. The refusal
// changes neither balance nor inventory, and the recorded sounds show one success followed by one
// error.
TEST_F(SkuPriceTest, GemItemsAreBoughtWithGemsOrRefusedWithoutThem) {
    GemController::GiveGems(250);
    ASSERT_EQ(GemController::Gems(), 250);
    EXPECT_TRUE(SkuPrice::PurchaseSku(SkuPrice::kGoldenRaruzezeSku));
    EXPECT_EQ(GemController::Gems(), 50);
    EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::GOLDEN_RARUZEZE), 1);
    EXPECT_FALSE(SkuPrice::PurchaseSku(SkuPrice::kGoldenRodurivuSku));
    EXPECT_EQ(GemController::Gems(), 50);
    EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::SUMMON_GOLDEN_RODURIVU), 0);
    EXPECT_EQ(sounds, (std::vector<std::string>{"BuyItem", "Error"}));
    EXPECT_TRUE(InAppBilling::Orders().empty()) << "gem items never reach the store";
}

}  // namespace
}  // namespace shop_test
