// What the game's start connects of the saved progress: the unit tables read the player's
// ownership digits and the active save slot through the answers the start installs.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/tables/unit_table_services.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "progress/campaign_data.h"
#include "startup/game_start.h"
#include "tests/startup/startup_fixture.h"

namespace ardenfall {
namespace {

using testing_support::StartupContent;
using testing_support::StartupWorld;

// Starts the game over the shipped content with a preferences file on disk, fills the unit tables
// as a battle would, and reads back what the records say about ownership. The campaign data, table
// services and lock data are static and outlive a test, so the fixture clears them on both sides
// of each case. OpenPrefs makes a new store and Start builds a game on the store now held, so a
// restart is OpenPrefs followed by Start. The lock file is parsed once and the result shared; a
// failed load throws, and the next call tries again.
const UnitLockFileData& LockFile() {
    static const UnitLockFileData data = [] {
        auto load = LoadUnitLockFile(std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets/tables" / kUnitLockFileName);
        if (!load.ok()) throw std::runtime_error(load.error());
        return load.value();
    }();
    return data;
}

class UnitTablesAtStart : public testing::Test {
protected:
    // The statics are cleared before the store is opened, so a case begins with no services
    // installed and no unit records left by an earlier one.
    void SetUp() override {
        CampaignData::Reset();
        UnitTableServices::Install({});
        UnitLockData::ClearForReload();
        OpenPrefs();
    }
    void TearDown() override {
        // Stopping comes first, so no running game is left to use the services and tables while
        // they are emptied.
        Stop();
        CampaignData::Reset();
        UnitTableServices::Install({});
        UnitLockData::ClearForReload();
    }
    // The store read afresh from its file, as a new process would.
    void OpenPrefs() {
        Stop();
        // The right side runs first, so the new store is open on game.db before the assignment
        // destroys the old one. Stop has already withdrawn the global pointer to the old store.
        prefs = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(content.root() / "game.db"));
    }
    void Stop() {
        // The game's options hold a raw pointer to the store, so the game has to be gone before
        // `prefs` is replaced or destroyed.
        game.reset();
        GamePrefs::setStore(nullptr);
    }
    // A game start over the shipped content, then the unit tables filled as a battle fills them.
    void Start() {
        Stop();
        UnitLockData::ClearForReload();
        game = std::make_unique<StartupWorld>(content);
        game->options.contentDir = ARDENFALL_CONTENT_DIR;
        game->options.prefs = prefs.get();
        game->start();
        // Has to follow start(): it fills the records from UnitTableServices::Current(), which
        // SetUp left empty and the start installs.
        UnitLockData::InitUnitUnlockData(LockFile(), UnitTableServices::Current());
    }
    static int Digit(UnitType kind) {
        const UnitLockData* record = UnitLockData::GetUnitConfData(kind);
        // A missing record reads as -1, which equals no expected digit, so it cannot pass for a
        // locked unit's 0.
        return record ? record->isUnlock : -1;
    }

    // Members are destroyed in reverse order: the game, then the store it points at, then the
    // folder that holds game.db.
    StartupContent content;
    std::unique_ptr<platform::PreferencesStore> prefs;
    std::unique_ptr<StartupWorld> game;
};

TEST_F(UnitTablesAtStart, RecordsCarryTheSavedOwnershipOfAFreshAndOfAnUnlockedPlayer) {
    struct Case {
        const char* stored;  // "" = a new player
        int sword, miner, archer, spear, giant;
    };
    // The only 3 in the second string stands at index 5, and the giant is the only column that
    // expects a 3.
    const Case cases[] = {
        {"", 9, 9, 0, 0, 0},
        {"0999039", 9, 9, 9, 9, 3},  // giant: three trial battles left
    };
    for (const Case& c : cases) {
        OpenPrefs();
        prefs->deleteAll();
        // For a new player the key is left out altogether, rather than stored with an empty value.
        if (*c.stored) prefs->setString("gdata", nlohmann::json{{"UnitUnlockedState", c.stored}}.dump());
        ASSERT_TRUE(prefs->save().ok());
        Start();
        EXPECT_EQ(Digit(UnitType::ZAZEVOVARO), c.sword) << c.stored;
        EXPECT_EQ(Digit(UnitType::MINER), c.miner) << c.stored;
        EXPECT_EQ(Digit(UnitType::ARCHER), c.archer) << c.stored;
        EXPECT_EQ(Digit(UnitType::RARUZEZE), c.spear) << c.stored;
        EXPECT_EQ(Digit(UnitType::GIANT), c.giant) << c.stored;
        EXPECT_EQ(Digit(UnitType::Tower), 9) << c.stored;
        // The tower is owned from the first table on, and that is saved.
        const auto saved = nlohmann::json::parse(prefs->getString("gdata"), nullptr, false);
        // Parsing with exceptions off gives a discarded value for text that is not JSON, an empty
        // string included. Stopping here keeps value() from being called on something that is no
        // object.
        ASSERT_TRUE(saved.is_object()) << c.stored;
        // The tower's digit is at index 31. The second case stores only seven digits, so the saved
        // string must have grown to at least 32; substr throws if the string is shorter than 31.
        EXPECT_EQ(saved.value("UnitUnlockedState", std::string()).substr(31, 1), "9") << c.stored;
    }
}

TEST_F(UnitTablesAtStart, AnUnlockSavedThroughTheTablesHoldsAtTheNextStart) {
    Start();
    ASSERT_EQ(Digit(UnitType::ARCHER), 0);
    // The record must change at once, without another InitUnitUnlockData. Nothing here calls
    // save(), so the digit has to reach the file through the update itself or the end of the game.
    UnitTableServices::Current().updateUnitUnlockedState(UnitType::ARCHER, 9);
    EXPECT_EQ(Digit(UnitType::ARCHER), 9);

    OpenPrefs();
    Start();
    EXPECT_EQ(Digit(UnitType::ARCHER), 9);
}

TEST_F(UnitTablesAtStart, TheActiveSaveSlotPicksTheModesUnitList) {
    Start();
    struct Case {
        int slot;
        const std::vector<UnitType>* list;
    };
    // The lists are compared by address, so two modes whose lists hold the same units are still
    // told apart.
    const Case cases[] = {{14, &UnitLockData::MatchLockUnit},
                          {11, &UnitLockData::EndLessLockUnit},
                          {12, &UnitLockData::SagaLockUnit},
                          {2, &UnitLockData::CampaginLockUnit}};
    for (const Case& c : cases) {
        ASSERT_TRUE(CampaignData::SetSaveSlot(c.slot));
        EXPECT_EQ(&UnitLockData::GetCurLockUnits(), c.list) << c.slot;
    }
}

}  // namespace
}  // namespace ardenfall
