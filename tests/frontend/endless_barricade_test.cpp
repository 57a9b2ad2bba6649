// The endless barricade bought with an upgrade point: once per run, never without a point,
// and the point, the barricade and the run's gold in one commit that the next start reads.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/reset_registry.h"
#include "frontend/armory/endless_barricade.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "progress/campaign_data.h"
#include "progress/global_record.h"

namespace ardenfall {
namespace {

// Each test runs against a real database file, so a restart can be imitated by dropping the
// in-memory state and reopening that file.
class EndlessBarricadeTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time off each other's file.
        file = std::filesystem::temp_directory_path() / ("ardenfall-barricade-" + std::to_string(::getpid()) + ".db");
        Remove();
        Restart();
    }
    void TearDown() override {
        // The hook goes first: a test's lambda may hold references to locals that died when its
        // body returned.
        platform::PrefsDatabase::afterCommit = nullptr;
        GamePrefs::setStore(nullptr);
        store.reset();
        CampaignData::Reset();
        engine::ResetAll();
        Remove();
    }
    // Detaches GamePrefs before the store it points to is destroyed, and closes the old store
    // before opening the file again. The slot is chosen last, once the new store is in place.
    void Restart() {
        CampaignData::Reset();
        GlobalData::Forget();
        GamePrefs::setStore(nullptr);
        store.reset();
        store = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(file));
        GamePrefs::setStore(store.get());
        CampaignData::SetSaveSlot(11);
    }
    void Remove() {
        // SQLite may leave -wal and -shm files beside the database; removing a file that does not
        // exist is not an error.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    }
    std::filesystem::path file;
    std::unique_ptr<platform::PreferencesStore> store;
};

TEST_F(EndlessBarricadeTest, APointBuysTheBarricadeOncePerRunInOneCommit) {
    EXPECT_FALSE(EndlessBarricade::Buy()) << "no point to spend";
    EXPECT_FALSE(EndlessBarricade::HasBarricade());
    EXPECT_EQ(EndlessBarricade::Gold(), 500);

    CampaignData::upgradePoints(2);
    CampaignData::Save();
    std::vector<std::string> commits;
    // Installed after Save, so only commits made from Buy onwards are counted.
    platform::PrefsDatabase::afterCommit = [&](const std::string& tables) { commits.push_back(tables); };
    EXPECT_TRUE(EndlessBarricade::Buy());
    EXPECT_EQ(commits.size(), 1u) << "the point and the barricade land together";
    EXPECT_EQ(CampaignData::upgradePoints(), 1);
    EXPECT_TRUE(EndlessBarricade::HasBarricade());
    EXPECT_EQ(EndlessBarricade::Gold(), 1000);
    // One point is still left (2 - 1), so this refusal comes from the barricade already owned, not
    // from a lack of points.
    EXPECT_FALSE(EndlessBarricade::Buy()) << "one barricade a run";
    EXPECT_EQ(CampaignData::upgradePoints(), 1);
    EXPECT_EQ(EndlessBarricade::Gold(), 1000);

    Restart();
    EXPECT_TRUE(EndlessBarricade::HasBarricade());
    EXPECT_EQ(CampaignData::upgradePoints(), 1);
    EXPECT_EQ(EndlessBarricade::Gold(), 1000);
}

}  // namespace
}  // namespace ardenfall
