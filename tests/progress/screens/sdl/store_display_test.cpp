// The shop as a player reaches it: the main menu's shop button, the welcome gift, a spell
// bought, the chaos front, the gem shop, the chest tab with its odds and a chest opened;
// back to the main menu; the gems and items then read back from the saved records. And the
// shop over a battle: the battle stands still behind it and runs on after back. A reference
// picture per state (ARDENFALL_UPDATE_SCREENSHOTS=1 rewrites them; look at them first).
#include <string>

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_inventory.h"
#include "battle/control/in_game_shop.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "progress/gem_controller.h"
#include "progress/inventory_controller.h"
#include "progress/loot_box_data.h"
#include "progress/screens/item_shop.h"
#include "progress/screens/loot_box_screen.h"
#include "progress/screens/shop_screen.h"
#include "progress/shop_data.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/support/reference_picture.h"

namespace ardenfall {
namespace {

const std::string kData = std::string(ARDENFALL_SOURCE_DIR) + "/tests/progress/screens/sdl/data/";

class StoreOnScreen : public ::testing::Test {
protected:
    bool Reach(const std::string& scene, int frames = 900) {
        for (int i = 0; i < frames && screen.world->scenes().activeScene().name() != scene; ++i) screen.Frames(1);
        return screen.world->scenes().activeScene().name() == scene;
    }
    engine::ui::Widget& ShopWidget(const std::string& path) {
        engine::ui::Widget* w =
            Shop::instance ? Shop::instance->getComponent<engine::ui::CanvasComponent>()->canvas().find(path) : nullptr;
        if (!w) throw std::runtime_error("no shop widget " + path);
        return *w;
    }
    void Picture(const std::string& name) {
        testing_support::ExpectLooksLike(screen.device().readPixels({0, 0, 1280, 720}), kData + name + ".png",
                                         "ardenfall_" + name + ".png", 5);
    }
    testing_support::BattleOnScreen screen;
};

TEST_F(StoreOnScreen, APlayerBuysASpellOpensAChestAndTheRecordsKeepIt) {
    ASSERT_TRUE(screen.opened) << screen.error;
    ASSERT_TRUE(screen.StartAsThePlayer()) << screen.error;
    ASSERT_TRUE(Reach("MainMenu"));
    screen.Frames(30);
    engine::ui::Widget* shopButton = nullptr;
    for (auto* canvas : screen.world->findObjectsOfType<engine::ui::CanvasComponent>())
        if (auto* b = canvas->canvas().find("Panel/Shop"); b && b->activeInHierarchy()) shopButton = b;
    ASSERT_NE(shopButton, nullptr);
    ASSERT_TRUE(GemController::GiveGems(200));
    screen.Click(*shopButton);
    ASSERT_TRUE(Reach("Shop"));
    screen.Frames(40);
    ASSERT_NE(Shop::instance, nullptr);
    EXPECT_TRUE(ShopWidget("Welcome").active);
    Picture("shop_welcome");

    // The welcome gift: 40 gems, then the panel goes.
    screen.Click(ShopWidget("Welcome/OK"));
    screen.Frames(60 * 6);
    EXPECT_EQ(GemController::Gems(), 240);
    EXPECT_FALSE(ShopWidget("Welcome").active);
    // The selected spell (Gold Rush, 60 gems) bought.
    screen.Click(ShopWidget("ItemMenu/Detail/Buy"));
    screen.Frames(60 * 4);
    EXPECT_EQ(GemController::Gems(), 180);
    EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::MINER_GOLD_RUSH), 1);
    auto* counter = dynamic_cast<engine::ui::Text*>(&ShopWidget("Header/Gems"));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->text, "180");
    Picture("shop_items");

    screen.Click(ShopWidget("ItemMenu/ChaosButton"));
    screen.Frames(60);
    EXPECT_TRUE(ShopWidget("ItemMenu/ChaosFront").active);
    Picture("shop_chaos");

    screen.Click(ShopWidget("Tabs/Gems"));
    screen.Frames(30);
    EXPECT_TRUE(ShopWidget("GemShop").active);
    Picture("shop_gems");

    screen.Click(ShopWidget("Tabs/Chests"));
    screen.Frames(30);
    EXPECT_FALSE(ShopWidget("GemShop").active);
    EXPECT_TRUE(ShopWidget("ChestsMenu").active);
    ASSERT_TRUE(InventoryController::GiveItem(Item::BASIC_LOOT_BOX, 1));
    screen.Frames(10);
    Picture("shop_chests");
    const std::int32_t gemsBefore = GemController::Gems();
    // The same four rewards every run, so the picture holds.
    engine::Random draws(20261231u);
    LootBoxData::draw = [&draws] { return draws.value(); };
    screen.Click(ShopWidget("ChestsMenu/OpenChest"));
    EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::BASIC_LOOT_BOX), 0);
    ASSERT_NE(OpenLootBoxScreen::ShopInstance, nullptr);
    screen.Frames(60 * 5);
    Picture("loot_box_opened");
    const std::int32_t gemsAfter = GemController::Gems();
    EXPECT_GE(gemsAfter, gemsBefore);
    // Back is refused while the chest shows; its close button, then back, leave.
    auto& chestCanvas = OpenLootBoxScreen::ShopInstance->getComponent<engine::ui::CanvasComponent>()->canvas();
    screen.Click(ShopWidget("Footer/BackButton"));
    screen.Frames(5);
    EXPECT_EQ(screen.world->scenes().activeScene().name(), "Shop");
    screen.Click(*chestCanvas.find("OpenMenu/Close"));
    screen.Frames(5);
    EXPECT_EQ(OpenLootBoxScreen::ShopInstance, nullptr);
    screen.Click(ShopWidget("Footer/BackButton"));
    LootBoxData::draw = nullptr;
    ASSERT_TRUE(Reach("MainMenu"));

    // What the next start reads.
    const std::int32_t items = InventoryController::GetNumberOfItemInInventory(Item::MINER_GOLD_RUSH);
    ShopSaveData::Reset();
    ShopSaveData::Load();
    EXPECT_EQ(GemController::Gems(), gemsAfter);
    EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::MINER_GOLD_RUSH), items);
    EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::BASIC_LOOT_BOX), 0);
}

