// The skin shop as a player meets it: the main menu's "Skins" button opens it with every
// kind in its current skin; a tap on the archer lists the archer's skins by price; a card
// opens its panel; a buy charges the gems and makes the skin worn; a skin dearer than the
// balance shows the not-enough-gems notice; an owned skin is equipped from its panel. After
// a restart over the same data folder the gems and skins read back. A picture of each state.
// ARDENFALL_UPDATE_SCREENSHOTS=1 rewrites them after a deliberate change.
#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/core/units/skin.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "platform/prefs/game_prefs.h"
#include "platform/settings/settings.h"
#include "progress/gem_controller.h"
#include "progress/screens/shop_screen.h"
#include "progress/screens/skin_shop.h"
#include "progress/skin_shop_controller.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/reference_picture.h"

// The system's D-Bus library keeps one buffer for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace ardenfall {
namespace {

const std::string kData = std::string(ARDENFALL_SOURCE_DIR) + "/tests/progress/screens/data/";

class SkinShopOnScreen : public ::testing::Test {
protected:
    bool StartGame() {
        screen = std::make_unique<testing_support::BattleOnScreen>();
        if (!screen->opened) return false;
        if (!screen->StartAsThePlayer([&](platform::Settings& s) { s.paths.dataDir = home.path().string(); }))
            return false;
        return Reach("MainMenu");
    }
    std::string Active() const { return screen->world->scenes().activeScene().name(); }
    bool Reach(const std::string& scene) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int i = 0; Active() != scene && (i < 900 || std::chrono::steady_clock::now() < deadline); ++i)
            screen->Frames(1);
        screen->Frames(60);
        return Active() == scene;
    }
    void Look(const char* name) {
        testing_support::ExpectLooksLike(screen->device().readPixels({0, 0, 1280, 720}), kData + name,
                                         std::string("ardenfall_") + name, 5);
    }
    static engine::ui::Widget& Find(engine::Component& c, const std::string& path) {
        engine::ui::Widget* w = c.getComponent<engine::ui::CanvasComponent>()->canvas().find(path);
        EXPECT_NE(w, nullptr) << path;
        return *w;
    }
    // A widget of any canvas of the scene.
    engine::ui::Widget& FindAnywhere(const std::string& path) {
        for (auto* c : screen->world->findObjectsOfType<engine::ui::CanvasComponent>())
            if (auto* w = c->canvas().find(path)) return *w;
        ADD_FAILURE() << "no widget " << path;
        static engine::ui::Widget none;
        return none;
    }
    SkinShop& Shop() {
        auto shops = screen->world->findObjectsOfType<SkinShop>();
        EXPECT_EQ(shops.size(), 1u);
        return *shops.front();
    }
    void Tap(engine::ui::Widget& w) {
        screen->Click(w);
        screen->Frames(20);
    }

    platform_test::TempDir home;
    std::unique_ptr<testing_support::BattleOnScreen> screen;
};

