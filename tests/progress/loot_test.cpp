// Loot boxes and stars: the loot table and its weights, the draw, the box, granting, the star
// record, opening a box; the tuning defaults and the level result pieces beside them.
#include <chrono>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "progress/gem_controller.h"
#include "progress/inventory_controller.h"
#include "progress/level_result.h"
#include "progress/loot_box_data.h"
#include "progress/skin_shop_controller.h"
#include "progress/tuning.h"
#include "tests/progress/shop_fixture.h"

namespace {

using namespace ardenfall;
using LootType = LootBoxData::LootBoxItem::LootType;
using Entry = LootBoxData::LootBoxItem;

// Fixture for the loot tests. LootBoxData and RemoteConfig keep static state, so it is cleared on
// both sides of each test. The hooks capture this and must not outlive the fixture.
class Loot : public shop_test::ShopStores {
protected:
    // The order matters. ForgetLoot() clears what an earlier test left, the base then prepares the
    // stores, and the hooks go in last because LootBoxData::Reset() drops them.
    void SetUp() override {
        ForgetLoot();
        ShopStores::SetUp();
        Hooks();
    }
    void TearDown() override {
        ForgetLoot();
        ShopStores::TearDown();
    }
    static void ForgetLoot() {
        LootBoxData::Reset();
        RemoteConfig::Reset();
    }
    // Run once after each reset and not twice in a row: StarsAwarded.add() appends, so a second
    // call would record each award twice in popups.
    void Hooks() {
        LootBoxData::playSound = [this](const std::string& s) { sounds.push_back(s); };
        LootBoxData::StarsAwarded.add([this](std::int32_t before, std::int32_t amount) {
            popups.push_back({before, amount});
        });
        // Seeded draws keep the tests repeatable; a test that needs exact rewards puts its own
        // lambda here.
        LootBoxData::draw = [this] { return rng.value(); };
        LootBoxData::now = [this] { return clock; };
        // No paid skins unless a test lists some.
        LootBoxData::skinCatalogue = [] { return std::optional(std::vector<LootBoxData::SkinReward>()); };
    }
    // The next start of the game.
    void Relaunch() {
        // Restart() renews the stores and ForgetLoot() drops the loot state held in memory, so
        // later reads have to come from the saved records. The hooks went with the reset and are
        // added again.
        Restart();
        ForgetLoot();
        Hooks();
    }
    // Opens the file through a database of its own, so it sees what has been committed and not
    // values still held in memory.
    std::string SavedStars() {
        auto db = platform::PrefsDatabase::open(file);
        return platform::PreferencesStore(db).getString(LootBoxData::kKey);
    }
    // Loads the shop record first, so it can be called straight after Relaunch(). One test also
    // calls it in the middle of an opening, where it has to report the box as already taken
    // although nothing is committed yet.
    std::int32_t Boxes() {
        ShopSaveData::Load();
        return InventoryController::GetNumberOfItemInInventory(Item::BASIC_LOOT_BOX);
    }
    // Writes the record behind the back of LootBoxData, then relaunches so that it is read anew.
    // The count of boxes to collect is left out of the JSON, so the tests that use this also cover
    // a record without that field.
    void SetStars(std::int32_t stars) {
        plain->setString(LootBoxData::kKey, nlohmann::json{{"lootBoxUnlockWithStars", stars}}.dump());
        ASSERT_TRUE(GamePrefs::saveAll().ok());
        Relaunch();
    }

