// The shop screen of the game's own scene file: which tab opens, where back leads, the
// welcome gift paid once, the item shop's purchases and the not-enough-gems notice, the
// chest card's preview that gives nothing, and the shop over a battle closing back to it.
#include "progress/screens/shop_screen.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_reader.h"
#include "progress/gem_controller.h"
#include "progress/inventory_controller.h"
#include "progress/screens/item_shop.h"
#include "progress/screens/loot_box_screen.h"
#include "progress/shop_presenter.h"
#include "services/publisher_port.h"
#include "tests/progress/shop_fixture.h"

namespace {

using namespace ardenfall;

// Drives the shop screen headlessly, one loaded scene at a time. The fixture puts lambdas into
// Shop's static hooks, so scene loads and banners are recorded in vectors instead of happening,
// and `previous` answers for the scene the player came from. A test sets flags and hooks first,
// since the screen picks its tab while opening, then calls Open, presses buttons by widget path
// and compares the stores and the vectors. Statics outlive the screen: a second Open in one test
// sees what the first left, and TearDown has to reset them.
std::string ReadFile(const std::string& path) {
    std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/" + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// gtest builds a new fixture object, and so a new world, for each test, but Shop's statics are
// shared by the whole process. Whatever SetUp or a test writes there has to be undone in TearDown.
class ShopScreen : public shop_test::ShopStores {
protected:
    void SetUp() override {
        ShopStores::SetUp();
        engine::ui::registerUiComponents();
        RegisterStoreScreens();
        world.makeCurrent();
        // The hooks capture `this` and read the members when called, so a test can change
        // `previous` between two openings and the next one sees the new value.
        Shop::loadScene = [this](const std::string& scene) { loaded.push_back(scene); };
        Shop::previousLevel = [this] { return previous; };
        Shop::bannersAllowed = [] { return true; };
        Shop::showBanner = [this](std::int32_t place, std::int32_t, std::int32_t) { banners.push_back(place); };
        // The chest overlay's template is read from the source tree at each request. A parse
        // failure gives a null template here, not an exception.
        OpenLootBoxScreen::templateSource = [] {
            auto parsed = engine::Template::parse(ReadFile("assets/templates/sceneshop/OpenLootBox.template"),
                                                  "OpenLootBox.template");
            return parsed ? *parsed : nullptr;
        };
        // Comes after the base fixture's SetUp; tests call it again after Restart to read the
        // saved state back.
        ShopSaveData::Load();
    }
    void TearDown() override {
        // The lambdas point into this fixture object, which gtest destroys after TearDown, so none
        // may stay behind in a static.
        Shop::loadScene = nullptr;
        Shop::previousLevel = nullptr;
        Shop::bannersAllowed = nullptr;
        Shop::showBanner = nullptr;
        Shop::closeInGameShop = nullptr;
        // A test can end with a flag still set, as when GoToGemShop raises shouldOpenGemShop and
        // no shop opens to consume it. Left set, it would choose the tab in the next test.
        Shop::shouldOpenGemShop = Shop::shouldOpenSkinShop = Shop::shouldOpenChestsShop = false;
        Shop::IsBackButtonRedirectingToMap = Shop::IsReadyButtonRedirectingToArmoryForEndlessGhouls = false;
        Shop::HaveShowedNum = 0;
        Shop::openedFrom.clear();
        OpenLootBoxScreen::templateSource = nullptr;
        ShopStores::TearDown();
    }
    // The screen object of the scene file, in a scene of `sceneName`.
    Shop& Open(const std::string& sceneName = "Shop") {
        // Keeps just the object named Shop, so the other objects of the scene file play no part in
        // these tests.
        nlohmann::json scene = nlohmann::json::parse(ReadFile("assets/scenes/Shop.scene"));
        nlohmann::json screen = nlohmann::json::array();
        for (const auto& object : scene["objects"])
            if (object.value("name", "") == "Shop") screen.push_back(object);
        scene["objects"] = screen;
        // The name matters to the screen: in a scene called "Game" InBattle is true and back
        // closes the shop instead of loading a scene.
        scene["name"] = sceneName;
        // Single mode replaces the scene of an earlier Open, so a Shop reference taken before must
        // not be used after the next call.
        auto made =
            world.scenes().loadSceneFromJson(scene, "scenes/" + sceneName + ".scene", engine::LoadSceneMode::Single);
        if (!made) throw std::runtime_error(made.error());
        driver.run(2);
        // Throws because gtest's ASSERT macros need a function returning void, and this one
        // returns a reference. The exception fails the test just the same.
        if (!Shop::instance) throw std::runtime_error("no shop");
        return *Shop::instance;
    }
    engine::ui::Widget& Root(Shop& shop) { return shop.getComponent<engine::ui::CanvasComponent>()->canvas(); }
    engine::ui::Widget& Find(Shop& shop, const std::string& path) {
        engine::ui::Widget* w = Root(shop).find(path);
        if (!w) throw std::runtime_error("no widget " + path);
        return *w;
    }
    // Runs the click handlers directly, without checking whether the widget is active or
    // interactable. A second press therefore reaches the handlers even if the first one hid or
    // greyed the button, so the handlers themselves must cope with it.
    void Press(Shop& shop, const std::string& path) {
        auto* b = dynamic_cast<engine::ui::Button*>(&Find(shop, path));
        if (!b) throw std::runtime_error("no button " + path);
        // Iterates over a copy, so a handler that changes the button's own list does not disturb
        // the loop.
        for (auto& f : std::vector(b->onClick)) f();
    }
    // Brings the balance to an exact figure by spending all of it and giving the new amount: from
    // 40, SetGems(60) spends 40 and gives 60. For zero the giving is skipped.
    void SetGems(std::int32_t gems) {
        GemController::SpendGems(GemController::Gems());
        if (gems > 0) GemController::GiveGems(gems);
        ShopPresenter::SyncGems();
    }

    engine::World world;
    // Built from `world`, so it has to be declared after it: members are constructed in
    // declaration order and destroyed in reverse.
    engine::HeadlessDriver driver{world};
    std::vector<std::string> loaded;
    std::vector<std::int32_t> banners;
    std::string previous = "MainMenu";
};

TEST_F(ShopScreen, TheFlagsPickTheTabAndAreClearedAfterwards) {
    struct Case {
        const char* name;
        bool gems, skins, chests;
        bool itemsOpen, skinsOpen, chestsOpen, gemsOpen;
    };
    // The second row raises two flags at once to pin their precedence: gems win, and the skin
    // panel stays shut.
    const Case cases[] = {
        {"no flag", false, false, false, true, false, false, false},
        {"gems and skins: the gem shop over the items", true, true, false, true, false, false, true},
        {"skins", false, true, false, false, true, false, false},
        {"chests", false, false, true, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shop::shouldOpenGemShop = c.gems;
        Shop::shouldOpenSkinShop = c.skins;
        Shop::shouldOpenChestsShop = c.chests;
        Shop& shop = Open();
        EXPECT_EQ(shop.itemMenu->active, c.itemsOpen);
        EXPECT_EQ(shop.skinMenu->active, c.skinsOpen);
        EXPECT_EQ(shop.chestsMenu->active, c.chestsOpen);
        EXPECT_EQ(shop.gemShop->active, c.gemsOpen);
        EXPECT_FALSE(Shop::shouldOpenGemShop || Shop::shouldOpenSkinShop || Shop::shouldOpenChestsShop);
        // The open panel's tab is greyed; over the gem shop the other three are usable.
        EXPECT_EQ(shop.gemButtonLocalized->interactable, !c.gemsOpen);
        // The item tab is greyed only when the items are open with nothing over them. With no flag
        // this gives false || !true, so greyed; with the gem shop over the items it gives true, so
        // usable.
        EXPECT_EQ(shop.shopButtonLocalized->interactable, c.gemsOpen || !c.itemsOpen);
    }
}

TEST_F(ShopScreen, TheItemTabShowsTheBannerOnItsFirstFourthAndSixthOpeningAfterABattle) {
    previous = "Game";
    Shop& shop = Open();  // the first opening
    // Open made the first opening and the loop adds the second to the sixth. Six openings must
    // leave exactly three banners.
    for (int i = 0; i < 5; ++i) shop.OpenItems();
    EXPECT_EQ(banners, (std::vector<std::int32_t>{113, 113, 113}));
    previous = "MainMenu";
    shop.OpenItems();
    EXPECT_EQ(banners.back(), 2) << "from any other scene every time";
}

TEST_F(ShopScreen, BackAndReadyFollowTheWayIn) {
    // `previous` is still "MainMenu" here, so the load of "Map" shows that the flag outranks the
    // scene the player came from.
    Shop::IsBackButtonRedirectingToMap = true;
    Shop& shop = Open();
    EXPECT_TRUE(Find(shop, "Footer/ReadyButton").active) << "the campaign's way in shows the ready button";
    Press(shop, "Footer/BackButton");
    EXPECT_EQ(loaded, std::vector<std::string>{"Map"});
    EXPECT_FALSE(Shop::IsBackButtonRedirectingToMap);

    loaded.clear();
    // The first back press cleared the flag, so this time "Map" comes from `previous` and the
    // ready button is hidden.
    previous = "Map";
    Shop& again = Open();
    EXPECT_FALSE(Find(again, "Footer/ReadyButton").active);
    Press(again, "Footer/BackButton");
    Press(again, "Footer/BackButton");
    EXPECT_EQ(loaded, std::vector<std::string>{"Map"}) << "one scene load however often back is pressed";
}

TEST_F(ShopScreen, BackAfterASideScreenLeadsWhereTheShopWasOpenedFrom) {
    previous = "Map";
    // This opening is the only one that sees "Map" as the previous scene. The later ones see a
    // side screen, so back can reach "Map" only if the origin is remembered across openings.
    Open();
    for (const char* side : {"SkinShop", "DealPanels"}) {
        SCOPED_TRACE(side);
        loaded.clear();
        previous = side;
        Shop& back = Open();
        Press(back, "Footer/BackButton");
        EXPECT_EQ(loaded, std::vector<std::string>{"Map"});
    }
    loaded.clear();
    Shop& shop = Open();
    Press(shop, "GemShop/Offers");
    EXPECT_EQ(loaded, std::vector<std::string>{"DealPanels"}) << "the offers are a screen of their own";
}

// Answers the review question only; everything else stays inert.
struct ReviewPort : PublisherPort {
    bool review = false;
    bool IsNeedReCheckUI() const override { return review; }
};

TEST_F(ShopScreen, InAStoreReviewTheCounterGrassShelvesAndSkinPickerTakeTheReviewColours) {
    ReviewPort port;
    InstallPublisherPort(&port);
    struct Row {
        const char* path;
        engine::Color review;
    };
    const Row rows[] = {
        {"Header/Counter", {0.0f, 0.5372549f, 1.0f, 1.0f}},
        {"Grass", {0.0f, 0.5372549f, 1.0f, 1.0f}},
        {"ItemMenu/OrderFront/Shelf", {0.078431375f, 0.078431375f, 0.078431375f, 1.0f}},
        {"SkinMenu/Open", {0.047058824f, 0.49411765f, 0.93333334f, 1.0f}},
    };
    auto colour = [&](Shop& shop, const char* path) {
        auto* g = dynamic_cast<engine::ui::Graphic*>(&Find(shop, path));
        if (!g) throw std::runtime_error(std::string("not drawn: ") + path);
        return g->color;
    };
    Shop& plain = Open();
    // The colours are copied out now because the next Open replaces the scene that `plain` belongs
    // to.
    std::vector<engine::Color> before;
    for (const Row& r : rows) before.push_back(colour(plain, r.path));
    port.review = true;
    Shop& reviewed = Open();
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].path);
        const engine::Color c = colour(reviewed, rows[i].path);
        // Guards the checks below: if the layout already had the review blue, they could pass
        // without any recolouring.
        EXPECT_NE(before[i].b, rows[i].review.b) << "the layout's own colour differs";
        EXPECT_FLOAT_EQ(c.r, rows[i].review.r);
        EXPECT_FLOAT_EQ(c.g, rows[i].review.g);
        EXPECT_FLOAT_EQ(c.b, rows[i].review.b);
    }
    // The port is a local of this test, so its pointer is withdrawn before it goes out of scope.
    InstallPublisherPort(nullptr);
}

