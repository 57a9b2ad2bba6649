// A battle the computer plays for both sides (--watch) is not the player's: started the way
// the game starts it (StartWatching on the settings' stores), it reads the player's saved
// progress, wins OpenField and pays its gems and its unlock as any win does, yet every record
// of the preferences file reads afterwards exactly as before.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/root/watching.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/level.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "engine/core/scene.h"
#include "platform/prefs/game_prefs.h"
#include "platform/settings/settings.h"
#include "progress/campaign_data.h"
#include "progress/gem_controller.h"
#include "progress/inventory_controller.h"
#include "progress/shop_data.h"
#include "startup/game_settings.h"
#include "tests/battle/control/play_fixture.h"
#include "tests/platform/temp_dir.h"

namespace ardenfall {
namespace {

using play_test::PlayedBattle;
namespace fs = std::filesystem;

constexpr int kMaxStartFrames = 3000;

// Every row of every table of the preferences file, as "table/key" -> the value's bytes.
std::map<std::string, std::string> Records(const fs::path& file) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return rows;
    }
    std::map<std::string, int> tables;
    sqlite3_stmt* list = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type='table'", -1, &list, nullptr);
    while (list && sqlite3_step(list) == SQLITE_ROW) tables[reinterpret_cast<const char*>(sqlite3_column_text(list, 0))];
    sqlite3_finalize(list);
    for (const auto& [table, unused] : tables) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, ("SELECT key, value FROM " + table).c_str(), -1, &select, nullptr);
        while (select && sqlite3_step(select) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select, 1));
            rows[table + "/" + (key ? key : "")] = std::string(bytes ? bytes : "", sqlite3_column_bytes(select, 1));
        }
        sqlite3_finalize(select);
    }
    sqlite3_close_v2(db);
    return rows;
}

class WatchedBattle : public ::testing::Test {
protected:
    void SetUp() override {
        settings.log.console = false;
        settings.paths.dataDir = (dir.path() / "data").string();
    }
    void TearDown() override {
        Level::computerPlaysBothSides = false;
        GamePrefs::setStore(nullptr);
        GamePrefs::setSealedStore(nullptr);
    }

    platform_test::TempDir dir;
    platform::Settings settings;
};

TEST_F(WatchedBattle, ChangesNoSavedProgress) {
    std::int32_t savedGems = 0;
    {
        // The player's own start: the records written, some gems and an item saved.
        PlayedBattle play;
        auto applied = ApplySettings(settings);
        ASSERT_TRUE(applied.ok()) << applied.error();
        play.Start("", settings.dataDir().string(), (*applied)->startOptions().prefs);
        ASSERT_TRUE(play.RunUntilLoaded([&] { return play.world.scenes().activeScene().name() == "MainMenu"; },
                                        kMaxStartFrames));
        ShopSaveData::Load();
        ASSERT_TRUE(GemController::GiveGems(40, "Test"));
        ASSERT_TRUE(InventoryController::GiveItem(Item::HEAL, 2));
        savedGems = GemController::Gems();
        CampaignData::Save();
    }
    const fs::path file = settings.prefsFile();
    const std::map<std::string, std::string> before = Records(file);
    ASSERT_GT(before.size(), 3u) << "a save to compare with";

    {
        PlayedBattle play;
        auto applied = ApplySettings(settings);
        ASSERT_TRUE(applied.ok()) << applied.error();
        StartWatching(**applied);
        EXPECT_TRUE(Level::computerPlaysBothSides);
        EXPECT_TRUE((*applied)->savesInMemory());
        play.Start("OpenField", settings.dataDir().string(), (*applied)->startOptions().prefs);
        ASSERT_TRUE(play.RunUntilLoaded([] { return GameController::Instance && GameController::Instance->inited(); },
                                        kMaxStartFrames));
        GameController& game = *GameController::Instance;
        ASSERT_TRUE(play.RunUntil([&] { return game.HasStarted(); }, 600)) << "a watched battle starts by itself";
        ShopSaveData::Load();
        EXPECT_EQ(GemController::Gems(), savedGems) << "the watch reads the player's progress";
        const std::int32_t levelBefore = CampaignData::level();

        // The computer's side wins; the win pays as any first win of OpenField does.
        for (int i = 0; i < 120; ++i) play.Frame();
        game.EnemyTeam->statue->SetHealth(0.0f);
        Hud& hud = *Hud::Instance;
        ASSERT_TRUE(play.RunUntil([&] { return hud.winScreen && hud.winScreen->activeInHierarchy(); }, 60 * 6));
        EXPECT_GT(GameController::rewardgems(), 0);
        EXPECT_EQ(GemController::Gems(), savedGems + GameController::rewardgems()) << "paid, in this run";
        EXPECT_EQ(CampaignData::level(), levelBefore + 1);
        EXPECT_TRUE(CampaignData::HasUnitUnlocksToShow());
        for (int i = 0; i < 120; ++i) play.Frame();
    }
    EXPECT_EQ(Records(file), before) << "the watched battle reached the file";
}

}  // namespace
}  // namespace ardenfall
