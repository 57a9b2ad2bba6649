// The loot-box overlay over a paid opening: the box and its four rewards are settled before
// the overlay shows, so a missing overlay or an early close keeps every reward; the cards turn
// up in turn, an owned skin shows its gems, and the odds panel lists the table.
#include "progress/screens/loot_box_screen.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/headless_driver.h"
#include "engine/core/random.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_reader.h"
#include "progress/gem_controller.h"
#include "progress/inventory_controller.h"
#include "progress/loot_box_data.h"
#include "progress/screens/shop_screen.h"
#include "progress/shop_presenter.h"
#include "tests/progress/shop_fixture.h"

namespace {

using namespace ardenfall;
using LootType = LootBoxData::LootBoxItem::LootType;

// A path that cannot be opened yields an empty string, which then goes to the template parser.
std::string ReadFile(const std::string& path) {
    std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/" + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Opens boxes with the draw, clock, skin catalogue and ownership all under the test's control. The
// overlay's template can be withheld through templatePresent, and a restart can be played to
// compare what was saved with what was shown.
class LootBoxScreen : public shop_test::ShopStores {
protected:
    void SetUp() override {
        LootBoxData::Reset();
        ShopStores::SetUp();
        engine::ui::registerUiComponents();
        RegisterStoreScreens();
        world.makeCurrent();
        Hooks();
        OpenLootBoxScreen::templateSource = [this]() -> std::shared_ptr<const engine::Template> {
            // Read at each opening, not once in SetUp, so a test can take the template away
            // between two boxes.
            if (!templatePresent) return nullptr;
            auto parsed = engine::Template::parse(ReadFile("assets/templates/sceneshop/OpenLootBox.template"),
                                                  "OpenLootBox.template");
            return parsed ? *parsed : nullptr;
        };
    }
    void TearDown() override {
        // The source captures this fixture and must not outlive it.
        OpenLootBoxScreen::templateSource = nullptr;
        LootBoxData::Reset();
        ShopStores::TearDown();
    }
    // Puts the test's own functions in place. The tests call it again after each
    // LootBoxData::Reset in their bodies, before the next box is opened.
    void Hooks() {
        LootBoxData::draw = [this] { return rng.value(); };
        LootBoxData::now = [this] { return clock; };
        // Hands out a copy of the current list at each call, so a change to skins counts from the
        // next use.
        LootBoxData::skinCatalogue = [this] { return std::optional(skins); };
        LootBoxData::isSkinOwned = [this](const LootBoxData::SkinReward& s) { return s.name == owned; };
        // Does nothing on purpose: ownership is decided by the owned field alone, and drawing a
        // skin does not make it owned for the next box.
        LootBoxData::grantSkin = [](const LootBoxData::SkinReward&) {};
        RegisterStoreScreens();
    }
    // Loads the records first, so the boxes are added to the loaded inventory, and then syncs the
    // presenter's count for that item with it.
    void GiveBoxes(std::int32_t n) {
        ShopSaveData::Load();
        InventoryController::GiveItem(Item::BASIC_LOOT_BOX, n);
        ShopPresenter::SyncItem(Item::BASIC_LOOT_BOX);
    }
    // Everything the player holds, as the next start reads it.
    std::pair<std::int32_t, std::int32_t> SavedGemsAndItems() {
        // Plays a restart: memory is dropped, the hooks are set again and the records are loaded,
        // so both numbers come from storage.
        Restart();
        LootBoxData::Reset();
        Hooks();
        ShopSaveData::Load();
        std::int32_t items = 0;
        // Adds up the counts of all items except the boxes themselves, which the test checks
        // separately.
        for (const auto& [name, count] : InventoryController::Inventory())
            if (name != ItemName(Item::BASIC_LOOT_BOX)) items += count;
        return {GemController::Gems(), items};
    }
    // Counts 60 frames to the second and cuts off any fraction: 0.5 becomes 30 frames, 6 becomes
    // 360.
    void Seconds(float s) { driver.run(static_cast<int>(s * 60.0f)); }

    engine::World world;
    engine::HeadlessDriver driver{world};
    // A fixed seed, so the boxes come out the same in each run. It moves on from one opening to
    // the next, so the boxes of one test can differ.
    engine::Random rng{7u};
    std::chrono::steady_clock::time_point clock{std::chrono::hours(1)};
    // The third value is the name that owned is compared with, and 200 is the cost from which the
    // gems for an owned skin are worked out.
    std::vector<LootBoxData::SkinReward> skins{{2, "ARCHER", "archerUndead", "Undead", 200, nullptr}};
    std::string owned;
    bool templatePresent = true;
};

// Adds up what the opened box should pay, lets the overlay finish, closes it early or leaves it
// out, then compares the sum with the records after a restart. The same totals must come out in
// all three cases.
TEST_F(LootBoxScreen, EveryRewardIsKeptWhateverHappensToTheOverlay) {
    struct Case {
        const char* name;
        bool templatePresent;
        float closeAfter;  // below 0: the animation runs out
    };
    const Case cases[] = {{"the animation runs to its end", true, -1.0f},
                          {"closed after half a second", true, 0.5f},
                          {"the overlay's template is missing", false, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        templatePresent = c.templatePresent;
        GiveBoxes(1);
        std::vector<LootBoxData::LootBox> opened;
        LootBoxData::LootBoxOpened.add([&opened](const LootBoxData::LootBox& box) { opened.push_back(box); });
        ASSERT_TRUE(LootBoxData::OpenLootBox());
        ASSERT_EQ(opened.size(), 1u);
        std::int32_t gems = 0, items = 0;
        for (std::size_t i = 0; i < opened[0].items.size(); ++i) {
            const auto* e = opened[0].items[i];
            // A gem entry counts by its amount and an item entry as one item. A skin adds gems
            // only if it was not granted, by the same rule the card uses for its text.
            if (e->lootType == LootType::GEM) gems += e->amount;
            if (e->lootType == LootType::ITEM) items += 1;
            if (e->lootType == LootType::SKIN && !opened[0].granted[i]) gems += ChestItemCard::CompensationGems(*e);
        }
        // Taken after the opening, so the rewards are already in it; any later rise would mean
        // that the overlay paid again.
        const std::int32_t gemsBefore = GemController::Gems();
        OpenLootBoxScreen* screen = OpenLootBoxScreen::ShopInstance;
        EXPECT_EQ(screen != nullptr, c.templatePresent);
        if (screen && c.closeAfter >= 0.0f) {
            Seconds(c.closeAfter);
            screen->Close();
        } else {
            // Longer than the 4.5 seconds after which the close button shows, so the animation is
            // over. Without an overlay the same time passes, in case something pays late.
            Seconds(6.0f);
        }
        driver.run(2);
        EXPECT_EQ(GemController::Gems(), gemsBefore) << "showing the cards gives nothing more";
        const auto [savedGems, savedItems] = SavedGemsAndItems();
        EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::BASIC_LOOT_BOX), 0);
        // Can be compared directly, without a starting amount, because each case begins from empty
        // stores.
        EXPECT_EQ(savedGems, gems);
        EXPECT_EQ(savedItems, items);
        // The next case starts from nothing.
        Fresh();
        LootBoxData::Reset();
        Hooks();
        // Moves the clock on so the next opening does not fall at the same moment as the last one.
        clock += std::chrono::seconds(10);
    }
}

// Opens up to 40 boxes until one holds the skin, and checks the order of the cards on each box
// along the way. The skin counts as owned from the start, so its card must show gems.
TEST_F(LootBoxScreen, TheCardsTurnUpInTurnAndAnOwnedSkinShowsItsGems) {
    owned = "archerUndead";
    skins[0].cost = 200;
    // Draw until the box holds the skin.
    for (int attempt = 0; attempt < 40; ++attempt) {
        GiveBoxes(1);
        clock += std::chrono::seconds(10);
        std::optional<LootBoxData::LootBox> box;
        LootBoxData::LootBoxOpened.add([&box](const LootBoxData::LootBox& b) { box = b; });
        ASSERT_TRUE(LootBoxData::OpenLootBox());
        ASSERT_TRUE(box);
        OpenLootBoxScreen* screen = OpenLootBoxScreen::ShopInstance;
        ASSERT_NE(screen, nullptr);
        // The number of items stands for "no skin in this box", as no entry has that index.
        std::size_t skinAt = box->items.size();
        for (std::size_t i = 0; i < box->items.size(); ++i)
            if (box->items[i]->lootType == LootType::SKIN) skinAt = i;
        for (const ChestItemCard& card : screen->cards) EXPECT_FALSE(card.root->active) << "hidden until shown";
        // Three frames past the time of the first card: late enough for that one, too early for
        // the second.
        Seconds(OpenLootBoxScreen::kFirstCardAt + 0.05f);
        EXPECT_TRUE(screen->cards[0].root->active);
        EXPECT_FALSE(screen->cards[1].root->active);
        EXPECT_FALSE(screen->cards[0].root->parent()->parent()->find("Close")->active);
        Seconds(3.0f);
        for (const ChestItemCard& card : screen->cards) EXPECT_TRUE(card.root->active);
        EXPECT_TRUE(screen->cards[0].root->parent()->parent()->find("Close")->active) << "the close button after 4.5 s";
        if (skinAt < box->items.size()) {
            // Cards and items share their index, so the skin's place in the box is also its card.
            const ChestItemCard& card = screen->cards[skinAt];
            EXPECT_TRUE(card.alreadyOwnedText->active);
            // A skin that costs 200 is shown as 50 gems, a quarter of its cost.
            EXPECT_EQ(card.gemAmount->text, "50");
            EXPECT_FLOAT_EQ(card.root->alpha, 0.7f);
            return;
        }
        // Closes the overlay and gives it two frames to go, so the next box gets a new one.
        screen->Close();
        driver.run(2);
    }
    FAIL() << "no box held the skin";
}

TEST_F(LootBoxScreen, TheOddsPanelListsTheTableRoundedUp) {
    const auto rows = LootBoxOddsPanel::Rows(false);
    const auto& table = LootBoxData::GetAllLootBoxItemsAndRarity();
    ASSERT_EQ(rows.size(), table.size());
    ASSERT_FALSE(rows.empty());
    std::int32_t sum = 0;
    for (const auto& r : rows) sum += std::stoi(r.odds);
    // Rounding up adds less than 1 to a row, so the sum lies between 100 and 100 plus the number
    // of rows. Three rows of 33.3 would show 34 each: 102, within 100 to 103.
    EXPECT_GE(sum, 100);
    EXPECT_LE(sum, 100 + static_cast<std::int32_t>(rows.size()));
    bool skinRow = false;
    // One matching row is enough. The title is built from the skin in the fixture's catalogue.
    for (const auto& r : LootBoxOddsPanel::Rows(true)) skinRow |= r.title == "弓箭手不死皮肤";
    EXPECT_TRUE(skinRow) << "the skin's row in Chinese";
}

}  // namespace