TEST_F(StoreOnScreen, TheShopOverABattleFreezesItAndBackRunsItAgain) {
    ASSERT_TRUE(screen.opened) << screen.error;
    ASSERT_TRUE(screen.StartBattle("OpenField"));
    ASSERT_TRUE(screen.PressFight());
    screen.Frames(120);
    ASSERT_NE(HudInventory::Instance, nullptr);
    engine::ui::Widget* button = nullptr;
    for (auto* canvas : screen.world->findObjectsOfType<engine::ui::CanvasComponent>())
        if (auto* b = canvas->canvas().find("ShopButton"); b && b->activeInHierarchy()) button = b;
    ASSERT_NE(button, nullptr);
    screen.Click(*button);
    screen.Frames(60);
    ASSERT_NE(Shop::instance, nullptr);
    EXPECT_TRUE(Shop::instance->InBattle());
    EXPECT_EQ(engine::currentTime().timeScale(), 0.0f) << "the battle stands still";
    Picture("shop_over_battle");
    // The welcome gift first: its panel keeps the buttons behind it from taps.
    screen.Click(ShopWidget("Footer/BackButton"));
    screen.Frames(5);
    EXPECT_NE(Shop::instance, nullptr);
    screen.Click(ShopWidget("Welcome/OK"));
    screen.Frames(10);
    EXPECT_EQ(engine::currentTime().timeScale(), 0.0f) << "still frozen while the shop shows";
    screen.Click(ShopWidget("Footer/BackButton"));
    screen.Frames(10);
    EXPECT_EQ(Shop::instance, nullptr);
    EXPECT_EQ(engine::currentTime().timeScale(), 1.0f) << "and runs on at time scale 1";
    EXPECT_EQ(screen.world->scenes().activeScene().name(), "Game");
}

}  // namespace
}  // namespace ardenfall
