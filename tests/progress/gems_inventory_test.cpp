// The gem balance and the inventory: one record "items" in the sealed and the plain store,
// read once, written whole after every change; amounts are checked, nothing given early is
// lost, a purchase and its price land together.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/ports/progress_port.h"
#include "platform/prefs/secret_key.h"
#include "progress/gem_controller.h"
#include "progress/inventory_controller.h"
#include "progress/shop_data.h"
#include "tests/platform/write_lock.h"
#include "tests/progress/shop_fixture.h"
#include "tests/support/log_capture.h"

using namespace ardenfall;
using shop_test::ShopStores;

namespace {

class GemRecord : public ShopStores {};

TEST_F(GemRecord, AFirstStartWritesTheEmptyRecordToBothStores) {
    ShopSaveData::Load();
    EXPECT_EQ(SavedPlain(), R"({"gems":0,"inventory":{}})");
    EXPECT_EQ(SavedSealed(), R"({"gems":0,"inventory":{}})");
    EXPECT_EQ(GemController::Gems(), 0);
    EXPECT_TRUE(InventoryController::Inventory().empty());
}

// Which copy is read: the sealed one wins; the plain one stands in only when the record was
// never sealed; a copy that does not read is kept aside, never written over, and a sealed one
// that does not read takes the plain copy aside with it.
TEST_F(GemRecord, TheSealedCopyWinsAndABrokenCopyIsKeptAside) {
    struct Case {
        const char* name;
        std::string plainText, sealedText;
        std::int32_t gems;
        const char* asidePlain;
        const char* asideSealed;
    };
    const Case cases[] = {
        {"both", R"({"gems":5})", R"({"gems":70})", 70, "", ""},
        {"plainOnly", R"({"gems":5})", "", 5, "", ""},
        {"sealedOnly", "", R"({"gems":70})", 70, "", ""},
        {"sealedBroken", R"({"gems":5})", "{\"gems\":7", 0, R"({"gems":5})", "{\"gems\":7"},
        {"bothBroken", "gems=5", "{\"gems\":7", 0, "gems=5", "{\"gems\":7"},
        {"plainBroken", "gems=5", "", 0, "gems=5", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Stored(c.plainText, c.sealedText);
        ShopSaveData::Load();
        EXPECT_EQ(GemController::Gems(), c.gems);
        EXPECT_EQ(Saved()["gems"], c.gems) << "both stores hold the record read";
        EXPECT_EQ(SavedPlain(), SavedSealed());
        EXPECT_EQ(plain->getString("items_broken"), c.asidePlain);
        const auto keptSealed = sealed->openKeptAside("items_broken");
        EXPECT_EQ(keptSealed.ok() ? keptSealed.value() : std::string(), c.asideSealed);
    }
}

// A sealed copy that fails its check (changed outside the game, or sealed with a key that
// was replaced or lost and made anew) is kept aside and reported, and the plain copy, which
// anyone can edit, is not believed in its place: the gems start afresh. Later saves seal
// again and never write over what was kept aside.
TEST_F(GemRecord, ASealedCopyThatFailsItsCheckIsKeptAsideAndThePlainCopyIsNotTaken) {
    enum class Spoil { Tampered, KeyReplaced, KeyDeleted };
    const std::string forged = R"({"gems":999999,"inventory":{"HEAL":99}})";
    const std::string record = R"({"gems":70,"inventory":{"HEAL":2}})";
    const std::filesystem::path keyFile = file.string() + ".key";
    for (Spoil spoil : {Spoil::Tampered, Spoil::KeyReplaced, Spoil::KeyDeleted}) {
        SCOPED_TRACE(spoil == Spoil::Tampered ? "tampered" : spoil == Spoil::KeyReplaced ? "key replaced" : "key deleted");
        Fresh();
        std::filesystem::remove(keyFile);
        auto made = platform::loadOrCreateKeyFile(keyFile);
        ASSERT_TRUE(made.ok());
        key = made.value();
        Restart();
        Stored(forged, record);
        if (spoil == Spoil::Tampered) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, "UPDATE sealed SET value = zeroblob(length(value)) WHERE key = 'items'", nullptr,
                                   nullptr, nullptr),
                      SQLITE_OK);
            sqlite3_close(db);
        } else if (spoil == Spoil::KeyReplaced) {
            const platform::SecretKey other = platform::SecretKey::generate();
            std::ofstream(keyFile, std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(other.data()), platform::SecretKey::kSize);
        } else {
            std::filesystem::remove(keyFile);
        }
        auto now = platform::loadOrCreateKeyFile(keyFile);  // as the next start reads it
        ASSERT_TRUE(now.ok());
        key = now.value();
        Restart();
        test::LoggerLines reported("shop");
        ShopSaveData::Load();
        EXPECT_EQ(GemController::Gems(), 0);
        EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::HEAL), 0);
        EXPECT_GT(reported.Count(), 0u) << "the failed check is reported";
        EXPECT_EQ(plain->getString("items_broken"), forged) << "the plain copy is kept, not believed";
        EXPECT_EQ(sealed->keptAside(), std::vector<std::string>{"items_broken"});

        ASSERT_TRUE(GemController::GiveGems(15));
        Restart();
        ShopSaveData::Load();
        EXPECT_EQ(GemController::Gems(), 15) << "sealed afresh";
        EXPECT_EQ(sealed->keptAside(), std::vector<std::string>{"items_broken"});
        EXPECT_FALSE(sealed->openKeptAside("items_broken").ok()) << "kept as it was read";
        EXPECT_EQ(plain->getString("items_broken"), forged);
    }
    std::filesystem::remove(keyFile);
}

