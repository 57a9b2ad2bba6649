// The skin selection menu as a player meets it: the kind list, then one card per skin of the
// chosen kind (the list grows from its first card and keeps the clones), a buy from a card and
// a select of an owned one; after a restart the skins and gems read back. A picture of the list.
#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "battle/core/units/skin.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "frontend/scene_change.h"
#include "platform/prefs/game_prefs.h"
#include "platform/settings/settings.h"
#include "progress/gem_controller.h"
#include "progress/screens/select_skin_menu.h"
#include "progress/screens/shop_screen.h"
#include "progress/skin_shop_controller.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/reference_picture.h"

namespace ardenfall {
namespace {

const std::string kData = std::string(ARDENFALL_SOURCE_DIR) + "/tests/progress/screens/data/";

class SkinSelectOnScreen : public ::testing::Test {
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
    void Tap(engine::ui::Widget& w) {
        screen->Click(w);
        screen->Frames(20);
    }
    SelectSkinMenu& Menu() {
        auto all = screen->world->findObjectsOfType<SelectSkinMenu>();
        EXPECT_EQ(all.size(), 1u);
        return *all.front();
    }
    platform_test::TempDir home;
    std::unique_ptr<testing_support::BattleOnScreen> screen;
};

TEST_F(SkinSelectOnScreen, TheListGrowsForTheKindABuyAndASelectSurviveARestart) {
    ASSERT_TRUE(StartGame());
    ASSERT_TRUE(GemController::GiveGems(300));
    ASSERT_TRUE(ChangeSceneThroughOverlay(SelectSkinMenu::kScene));
    ASSERT_TRUE(Reach(SelectSkinMenu::kScene));
    SelectSkinMenu& menu = Menu();
    ASSERT_EQ(menu.cards.size(), 1u) << "one card to grow from";
    ASSERT_TRUE(menu.selectUnit->active);
    ASSERT_FALSE(menu.selectSkin->active);
    auto& canvas = menu.getComponent<engine::ui::CanvasComponent>()->canvas();

    Tap(*canvas.find("Kinds/Raruzeze"));
    auto& store = SkinShopController::Instance();
    const auto skins = store.GetUnitSkins(UnitType::RARUZEZE);
    ASSERT_GT(skins.size(), 1u);
    ASSERT_EQ(menu.cards.size(), skins.size());
    for (std::size_t i = 0; i < skins.size(); ++i) {
        EXPECT_EQ(menu.cards[i].skin, skins[i]);
        ASSERT_NE(menu.cards[i].figure, nullptr) << "each card has its figure";
    }
    // The worn skin's card has no button; the others buy or select.
    const Skin* worn = store.GetCurrentBaseSkin(UnitType::RARUZEZE);
    for (const SelectSkinCard& c : menu.cards) {
        const bool isWorn = c.skin == worn;
        EXPECT_EQ(c.button->interactable, !isWorn);
        EXPECT_EQ(c.buySkinButton->active, !isWorn && !store.IsPurchased(c.skin));
        EXPECT_EQ(c.selectButton->active, !isWorn && store.IsPurchased(c.skin));
    }
    testing_support::ExpectLooksLike(screen->device().readPixels({0, 0, 1280, 720}), kData + "skin_select_list.png",
                                     "ardenfall_skin_select_list.png", 5);

    // A skin bought from its card is worn; one dearer than the gems stays unowned.
    SelectSkinCard* cheap = nullptr;
    SelectSkinCard* dear = nullptr;
    for (SelectSkinCard& c : menu.cards) {
        if (store.IsPurchased(c.skin)) continue;
        if (!cheap && store.Cost(c.skin) <= 300) cheap = &c;
        if (!dear && store.Cost(c.skin) > 300) dear = &c;
    }
    ASSERT_TRUE(cheap && dear);
    const std::string cheapName = cheap->skin->Name(), dearName = dear->skin->Name();
    const std::int32_t left = 300 - store.Cost(cheap->skin);
    Tap(*dear->buySkinButton);
    EXPECT_EQ(GemController::Gems(), 300);
    EXPECT_FALSE(store.IsPurchased(UnitType::RARUZEZE, dearName));
    Tap(*cheap->buySkinButton);
    EXPECT_EQ(GemController::Gems(), left);
    EXPECT_EQ(store.GetCurrentBaseSkin(UnitType::RARUZEZE)->Name(), cheapName);
    // Back to the free skin by its select button.
    SelectSkinCard* free = nullptr;
    for (SelectSkinCard& c : menu.cards)
        if (store.Cost(c.skin) == 0) free = &c;
    ASSERT_NE(free, nullptr);
    const std::string freeName = free->skin->Name();
    Tap(*free->selectButton);
    EXPECT_EQ(store.GetCurrentBaseSkin(UnitType::RARUZEZE)->Name(), freeName);

    // The clones stay for the next listing.
    Tap(*canvas.find("Skins/BackButton"));
    EXPECT_TRUE(menu.selectUnit->active);
    Tap(*canvas.find("Kinds/Miner"));
    EXPECT_EQ(menu.cards.size(), std::max(skins.size(), store.GetUnitSkins(UnitType::MINER).size()));

    screen.reset();
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(GemController::Gems(), left);
    auto& again = SkinShopController::Instance();
    EXPECT_TRUE(again.IsPurchased(UnitType::RARUZEZE, cheapName));
    EXPECT_FALSE(again.IsPurchased(UnitType::RARUZEZE, dearName));
    EXPECT_EQ(again.GetCurrentBaseSkin(UnitType::RARUZEZE)->Name(), freeName);
}

}  // namespace
}  // namespace ardenfall