TEST_F(SkinShopOnScreen, ABuyAnEquipAndANoticeThatSurviveARestart) {
    ASSERT_TRUE(StartGame());
    ASSERT_TRUE(GemController::GiveGems(400));
    // The shop's welcome gift is another test's: seen already, so the gems here stay this test's.
    ASSERT_NE(GamePrefs::store(), nullptr);
    GamePrefs::store()->setInt(Shop::kSeenWelcomeKey, 1);
    Tap(FindAnywhere("Panel/Skins"));
    ASSERT_TRUE(Reach("Shop"));
    Tap(FindAnywhere("SkinMenu/Open"));
    ASSERT_TRUE(Reach("SkinShop"));
    SkinShop& shop = Shop();
    auto& store = SkinShopController::Instance();

    // Every kind stands in its current skin; the swordsman's list opens first.
    ASSERT_EQ(shop._unitDisplays.size(), 6u);
    ASSERT_NE(shop._statueDisplay, nullptr);
    ASSERT_GE(shop._skinCards.size(), 8u);
    std::size_t longest = 0;
    for (UnitType k : SkinShop::units)
        for (Skin* s : *store.GetSkins(k)) longest = std::max(longest, SkinShop::SkinBonusLines(*s).size());
    EXPECT_GE(shop.selectedSkinPanel.descriptionRows.size(), longest);
    ASSERT_NE(shop.selectedSkinPanel.selectedSkin, nullptr);
    EXPECT_EQ(shop.selectedSkinPanel.selectedSkin, store.GetCurrentBaseSkin(UnitType::ZAZEVOVARO));
    EXPECT_TRUE(shop.selectedSkinPanel.equippedPanel->active) << "the worn skin shows as worn";
    Look("skin_shop_open.png");

    // The archer's list, cheapest first, with one check mark on the worn skin.
    Tap(Find(shop, "Kinds/Kind2"));
    const auto* archers = store.GetSkins(UnitType::ARCHER);
    ASSERT_NE(archers, nullptr);
    std::int32_t last = -1, checks = 0, shown = 0;
    for (const SkinCard& c : shop._skinCards) {
        if (!c.button->active) continue;
        ++shown;
        EXPECT_GE(store.Cost(c.skin), last);
        last = store.Cost(c.skin);
        if (c.checkBox->active) {
            ++checks;
            EXPECT_EQ(c.skin, store.GetCurrentBaseSkin(UnitType::ARCHER));
        }
    }
    EXPECT_EQ(shown, static_cast<std::int32_t>(archers->size()));
    EXPECT_EQ(checks, 1);

    // Buy the savage archer (250 of the 400 gems).
    Skin* fur = store.FindSkin(UnitType::ARCHER, "archerFur");
    ASSERT_NE(fur, nullptr);
    ASSERT_EQ(store.Cost(fur), 250);
    SkinCard* card = shop.CardOf(fur);
    ASSERT_NE(card, nullptr);
    Tap(*card->button);
    EXPECT_EQ(shop.selectedSkinPanel.selectedSkin, fur);
    EXPECT_TRUE(shop.selectedSkinPanel.buyButton->active);
    EXPECT_EQ(shop.selectedSkinPanel.costText->text, "250");
    Look("skin_shop_card.png");
    Tap(*shop.selectedSkinPanel.buyButton);
    EXPECT_EQ(GemController::Gems(), 150);
    EXPECT_TRUE(store.IsPurchased(fur));
    EXPECT_EQ(store.GetCurrentBaseSkin(UnitType::ARCHER), fur);
    EXPECT_TRUE(shop.selectedSkinPanel.equippedPanel->active);
    EXPECT_EQ(shop.unitsToDisplays.at(UnitType::ARCHER)->unitType, UnitType::ARCHER);
    Look("skin_shop_bought.png");

    // A dearer one: the notice, and nothing changes.
    Skin* voltaic = store.FindSkin(UnitType::ARCHER, "archerVoltaic");
    ASSERT_NE(voltaic, nullptr);
    ASSERT_GT(store.Cost(voltaic), 150);
    Tap(*shop.CardOf(voltaic)->button);
    Tap(*shop.selectedSkinPanel.buyButton);
    EXPECT_TRUE(shop.cantAfford->active);
    EXPECT_EQ(GemController::Gems(), 150);
    EXPECT_FALSE(store.IsPurchased(voltaic));
    Look("skin_shop_cant_afford.png");
    Tap(Find(shop, "NotEnoughGems/Close"));
    EXPECT_FALSE(shop.cantAfford->active);

    // The free archer is owned: equipped from its panel.
    Skin* plain = store.GetCurrentBaseSkin(UnitType::ARCHER) == fur ? shop._skinCards.front().skin : nullptr;
    ASSERT_NE(plain, nullptr);
    ASSERT_TRUE(store.IsPurchased(plain));
    const std::string plainName = plain->Name();
    Tap(*shop.CardOf(plain)->button);
    ASSERT_TRUE(shop.selectedSkinPanel.equipButton->active);
    Tap(*shop.selectedSkinPanel.equipButton);
    EXPECT_EQ(store.GetCurrentBaseSkin(UnitType::ARCHER), plain);

    // Over a battle (the active scene is "Game") an owned skin is not equipped from the panel;
    // one bought there is owned and worn by the purchase itself.
    {
        engine::World& world = *screen->world;
        auto battle = world.scenes().loadSceneFromJson(
            nlohmann::json{{"name", "Game"}, {"objects", nlohmann::json::array()}}, "a battle stand-in");
        ASSERT_TRUE(battle) << battle.error();
        engine::Scene& shopScene = world.scenes().activeScene();
        ASSERT_TRUE(world.scenes().setActiveScene(**battle));
        Tap(*shop.CardOf(fur)->button);
        EXPECT_FALSE(shop.selectedSkinPanel.equipButton->active);
        EXPECT_TRUE(shop.selectedSkinPanel.noEquipDuringActiveGame->active);
        Look("skin_shop_over_battle.png");
        ASSERT_TRUE(GemController::GiveGems(1000));
        Tap(*shop.CardOf(voltaic)->button);
        Tap(*shop.selectedSkinPanel.buyButton);
        EXPECT_TRUE(store.IsPurchased(voltaic));
        EXPECT_EQ(store.GetCurrentBaseSkin(UnitType::ARCHER), voltaic);
        EXPECT_EQ(GemController::Gems(), 1150 - store.Cost(voltaic));
        ASSERT_TRUE(world.scenes().setActiveScene(shopScene));
        ASSERT_TRUE(world.scenes().unloadScene(**battle));
        Tap(*shop.CardOf(plain)->button);
        Tap(*shop.selectedSkinPanel.equipButton);
        ASSERT_EQ(store.GetCurrentBaseSkin(UnitType::ARCHER), plain);
    }
    const std::int32_t gemsLeft = GemController::Gems();

    // The statue's list widens the panel; a unit kind narrows it again.
    Tap(Find(shop, "Kinds/Statue"));
    EXPECT_EQ(shop.SelectedSkinpannelTran->rect.sizeDelta.x, 4000.0f);
    EXPECT_TRUE(shop.selectedSkinPanel.statueDisplayPanel->active);
    Look("skin_shop_statue.png");
    Tap(Find(shop, "Kinds/Kind5"));
    EXPECT_EQ(shop.SelectedSkinpannelTran->rect.sizeDelta.x, 300.0f);

    // Back to the shop it was entered from; then a restart reads the gems and the skins back.
    Tap(Find(shop, "Header/BackButton"));
    ASSERT_TRUE(Reach("Shop"));
    screen.reset();
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(GemController::Gems(), gemsLeft);
    auto& again = SkinShopController::Instance();
    EXPECT_TRUE(again.IsPurchased(UnitType::ARCHER, "archerFur"));
    EXPECT_TRUE(again.IsPurchased(UnitType::ARCHER, "archerVoltaic"));
    EXPECT_EQ(again.GetCurrentBaseSkin(UnitType::ARCHER)->Name(), plainName);
}

}  // namespace
}  // namespace ardenfall