TEST_F(GemRecord, TheProtectedTextIsReadSealedFirstAndWrittenToBoth) {
    EXPECT_EQ(ProtectedPlayerPrefs::GetString("items"), "");
    Stored("plain", "");
    EXPECT_EQ(ProtectedPlayerPrefs::GetString("items"), "plain");
    Stored("plain", "sealed");
    EXPECT_EQ(ProtectedPlayerPrefs::GetString("items"), "sealed");
    EXPECT_TRUE(ProtectedPlayerPrefs::SetString("items", "both"));
    EXPECT_EQ(SavedPlain(), "both");
    EXPECT_EQ(SavedSealed(), "both");
}

TEST_F(GemRecord, StoredNumbersAreTruncatedAndUnknownNamesKeptInOrder) {
    Stored(R"({"gems":12.9,"inventory":{"TESLA_OLD":4,"HEAL":3.7,"BASIC_LOOT_BOX":0}})");
    ShopSaveData::Load();
    EXPECT_EQ(GemController::Gems(), 12);
    EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::HEAL), 3);
    EXPECT_EQ(InventoryController::GetNumberOfItemInInventory("TESLA_OLD"), 4);
    ASSERT_TRUE(InventoryController::GiveItem(Item::ZAZEVOVARO_RAGE, 1));
    EXPECT_EQ(SavedSealed(),
              R"({"gems":12,"inventory":{"TESLA_OLD":4,"HEAL":3,"BASIC_LOOT_BOX":0,"ZAZEVOVARO_RAGE":1}})");
}

// A count the game can never have written (past 32 bits either way, not a number) is refused
// and read as 0, never held to the nearest limit.
TEST_F(GemRecord, AStoredCountPast32BitsIsRefused) {
    Stored(R"({"gems":3,"inventory":{"HEAL":-1e300,"TESLA":1e300,"ACID_RAIN":-2147483649,"SNOW_STORM":-2147483648,)"
           R"("SHIED":2147483647.5,"BASIC_LOOT_BOX":2}})");
    ShopSaveData::Load();
    EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::HEAL), 0);
    EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::TESLA), 0);
    EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::ACID_RAIN), 0);
    EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::SNOW_STORM), std::numeric_limits<std::int32_t>::min())
        << "the limit itself is a 32-bit count";
    EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::SHIED), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::BASIC_LOOT_BOX), 2);
    EXPECT_EQ(GemController::Gems(), 3);
}

TEST_F(GemRecord, ARecordWithoutInventoryLeavesItAndWritesItBack) {
    Stored(R"({"gems":150})");
    ShopSaveData::Load();
    EXPECT_EQ(GemController::Gems(), 150);
    EXPECT_TRUE(InventoryController::Inventory().empty());
    EXPECT_EQ(SavedPlain(), R"({"gems":150,"inventory":{}})");
}