TEST_F(ShopScreen, TheWelcomeGiftIsPaidOnceEvenForTwoTaps) {
    Shop& shop = Open();
    ASSERT_TRUE(Find(shop, "Welcome").active);
    Press(shop, "Welcome/OK");
    // No frame runs between the two presses, so the gift has to be marked as paid within the first
    // one.
    Press(shop, "Welcome/OK");
    EXPECT_EQ(GemController::Gems(), 40);
    driver.run(60 * 5);
    EXPECT_FALSE(Find(shop, "Welcome").active) << "gone after the gift text showed its time";
    Restart();
    ShopSaveData::Load();
    EXPECT_EQ(GemController::Gems(), 40);
    Shop& later = Open();
    EXPECT_FALSE(Find(later, "Welcome").active) << "never shown again";
}

TEST_F(ShopScreen, BuyingAnItemSpendsItsPriceOrShowsTheNotice) {
    Shop& shop = Open();
    ItemShop* items = shop.getComponent<ItemShop>();
    ASSERT_NE(items, nullptr);
    struct Case {
        const char* name;
        Item item;
        std::int32_t gems;
        bool bought;
    };
    // The rows sit on both sides of the price limit. With 60 gems the first purchase leaves 0, so
    // a balance equal to the cost is enough; with 99 the second changes nothing and shows the
    // notice.
    const Case cases[] = {
        {"exactly the price", Item::HEAL, 60, true},
        {"one gem short", Item::RODURIVU_RAIN, 99, false},
        {"plenty", Item::ZAZEVOVARO_RAGE, 500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetGems(c.gems);
        // Cleared for each row, or the notice from the second purchase would still be active when
        // the third succeeds.
        Find(shop, "CantAfford").active = false;
        const std::int32_t had = InventoryController::GetNumberOfItemInInventory(c.item);
        items->SelectItem(ItemName(c.item));
        EXPECT_EQ(items->_selectedItem, c.item);
        Press(shop, "ItemMenu/Detail/Buy");
        const std::int32_t cost = ShopData::GetItemdata(ItemName(c.item))->cost;
        EXPECT_EQ(GemController::Gems(), c.bought ? c.gems - cost : c.gems);
        EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(c.item), had + (c.bought ? 1 : 0));
        EXPECT_EQ(Find(shop, "CantAfford").active, !c.bought);
    }
    const std::int32_t gems = GemController::Gems();
    Restart();
    ShopSaveData::Load();
    EXPECT_EQ(GemController::Gems(), gems);
    EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::HEAL), 1);
}

