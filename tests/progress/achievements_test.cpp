// Achievements: unlocked once, saved in unlock order, queued for the popup.
#include "progress/achievements_data.h"

#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "battle/core/team/team_services.h"
#include "battle/core/units/unit.h"
#include "platform/prefs/preferences_store.h"
#include "startup/game_prefs.h"

using namespace ardenfall;
using T = AchievementsData::AchievementType;

namespace {

class AchievementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove(file);
        prefs = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(file));
        GamePrefs::setStore(prefs.get());
        AchievementsData::Reset();
    }
    void TearDown() override {
        GamePrefs::setStore(nullptr);
        AchievementsData::Reset();
        Unit::unlockAchievement = nullptr;
        TeamServices::unlockAchievement = nullptr;
        prefs.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    }
    // The store read afresh, as at the next start.
    void Reopen() {
        prefs = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(file));
        GamePrefs::setStore(prefs.get());
        AchievementsData::Reset();
    }

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("achievements_" + std::to_string(::getpid()) + ".db");
    std::unique_ptr<platform::PreferencesStore> prefs;
};

TEST_F(AchievementsTest, TableHoldsEveryAchievementWithItsReward) {
    AchievementsData::InitAchievementDescriptions();
    ASSERT_EQ(AchievementsData::achievements.size(), 49u);
    const auto& jump = AchievementsData::achievements.at("SWORD_JUMP");
    EXPECT_EQ(jump.type, T::SWORD_JUMP);
    EXPECT_EQ(jump.name, "Sword Jump");
    EXPECT_EQ(jump.gems, 5);
    EXPECT_EQ(AchievementsData::achievements.at("FINISH_SAGA_200").gems, 30000);
    EXPECT_EQ(AchievementsData::TypeName(T::ENDLESS_DEAD_KILL_TUL_WITH_USER), "ENDLESS_DEAD_KILL_TUL_WITH_USER");
}

TEST_F(AchievementsTest, UnlockHappensOnceIsSavedInOrderAndQueuedForThePopup) {
    AchievementsData::Unlock(T::SWORD_JUMP);
    AchievementsData::Unlock(T::MAX_POPULATION);
    AchievementsData::Unlock(T::SWORD_JUMP);  // once ever
    EXPECT_EQ(prefs->getString("achievements"), R"({"achievementsUnlocked":{"SWORD_JUMP":true,"MAX_POPULATION":true}})");
    EXPECT_EQ(AchievementPopup::AchievementsToShow, (std::vector<std::string>{"SWORD_JUMP", "MAX_POPULATION"}));
    EXPECT_EQ(AchievementsData::GetStateType("SWORD_JUMP"), 1);
    EXPECT_EQ(AchievementsData::GetStateType("PHALANX"), 0);
    EXPECT_EQ(AchievementsData::GetUnClaimedNum(), 2);

    // A claimed one stays claimed and is not unlocked again; the order survives a reload.
    prefs->setString("achievements", R"({"achievementsUnlocked":{"SWORD_JUMP":false,"MAX_POPULATION":true}})");
    ASSERT_TRUE(prefs->save().ok());
    Reopen();
    EXPECT_EQ(AchievementsData::GetStateType("SWORD_JUMP"), 2);
    AchievementsData::Unlock(T::SWORD_JUMP);
    AchievementsData::Unlock(T::ARCHER_CLAN);
    EXPECT_EQ(prefs->getString("achievements"),
              R"({"achievementsUnlocked":{"SWORD_JUMP":false,"MAX_POPULATION":true,"ARCHER_CLAN":true}})");
    EXPECT_EQ(AchievementsData::GetUnClaimedNum(), 2);
}

TEST_F(AchievementsTest, CampaignQueriesTellUnlockedFromClaimed) {
    using D = CampaignData::DIFFICULTY;
    prefs->setString("achievements", R"({"achievementsUnlocked":{"FINISH_HARD_100":true,"FINISH_INSANE_100":false,"FINISH_HARD":true}})");
    EXPECT_FALSE(AchievementsData::HaveFinishedCampaignMode(D::HARD));  // unlocked, not claimed
    EXPECT_TRUE(AchievementsData::HaveFinishedCampaignMode(D::INSANE));
    EXPECT_FALSE(AchievementsData::HaveFinishedCampaignMode(D::NORMAL));
    EXPECT_TRUE(AchievementsData::HaveUnlockedCampaignModeOfCommon(D::HARD));
    EXPECT_FALSE(AchievementsData::HaveUnlockedCampaignModeOfCommon(D::NORMAL));
}

TEST_F(AchievementsTest, BrokenRecordIsKeptAsideAndStatesStartAfresh) {
    prefs->setString("achievements", R"({"achievementsUnlocked":{"SWORD_JUMP":tr)");
    EXPECT_EQ(AchievementsData::GetStateType("SWORD_JUMP"), 0);
    EXPECT_EQ(prefs->getString("achievements_broken"), R"({"achievementsUnlocked":{"SWORD_JUMP":tr)");
    AchievementsData::Unlock(T::PHALANX);
    EXPECT_EQ(prefs->getString("achievements"), R"({"achievementsUnlocked":{"PHALANX":true}})");
    EXPECT_EQ(prefs->getString("achievements_broken"), R"({"achievementsUnlocked":{"SWORD_JUMP":tr)");
}

TEST_F(AchievementsTest, BattleRulesUnlockThroughTheInstalledHooks) {
    AchievementsData::InstallBattleHooks();
    Unit::unlockAchievement(Unit::AchievementType::DAMAGE_FROM_BEHIND);
    TeamServices::Unlock(TeamServices::AchievementType::EIGHT_MINERS);
    EXPECT_EQ(AchievementsData::GetStateType("DAMAGE_FROM_BEHIND"), 1);
    EXPECT_EQ(AchievementsData::GetStateType("EIGHT_MINERS"), 1);
}

}  // namespace