// A one-off reward: the gems and the paid mark land in one commit, so a failed write pays
// neither on disk (the next start pays it), and a paid one is never paid again.
TEST_F(GemRecord, AOneOffRewardIsPaidOnceWithItsMarkInOneCommit) {
    const std::string paidKey = "FinishedCampaignGemReward2";
    Stored(R"({"gems":10})");
    ShopSaveData::Load();
    std::vector<std::string> commits;
    platform::PrefsDatabase::afterCommit = [&](const std::string& tables) { commits.push_back(tables); };
    {
        platform_test::WriteLock refused(file);
        EXPECT_TRUE(GemController::GiveGemsOnce(paidKey, 800, "FinishedCampaign", false));
        EXPECT_EQ(GemController::Gems(), 810);
        EXPECT_FALSE(GemController::GiveGemsOnce(paidKey, 800, "FinishedCampaign", false)) << "paid in this run";
    }
    EXPECT_TRUE(commits.empty());
    Restart();
    ShopSaveData::Load();
    EXPECT_EQ(GemController::Gems(), 10);
    EXPECT_EQ(plain->getInt(paidKey), 0);

    commits.clear();
    EXPECT_TRUE(GemController::GiveGemsOnce(paidKey, 800, "FinishedCampaign", false));
    EXPECT_EQ(commits, std::vector<std::string>{"prefs+sealed"});
    Restart();
    EXPECT_FALSE(GemController::GiveGemsOnce(paidKey, 800, "FinishedCampaign", false));
    ShopSaveData::Load();
    EXPECT_EQ(GemController::Gems(), 810);
    EXPECT_EQ(plain->getInt(paidKey), 1);
    EXPECT_FALSE(GemController::GiveGemsOnce("FinishedCampaignGemReward0", 0, "FinishedCampaign", false))
        << "a refused amount marks nothing";
    EXPECT_EQ(plain->getInt("FinishedCampaignGemReward0"), 0);
    platform::PrefsDatabase::afterCommit = nullptr;
}

// Gifts that come before the record is read (a purchase reported early in start-up) are
// added to the stored balance, with a store or before any store exists.
TEST_F(GemRecord, GemsGivenBeforeTheRecordIsReadAreNotLost) {
    Stored(R"({"gems":100,"inventory":{"HEAL":1}})");
    EXPECT_TRUE(GemController::GiveGems(50));
    EXPECT_EQ(GemController::Gems(), 150);
    Restart();
    ShopSaveData::Load();
    EXPECT_EQ(GemController::Gems(), 150);

    // No store yet: kept in memory, then added to what the store holds.
    Forget();
    GamePrefs::setStore(nullptr);
    GamePrefs::setSealedStore(nullptr);
    EXPECT_TRUE(GemController::GiveGems(20));
    EXPECT_TRUE(InventoryController::GiveItem(Item::HEAL, 2));
    EXPECT_FALSE(ShopSaveData::IsLoaded());
    GamePrefs::setStore(plain.get());
    GamePrefs::setSealedStore(sealed.get());
    ShopSaveData::Load();
    EXPECT_EQ(GemController::Gems(), 170);
    EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::HEAL), 3);
    EXPECT_EQ(Saved()["gems"], 170);
    EXPECT_EQ(Saved()["inventory"]["HEAL"], 3);
}

// Balance 10 and one HEAL: every bad amount is refused with nothing changed, stored or not.
TEST_F(GemRecord, BadAmountsAreRefusedAndChangeNothing) {
    struct Case {
        const char* name;
        std::function<bool()> call;
        bool done;
        std::int32_t gems, heals;
    };
    const std::vector<Case> cases = {
        {"giveNegative", [] { return GemController::GiveGems(-30); }, false, 10, 1},
        {"giveZero", [] { return GemController::GiveGems(0); }, false, 10, 1},
        {"giveOverflow", [] { return GemController::GiveGems(std::numeric_limits<std::int32_t>::max()); }, false, 10, 1},
        {"spendNegative", [] { return GemController::SpendGems(-50); }, false, 10, 1},
        {"spendTooMuch", [] { return GemController::SpendGems(30); }, false, 10, 1},
        {"spendAll", [] { return GemController::SpendGems(10); }, true, 0, 1},
        {"itemNegative", [] { return InventoryController::GiveItem(Item::HEAL, -3); }, false, 10, 1},
        {"itemZero", [] { return InventoryController::GiveItem(Item::HEAL, 0); }, false, 10, 1},
        {"itemUnknownKind", [] { return InventoryController::GiveItem(static_cast<Item>(99), 1); }, false, 10, 1},
        {"consume", [] { return InventoryController::ConsumeItem(Item::HEAL); }, true, 10, 0},
        {"consumeNone", [] { return InventoryController::ConsumeItem(Item::SUMMON_TUL); }, false, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Stored(R"({"gems":10,"inventory":{"HEAL":1}})");
        ShopSaveData::Load();
        const std::string before = SavedSealed();
        EXPECT_EQ(c.call(), c.done);
        EXPECT_EQ(GemController::Gems(), c.gems);
        EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::HEAL), c.heals);
        if (!c.done) {
            EXPECT_EQ(SavedSealed(), before);
        }
        Restart();
        ShopSaveData::Load();
        EXPECT_EQ(GemController::Gems(), c.gems) << "as saved";
        EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::HEAL), c.heals) << "as saved";
    }
}