    engine::Random rng{20261230u};
    // Stands still until a test adds to it, so the wait between boxes is tested without sleeping.
    std::chrono::steady_clock::time_point clock{std::chrono::hours(1)};
    std::vector<std::string> sounds;
    // One pair per StarsAwarded event: the stars held before, then the stars added.
    std::vector<std::pair<std::int32_t, std::int32_t>> popups;
};

// Only the name and the cost vary. The naming test relies on the fixed unit name and title, which
// give "RODURIVU Ice".
LootBoxData::SkinReward SkinOf(std::string name, std::int32_t cost) {
    LootBoxData::SkinReward s;
    s.unitType = 1;
    s.unitName = "RODURIVU";
    s.name = std::move(name);
    s.title = "Ice";
    s.cost = cost;
    return s;
}

// 3000 / 80 = 37.5 gives 38 and 3000 / 400 = 7.5 gives 8, as plain half-up rounding would. The
// case that tells them apart is 6000: 0.5 goes to the even 0. A price of zero or less weighs 0 and
// so can't be drawn.
TEST(LootWeights, APriceWeighs3000OverItRoundedHalfToEven) {
    const struct {
        std::int32_t cost, weight;
    } cases[] = {{10, 300}, {20, 150}, {100, 30}, {250, 12}, {400, 8}, {1000, 3}, {80, 38}, {6000, 0}, {0, 0}, {-5, 0}};
    for (const auto& c : cases) EXPECT_EQ(Entry::GemCostToRarity(c.cost), c.weight) << c.cost;
}

TEST_F(Loot, TheTableHoldsGemsThenStoreItemsThenPaidSkinsByWeight) {
    LootBoxData::skinCatalogue = [] {
        return std::optional<std::vector<LootBoxData::SkinReward>>{{SkinOf("Free", 0), SkinOf("IceArcher", 150)}};
    };
    const auto& table = LootBoxData::GetAllLootBoxItemsAndRarity();
    // The box itself never comes out of a box; a free skin stays out too.
    const struct {
        LootType type;
        std::int32_t amount, rarity;
    } want[] = {{LootType::GEM, 10, 300}, {LootType::GEM, 20, 150}, {LootType::GEM, 100, 30}, {LootType::ITEM, 1, 50},
                {LootType::ITEM, 1, 38},  {LootType::ITEM, 1, 30},  {LootType::ITEM, 1, 10},  {LootType::SKIN, 1, 20}};
    // Stops the test on a wrong size, since the loop below indexes want by the table's length.
    ASSERT_EQ(table.size(), std::size(want));
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].lootType, want[i].type) << i;
        EXPECT_EQ(table[i].amount, want[i].amount) << i;
        EXPECT_EQ(table[i].rarity, want[i].rarity) << i;
    }
    EXPECT_EQ(table[3].itemType, Item::HEAL);
    EXPECT_EQ(table[7].skin.name, "IceArcher");
    // 300 + 150 + 30 for the gems, 50 + 38 + 30 + 10 for the store items and 3000 / 150 = 20 for
    // the skin make 628.
    EXPECT_EQ(LootBoxData::GetAllLootBoxTotalRarity(), 628);
}

TEST_F(Loot, TheTableWaitsForTheShopDataAndTheSkinLists) {
    ShopData::data = nullptr;
    // The gem entries need no outside data, so they are there at once, but the table does not
    // count as ready.
    EXPECT_EQ(LootBoxData::GetAllLootBoxItemsAndRarity().size(), 3u);
    EXPECT_FALSE(Entry::isInit);
    // Drawing from an unfinished table gives null rather than one of the three gem entries.
    EXPECT_EQ(Entry::GenerateItem(), nullptr);

    ShopData::data = &shop;
    bool skinsLoaded = false;
    LootBoxData::skinCatalogue = [&]() -> std::optional<std::vector<LootBoxData::SkinReward>> {
        // No value means the lists are still loading. An empty list, as in Hooks(), means loaded
        // with nothing to sell, and lets the table finish.
        if (!skinsLoaded) return std::nullopt;
        return std::vector<LootBoxData::SkinReward>{SkinOf("IceArcher", 150)};
    };
    Entry::Init();
    EXPECT_FALSE(Entry::isInit);
    // The skin store itself, not loaded yet, holds the table back too.
    auto catalogue = LootBoxData::skinCatalogue;
    LootBoxData::skinCatalogue = nullptr;
    Entry::Init();
    EXPECT_FALSE(Entry::isInit);
    SkinShopController::Reset();
    // The copy still refers to the same skinsLoaded, so setting the flag below changes what it
    // returns.
    LootBoxData::skinCatalogue = catalogue;
    skinsLoaded = true;
    // Three gems, four store items and one skin. The unfinished attempts before must not leave
    // their gem entries behind, or there would be more.
    EXPECT_EQ(LootBoxData::GetAllLootBoxItemsAndRarity().size(), 8u);
    EXPECT_TRUE(Entry::isInit);
}

