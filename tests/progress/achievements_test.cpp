// Achievements: unlocked once, saved in unlock order, queued for the popup.
#include "progress/achievements_data.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/root/game_wiring.h"
#include "battle/core/battle_hooks.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"

using namespace ardenfall;
using T = AchievementsData::AchievementType;

namespace {

// Fixture that gives each test an empty preferences database and cleared achievement state. The
// achievement data is static, so without the Reset calls one test's unlocks would reach the next.
class AchievementsTest : public ::testing::Test {
protected:
    // The file is removed before it is opened, so a database left behind by a process with the
    // same id can't supply old records.
    void SetUp() override {
        std::filesystem::remove(file);
        prefs = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(file));
        GamePrefs::setStore(prefs.get());
        AchievementsData::Reset();
    }
    void TearDown() override {
        // GamePrefs holds a plain pointer to the store this fixture owns, so it is cleared before
        // the store is destroyed.
        GamePrefs::setStore(nullptr);
        AchievementsData::Reset();
        prefs.reset();
        // The files go last, after the store on them is closed. The two suffixes are SQLite's
        // write-ahead log and its shared-memory index, which sit beside the main file.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    }
    // The store read afresh, as at the next start.
    void Reopen() {
        // The new store is opened before the assignment destroys the old one. GamePrefs still
        // points at the old one until the next line, so nothing may read preferences in between.
        prefs = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(file));
        GamePrefs::setStore(prefs.get());
        // Without this the states held in memory would answer the next query instead of the
        // reopened record.
        AchievementsData::Reset();
    }

    // The process id keeps test processes running side by side apart. Tests within one process
    // share this path, which is why both SetUp and TearDown remove the file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("achievements_" + std::to_string(::getpid()) + ".db");
    std::unique_ptr<platform::PreferencesStore> prefs;
};

TEST_F(AchievementsTest, TableHoldsEveryAchievementWithItsReward) {
    AchievementsData::InitAchievementDescriptions();
    // Adding an achievement changes this count and the two 49s in the filter test below.
    ASSERT_EQ(AchievementsData::achievements.size(), 49u);
    const auto& jump = AchievementsData::achievements.at("SWORD_JUMP");
    EXPECT_EQ(jump.type, T::SWORD_JUMP);
    EXPECT_EQ(jump.name, "Sword Jump");
    EXPECT_EQ(jump.gems, 5);
    EXPECT_EQ(AchievementsData::achievements.at("FINISH_SAGA_200").gems, 30000);
    EXPECT_EQ(AchievementsData::TypeName(T::ENDLESS_DEAD_KILL_TUL_WITH_USER), "ENDLESS_DEAD_KILL_TUL_WITH_USER");
}

// A player reads the units by the names the game shows them under (Swordsman, Archer,
// Spearman, Mage), never by the kinds' internal names: in the table's own texts and in the
// English term table the screens show.
TEST_F(AchievementsTest, TextsNameTheUnitsAsThePlayerKnowsThem) {
    AchievementsData::InitAchievementDescriptions();
    std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/assets/texts/terms_achievements.json");
    // With exceptions off, a missing or malformed file gives a discarded value, which the
    // is_object check turns into a plain failure.
    const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(table.is_object());
    std::vector<std::pair<std::string, std::string>> texts;  // where, text
    // Each row adds four texts, its own name and description plus the two English terms, so 49
    // rows give 196.
    for (const auto& [name, row] : AchievementsData::achievements) {
        texts.emplace_back(name + " name", row.name);
        texts.emplace_back(name + " description", row.description);
        for (const char* part : {"_TITLE", "_DESCRIPTION"}) {
            const auto term = table["terms"].find(name + part);
            // This must stop the test, because the next line dereferences the iterator.
            ASSERT_NE(term, table["terms"].end()) << name << part;
            texts.emplace_back(name + part, (*term)["English"].get<std::string>());
        }
    }
    // The search is case-sensitive and looks only at the shown text. Keys such as
    // FIRST_KILL_AS_ZAZEVOVARO keep the internal name and appear here only in the failure message.
    for (const auto& [where, text] : texts)
        for (const char* internal : {"Zazevovaro", "Rodurivu", "Raruzeze", "Dorururu"})
            EXPECT_EQ(text.find(internal), std::string::npos) << where << ": " << text;
    EXPECT_EQ(AchievementsData::achievements.at("FIRST_KILL_AS_ZAZEVOVARO").name, "First Kill As Swordsman");
    EXPECT_EQ(AchievementsData::achievements.at("FIRST_KILL_AS_ARCHER").description,
              "Kill an enemy unit while controlling an archer");
}