// Inside one scope every change waits and lands in a single commit when the scope ends.
TEST_F(GemRecord, ChangesInOneScopeLandTogetherAtItsEnd) {
    ShopSaveData::Load();
    {
        ShopSaveData::OneCommit together;
        GemController::GiveGems(5);
        {
            ShopSaveData::OneCommit inner;
            InventoryController::GiveItem(Item::HEAL, 2);
        }
        EXPECT_TRUE(plain->hasUnsavedChanges());
        EXPECT_TRUE(sealed->hasUnsavedChanges());
        EXPECT_EQ(Saved()["gems"], 0) << "nothing committed inside the scope";
        EXPECT_TRUE(Saved()["inventory"].empty());
    }
    EXPECT_FALSE(plain->hasUnsavedChanges());
    EXPECT_FALSE(sealed->hasUnsavedChanges());
    EXPECT_EQ(Saved(), nlohmann::json::parse(R"({"gems":5,"inventory":{"HEAL":2}})"));
}

TEST_F(GemRecord, OnlyAnEffectiveGiftRaisesGainedGems) {
    ShopSaveData::Load();
    int raised = 0;
    GemController::GainedGems.add([&] { ++raised; });
    GemController::GiveGems(0);
    GemController::GiveGems(-4);
    EXPECT_EQ(raised, 0);
    GemController::GiveGems(4);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Saved()["gems"], 4) << "the balance is stored when the event is raised";
}

TEST_F(GemRecord, AnEntryAtZeroCannotBeConsumedAndStays) {
    Stored(R"({"gems":0,"inventory":{"HEAL":0}})");
    EXPECT_FALSE(InventoryController::ConsumeItem(Item::HEAL));
    EXPECT_EQ(SavedPlain(), R"({"gems":0,"inventory":{"HEAL":0}})");
}

// A purchase: exactly enough gems buys; too few, or an item the shop does not sell, buys
// nothing; a free one costs nothing. The price and the item are saved together.
TEST_F(GemRecord, BuyingTakesThePriceAndGivesTheItemTogether) {
    struct Case {
        const char* name;
        Item item;
        bool isFree;
        std::int32_t gemsBefore;
        bool bought;
        std::int32_t gemsAfter, countAfter;
    };
    const Case cases[] = {
        {"exactlyEnough", Item::HEAL, false, 60, true, 0, 1},
        {"plenty", Item::BASIC_LOOT_BOX, false, 300, true, 50, 1},
        {"oneShort", Item::HEAL, false, 59, false, 59, 0},
        {"free", Item::HEAL, true, 0, true, 0, 1},
        {"notSold", Item::TESLA, false, 500, false, 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Stored(nlohmann::json{{"gems", c.gemsBefore}, {"inventory", nlohmann::json::object()}}.dump());
        std::vector<Item> shown;
        InventoryController::ItemBought.add([&](Item i) { shown.push_back(i); });
        EXPECT_EQ(InventoryController::BuyItem(c.item, c.isFree), c.bought);
        EXPECT_EQ(GemController::Gems(), c.gemsAfter);
        EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(c.item), c.countAfter);
        EXPECT_EQ(Saved()["gems"], c.gemsAfter);
        EXPECT_EQ(Saved()["inventory"].value(std::string(ItemName(c.item)), 0), c.countAfter);
        EXPECT_EQ(shown.size(), c.bought ? 1u : 0u);
    }
}