TEST_F(Loot, EachWeightOwnsItsRunOfDraws) {
    // A price of 50 weighs 3000 / 50 = 60, so the total is 480 + 60 = 540 and the item owns the
    // draws 480 to 539.
    shop.items = {shop_test::ShopItem(Item::HEAL, 50, 58)};
    Entry::Init();
    ASSERT_EQ(Entry::totalRarity, 540);
    const struct {
        std::int32_t d;
        std::size_t index;
    } cases[] = {{0, 0}, {299, 0}, {300, 1}, {449, 1}, {450, 2}, {479, 2}, {480, 3}, {539, 3}};
    // The cases take the first and last draw of each run. Addresses are compared because the draw
    // hands out pointers into Entry::items, not copies.
    for (const auto& c : cases) EXPECT_EQ(Entry::ItemAt(c.d), &Entry::items[c.index]) << c.d;
    // A draw of exactly 1 is the last weight.
    LootBoxData::draw = [] { return 1.0f; };
    EXPECT_EQ(Entry::GenerateItem(), &Entry::items[3]);
    LootBoxData::draw = [] { return 0.0f; };
    EXPECT_EQ(Entry::GenerateItem(), &Entry::items[0]);
}

TEST_F(Loot, DrawsFollowTheWeights) {
    // A reference generator: this checks the weighting, not the engine's generator.
    std::mt19937 gen(20261230u);
    // The upper 24 bits fit a float exactly, and dividing by the largest 24-bit value gives 0 to 1
    // with both ends included.
    LootBoxData::draw = [&] { return static_cast<float>(gen() >> 8) / static_cast<float>(0xFFFFFF); };
    Entry::Init();
    const auto& table = Entry::items;
    std::vector<int> seen(table.size());
    constexpr int kDraws = 100000;
    // The returned pointer lies inside the table, so subtracting its start gives the entry's
    // index.
    for (int i = 0; i < kDraws; ++i) ++seen[Entry::GenerateItem() - table.data()];
    double chi2 = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The weights total 608, so the heaviest entry expects about 49342 draws and the lightest,
        // of weight 10, about 1645: enough in each cell for the chi-square test.
        const double expected = static_cast<double>(kDraws) * table[i].rarity / Entry::totalRarity;
        chi2 += (seen[i] - expected) * (seen[i] - expected) / expected;
    }
    // 7 entries: 6 degrees of freedom, 22.46 at p = 0.001.
    EXPECT_LT(chi2, 22.46) << "chi-square " << chi2 << " " << testing::PrintToString(seen);
}

TEST_F(Loot, ABoxHoldsDistinctEntriesInFirstDrawnOrder) {
    for (int n = 0; n < 50; ++n) {
        LootBoxData::LootBox box;
        ASSERT_EQ(box.items.size(), 4u);
        EXPECT_EQ(std::set<const Entry*>(box.items.begin(), box.items.end()).size(), 4u);
    }
    // The first draws decide the order; repeats are dropped.
    const std::vector<float> draws = {0.0f, 0.0f, 0.6f, 0.0f, 0.99f, 0.5f, 0.8f};
    // With the weights totalling 608, 0.0 falls on entry 0, 0.6 (about 364) on entry 1, 0.99
    // (about 601) on entry 6 and 0.8 (about 486) on entry 3. The second and third 0.0 and the 0.5
    // (about 304, entry 1 again) are repeats.
    std::size_t next = 0;
    // Wraps round, so a box that draws more often than expected fails the comparison instead of
    // reading past the list.
    LootBoxData::draw = [&] { return draws[next++ % draws.size()]; };
    LootBoxData::LootBox box;
    const auto& t = Entry::items;
    EXPECT_EQ(box.items, (std::vector<const Entry*>{&t[0], &t[1], &t[6], &t[3]}));
}