TEST_F(AchievementsTest, UnlockHappensOnceIsSavedInOrderAndQueuedForThePopup) {
    AchievementsData::Unlock(T::SWORD_JUMP);
    AchievementsData::Unlock(T::MAX_POPULATION);
    AchievementsData::Unlock(T::SWORD_JUMP);  // once ever
    // Comparing the raw text pins the order too: sorted keys would put MAX_POPULATION first. The
    // value true means unlocked with the reward still waiting.
    EXPECT_EQ(prefs->getString("achievements"), R"({"achievementsUnlocked":{"SWORD_JUMP":true,"MAX_POPULATION":true}})");
    // No popup object exists in this test, so nothing takes the names off the queue.
    EXPECT_EQ(AchievementPopup::AchievementsToShow, (std::vector<std::string>{"SWORD_JUMP", "MAX_POPULATION"}));
    // The states are 0 for no entry, 1 for an entry of true (unclaimed) and 2 for an entry of
    // false (claimed).
    EXPECT_EQ(AchievementsData::GetStateType("SWORD_JUMP"), 1);
    EXPECT_EQ(AchievementsData::GetStateType("PHALANX"), 0);
    EXPECT_EQ(AchievementsData::GetUnClaimedNum(), 2);

    // A claimed one stays claimed and is not unlocked again; the order survives a reload.
    prefs->setString("achievements", R"({"achievementsUnlocked":{"SWORD_JUMP":false,"MAX_POPULATION":true}})");
    ASSERT_TRUE(prefs->save().ok());
    Reopen();
    EXPECT_EQ(AchievementsData::GetStateType("SWORD_JUMP"), 2);
    // The entry is present with false, and Unlock must not turn it back to true, or the reward
    // could be claimed twice.
    AchievementsData::Unlock(T::SWORD_JUMP);
    AchievementsData::Unlock(T::ARCHER_CLAN);
    EXPECT_EQ(prefs->getString("achievements"),
              R"({"achievementsUnlocked":{"SWORD_JUMP":false,"MAX_POPULATION":true,"ARCHER_CLAN":true}})");
    // MAX_POPULATION and ARCHER_CLAN wait; the claimed SWORD_JUMP is not counted.
    EXPECT_EQ(AchievementsData::GetUnClaimedNum(), 2);
}

TEST_F(AchievementsTest, CampaignQueriesTellUnlockedFromClaimed) {
    using D = CampaignData::DIFFICULTY;
    // HARD has both its entries unclaimed, INSANE has only its 100 entry and that one claimed, and
    // NORMAL has none, so each mode stands for one state.
    prefs->setString("achievements", R"({"achievementsUnlocked":{"FINISH_HARD_100":true,"FINISH_INSANE_100":false,"FINISH_HARD":true}})");
    EXPECT_FALSE(AchievementsData::HaveFinishedCampaignMode(D::HARD));  // unlocked, not claimed
    EXPECT_TRUE(AchievementsData::HaveFinishedCampaignMode(D::INSANE));
    EXPECT_FALSE(AchievementsData::HaveFinishedCampaignMode(D::NORMAL));
    EXPECT_TRUE(AchievementsData::HaveUnlockedCampaignModeOfCommon(D::HARD));
    EXPECT_FALSE(AchievementsData::HaveUnlockedCampaignModeOfCommon(D::NORMAL));
}

