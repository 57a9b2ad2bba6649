#pragma once
// A player's stores on a fresh database file for the shop's tests: the plain and the sealed
// preferences (the sealed key kept across restarts), a small shop, and restarts that read
// everything afresh as the next start of the game would.
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/prefs/encrypted_store.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "platform/prefs/secret_key.h"
#include "progress/campaign_data.h"
#include "progress/global_record.h"
#include "progress/shop_data.h"

namespace shop_test {

using namespace ardenfall;

inline ItemData ShopItem(Item item, std::int32_t cost, std::int32_t id, RaceType race = RaceType::ORDER) {
    ItemData d;
    d.item = item;
    d.cost = cost;
    d.id = id;
    d.raceType = race;
    d.isInGameSpell = true;
    return d;
}

class ShopStores : public ::testing::Test {
protected:
    void SetUp() override {
        Remove();
        shop.items = {ShopItem(Item::HEAL, 60, 58), ShopItem(Item::BASIC_LOOT_BOX, 250, 49),
                      ShopItem(Item::ZAZEVOVARO_RAGE, 80, 41), ShopItem(Item::RODURIVU_RAIN, 100, 42),
                      ShopItem(Item::SUMMON_TUL, 300, 57, RaceType::CHAOS)};
        ShopData::data = &shop;
        Restart();
    }
    void TearDown() override {
        Forget();
        GamePrefs::setStore(nullptr);
        GamePrefs::setSealedStore(nullptr);
        ShopData::data = nullptr;
        ShopData::finishedGrade = nullptr;
        sealed.reset();
        plain.reset();
        Remove();
    }
    // What a process keeps in memory, forgotten.
    static void Forget() {
        ShopSaveData::Reset();
        CampaignData::Reset();
        GlobalData::Forget();
    }
    // The next start: every store read again from the file.
    void Restart() {
        Forget();
        GamePrefs::setStore(nullptr);
        GamePrefs::setSealedStore(nullptr);
        sealed.reset();
        plain.reset();
        auto db = platform::PrefsDatabase::open(file);
        plain = std::make_unique<platform::PreferencesStore>(db);
        sealed = std::make_unique<platform::EncryptedStore>(db, key);
        GamePrefs::setStore(plain.get());
        GamePrefs::setSealedStore(sealed.get());
    }
    // A new player: no file at all.
    void Fresh() {
        Forget();
        GamePrefs::setStore(nullptr);
        GamePrefs::setSealedStore(nullptr);
        sealed.reset();
        plain.reset();
        Remove();
        Restart();
    }
    // Puts a record in the stores as an earlier run left it, then restarts.
    void Stored(const std::string& plainText, const std::string& sealedText) {
        if (!plainText.empty()) plain->setString("items", plainText);
        if (!sealedText.empty()) sealed->setString("items", sealedText);
        ASSERT_TRUE(GamePrefs::saveAll().ok());
        Restart();
    }
    void Stored(const std::string& text) { Stored(text, text); }
    // The record as the next start would read it from each store.
    std::string SavedPlain() {
        auto db = platform::PrefsDatabase::open(file);
        return platform::PreferencesStore(db).getString("items");
    }
    std::string SavedSealed() {
        auto db = platform::PrefsDatabase::open(file);
        return platform::EncryptedStore(db, key).getString("items");
    }
    nlohmann::json Saved() { return nlohmann::json::parse(SavedSealed(), nullptr, false); }
    void Remove() {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    }

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("shop_" + std::to_string(::getpid()) + ".db");
    // The sealed store's key; a test may replace it (another key file) before a restart.
    platform::SecretKey key = platform::SecretKey::generate();
    std::unique_ptr<platform::PreferencesStore> plain;
    std::unique_ptr<platform::EncryptedStore> sealed;
    ShopData shop;
};

}  // namespace shop_test