TEST_F(Loot, ABoxEndsWhateverTheTableOrTheGenerator) {
    // A generator stuck on one value still gives four distinct entries.
    LootBoxData::draw = [] { return 0.0f; };
    // Drawing alone would return entry 0 for ever here, so the box has to fill its other three
    // places without waiting for the generator.
    LootBoxData::LootBox stuck;
    EXPECT_EQ(std::set<const Entry*>(stuck.items.begin(), stuck.items.end()).size(), 4u);

    // A table of three gives the three.
    Entry::items = {{LootType::GEM, 10, 300}, {LootType::GEM, 20, 150}, {LootType::GEM, 100, 30}};
    Entry::totalRarity = 480;
    // Marks the short table as ready, so the box uses it instead of building the full one. With
    // three entries a fourth distinct one can't be found, and the box must settle for three.
    Entry::isInit = true;
    LootBoxData::draw = [this] { return rng.value(); };
    LootBoxData::LootBox small;
    EXPECT_EQ(std::set<const Entry*>(small.items.begin(), small.items.end()).size(), 3u);
}

// The threshold is 20: 19 + 3 = 22 gives one box and leaves 2, and 5 + 40 = 45 gives two and
// leaves 5. An award of 0 changes nothing but still raises its event.
TEST_F(Loot, StarsBecomeBoxesAtTheThreshold) {
    const struct {
        std::int32_t before, added, boxes, left;
    } cases[] = {{19, 3, 1, 2}, {5, 40, 2, 5}, {0, 20, 1, 0}, {10, 3, 0, 13}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " + " << c.added);
        // Each case needs empty stores, or the boxes of the case before would be counted again.
        Fresh();
        SetStars(c.before);
        popups.clear();
        sounds.clear();
        LootBoxData::AwardStars(c.added);
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(LootBoxData::GetCurrentStars(), c.left);
        // AwardStars() has already moved the boxes into the inventory, so none are left waiting.
        EXPECT_EQ(LootBoxData::GetNumberOfStarChestsToCollect(), 0);
        EXPECT_EQ(popups, (std::vector<std::pair<std::int32_t, std::int32_t>>{{c.before, c.added}}));
        // One sound per award, however many boxes it earned.
        EXPECT_EQ(sounds, c.boxes > 0 ? std::vector<std::string>{"Get_a_Star"} : std::vector<std::string>{});
        // Both records are saved: the next start sees the same.
        Relaunch();
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(LootBoxData::GetCurrentStars(), c.left);
    }
}

// The box and the reduced star count live in two records. Committed one after the other, a crash
// between them could lose the box or pay it out twice.
TEST_F(Loot, EarnedBoxesAndTheClearedCountAreCommittedTogether) {
    SetStars(19);
    ShopSaveData::Load();
    const auto savedBoxes = [this] {
        const auto items = Saved();
        return items.contains("inventory") ? items["inventory"].value("BASIC_LOOT_BOX", 0) : 0;
    };
    // The -1 tells a record without the field from one that holds 0 stars.
    const auto savedStars = [this] { return nlohmann::json::parse(SavedStars()).value("lootBoxUnlockWithStars", -1); };
    // Midway (the sound plays before the commit) the file still holds the state before.
    int midBoxes = -1, midStars = -1;
    LootBoxData::playSound = [&](const std::string&) {
        midBoxes = savedBoxes();
        midStars = savedStars();
    };
    LootBoxData::AwardStars(3);
    EXPECT_EQ(midBoxes, 0);
    EXPECT_EQ(midStars, 19);
    EXPECT_EQ(savedBoxes(), 1);
    EXPECT_EQ(savedStars(), 2);
}

// A refused award raises no event either, unlike an award of 0.
TEST_F(Loot, ANegativeAwardIsRefused) {
    SetStars(7);
    LootBoxData::AwardStars(-5);
    EXPECT_EQ(LootBoxData::GetCurrentStars(), 7);
    EXPECT_TRUE(popups.empty());
}