TEST_F(ShopScreen, TheChestCardWithoutAChestPreviewsAndGivesNothing) {
    SetGems(100);
    Shop& shop = Open();
    ItemShop* items = shop.getComponent<ItemShop>();
    // Selected beforehand, so that the check after the press can tell whether the chest card
    // changed the selection.
    items->SelectItem(ItemName(Item::HEAL));
    Press(shop, "ItemMenu/ChestCard");
    ASSERT_NE(OpenLootBoxScreen::ShopInstance, nullptr);
    EXPECT_TRUE(OpenLootBoxScreen::ShopInstance->previewing);
    EXPECT_EQ(items->_selectedItem, Item::HEAL) << "the selection stays";
    // Lets the preview play on for 360 frames, so that a reward paid late would be caught too.
    driver.run(60 * 6);
    EXPECT_EQ(GemController::Gems(), 100);
    for (const auto& [name, count] : InventoryController::Inventory()) EXPECT_EQ(count, 0) << name;
    // While the overlay shows, back only plays the error sound.
    Press(shop, "Footer/BackButton");
    EXPECT_TRUE(loaded.empty());
}

TEST_F(ShopScreen, TheChaosButtonAsksForAttentionAfterTwoDaysAway) {
    const engine::DateTime now{2026, 12, 31, 12, 0, 0};
    struct Case {
        const char* name;
        std::optional<engine::DateTime> last;
        bool shakes;
    };
    // Counted back from `now`, the second row is 47 hours and the third exactly 48, so the limit
    // itself already counts. A visit in the future gives a negative span and no reminder.
    const Case cases[] = {
        {"first visit", std::nullopt, false},
        {"1 day 23 h ago", engine::DateTime{2026, 12, 29, 13, 0, 0}, false},
        {"2 days ago", engine::DateTime{2026, 12, 29, 12, 0, 0}, true},
        {"a clock set back", engine::DateTime{2027, 1, 5, 12, 0, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(ItemShop::ChaosReminder(c.last, now), c.shakes) << c.name;
    // An unreadable stored visit asks for nothing and the screen still opens.
    plain->setString(ItemShop::kChaosVisitKey, "not a date");
    Shop& shop = Open();
    EXPECT_FALSE(shop.getComponent<ItemShop>()->chaosGrabsAttention);
}

TEST_F(ShopScreen, OverABattleBackClosesTheShopAndTheBattleRunsAgain) {
    int closed = 0;
    Shop::closeInGameShop = [&closed] { ++closed; };
    Shop& shop = Open("Game");
    ASSERT_TRUE(shop.InBattle());
    Press(shop, "Footer/BackButton");
    driver.run(2);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(loaded.empty()) << "no scene is loaded over a battle";
    EXPECT_EQ(Shop::instance, nullptr) << "the shop object is gone";
}

}  // namespace

namespace {

using namespace ardenfall;

// The other screens' counters: the panel shows the displayed count, the display eases toward
// the balance 10 % a frame and lands on it; the shortcut opens the shop on its gems.
TEST_F(ShopScreen, OtherScreensCountersFollowTheGemsAndLeadToTheGemShop) {
    SetGems(120);
    engine::Object& go = world.createObject("Counters");
    auto& canvas = go.addComponent<engine::ui::CanvasComponent>();
    // The texts are built before the components, and neither component is handed a reference to
    // its text. The widget names and the shared object are the only link the test gives them.
    auto& panelText = canvas.canvas().add<engine::ui::Widget>("GemPanel").add<engine::ui::Text>("Gems");
    auto& displayText = canvas.canvas().add<engine::ui::Text>("GemsDisplay");
    go.addComponent<GemPanel>();
    auto& display = go.addComponent<GemsDisplay>();
    driver.run(1);
    EXPECT_EQ(panelText.text, "120");
    // One frame is enough to show the full 120, so the display starts at the balance and does not
    // ease up from zero, which would give 12.
    EXPECT_EQ(displayText.text, "120");
    ASSERT_TRUE(GemController::GiveGems(100));
    driver.run(1);
    // The balance is now 220 and the gap 100, so one frame moves the display from 120 to 130.
    EXPECT_NEAR(display.currentGems, 130.0f, 0.01f) << "a tenth of the way a frame";
    driver.run(300);
    EXPECT_EQ(displayText.text, "220");
    // Compared exactly on purpose: a tenth of the remaining gap never closes it, so the display
    // must land on the balance by itself.
    EXPECT_EQ(display.currentGems, 220.0f);
    GemShopButton::GoToGemShop();
    EXPECT_TRUE(Shop::shouldOpenGemShop);
    EXPECT_EQ(loaded, std::vector<std::string>{"Shop"});
}

}  // namespace
