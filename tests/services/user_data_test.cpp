// The publisher user record in the preferences store.
#include "services/user_data.h"

#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"

using namespace ardenfall;

namespace {

// A record that does not read is kept aside; the game starts afresh and saves a new one.
TEST(UserDataTest, BrokenRecordIsKeptAsideAndAFreshOneSaved) {
    const auto file = std::filesystem::temp_directory_path() / ("user_data_" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    {
        platform::PreferencesStore prefs(platform::PrefsDatabase::open(file));
        GamePrefs::setStore(&prefs);
        prefs.setString("qvcalldata", R"({"FSceneDelayed":2.5,)");
        UserData::Reset();
        UserData::Load();
        EXPECT_TRUE(UserData::isLoaded);
        EXPECT_EQ(UserData::FSceneDelayed, -1.0f);
        EXPECT_EQ(prefs.getString("qvcalldata_broken"), R"({"FSceneDelayed":2.5,)");
        UserData::FSceneDelayed = 3.0f;
        UserData::Save();
        const auto saved = nlohmann::json::parse(prefs.getString("qvcalldata"));
        EXPECT_EQ(saved["FSceneDelayed"], 3.0);
        EXPECT_EQ(prefs.getString("qvcalldata_broken"), R"({"FSceneDelayed":2.5,)");
        GamePrefs::setStore(nullptr);
        UserData::Reset();
    }
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}

// Every stored field comes back from a save after the process starts again (a new store
// over the same file), and fields the game does not know are written back unchanged.
TEST(UserDataTest, StoredFieldsRoundTripThroughSaveAndLoad) {
    const auto file = std::filesystem::temp_directory_path() / ("user_data_rt_" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    {
        platform::PreferencesStore prefs(platform::PrefsDatabase::open(file));
        GamePrefs::setStore(&prefs);
        prefs.setString("qvcalldata", R"({"nickname":"Ash","coins":[3,4]})");
        UserData::Reset();
        UserData::Load();
        UserData::FSceneDelayed = 2.5f;
        UserData::finishedBattles = 7;
        UserData::Save();
        GamePrefs::setStore(nullptr);
    }
    UserData::Reset();
    {
        platform::PreferencesStore prefs(platform::PrefsDatabase::open(file));
        GamePrefs::setStore(&prefs);
        UserData::Load();
        EXPECT_TRUE(UserData::isLoaded);
        EXPECT_EQ(UserData::FSceneDelayed, 2.5f);
        EXPECT_EQ(UserData::finishedBattles, 7);
        // Saved again untouched, the record holds the same fields, the unknown ones included.
        UserData::Save();
        const auto saved = nlohmann::json::parse(prefs.getString("qvcalldata"));
        EXPECT_EQ(saved, nlohmann::json::parse(R"({"nickname":"Ash","coins":[3,4],"FSceneDelayed":2.5,
                                                   "finishedBattles":7})"))
            << saved.dump();
        GamePrefs::setStore(nullptr);
        UserData::Reset();
    }
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}

}  // namespace