TEST_F(Loot, TheStarRecordIsMadeOnceAndAnUnreadableOneIsKeptAside) {
    // This first read is also what writes the default record checked next.
    EXPECT_EQ(LootBoxData::GetCurrentStars(), 0);
    EXPECT_EQ(nlohmann::json::parse(SavedStars()),
              (nlohmann::json{{"lootBoxUnlockWithStars", 0}, {"lootBoxesToCollect", 0}}));

    // JSON cut off in the middle, so it can't be parsed. The count starts again at 0 and the
    // original text survives under the key with "_broken" added.
    plain->setString(LootBoxData::kKey, "{\"lootBoxUnlockWithStars\":");
    ASSERT_TRUE(GamePrefs::saveAll().ok());
    Relaunch();
    EXPECT_EQ(LootBoxData::GetCurrentStars(), 0);
    EXPECT_EQ(plain->getString(std::string(LootBoxData::kKey) + "_broken"), "{\"lootBoxUnlockWithStars\":");

    // Boxes earned but not handed over (a crash before) come out at the next award.
    plain->setString(LootBoxData::kKey, R"({"lootBoxUnlockWithStars":4,"lootBoxesToCollect":2})");
    ASSERT_TRUE(GamePrefs::saveAll().ok());
    Relaunch();
    LootBoxData::AwardStars(1);
    EXPECT_EQ(LootBoxData::GetCurrentStars(), 5);
    EXPECT_EQ(LootBoxData::GetNumberOfStarChestsToCollect(), 2);
    // The award took the stars from 4 to 5, below the threshold, and left the two boxes waiting.
    // This call moves them into the inventory and sets the waiting count to 0.
    LootBoxData::CollectStarChests();
    EXPECT_EQ(Boxes(), 2);
    EXPECT_EQ(LootBoxData::GetNumberOfStarChestsToCollect(), 0);
}

TEST_F(Loot, OpeningTakesOneBoxAndSavesItsFourRewardsWithIt) {
    InventoryController::GiveItem(Item::BASIC_LOOT_BOX, 1);
    std::vector<std::size_t> shown;
    LootBoxData::LootBoxOpened.add([&](const LootBoxData::LootBox& box) { shown.push_back(box.items.size()); });
    const std::int32_t gemsBefore = GemController::Gems();

    ASSERT_TRUE(LootBoxData::OpenLootBox());
    EXPECT_EQ(shown, std::vector<std::size_t>{4});
    EXPECT_EQ(Boxes(), 0);
    // Which rewards come out depends on the draws, so this only asks that gems and inventory
    // entries together exceed the gems held before.
    EXPECT_GT(GemController::Gems() + static_cast<std::int32_t>(InventoryController::Inventory().size()), gemsBefore);

    // What was granted is in the saved records at the next start.
    const std::int32_t gems = GemController::Gems();
    const auto inventory = InventoryController::Inventory();
    Relaunch();
    ShopSaveData::Load();
    EXPECT_EQ(GemController::Gems(), gems);
    EXPECT_EQ(InventoryController::Inventory(), inventory);
}