TEST_F(GemRecord, WithoutShopDataNothingCanBeBoughtOrLookedUp) {
    ShopData::data = nullptr;
    GemController::GiveGems(1000);
    EXPECT_FALSE(InventoryController::BuyItem(Item::HEAL, false));
    EXPECT_EQ(GemController::Gems(), 1000);
    EXPECT_EQ(InventoryController::GetItemData(Item::HEAL), nullptr);
    EXPECT_EQ(InventoryController::GetItemDataForSkillid(58), nullptr);
    EXPECT_EQ(InventoryController::GetItemFromSkillid(58), Item::GOLDEN_RARUZEZE);
}

TEST_F(GemRecord, SkillIdsAndTheChaosFrontAreLookedUpInTheShop) {
    EXPECT_EQ(InventoryController::GetItemFromSkillid(41), Item::ZAZEVOVARO_RAGE);
    EXPECT_EQ(InventoryController::GetItemFromSkillid(777), Item::GOLDEN_RARUZEZE);
    EXPECT_FALSE(InventoryController::HasAChaosItem());
    InventoryController::GiveItem(Item::HEAL, 1);
    EXPECT_FALSE(InventoryController::HasAChaosItem());
    InventoryController::GiveItem(Item::SUMMON_TUL, 1);
    EXPECT_TRUE(InventoryController::HasAChaosItem());
    InventoryController::ConsumeItem(Item::SUMMON_TUL);
    EXPECT_FALSE(InventoryController::HasAChaosItem()) << "an entry at 0 does not count";
}

// A won level: grade / 3 of 20 (single precision, truncated) plus a random 0 to 10.
TEST_F(GemRecord, ALevelRewardIsItsGradeShareAndARandomTen) {
    struct Case {
        std::int32_t grade;
        float draw;
        std::int32_t gems;
    };
    const Case cases[] = {{1, 0.0f, 6}, {2, 0.0f, 13}, {3, 0.0f, 20}, {2, 0.99f, 22}, {2, 1.0f, 23}, {3, 0.5f, 25}};
    for (const Case& c : cases)
        EXPECT_EQ(ShopData::LevelRewardGemsForGrade(c.grade, c.draw), c.gems) << c.grade << " " << c.draw;
    shop.maxGemsPerFinishedLevel = 45;
    EXPECT_EQ(ShopData::LevelRewardGemsForGrade(3, 0.0f), 45);

    shop.maxGemsPerFinishedLevel = 20;
    ShopData::finishedGrade = [](std::int32_t, bool) { return 2; };
    const std::int32_t given = GemController::GenerateGems(GameType::CAMPAIGN, 3, 200, Difficulty::NORMAL, true);
    EXPECT_GE(given, 13);
    EXPECT_LE(given, 23);
    EXPECT_EQ(GemController::Gems(), given);
    EXPECT_EQ(Saved()["gems"], given);
}

// The battle reads the counts and spends items through the progress port; the wired game
// answers from the inventory.
TEST_F(GemRecord, TheBattleSeesTheStoredCountsThroughTheProgressPort) {
    Stored(R"({"gems":40,"inventory":{"HEAL":2}})");
    Progress().LoadShop();
    EXPECT_EQ(Progress().Gems(), 40);
    EXPECT_EQ(Progress().NumberOfItemToDisplay(Item::HEAL), 2);
    EXPECT_EQ(Progress().NumberOfItemToDisplay(Item::SUMMON_TUL), 0);
    EXPECT_TRUE(Progress().ConsumeItem(Item::HEAL));
    Progress().GiveItem(Item::SUMMON_TUL, 1, false);
    EXPECT_TRUE(Progress().HasAChaosItem());
    EXPECT_EQ(Progress().NumberOfItemToDisplay(Item::HEAL), 1);
    // A price charged as a negative gift is a spend: refused beyond the balance.
    Progress().GiveGems(-30, false, "Gems");
    EXPECT_EQ(Progress().Gems(), 10);
    Progress().GiveGems(-30, false, "Gems");
    EXPECT_EQ(Progress().Gems(), 10);
    Restart();
    ShopSaveData::Load();
    EXPECT_EQ(Saved(), nlohmann::json::parse(R"({"gems":10,"inventory":{"HEAL":1,"SUMMON_TUL":1}})"));
}

}  // namespace
