// Stored replays: the record and the replay list in the preferences store.
#include "battle/core/match/fight_back.h"

#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/prefs/preferences_store.h"

using namespace ardenfall;

namespace {

TEST(FightBackTest, ReplaysAreListedAndABrokenListIsKeptAside) {
    const auto file = std::filesystem::temp_directory_path() / ("fight_back_" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    {
        platform::PreferencesStore prefs(platform::PrefsDatabase::open(file));
        FightBack::store = &prefs;
        FightBack first;
        first.id = "7";
        // Another device's command with a byte that is not UTF-8 still saves.
        first.AddData(3, {std::string("{\"HandType\":6,\"x\":\"\xff\"}")});
        first.AddData(4, {});
        first.SaveData();
        const auto saved = nlohmann::json::parse(prefs.getString("FightBack7"));
        EXPECT_TRUE(saved["frames"].contains("frameid3"));
        EXPECT_FALSE(saved["frames"].contains("frameid4"));
        EXPECT_EQ(prefs.getString("FightBackListv1"), R"(["7"])");

        prefs.setString("FightBackListv1", "[\"7\",");  // cut off
        FightBack second;
        second.id = "8";
        second.SaveData();
        EXPECT_EQ(prefs.getString("FightBackListv1"), R"(["8"])");
        EXPECT_EQ(prefs.getString("FightBackListv1_broken"), "[\"7\",");
        FightBack::store = nullptr;
    }
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}

}  // namespace