TEST_F(Loot, AnOpenedSkinIsGivenLastSoItsCommitCarriesTheRest) {
    // At a price of 10 the skin weighs 300 and the total is 908, so the first draw, 0.999, lands
    // in its run of 608 to 907. The next three land on the gem entries.
    LootBoxData::skinCatalogue = [] {
        return std::optional<std::vector<LootBoxData::SkinReward>>{{SkinOf("IceArcher", 10)}};
    };
    std::int32_t gemsAtSkin = -1, boxesAtSkin = -1;
    // Not owned, so the skin goes to grantSkin instead of being paid out in gems.
    LootBoxData::isSkinOwned = [](const LootBoxData::SkinReward&) { return false; };
    std::string committedAtSkin;
    LootBoxData::grantSkin = [&](const LootBoxData::SkinReward&) {
        gemsAtSkin = GemController::Gems();
        boxesAtSkin = Boxes();
        committedAtSkin = SavedSealed();
    };
    // The skin (the last entry) is drawn first.
    const std::vector<float> draws = {0.999f, 0.0f, 0.35f, 0.52f, 0.6f, 0.7f, 0.9f};
    std::size_t next = 0;
    LootBoxData::draw = [&] { return draws[next++ % draws.size()]; };
    const LootBoxData::LootBox* opened = nullptr;
    std::vector<bool> granted;
    LootBoxData::LootBoxOpened.add([&](const LootBoxData::LootBox& box) {
        opened = &box;
        // Copied during the event; the pointer kept above is only compared with null afterwards.
        granted = box.granted;
        ASSERT_FALSE(box.items.empty());
        EXPECT_EQ(box.items[0]->lootType, LootType::SKIN);
    });
    InventoryController::GiveItem(Item::BASIC_LOOT_BOX, 1);
    // Taken after the gift, so any change from here on comes from the opening itself.
    const std::string committedBefore = SavedSealed();
    ASSERT_TRUE(LootBoxData::OpenLootBox());
    ASSERT_NE(opened, nullptr);
    // Nothing of the opening was committed before the skin: box and rewards go together.
    EXPECT_EQ(committedAtSkin, committedBefore);
    EXPECT_NE(SavedSealed(), committedBefore);
    EXPECT_EQ(granted, std::vector<bool>(4, true));
    EXPECT_EQ(boxesAtSkin, 0);
    // The gems were already added when the skin was granted, which shows that it came last
    // although it was drawn first.
    EXPECT_EQ(gemsAtSkin, GemController::Gems());
    EXPECT_GT(gemsAtSkin, 0);
}

TEST_F(Loot, AnOpeningIsRefusedWithoutABoxReallyThere) {
    // Nothing shown.
    EXPECT_FALSE(LootBoxData::OpenLootBox());

    // No shop data: the table is incomplete, the box stays.
    InventoryController::GiveItem(Item::BASIC_LOOT_BOX, 1);
    ShopData::data = nullptr;
    EXPECT_FALSE(LootBoxData::OpenLootBox());
    EXPECT_EQ(Boxes(), 1);
    EXPECT_EQ(GemController::Gems(), 0);
    // Empties the inventory, so that the next part has a displayed box with none stored.
    ASSERT_TRUE(InventoryController::ConsumeItem(Item::BASIC_LOOT_BOX));
    ShopData::data = &shop;

    // Shown but not stored: refused, and the shown count is refreshed.
    int resyncs = 0;
    LootBoxData::DisplayResync.add([&] { ++resyncs; });
    LootBoxData::displayedCount = [](Item) { return 1; };
    EXPECT_FALSE(LootBoxData::OpenLootBox());
    EXPECT_EQ(resyncs, 1);
    EXPECT_EQ(GemController::Gems(), 0);
    EXPECT_EQ(Boxes(), 0);
}

// The limit itself is still refused: at exactly 6 s no box opens, and one millisecond later it
// does. Before the first opening there is no wait.
TEST_F(Loot, AnotherBoxOpensOnlyAfterSixSeconds) {
    EXPECT_TRUE(LootBoxData::CanOpenBoxForTime());
    InventoryController::GiveItem(Item::BASIC_LOOT_BOX, 2);
    ASSERT_TRUE(LootBoxData::OpenLootBox());
    EXPECT_FALSE(LootBoxData::CanOpenBoxForTime());
    clock += std::chrono::seconds(6);
    EXPECT_FALSE(LootBoxData::CanOpenBoxForTime());
    clock += std::chrono::milliseconds(1);
    EXPECT_TRUE(LootBoxData::CanOpenBoxForTime());
}

