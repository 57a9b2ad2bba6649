#pragma once
// A player's preferences on a fresh database file for the profile's tests, the unit table
// filled from the game's data, a fixed wall clock, and restarts that read every record afresh
// as the next start of the game would.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/core/tables/unit_lock_data.h"
#include "engine/core/date_time.h"
#include "online/match_config.h"
#include "online/profile/match_data.h"
#include "online/profile/rank_config.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "progress/campaign_data.h"
#include "services/qv_callback.h"

namespace profile_test {

using namespace ardenfall;
using OJson = nlohmann::ordered_json;

inline engine::DateTime At(int year, int month, int day, int hour = 12) {
    engine::DateTime d;
    d.year = year;
    d.month = month;
    d.day = day;
    d.hour = hour;
    return d;
}

class ProfileStores : public ::testing::Test {
protected:
    void SetUp() override {
        file = std::filesystem::temp_directory_path() /
               ("ardenfall-profile-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
        Remove();
        savedChannel = QvCallback::Channel;
        savedVersion = QvCallback::CurVersionid;
        Restart();
    }
    void TearDown() override {
        Forget();
        GamePrefs::setStore(nullptr);
        plain.reset();
        QvCallback::Channel = savedChannel;
        QvCallback::CurVersionid = savedVersion;
        MatchConfig::instance().gameMode = GameMode::MATCH_PLAYER;
        UnitLockData::ClearForReload();
        Remove();
    }
    // What a process keeps in memory, forgotten; the clock stays on `today`.
    void Forget() {
        MatchData::Reset();
        RankConfig::Reset();
        CampaignData::Reset();
        UnitLockData::ClearForReload();
        MatchData::clock = [this] { return today; };
    }
    // The next start: the store read again from the file, nothing loaded yet.
    void Restart() {
        Forget();
        GamePrefs::setStore(nullptr);
        plain.reset();
        plain = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(file));
        GamePrefs::setStore(plain.get());
        UnitLockData::InitUnitUnlockData();
    }
    // Stores a record's text as an earlier run left it.
    void Stored(const std::string& key, const std::string& text) {
        plain->setString(key, text);
        ASSERT_TRUE(plain->save().ok());
    }
    OJson Record(const std::string& key) const { return OJson::parse(plain->getString(key), nullptr, false); }
    void Remove() {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    }

    std::filesystem::path file;
    std::unique_ptr<platform::PreferencesStore> plain;
    engine::DateTime today = At(2025, 3, 14);
    std::string savedChannel, savedVersion;
};

}  // namespace profile_test
