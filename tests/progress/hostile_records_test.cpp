// Saved records as a hostile neighbour or a damaged disk leaves them: nested far deeper than the
// game ever writes, or longer than any record it keeps. Each reader refuses such a text before
// it is parsed, moves it aside like any record that does not read, and the start goes on, so
// the next start does not meet it again.
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/core/match/fight_back.h"
#include "battle/core/tables/unit_table_services.h"
#include "engine/core/reset_registry.h"
#include "platform/json/json.h"
#include "platform/prefs/encrypted_store.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "platform/prefs/secret_key.h"
#include "progress/achievements_data.h"
#include "progress/armory_team_record.h"
#include "progress/campaign_data.h"
#include "progress/global_record.h"
#include "progress/iap.h"
#include "progress/loot_box_data.h"
#include "progress/shop_data.h"
#include "progress/skin_shop_controller.h"
#include "services/user_data.h"

using namespace ardenfall;

namespace {

struct Reader {
    const char* key;
    const char* aside;  // where the unreadable text is kept
    std::function<void()> load;
    bool list = false;  // the record is a list, not an object
    // The order book leaves its text in place too (it may hold paid orders) and reads it no more.
    bool keepsKey = false;
    // The deepest record the reader takes.
    int maxDepth = platform::kMaxJsonDepth;
};

// `levels` deep in the record's own form: an object whose one member nests lists (what
// overflowed the stack in the recursive copy of a member the reader keeps), or lists.
std::string Nested(const Reader& r, int levels) {
    if (r.list) return std::string(levels, '[') + std::string(levels, ']');
    return "{\"x\":" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
}

std::string Long(const Reader& r) {
    const std::string text = "\"" + std::string(platform::kMaxJsonBytes, 'a') + "\"";
    return r.list ? "[" + text + "]" : "{\"x\":" + text + "}";
}

const Reader kReaders[] = {
    {"gdata", "gdata_broken", [] { GlobalData::GD(); }},
    {"qvcalldata", "qvcalldata_broken", [] { UserData::Load(); }},
    {"items", "items_broken", [] { ShopSaveData::Load(); }},
    {"teamSaveData", "teamSaveData_broken", [] { TeamSaveData::Instance(); }},
    {"skinData", "skinData_broken", [] { SkinShopController::Instance().skinSaveData.Load(); }},
    {"achievements", "achievements_broken", [] { AchievementsData::Load(); }},
    {"iapOrders", "iapOrders_broken", [] { InAppBilling::Orders(); }, false, true},
    {"campaign0", "campaign0_broken", [] { CampaignData::CSD(); }},
    {"lootBoxSaveData", "lootBoxSaveData_broken", [] { LootBoxData::Load(); }},
    {"FightBackListv1", "FightBackListv1_broken", [] {
         FightBack record;
         record.id = "local1";
         record.SaveData();
     },
     true, false, FightBack::kListMaxDepth},
};

class HostileRecords : public ::testing::TestWithParam<Reader> {
protected:
    void SetUp() override {
        Remove();
        database = platform::PrefsDatabase::open(file);
        prefs = std::make_unique<platform::PreferencesStore>(database);
        sealed = std::make_unique<platform::EncryptedStore>(database, platform::SecretKey::generate());
        engine::ResetAll();
        UnitTableServices::Install({});
        GamePrefs::setStore(prefs.get());
        GamePrefs::setSealedStore(sealed.get());
        FightBack::store = prefs.get();
    }
    void TearDown() override {
        engine::ResetAll();
        FightBack::store = nullptr;
        GamePrefs::setStore(nullptr);
        GamePrefs::setSealedStore(nullptr);
        sealed.reset();
        prefs.reset();
        database.reset();
        Remove();
    }
    void Remove() {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    }

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("hostile_records_" + std::to_string(::getpid()) + ".db");
    std::shared_ptr<platform::PrefsDatabase> database;
    std::unique_ptr<platform::PreferencesStore> prefs;
    std::unique_ptr<platform::EncryptedStore> sealed;
};

TEST_P(HostileRecords, ARecordOverTheDepthOrSizeCapIsMovedAsideAndTheStartGoesOn) {
    const Reader& r = GetParam();
    const std::string over[] = {Nested(r, 200000), Nested(r, platform::kMaxJsonDepth + 1), Long(r)};
    for (const std::string& text : over) {
        SCOPED_TRACE(text.substr(0, 12) + "... of " + std::to_string(text.size()) + " bytes");
        engine::ResetAll();
        prefs->deleteAll();
        sealed->deleteAll();
        prefs->setString(r.key, text);
        ASSERT_TRUE(GamePrefs::saveAll().ok());
        r.load();
        if (!r.keepsKey) {
            EXPECT_NE(prefs->getString(r.key), text) << "the text is no longer where the next start reads it";
        }
        EXPECT_EQ(prefs->getString(r.aside), text) << "kept aside whole";
    }
}

TEST_P(HostileRecords, ARecordJustInsideTheCapsStillReads) {
    const Reader& r = GetParam();
    prefs->setString(r.key, Nested(r, r.maxDepth));
    r.load();
    EXPECT_FALSE(prefs->hasKey(r.aside)) << prefs->getString(r.aside).substr(0, 40);
}

INSTANTIATE_TEST_SUITE_P(EverySavedRecord, HostileRecords, ::testing::ValuesIn(kReaders),
                         [](const ::testing::TestParamInfo<Reader>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.key))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

// "gdata" holding a number (a damaged or hand-edited store) is kept aside as that number, not
// as an empty text, and the record starts afresh.
TEST_F(HostileRecords, AGlobalRecordOfTheWrongKindIsKeptAsItWas) {
    prefs->setInt("gdata", 77);
    ASSERT_TRUE(GamePrefs::saveAll().ok());
    GlobalData::GD();
    EXPECT_EQ(prefs->value("gdata_broken"), platform::PrefsValue(std::int32_t{77}));
    EXPECT_TRUE(prefs->holdsText("gdata")) << "a fresh record is written";
    prefs->setFloat("qvcalldata", 1.5f);
    UserData::Load();
    UserData::Save();
    EXPECT_EQ(prefs->value("qvcalldata_broken"), platform::PrefsValue(1.5f));
}

}  // namespace