// A quarter is rounded half to even: 150 / 4 = 37.5 pays 38, but 250 / 4 = 62.5 pays 62.
// GiveToUser() returns false when gems stand in for the skin, and true when the skin itself is
// granted.
TEST_F(Loot, AnOwnedSkinPaysAQuarterOfItsPrice) {
    std::vector<std::string> granted;
    LootBoxData::grantSkin = [&](const LootBoxData::SkinReward& s) { granted.push_back(s.name); };
    LootBoxData::isSkinOwned = [](const LootBoxData::SkinReward& s) { return s.name != "New"; };
    const struct {
        const char* name;
        std::int32_t cost;
        bool result;
        std::int32_t gems;
    } cases[] = {{"Owned150", 150, false, 38},
                 {"Owned250", 250, false, 62},
                 {"Owned400", 400, false, 100},
                 {"New", 400, true, 0}};
    for (const auto& c : cases) {
        const std::int32_t before = GemController::Gems();
        const Entry e(LootType::SKIN, 1, 8, SkinOf(c.name, c.cost));
        EXPECT_EQ(e.GiveToUser("LootBox", true), c.result) << c.name;
        EXPECT_EQ(GemController::Gems() - before, c.gems) << c.name;
    }
    EXPECT_EQ(granted, std::vector<std::string>{"New"});
}

TEST_F(Loot, EachRewardKindIsGrantedAndNamed) {
    const Entry gem(LootType::GEM, 20, 150), item(LootType::ITEM, 1, 50, Item::HEAL),
        unsold(LootType::ITEM, 1, 50, Item::SHIED), star(LootType::STAR, 4, 1),
        skin(LootType::SKIN, 1, 20, SkinOf("IceArcher", 150));
    EXPECT_TRUE(gem.GiveToUser("Chest", false));
    EXPECT_TRUE(item.GiveToUser("Chest", false));
    EXPECT_TRUE(star.GiveToUser("Chest", false));
    EXPECT_EQ(GemController::Gems(), 20);
    EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::HEAL), 1);
    EXPECT_EQ(LootBoxData::GetCurrentStars(), 4);

    // The title is changed after the entry was made, so GetName() must look it up in the shop data
    // on each call. An item the shop doesn't list has an empty name.
    shop.items[0].title = "Healing";
    EXPECT_EQ(gem.GetName(), "20 Gems");
    EXPECT_EQ(item.GetName(), "Healing");
    EXPECT_EQ(unsold.GetName(), "");
    EXPECT_EQ(skin.GetName(), "RODURIVU Ice");
    EXPECT_EQ(star.GetName(), "");
    // An entry made without arguments weighs 1, not 0.
    EXPECT_EQ(Entry().rarity, 1);
}

TEST(Tuning, StarGettersMakeTheDefaultsThemselves) {
    RemoteConfig::Reset();
    // Must come before the getters, because the first of them creates the instance.
    EXPECT_EQ(RemoteConfig::Instance(), nullptr);
    EXPECT_EQ(LootBoxData::ChestUnlockWithStarsAmount(), 20);
    EXPECT_EQ(LootBoxData::StarsForTournamentLevel(), 3);
    EXPECT_EQ(LootBoxData::StarsForWinningTournament(), 5);
    ASSERT_NE(RemoteConfig::Instance(), nullptr);
    const RemoteConfig& c = *RemoteConfig::Instance();
    EXPECT_EQ(c.gemCostToUnlockMission, 100);
    EXPECT_FALSE(c.hasGemsUnlockMissions);
    EXPECT_TRUE(c.isForcingUsersThroughShopInCampaign);
    EXPECT_EQ(c.level3AiStrategy, "LessMilitary");

    // The boundary value 0.7 still belongs to the lower choice; only a draw above it picks
    // "Standard".
    const struct {
        float draw;
        const char* strategy;
    } picks[] = {{0.71f, "Standard"}, {0.7f, "LessMilitaryAndNeverAttacks"}, {0.0f, "LessMilitaryAndNeverAttacks"}};
    for (const auto& p : picks) {
        RemoteConfig::ChooseLevel3Strategy(p.draw);
        EXPECT_EQ(RemoteConfig::Instance()->level3AiStrategy, p.strategy) << p.draw;
    }
    // No fixture cleans up here, so the test removes the static config itself.
    RemoteConfig::Reset();
}