namespace ardenfall {
namespace {

// The skin list is reached from the skin shop and leads back to it; the skin shop still
// leads back to where it was opened from.
TEST_F(SkinSelectOnScreen, TheSkinShopOpensTheListAndBackLeadsTheWayItCame) {
    ASSERT_TRUE(StartGame());
    auto tapAnywhere = [&](const std::string& path) {
        for (auto* c : screen->world->findObjectsOfType<engine::ui::CanvasComponent>())
            if (auto* w = c->canvas().find(path); w && w->activeInHierarchy()) return Tap(*w);
        ADD_FAILURE() << "no " << path;
    };
    // The shop's welcome gift is another test's.
    ASSERT_NE(GamePrefs::store(), nullptr);
    GamePrefs::store()->setInt(Shop::kSeenWelcomeKey, 1);
    tapAnywhere("Panel/Skins");
    ASSERT_TRUE(Reach("Shop"));
    tapAnywhere("SkinMenu/Open");
    ASSERT_TRUE(Reach("SkinShop"));
    tapAnywhere("Header/SkinList");
    ASSERT_TRUE(Reach(SelectSkinMenu::kScene));
    tapAnywhere("Kinds/BackButton");
    ASSERT_TRUE(Reach("SkinShop"));
    tapAnywhere("Header/BackButton");
    ASSERT_TRUE(Reach("Shop"));
    tapAnywhere("Footer/BackButton");
    EXPECT_TRUE(Reach("MainMenu"));
}

// The festival rows on the kind page: a buy marks the row owned and makes the skin worn; a
// skin dearer than the gems shows the notice and stays unowned; after a restart an owned row
// has no buy button.
TEST_F(SkinSelectOnScreen, AFestivalSkinBoughtIsOwnedAndItsRowHasNoButtonAfterARestart) {
    ASSERT_TRUE(StartGame());
    ASSERT_TRUE(GemController::GiveGems(250));
    ASSERT_TRUE(ChangeSceneThroughOverlay(SelectSkinMenu::kScene));
    ASSERT_TRUE(Reach(SelectSkinMenu::kScene));
    auto& canvas = Menu().getComponent<engine::ui::CanvasComponent>()->canvas();
    auto& store = SkinShopController::Instance();
    ASSERT_NE(store.FindSkin(UnitType::ELEMENT_AIR, "thunder"), nullptr);
    ASSERT_FALSE(store.IsPurchased(UnitType::ELEMENT_AIR, "thunder"));
    testing_support::ExpectLooksLike(screen->device().readPixels({0, 0, 1280, 720}), kData + "skin_select_festival.png",
                                     "ardenfall_skin_select_festival.png", 5);

    Tap(*canvas.find("Kinds/Festival/Row0/BuyButton"));
    EXPECT_TRUE(canvas.find("NotEnoughGems")->active);
    EXPECT_FALSE(store.IsPurchased(UnitType::ELEMENT_FIRE, "lava"));
    EXPECT_EQ(GemController::Gems(), 250);
    Tap(*canvas.find("NotEnoughGems/Close"));

    Tap(*canvas.find("Kinds/Festival/Row2/BuyButton"));
    EXPECT_EQ(GemController::Gems(), 50);
    EXPECT_TRUE(store.IsPurchased(UnitType::ELEMENT_AIR, "thunder"));
    EXPECT_EQ(store.GetCurrentBaseSkin(UnitType::ELEMENT_AIR)->Name(), "thunder");
    EXPECT_FALSE(canvas.find("Kinds/Festival/Row2/BuyButton")->active);
    EXPECT_TRUE(canvas.find("Kinds/Festival/Row2/Owned")->active);

    screen.reset();
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(GemController::Gems(), 50);
    ASSERT_TRUE(ChangeSceneThroughOverlay(SelectSkinMenu::kScene));
    ASSERT_TRUE(Reach(SelectSkinMenu::kScene));
    auto& again = Menu().getComponent<engine::ui::CanvasComponent>()->canvas();
    EXPECT_FALSE(again.find("Kinds/Festival/Row2/BuyButton")->active);
    EXPECT_TRUE(again.find("Kinds/Festival/Row2/Owned")->active);
    EXPECT_TRUE(again.find("Kinds/Festival/Row0/BuyButton")->active);
    EXPECT_FALSE(SkinShopController::Instance().IsPurchased(UnitType::ELEMENT_FIRE, "lava"));
}

}  // namespace
}  // namespace ardenfall
