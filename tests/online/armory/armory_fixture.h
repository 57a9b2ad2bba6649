#pragma once
// The armory's panels over a player's stores on a fresh database file (plain and sealed, as
// the game keeps them), the unit table from the game's data, figures read from the game's
// skeleton files, and restarts that read every record afresh as the next start would.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/tables/unit_lock_data.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "online/profile/match_data.h"
#include "online/profile/rank_config.h"
#include "platform/prefs/encrypted_store.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "platform/skeleton/skeleton_json.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "progress/campaign_data.h"
#include "progress/gem_controller.h"
#include "progress/global_record.h"
#include "progress/shop_data.h"

namespace armory_test {

using namespace ardenfall;

inline const std::string kAssets = std::string(ARDENFALL_SOURCE_DIR) + "/assets/";

class ArmoryStores : public ::testing::Test {
public:
    // What a process keeps in memory, forgotten.
    static void Forget() {
        MatchData::Reset();
        RankConfig::Reset();
        ShopSaveData::Reset();
        CampaignData::Reset();
        GlobalData::Forget();
        UnitLockData::ClearForReload();
    }

protected:
    void SetUp() override {
        engine::ResetAll();
        world = std::make_unique<engine::World>();
        world->makeCurrent();
        file = std::filesystem::temp_directory_path() /
               ("ardenfall-armory-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
        Remove();
        // "Assets/Skeletons/x.skeleton.json" is assets/skeletons/x.skeleton.json.
        // Parsed once per process: per case it was most of a case's time under the sanitizers.
        platform::SkeletonRenderer::setDataSource([](std::string_view address) -> std::shared_ptr<const platform::SkeletonData> {
            static std::map<std::string, std::shared_ptr<const platform::SkeletonData>, std::less<>> parsedOnce;
            const std::string name(address.substr(address.rfind('/') + 1));
            if (auto found = parsedOnce.find(name); found != parsedOnce.end()) return found->second;
            std::shared_ptr<const platform::SkeletonData> data;
            if (std::ifstream in(kAssets + "skeletons/" + name); in) {
                std::stringstream text;
                text << in.rdbuf();
                auto parsed = platform::parseSkeletonJson(text.str(), name);
                if (parsed) data = *parsed;
            }
            parsedOnce.emplace(name, data);
            return data;
        });
        Restart();
    }
    void TearDown() override {
        platform::PrefsDatabase::afterCommit = nullptr;
        platform::SkeletonRenderer::setDataSource(nullptr);
        world.reset();
        Forget();
        GamePrefs::setStore(nullptr);
        GamePrefs::setSealedStore(nullptr);
        sealed.reset();
        plain.reset();
        engine::ResetAll();
        Remove();
    }
    // The next start: every store read again from the file, nothing loaded yet.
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
        // As the game's start connects them: the table's unlock states are the saved digits.
        CampaignData::InstallUnitTableServices();
        UnitLockData::InitUnitUnlockData();
        ShopSaveData::Load();
    }
    // A template of the game's assets, made in the test's world.
    // Its references to other templates ("armory/UnitPreviewCard") are the files beside it.
    static engine::Result<engine::TemplateRef> Load(const std::string& templateFile) {
        return engine::Template::loadFile(kAssets + "templates/" + templateFile, [](std::string_view address) {
            return Load(std::string(address) + ".template");
        });
    }
    engine::Object& Make(const std::string& templateFile) {
        auto loaded = Load(templateFile);
        EXPECT_TRUE(loaded) << (loaded ? "" : loaded.error());
        templates.push_back(*loaded);
        return world->instantiate(*templates.back());
    }
    // Counts the commits the block makes, with the tables each one wrote.
    std::vector<std::string>& WatchCommits() {
        commits.clear();
        platform::PrefsDatabase::afterCommit = [this](const std::string& tables) { commits.push_back(tables); };
        return commits;
    }
    void Remove() {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    }

    std::unique_ptr<engine::World> world;
    std::filesystem::path file;
    platform::SecretKey key = platform::SecretKey::generate();
    std::unique_ptr<platform::PreferencesStore> plain;
    std::unique_ptr<platform::EncryptedStore> sealed;
    std::vector<engine::TemplateRef> templates;
    std::vector<std::string> commits;
};

}  // namespace armory_test