TEST_F(Loot, ALevelResultAwardsItsStarsOnlyWhenThereAreSome) {
    // LootBoxData::AwardStars(0) would raise its event, so the level result has to hold back an
    // award of zero.
    LevelCompletedReturnData{true, 0}.AwardStars();
    EXPECT_TRUE(popups.empty());
    LevelCompletedReturnData{true, 5}.AwardStars();
    EXPECT_EQ(LootBoxData::GetCurrentStars(), 5);
}

// Drives the bar by calling update() by hand, without stepping the world, so frames can be counted
// exactly.
class FillBar : public ::testing::Test {
protected:
    void SetUp() override {
        ProgressManager::playSound = [this](const std::string& s) { sounds.push_back(s); };
        engine::Object& o = world.createObject("Bar");
        // Inactive before the component is added, so that becoming enabled can't start a fill
        // before the fields below are set.
        o.setActive(false);
        bar = &o.addComponent<ProgressManager>();
        bar->animfromenable = false;
        bar->processimage = &image;
        bar->processtip = &tip;
    }
    void TearDown() override { ProgressManager::playSound = nullptr; }
    // Steps until no fill is left and returns the number of updates. The cap of 1000 turns a fill
    // that never ends into a failed check instead of a hang.
    int Run() {
        int frames = 0;
        while (bar->intervalfillcount > 0.0f && frames < 1000) {
            bar->update();
            ++frames;
        }
        return frames;
    }
    engine::World world;
    engine::ui::Image image;
    engine::ui::Text tip{"Tip", ""};
    ProgressManager* bar = nullptr;
    std::vector<std::string> sounds;
};

TEST_F(FillBar, FillsFromZeroInSixtyFramesShowingPercent) {
    image.fillAmount = 0.8f;
    // The negative second argument means no second fill.
    bar->DoFillmount(0.5f, -1.0f);
    EXPECT_EQ(image.fillAmount, 0.0f);
    bar->update();
    // One step is 0.5 / 60, about 0.83 percent, and is shown as 1%.
    EXPECT_EQ(tip.text, "1%");
    // One frame more than sixty is allowed, since adding up float steps can end just short of the
    // target.
    EXPECT_LE(Run(), 61);
    EXPECT_FLOAT_EQ(image.fillAmount, 0.5f);
    EXPECT_EQ(tip.text, "50%");
    EXPECT_EQ(sounds, std::vector<std::string>{"BuyItem"});
}

// The bar fills to 1.0, then starts again from zero and stops at 0.3. Run() passes through both
// fills, and each plays its sound.
TEST_F(FillBar, ASecondFillRestartsFromZero) {
    bar->DoFillmount(1.0f, 0.3f);
    Run();
    EXPECT_FLOAT_EQ(image.fillAmount, 0.3f);
    EXPECT_NEAR(bar->targetfillcount, 0.3f, 1e-6f);
    EXPECT_EQ(tip.text, "30%");
    EXPECT_EQ(sounds.size(), 2u);
}

TEST_F(FillBar, ATargetBelowTheFillDoesNotMoveButSounds) {
    // Keeps the 0.4 already shown as the starting point. The target of 0.2 lies below it, so the
    // step is 0 and Run() makes no update.
    bar->beginfromzero = false;
    image.fillAmount = 0.4f;
    bar->DoFillmount(0.2f, -1.0f);
    EXPECT_EQ(bar->intervalfillcount, 0.0f);
    EXPECT_EQ(Run(), 0);
    EXPECT_FLOAT_EQ(image.fillAmount, 0.4f);
    EXPECT_EQ(sounds.size(), 1u);
}

TEST(Notifications, TheControllerMakesItsObjectOnce) {
    engine::World world;
    // The object is held in a static, so one left by another test would hide whether start() makes
    // it.
    NotificationController::_notifications.reset();
    auto& c = world.createObject("N").addComponent<NotificationController>();
    c.start();
    INotifications* first = NotificationController::_notifications.get();
    // Without this check, two null pointers would pass the comparison below.
    ASSERT_NE(first, nullptr);
    c.start();
    EXPECT_EQ(NotificationController::_notifications.get(), first);
    NotificationController::_notifications.reset();
}

}  // namespace
