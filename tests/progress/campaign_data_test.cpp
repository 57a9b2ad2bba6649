// The unit ownership digits of the global record: read from the saved text, lengthened as
// kinds are added, copied into the unit tables and saved.
#include "progress/campaign_data.h"

#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/tables/unit_table_services.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"

using namespace ardenfall;

namespace {

class UnitOwnership : public ::testing::Test {
protected:
    void SetUp() override {
        Remove();
        Reopen();
        UnitTableServices::Install({});
    }
    void TearDown() override {
        GamePrefs::setStore(nullptr);
        CampaignData::Reset();
        UnitTableServices::Install({});
        UnitLockData::ClearForReload();
        prefs.reset();
        Remove();
    }
    // The store read afresh, as at the next start.
    void Reopen() {
        prefs = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(file));
        GamePrefs::setStore(prefs.get());
        CampaignData::Reset();
    }
    void Store(const std::string& digits) {
        prefs->setString("gdata", nlohmann::json{{"gold", 40}, {"UnitUnlockedState", digits}}.dump());
        ASSERT_TRUE(prefs->save().ok());
    }
    std::string StoredDigits() {
        const auto tree = nlohmann::json::parse(prefs->getString("gdata"), nullptr, false);
        return tree.is_object() ? tree.value("UnitUnlockedState", std::string()) : std::string();
    }
    void Remove() {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    }

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("campaign_data_" + std::to_string(::getpid()) + ".db");
    std::unique_ptr<platform::PreferencesStore> prefs;
};

TEST_F(UnitOwnership, ANewPlayerOwnsTheSwordAndTheMinerOnly) {
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(UnitType::ZAZEVOVARO), 9);
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(UnitType::MINER), 9);
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(UnitType::ARCHER), 0);
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(UnitType::Tower), 0);
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(UnitType::ELEMENT_SCORPION), 0);  // beyond the text
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(UnitType::NONE), 0);
}

TEST_F(UnitOwnership, StoredDigitsAreReadAndShortTextsLengthened) {
    struct Case {
        std::string stored;
        std::size_t length;
        UnitType kind;
        int digit;
    };
    const std::string forty = "0930006000000000000000000000000000000000";
    const Case cases[] = {
        {forty, 51, UnitType::ARCHER, 3},
        {forty, 51, UnitType::MINER, 6},
        {forty, 51, UnitType::ZAZEVOVARO, 9},
        {forty, 51, UnitType::VELSHARA, 0},
        {std::string(60, '7'), 60, UnitType::VELSHARA, 7},
        {"0x9", 51, UnitType::ARCHER, 9},
        {"0x9", 51, UnitType::ZAZEVOVARO, 0},  // no digit there
    };
    for (const Case& c : cases) {
        Store(c.stored);
        Reopen();
        EXPECT_EQ(CampaignData::UnitUnlockedState().size(), c.length) << c.stored;
        EXPECT_EQ(CampaignData::GetUnitUnlockedState(c.kind), c.digit) << c.stored << " kind " << static_cast<int>(c.kind);
    }
}

TEST_F(UnitOwnership, AnUpdateIsCopiedIntoTheTableSavedAndReadAtTheNextStart) {
    auto data = LoadUnitLockFile(std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets/tables" / kUnitLockFileName);
    ASSERT_TRUE(data.ok()) << data.error();
    UnitLockData::InitUnitUnlockData(data.value(), UnitTableServices::Current());
    UnitLockData::GetUnitConfData(UnitType::Tower)->isUnlock = 9;

    CampaignData::UpdateUnitUnlockedState(UnitType::GIANT, 4);
    CampaignData::UpdateUnitUnlockedState(UnitType::Tower, 0);
    CampaignData::UpdateUnitUnlockedState(UnitType::ARCHER, 10);  // no such digit: ignored
    CampaignData::UpdateUnitUnlockedState(UnitType::ARCHER, -1);
    CampaignData::UpdateUnitUnlockedState(UnitType::ELEMENT_SCORPION, 9);
    EXPECT_EQ(UnitLockData::GetUnitConfData(UnitType::GIANT)->isUnlock, 4);
    EXPECT_EQ(UnitLockData::GetUnitConfData(UnitType::Tower)->isUnlock, 9);  // the tower's record stays owned
    EXPECT_EQ(UnitLockData::GetUnitConfData(UnitType::ARCHER)->isUnlock, 0);

    Reopen();
    const std::string digits = StoredDigits();
    ASSERT_EQ(digits.size(), 68u);  // lengthened up to the scorpion's place
    EXPECT_EQ(digits.substr(0, 8), "09000490");
    EXPECT_EQ(digits[31], '0');
    EXPECT_EQ(digits[67], '9');
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(UnitType::GIANT), 4);
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(UnitType::ELEMENT_SCORPION), 9);
}

TEST_F(UnitOwnership, MembersOfTheRecordThatAreNotDigitsAreKeptOnSave) {
    Store("09");
    Reopen();
    CampaignData::UpdateUnitUnlockedState(UnitType::ARCHER, 9);
    Reopen();
    const auto tree = nlohmann::json::parse(prefs->getString("gdata"));
    EXPECT_EQ(tree.value("gold", 0), 40);
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(UnitType::ARCHER), 9);
}

TEST_F(UnitOwnership, ARecordThatDoesNotReadIsKeptAsideAndDefaultsApply) {
    prefs->setString("gdata", "{\"UnitUnlocked");
    ASSERT_TRUE(prefs->save().ok());
    Reopen();
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(UnitType::ZAZEVOVARO), 9);
    EXPECT_EQ(prefs->getString("gdata_broken"), "{\"UnitUnlocked");
}

TEST_F(UnitOwnership, EveryKindIsOwnedInADeveloperBuild) {
    UnitTableServices developer;
    developer.isDeveloperBuild = [] { return true; };
    UnitTableServices::Install(developer);
    for (UnitType kind : {UnitType::ARCHER, UnitType::Tower, UnitType::ELEMENT_SCORPION})
        EXPECT_EQ(CampaignData::GetUnitUnlockedState(kind), 9) << static_cast<int>(kind);
}

}  // namespace