TEST_F(AchievementsTest, BrokenRecordIsKeptAsideAndStatesStartAfresh) {
    // The text breaks off inside the word true, so it can't be parsed as JSON.
    prefs->setString("achievements", R"({"achievementsUnlocked":{"SWORD_JUMP":tr)");
    EXPECT_EQ(AchievementsData::GetStateType("SWORD_JUMP"), 0);
    // The query above was enough to make the copy, which holds the text unchanged.
    EXPECT_EQ(prefs->getString("achievements_broken"), R"({"achievementsUnlocked":{"SWORD_JUMP":tr)");
    AchievementsData::Unlock(T::PHALANX);
    EXPECT_EQ(prefs->getString("achievements"), R"({"achievementsUnlocked":{"PHALANX":true}})");
    // Writing the new record leaves the copy as it was.
    EXPECT_EQ(prefs->getString("achievements_broken"), R"({"achievementsUnlocked":{"SWORD_JUMP":tr)");
}

TEST_F(AchievementsTest, ScreenFiltersPickTheirCards) {
    prefs->setString("achievements", R"({"achievementsUnlocked":{"SWORD_JUMP":true,"PHALANX":false,"NOT_AN_ACHIEVEMENT":true}})");
    // Walks the enum from 0 to its last value, so the result is in ascending order whatever order
    // the record has.
    auto shown = [](std::int32_t filter) {
        std::vector<int> values;
        for (int i = 0; i <= static_cast<int>(T::FINISH_SAGA_200); ++i)
            if (AchievementsData::IsShownByFilter(AchievementsData::TypeName(static_cast<T>(i)), filter)) values.push_back(i);
        return values;
    };
    // These are enum values, so a new enumerator placed before any of them shifts the numbers.
    EXPECT_EQ(shown(1), (std::vector<int>{0, 1, 2, 24, 25, 26, 41, 42, 43, 44, 45, 46, 47, 48}));
    EXPECT_EQ(shown(2), (std::vector<int>{static_cast<int>(T::SWORD_JUMP)}));  // claimed ones are done
    EXPECT_EQ(shown(0).size(), 49u);
    EXPECT_EQ(shown(7).size(), 49u);
    // A stored name outside the table is counted by the badge but has no card.
    EXPECT_EQ(AchievementsData::GetUnClaimedNum(), 2);
    // Filter 0 lets every achievement of the table through, yet a name outside the table is still
    // refused.
    EXPECT_FALSE(AchievementsData::IsShownByFilter("NOT_AN_ACHIEVEMENT", 0));
}

// The battle numbers its achievements as the record does: each unlocks the one of its name.
TEST_F(AchievementsTest, BattleRulesUnlockThroughTheGameHooks) {
    // Must come before the loop, which reaches the achievement data only through the installed
    // hooks.
    InstallGameBattleHooks();
    using B = BattleAchievement;
    // The names are spelled out rather than taken from TypeName, so the expected result does not
    // depend on the numbering under test.
    const std::pair<B, const char*> cases[] = {
        {B::FIRST_KILL_AS_ZAZEVOVARO, "FIRST_KILL_AS_ZAZEVOVARO"},
        {B::FIRST_KILL_AS_ARCHER, "FIRST_KILL_AS_ARCHER"},
        {B::FIRST_KILL_AS_RARUZEZE, "FIRST_KILL_AS_RARUZEZE"},
        {B::FIRST_KILL_AS_DORURURU, "FIRST_KILL_AS_DORURURU"},
        {B::FIRST_KILL_AS_GIANT, "FIRST_KILL_AS_GIANT"},
        {B::DAMAGE_FROM_BEHIND, "DAMAGE_FROM_BEHIND"},
        {B::DROP_OFF_GOLD, "DROP_OFF_GOLD"},
        {B::MAX_POPULATION, "MAX_POPULATION"},
        {B::EIGHT_MINERS, "EIGHT_MINERS"},
        {B::PHALANX, "PHALANX"},
        {B::ARCHER_CLAN, "ARCHER_CLAN"},
    };
    for (const auto& [achievement, name] : cases) {
        // If an earlier case had unlocked this name by a shifted number, the state would already
        // be 1 here.
        EXPECT_EQ(AchievementsData::GetStateType(name), 0) << name;
        Hooks().UnlockAchievement(achievement);
        EXPECT_EQ(AchievementsData::GetStateType(name), 1) << name;
    }
    // Eleven cases must leave exactly eleven entries, which rules out a hook that unlocks a second
    // achievement along with its own.
    EXPECT_EQ(AchievementsData::achievementsUnlocked.size(), std::size(cases));
}

}  // namespace
