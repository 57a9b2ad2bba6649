// The shop data asset and its lookups: every item kind once with a price, texts and a skill
// id; the paid products with unique ids and skus; the discounted skus listed at load.
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/template.h"
#include "progress/shop_data.h"
#include "startup/resources_init.h"
#include "tests/progress/shop_fixture.h"
#include "tests/support/log_capture.h"

using namespace ardenfall;

namespace {

// Checks the shop asset in the source tree, the static lookups over it, the start-up load and the
// item names. The fixture parses the template anew for each test and reads the ShopData component
// at its root. Tests that call the static lookups first pass that component to Adopt, while the
// others read it directly. Since the adopted shop is static state, it is cleared after each
// fixture test. The last two tests do without the fixture, and the load test resets the static
// state itself.
engine::TemplateRef LoadShopTemplate() {
    const std::string path = std::string(ARDENFALL_SOURCE_DIR) + "/assets/templates/ShopData.template";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = engine::Template::parse(text.str(), path);
    EXPECT_TRUE(parsed) << parsed.error();
    return parsed ? *parsed : nullptr;
}

class ShopAsset : public ::testing::Test {
protected:
    void SetUp() override {
        shopTemplate = LoadShopTemplate();
        ASSERT_TRUE(shopTemplate);
        shop = shopTemplate->root().getComponent<ShopData>();
        ASSERT_NE(shop, nullptr);
    }
    // Static state outlives the fixture. Adopting null makes the lookups find nothing and puts
    // IsLoadEnd back to false, which the discount test expects before it adopts anything.
    void TearDown() override { ShopData::Adopt(nullptr); }
    // Keeps the template alive while shop points at a component inside it.
    engine::TemplateRef shopTemplate;
    const ShopData* shop = nullptr;
};

TEST_F(ShopAsset, EveryItemKindIsSoldOnceWithAPriceTextsAndAUniqueSkillId) {
    // The exact count works together with the checks in the loop: as many entries as kinds, no
    // kind twice and none without a name leaves no kind out. If HEAL stood there twice in place of
    // another kind, the size would still match, but the second insert would fail.
    ASSERT_EQ(shop->items.size(), static_cast<std::size_t>(kItemKindCount));
    std::set<std::int32_t> kinds, ids;
    for (const ItemData& d : shop->items) {
        SCOPED_TRACE(std::string(ItemName(d.item)));
        EXPECT_FALSE(ItemName(d.item).empty());
        EXPECT_TRUE(kinds.insert(static_cast<std::int32_t>(d.item)).second) << "listed twice";
        EXPECT_TRUE(ids.insert(d.id).second) << "skill id used twice";
        EXPECT_GT(d.cost, 0);
        EXPECT_FALSE(d.title.empty());
        EXPECT_FALSE(d.description.empty());
        EXPECT_FALSE(d.image.empty());
    }
    EXPECT_EQ(shop->maxGemsPerFinishedLevel, 20);
    EXPECT_GT(shop->gemsForWatchingAd, 0);
    EXPECT_NE(std::find(shop->CommonSprites.begin(), shop->CommonSprites.end(), "upgradeicon"),
              shop->CommonSprites.end());
}

// The daily lists name the loot box (49) and the two spells 41 and 42.
TEST_F(ShopAsset, TheSkillIdsOfTheDailyRewardsNameTheirItems) {
    ShopData::Adopt(shop);
    EXPECT_EQ(ShopData::GetItemdata("BASIC_LOOT_BOX")->id, 49);
    EXPECT_EQ(ShopData::GetItemdata("ZAZEVOVARO_RAGE")->id, 41);
    EXPECT_EQ(ShopData::GetItemdata("RODURIVU_RAIN")->id, 42);
}

TEST_F(ShopAsset, ProductsHaveUniqueIdsAndSkusAndSaneContents) {
    // Only a lower bound, so products can be added without changing this test.
    ASSERT_GE(shop->inAppPurchaseData.size(), 8u);
    std::set<std::int32_t> ids;
    std::set<std::string> skus;
    for (const InAppPurchaseData& p : shop->inAppPurchaseData) {
        SCOPED_TRACE(p.sku);
        EXPECT_GT(p.id, 0);
        EXPECT_TRUE(ids.insert(p.id).second);
        EXPECT_TRUE(skus.insert(p.sku).second);
        EXPECT_FALSE(p.name.empty());
        EXPECT_GT(p.RbmValue, 0.0f);
        EXPECT_GT(p.usdValue, 0.0f);
        // A discount is below the list price, in both currencies or in neither.
        EXPECT_LT(p.OffRbmValue, p.RbmValue);
        EXPECT_LT(p.OffusdValue, p.usdValue);
        // Zero stands for no discount and passes the two checks above, as list prices are
        // positive. Discounts of 4 and 0 would pass them too, but fail here because only one of
        // them is zero.
        EXPECT_EQ(p.OffRbmValue == 0.0f, p.OffusdValue == 0.0f);
        EXPECT_GE(p.gems, 0);
        EXPECT_GE(p.chests, 0);
        EXPECT_TRUE(p.gems > 0 || p.chests > 0 || !p.itemPackData.empty() || p.disableAds || p.infinityPack)
            << "a product gives something";
        for (const auto& pack : p.itemPackData) {
            EXPECT_GT(pack.count, 0);
            // A pack may only hold items the shop itself lists. This lookup goes through the
            // object, so nothing has to be adopted for it.
            EXPECT_NE(shop->GetItemData(pack.item), nullptr);
        }
    }
    for (const char* known : {"sku_no_ads", "sku_disable_ads_pack", "sku_three_giant", "sku_starter_pack"})
        EXPECT_TRUE(skus.count(known)) << known;
}

TEST_F(ShopAsset, OnlyDiscountedProductsAreListedAndTheLoadEndsWithThem) {
    EXPECT_FALSE(ShopData::IsLoadEnd());
    ShopData::Adopt(shop);
    ASSERT_TRUE(ShopData::IsLoadEnd());
    std::vector<std::string> expected;
    for (const InAppPurchaseData& p : shop->inAppPurchaseData)
        if (p.OffRbmValue != 0.0f) expected.push_back(p.sku);
    // Comparing vectors checks the order as well: the skus come in the order of the asset's
    // products.
    EXPECT_EQ(ShopData::OffSkuList, expected);
    // Without a discounted product in the asset, the comparison above would only match two empty
    // lists.
    EXPECT_FALSE(expected.empty());

    // Without any discount the list stays empty and the load is not at its end.
    ShopData plainShop;
    plainShop.inAppPurchaseData = {InAppPurchaseData{}};
    plainShop.inAppPurchaseData[0].sku = "sku_plain";
    // Adopting a second shop has to rebuild the list, not add to it, or the skus of the first
    // would still be there.
    ShopData::Adopt(&plainShop);
    EXPECT_TRUE(ShopData::OffSkuList.empty());
    EXPECT_FALSE(ShopData::IsLoadEnd());
}

TEST_F(ShopAsset, LookupsFindTheFirstMatchAndNothingWithoutData) {
    ShopData::Adopt(shop);
    ASSERT_NE(InAppPurchaseData::GetPurchaseData("sku_starter_pack"), nullptr);
    // The id is read from the asset, so renumbering the products does not break this way from sku
    // to id and back.
    const std::int32_t id = InAppPurchaseData::GetPurchaseData("sku_starter_pack")->id;
    EXPECT_EQ(InAppPurchaseData::GetPurchaseDataOfSkuidx(id)->sku, "sku_starter_pack");
    EXPECT_EQ(InAppPurchaseData::GetPurchaseData("sku_unknown"), nullptr);
    // No product can have this id, since the asset's ids are all above zero.
    EXPECT_EQ(InAppPurchaseData::GetPurchaseDataOfSkuidx(-1), nullptr);
    ASSERT_NE(ShopData::GetItemdata("BASIC_LOOT_BOX"), nullptr);
    EXPECT_EQ(ShopData::GetItemdata("BASIC_LOOT_BOX")->item, Item::BASIC_LOOT_BOX);
    // Names match exactly: lower case or a trailing space is enough to find nothing.
    for (const char* notAName : {"", "basic_loot_box", "BASIC_LOOT_BOX ", "GOLD"})
        EXPECT_EQ(ShopData::GetItemdata(notAName), nullptr) << '"' << notAName << '"';

    ShopData::Adopt(nullptr);
    EXPECT_EQ(InAppPurchaseData::GetPurchaseData("sku_starter_pack"), nullptr);
    EXPECT_EQ(ShopData::GetItemdata("BASIC_LOOT_BOX"), nullptr);
    EXPECT_FALSE(ShopData::IsLoadEnd());
}

// A shop data template that does not load leaves the store empty with the reason logged,
// and the start-up's later data steps still run.
TEST(ShopDataLoad, AMissingTemplateLeavesTheStoreEmptyAndTheStartUpGoesOn) {
    ShopData::Reset();
    test::LoggerLines logged("shop");
    // The step list is static too, so it is put back at the end for later tests.
    const auto savedSteps = ResourcesInit::moreStartSteps;
    bool laterStepRan = false;
    // The second step sets its flag only if the failed load before it did not stop the sequence.
    // Its capture lives in the lambda object and not in the coroutine, so the list must not be
    // replaced before the steps are done.
    ResourcesInit::moreStartSteps = {[] { return ShopData::Load(); },
                                     [&laterStepRan]() -> engine::Task<> {
                                         laterStepRan = true;
                                         co_return;
                                     }};
    auto steps = ResourcesInit::StartInit();
    // Nothing steps a world here, so the whole sequence has to finish within the call. The failed
    // load must not show up as a failure of the start-up either.
    EXPECT_TRUE(steps.isDone());
    EXPECT_FALSE(steps.failed());
    EXPECT_TRUE(laterStepRan);
    EXPECT_EQ(ShopData::data, nullptr);
    EXPECT_FALSE(ShopData::IsLoadEnd());
    EXPECT_EQ(ShopData::GetItemdata("HEAL"), nullptr);
    EXPECT_GT(logged.Count(), 0u) << "the reason is logged";
    ResourcesInit::moreStartSteps = savedSteps;
    ShopData::Reset();
}

TEST(ItemNames, EveryKindHasItsSavedNameAndBack) {
    for (std::int32_t n = 0; n < kItemKindCount; ++n) {
        const Item item = static_cast<Item>(n);
        ASSERT_FALSE(ItemName(item).empty()) << n;
        // The way back also proves the names distinct: if two kinds shared a name, one of them
        // would come back as the other.
        EXPECT_EQ(ItemFromName(ItemName(item)), item) << n;
    }
    // The round trip would still pass if a name changed in both directions, so these two are
    // pinned letter by letter.
    EXPECT_EQ(ItemName(Item::BASIC_LOOT_BOX), "BASIC_LOOT_BOX");
    EXPECT_EQ(ItemName(Item::SHIED), "SHIED");
    // The valid kinds run from 0 to kItemKindCount - 1. The values just outside, on both sides,
    // give an empty name.
    EXPECT_TRUE(ItemName(static_cast<Item>(kItemKindCount)).empty());
    EXPECT_TRUE(ItemName(static_cast<Item>(-1)).empty());
    EXPECT_EQ(ItemFromName("heal"), std::nullopt);
}

}  // namespace
