// The campaign's rules on the active slot: open levels, what a win gives, completion,
// grades, difficulty modifiers, upgrades and unit unlocks.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/ports/progress_port.h"
#include "platform/loc/localizer.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "progress/achievements_data.h"
#include "progress/campaign_data.h"
#include "progress/global_record.h"

using namespace ardenfall;

namespace {

using D = CampaignData::DIFFICULTY;
using Achievement = AchievementsData::AchievementType;

class CampaignRules : public ::testing::Test {
protected:
    // The records are reset after the new store is in place, so nothing from an earlier test is
    // carried over, and InitUpgrades() then runs on the fresh state.
    void SetUp() override {
        Remove();
        prefs = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(file));
        GamePrefs::setStore(prefs.get());
        CampaignData::Reset();
        AchievementsData::Reset();
        CampaignData::InitUpgrades();
        // Sounds are collected by name, so a test can check which one was asked for, or that none
        // was.
        CampaignData::playInterfaceSound = [this](const std::string& name) { sounds.push_back(name); };
    }
    // The hooks capture the fixture or local variables of a test, so they are cleared before those
    // are gone. The store is detached from GamePrefs before it is destroyed.
    void TearDown() override {
        CampaignData::playInterfaceSound = nullptr;
        CampaignData::battleRunning = nullptr;
        CampaignData::giveFirstLevelReward = nullptr;
        GamePrefs::setStore(nullptr);
        CampaignData::Reset();
        AchievementsData::Reset();
        prefs.reset();
        Remove();
    }
    void Remove() {
        // The side files of the database go together with it, as a leftover one could bring old
        // values back.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    }
    // The active slot standing at `level` with `points`, about to win `mapLevel`.
    void Stand(std::int32_t level, std::int32_t points, std::int32_t mapLevel) {
        // The points are set and not added, so a case starts from exactly the number in its row,
        // whatever earlier wins gave.
        CampaignData::level(level);
        CampaignData::upgradePoints(points);
        CampaignData::SetCampaignMapLevelSelected(mapLevel);
    }
    // An achievement counts as unlocked when its stored state is anything but 0.
    static bool Unlocked(Achievement type) {
        return AchievementsData::GetStateType(AchievementsData::TypeName(type)) != 0;
    }

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("campaign_rules_" + std::to_string(::getpid()) + ".db");
    std::unique_ptr<platform::PreferencesStore> prefs;
    std::vector<std::string> sounds;
};

// Levels 1 to 12 are open up to the slot's level plus the offset, so 4 is open at level 3 only
// with an offset of 1. Bonus levels have their own thresholds: 13 opens at 8, 14 at 9 and 15 at
// 11, while 16 is still closed at 11 without an offset.
TEST_F(CampaignRules, WhichLevelsAreOpen) {
    struct Case {
        std::int32_t level, question, offset;
        bool open;
    };
    const Case cases[] = {
        {1, 1, 0, true},   {1, 2, 0, false},  {3, 4, 1, true},   {12, 12, 0, true},
        {8, 13, 0, true},  {7, 13, 0, false}, {9, 14, 0, true},  {8, 14, 0, false},
        {11, 15, 0, true}, {10, 15, 0, false}, {11, 16, 1, true}, {11, 16, 0, false},
        {12, 18, 0, true},
    };
    for (const Case& c : cases) {
        CampaignData::level(c.level);
        EXPECT_EQ(CampaignData::IsLevelUnlocked(c.question, c.offset), c.open)
            << "level " << c.level << " asks " << c.question << " offset " << c.offset;
    }
}

// A win gives 2 points, and a free third one around levels 3 and 4 while no sword is bought: 5 + 2
// + 1 = 8, but 5 + 2 = 7 with a sword. The sum is capped, so 98 + 2 ends at 99.
TEST_F(CampaignRules, AWinGivesPointsAndProgress) {
    struct Case {
        const char* what;
        std::int32_t level, points, mapLevel, swordLevel;
        std::int32_t wantLevel, wantPoints;
        bool goesOn;
    };
    // The order matters for the last row only: the checks after the loop look at the campaign it
    // has just finished.
    const Case cases[] = {
        {"first win of level 3 reaches 4 with the free point", 3, 5, 3, 0, 4, 8, true},
        {"the free point again on a replay at level 4", 4, 0, 2, 0, 4, 3, true},
        {"no free point with a sword bought", 3, 5, 3, 1, 4, 7, true},
        {"a replay does not move on", 6, 1, 2, 0, 6, 3, true},
        {"points stop at 99", 6, 98, 6, 0, 7, 99, true},
        {"the last level finishes the campaign", 12, 0, 12, 0, 12, 2, false},
    };
    for (const Case& c : cases) {
        // Clears upgrades, progress and the finished mark of the case before. The sword level is
        // set next, and Stand() then fixes the points.
        CampaignData::ResetActiveSlot();
        CampaignData::SetUpgradeLevel("zazevovaro_sword", c.swordLevel);
        Stand(c.level, c.points, c.mapLevel);
        EXPECT_EQ(CampaignData::NextLevel(), c.goesOn) << c.what;
        EXPECT_EQ(CampaignData::level(), c.wantLevel) << c.what;
        EXPECT_EQ(CampaignData::upgradePoints(), c.wantPoints) << c.what;
        // NextLevel() saves by itself, so a clean slot right after it shows that the win needs no
        // further call.
        EXPECT_FALSE(CampaignData::CSD().isDirty) << c.what << ": the win is saved";
    }
    EXPECT_TRUE(CampaignData::isCampaignFinished());
    EXPECT_TRUE(Unlocked(Achievement::FINISH_NORMAL));
}

// The hook raises a local counter by reference, which is why TearDown() has to clear it. The first
// win moves the slot from 3 to 4, so winning level 3 again gives nothing more.
TEST_F(CampaignRules, TheLevelThreeRewardOnlyComesWhileNoSlotIsPastIt) {
    int rewards = 0;
    CampaignData::battleRunning = [] { return true; };
    CampaignData::giveFirstLevelReward = [&] { ++rewards; };
    Stand(3, 0, 3);
    CampaignData::NextLevel();
    EXPECT_EQ(rewards, 1);
    CampaignData::SetCampaignMapLevelSelected(3);
    CampaignData::NextLevel();
    EXPECT_EQ(rewards, 1) << "the slot stands at 4 now";
    // A bonus level rewards until it is completed.
    CampaignData::SetCampaignMapLevelSelected(14);
    // Two wins of bonus level 14 follow each other. The first completes it and brings the reward
    // count to 2, and the second finds it completed and adds nothing.
    CampaignData::NextLevel();
    CampaignData::NextLevel();
    EXPECT_EQ(rewards, 2);
    EXPECT_TRUE(CampaignData::IsBonusLevelCompleted(14));
}

// Runs the whole campaign twice, once without spending and once with a single upgrade, since one
// spent point is enough to lose the last achievement.
TEST_F(CampaignRules, AllLevelsWonWithoutSpendingGiveTheHundredPercentAndNoUpgradeAchievements) {
    for (bool spendOne : {false, true}) {
        // The second round must not inherit achievements, finished levels or upgrades from the
        // first, so the memory and the store are both emptied before the upgrades are set up
        // again.
        AchievementsData::Reset();
        prefs->deleteAll();
        ASSERT_TRUE(prefs->save().ok());
        CampaignData::Reset();
        CampaignData::InitUpgrades();
        CampaignData::difficulty(D::HARD);
        // The levels are won in order: 1 to 12 raise the slot's level, and 13 to 18 are the bonus
        // levels, so all 18 count towards the full percentage.
        for (std::int32_t mapLevel = 1; mapLevel <= CampaignData::NUM_LEVELS_TOTAL; ++mapLevel) {
            CampaignData::SetCampaignMapLevelSelected(mapLevel);
            CampaignData::NextLevel();
            // The point is spent after five wins, when the slot has some to spend.
            if (spendOne && mapLevel == 5) CampaignData::Upgrade("miner_bag");
        }
        EXPECT_FLOAT_EQ(CampaignData::CompletionPercentage(), 1.0f);
        EXPECT_TRUE(Unlocked(Achievement::FINISH_HARD_100));
        EXPECT_TRUE(Unlocked(Achievement::FINISH_HARD));
        // The achievement for using no upgrades is checked after this call, so the report has to
        // run first.
        CampaignData::ReportCampaignCompleteAnalyticsAndLeaderboards();
        EXPECT_EQ(Unlocked(Achievement::DONT_NEED_NO_UPGRADES), !spendOne) << "spent one point: " << spendOne;
    }
}

// Upgrade() returns the level that holds afterwards, whether or not a point was spent. Without
// points it plays "Error" and the level stays at 0.
TEST_F(CampaignRules, UpgradesSpendOnePointUpToTheirMaximum) {
    CampaignData::upgradePoints(0);
    EXPECT_EQ(CampaignData::Upgrade("miner_bag"), 0);
    EXPECT_EQ(sounds, std::vector<std::string>{"Error"});
    EXPECT_EQ(CampaignData::GetUpgradeLevel("miner_bag"), 0);

    // The sword has a maximum of 4, so going from 3 to 4 costs one of the 5 points and plays the
    // sound for the maximum. A further call returns 4, stays silent and costs nothing.
    CampaignData::upgradePoints(5);
    CampaignData::SetUpgradeLevel("zazevovaro_sword", 3);
    EXPECT_EQ(CampaignData::Upgrade("zazevovaro_sword"), 4);
    EXPECT_EQ(sounds.back(), "ArmoryUpgradeMax");
    EXPECT_EQ(CampaignData::upgradePoints(), 4);
    sounds.clear();
    EXPECT_EQ(CampaignData::Upgrade("zazevovaro_sword"), 4);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(CampaignData::upgradePoints(), 4) << "no point spent at the maximum";
    EXPECT_EQ(CampaignData::Upgrade("miner_bag"), 1);
    EXPECT_EQ(sounds.back(), "ArmoryUpgrade");
    EXPECT_EQ(CampaignData::Upgrade("no_such_upgrade"), 1) << "unknown ids have maximum 3";
    EXPECT_EQ(CampaignData::GetUpgradeMaxLevel("statue_income"), 4);
    EXPECT_EQ(CampaignData::GetUpgradeMaxLevel("miner_bag"), 3);

    // Forgetting the records without calling Save() shows that the upgrade was already stored. Of
    // the 5 points 2 are left by then, so one more can be spent.
    CampaignData::Reset();
    EXPECT_EQ(CampaignData::GetUpgradeLevel("miner_bag"), 1) << "every upgrade is saved at once";
    EXPECT_TRUE(CampaignData::SpendUpgradePoint());
    CampaignData::upgradePoints(0);
    EXPECT_FALSE(CampaignData::SpendUpgradePoint());
}

// The title of zazevovaro_speed changes with the slot's level, between 2 and 3. These texts are
// the terms used for translation, so odd spellings such as "LeaderTime" have to match exactly. An
// unknown id gives an empty text.
TEST_F(CampaignRules, UpgradeTitlesAndDescriptions) {
    CampaignData::level(2);
    EXPECT_EQ(CampaignData::GetUpgradeTitle("zazevovaro_speed"), "Clubman Helmet");
    CampaignData::level(3);
    EXPECT_EQ(CampaignData::GetUpgradeTitle("zazevovaro_speed"), "Zazevovaro Helmet");
    EXPECT_EQ(CampaignData::GetUpgradeTitle("miner_pickaxe"), "Miner Pick Axe");
    EXPECT_EQ(CampaignData::GetUpgradeDescription("zozodo_leader_time"), "Zozodo LeaderTime Description");
    EXPECT_EQ(CampaignData::GetUpgradeTitle("unknown"), "");
    EXPECT_EQ(CampaignData::GetUpgradeDescription("unknown"), "");
}

// Every term the armory shows for an upgrade or a difficulty has a text in every language.
TEST_F(CampaignRules, EveryUpgradeAndDifficultyTermHasItsTexts) {
    platform::Localizer loc;
    ASSERT_TRUE(loc.loadFolder(std::string(ARDENFALL_SOURCE_DIR) + "/assets/texts").ok());
    const char* ids[] = {"miner_bag", "miner_pickaxe", "statue_income", "statue_health", "castle_archer",
                         "zazevovaro_sword", "zazevovaro_speed", "rodurivu_arrow", "raruzeze_helmet", "raruzeze_spear",
                         "raruzeze_shield", "dorururu_summon", "dorururu_stun", "giant_health", "endless_barricade",
                         "vesparo_sword", "noktaris_arrow", "tower_create", "tower_gold", "tower_init_pos",
                         "tower_king", "crawel_health", "ashen_giant_attack", "koruves_leader", "koruves_rage_time",
                         "koruves_all", "derarov_helmet", "derarov_spear", "derarov_command", "elementAir_attack",
                         "elementFire_attack", "elementFireStorm_firebreath", "elementFireStorm_firestorm",
                         "boomer_boom", "boomer_boomTime", "zozodo_attack", "zozodo_leader_nums",
                         "zozodo_leader_time"};
    // At level 5 the speed upgrade has its later title, so "Clubman Helmet", the one shown below
    // level 3, is added to the list by hand.
    CampaignData::level(5);
    std::vector<std::string> terms = {"Clubman Helmet", "Normal", "Hard", "Insane"};
    for (const char* id : ids) {
        terms.push_back(CampaignData::GetUpgradeTitle(id));
        terms.push_back(CampaignData::GetUpgradeDescription(id));
    }
    // The 38 ids give a title and a description each, 76 terms, and the four written out above
    // make 80. A new id changes this number.
    EXPECT_EQ(terms.size(), 80u);
    for (const std::string& language : loc.languages()) {
        ASSERT_TRUE(loc.setCurrentLanguage(language));
        for (const std::string& term : terms) {
            const auto text = loc.translate(term);
            // A term may have no text at all or an empty one; both fail.
            EXPECT_TRUE(text && !text->empty()) << "\"" << term << "\" in " << language;
        }
    }
}

// The grade never depends on which slot the campaign is saved in, and a level number outside
// the table grades 1 without reading past it.
TEST_F(CampaignRules, FinishGrades) {
    // A first finish or INSANE is graded more kindly: level 1 in 200 seconds gives 3 the first
    // time, 2 on a repeat and 3 again on INSANE.
    struct Case {
        std::int32_t slot, mapLevel, seconds;
        bool firstTime;
        D difficulty;
        std::int32_t grade;
    };
    // Level 17 shows the limits exactly: 420 seconds still give 3, 421 give 2 and 611 give 1.
    // Level 18 gives 1 even after one second, and so does level 1 in slot 14.
    const Case cases[] = {
        {0, 1, 200, true, D::NORMAL, 3},   {1, 1, 200, true, D::NORMAL, 3},  {2, 1, 200, true, D::NORMAL, 3},
        {0, 1, 200, false, D::NORMAL, 2},  {1, 1, 200, false, D::NORMAL, 2}, {2, 1, 200, false, D::NORMAL, 2},
        {2, 1, 200, false, D::INSANE, 3},  {0, 2, 300, false, D::NORMAL, 1}, {0, 2, 300, false, D::HARD, 1},
        {0, 2, 250, true, D::NORMAL, 2},   {0, 2, 250, false, D::INSANE, 3},
        {0, -3, 1, true, D::NORMAL, 1},    {0, 0, 1, true, D::NORMAL, 1},    {0, 17, 420, true, D::NORMAL, 3},
        {0, 17, 421, true, D::NORMAL, 2},  {0, 17, 611, true, D::NORMAL, 1}, {0, 18, 1, true, D::NORMAL, 1},
        {0, 99, 1, true, D::NORMAL, 1},    {14, 1, 1, true, D::NORMAL, 1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(CampaignData::SetSaveSlot(c.slot));
        // The difficulty belongs to the slot, so it is set after the slot has been chosen.
        CampaignData::difficulty(c.difficulty);
        // Written straight into the record because SetCampaignMapLevelSelected() refuses numbers
        // below 1.
        CampaignData::CSD().campaignMapLevelSelected = c.mapLevel;  // as a record may hold it
        EXPECT_EQ(CampaignData::GetFinishedGrade(c.seconds, c.firstTime), c.grade)
            << "slot " << c.slot << " level " << c.mapLevel << " " << c.seconds << " s first " << c.firstTime;
    }
}

// The number comes in through the stored text and so passes none of the setter's checks. The reset
// makes the slot load again, and even a one-second first finish must then give 1.
TEST_F(CampaignRules, AStoredLevelOutsideTheTableGradesOne) {
    for (std::int32_t stored : {-3, 0, 18, 99, 2147483647}) {
        prefs->setString("campaign0", "{\"finishedCampaignLevelSelected\":" + std::to_string(stored) + "}");
        ASSERT_TRUE(prefs->save().ok());
        CampaignData::Reset();
        EXPECT_EQ(CampaignData::GetFinishedGrade(1, true), 1) << stored;
    }
}

TEST_F(CampaignRules, DifficultyModifiersBySlotAndDifficulty) {
    struct Case {
        std::int32_t slot;
        D difficulty;
        float health;
        std::int32_t extraMiners;
    };
    const Case cases[] = {{0, D::NORMAL, 1.0f, 0},  {0, D::HARD, 1.3f, 1},   {0, D::INSANE, 1.6f, 2},
                          {10, D::NORMAL, 0.9f, 0}, {10, D::HARD, 1.13f, 0}, {10, D::INSANE, 1.25f, 0},
                          {12, D::INSANE, 1.6f, 2}};
    for (const Case& c : cases) {
        CampaignData::SetSaveSlot(c.slot);
        CampaignData::difficulty(c.difficulty);
        const DifficultyModifiers m = CampaignData::GetDifficultyModifier();
        EXPECT_FLOAT_EQ(m.health, c.health) << c.slot;
        EXPECT_FLOAT_EQ(m.damage, c.health) << c.slot;
        EXPECT_FLOAT_EQ(m.unitCost, 1.0f);
        EXPECT_EQ(m.extraMiners, c.extraMiners) << c.slot;
    }
    EXPECT_EQ(CampaignData::GetDifficultyValue(1), D::HARD);
    EXPECT_EQ(CampaignData::GetDifficultyValue(2), D::INSANE);
    // A number that is no difficulty becomes NORMAL, while a difficulty value outside the three
    // gives an empty name.
    EXPECT_EQ(CampaignData::GetDifficultyValue(7), D::NORMAL);
    EXPECT_EQ(CampaignData::DifficultyToString(static_cast<D>(5)), "");
}

// Standing at level 7 means 6 of the 12 campaign levels are won, and one of 6 bonus levels is
// complete, which makes 7 of 18. Level 14 was set to false and does not count. The questions are
// asked from slot 11, which must stay active.
TEST_F(CampaignRules, CompletionOfAnotherSlotLeavesTheActiveOne) {
    CampaignData::SetSaveSlot(2);
    CampaignData::level(7);
    CampaignData::SetBonusLevelComplete(13, true);
    CampaignData::SetBonusLevelComplete(14, false);
    CampaignData::SetSaveSlot(11);
    EXPECT_FLOAT_EQ(CampaignData::CompletionPercentage(2), 7.0f / 18.0f);
    EXPECT_FLOAT_EQ(CampaignData::CompletionPercentageCampaign(2), 0.5f);
    EXPECT_FLOAT_EQ(CampaignData::CompletionPercentageBonus(2), 1.0f / 6.0f);
    EXPECT_EQ(CampaignData::GetNBonusLevelsCompleteNum(2), 1);
    EXPECT_EQ(CampaignData::saveSlotIndex, 11);
}

// ARCHER opens at 2, RARUZEZE at 5, DORURURU at 7 and GIANT at 10, while MINER is open throughout.
TEST_F(CampaignRules, UnitUnlocksFollowTheBestCampaignSlot) {
    struct Case {
        std::int32_t best;
        bool archer, raruzeze, dorururu, giant;
    };
    const Case cases[] = {{1, false, false, false, false}, {2, true, false, false, false},
                          {5, true, true, false, false},   {7, true, true, true, false},
                          {10, true, true, true, true}};
    for (const Case& c : cases) {
        CampaignData::SetSaveSlot(1);
        CampaignData::level(c.best);
        // The best progress over the slots is read from the store, so the level is saved before
        // the kinds are asked for.
        CampaignData::Save();
        EXPECT_EQ(CampaignData::IsUnlockedUnit(UnitType::ARCHER), c.archer) << c.best;
        EXPECT_EQ(CampaignData::IsUnlockedUnit(UnitType::RARUZEZE), c.raruzeze) << c.best;
        EXPECT_EQ(CampaignData::IsUnlockedUnit(UnitType::DORURURU), c.dorururu) << c.best;
        EXPECT_EQ(CampaignData::IsUnlockedUnit(UnitType::GIANT), c.giant) << c.best;
        EXPECT_TRUE(CampaignData::IsUnlockedUnit(UnitType::MINER));
    }
    std::vector<UnitType> queued;
    CampaignData::queueUnitUnlock = [&](UnitType kind) { queued.push_back(kind); };
    // A kind is queued only on reaching its own level: 2 queues two kinds, 5, 7 and 10 one each,
    // and 3, 4 and 11 none, so nothing is queued twice.
    for (std::int32_t level : {2, 3, 4, 5, 7, 10, 11}) {
        CampaignData::level(level);
        CampaignData::QueueUnitUnlocks();
    }
    // TearDown() does not clear this hook, and it refers to the local list, so it has to go before
    // the test ends.
    CampaignData::queueUnitUnlock = nullptr;
    EXPECT_EQ(queued, (std::vector<UnitType>{UnitType::CASTLE_ARCHER, UnitType::ARCHER, UnitType::RARUZEZE,
                                             UnitType::DORURURU, UnitType::GIANT}));
}

// What the battle asks of the player's progress is answered from the active slot and saved.
TEST_F(CampaignRules, TheBattleReachesTheSavedProgressThroughItsPort) {
    // The port keeps no state of its own that the test relies on: the same reference is used
    // before and after the records are forgotten.
    ProgressPort& progress = Progress();
    Stand(3, 5, 3);
    CampaignData::Save();
    EXPECT_EQ(progress.CampaignLevel(), 3);
    EXPECT_EQ(progress.CampaignFinishedLevel(), 12);
    progress.CampaignNextLevel();
    progress.AddCampaignTime(30.0f);
    progress.AddUpgradePoints(2);
    progress.SetTowerFinishedLevelnum(4);
    progress.SetShownAttackTip();
    progress.SaveCampaign();
    // Set after the save, so it only serves the modifier asked for on the next line.
    CampaignData::difficulty(D::INSANE);
    EXPECT_FLOAT_EQ(progress.GetDifficultyModifier().health, 1.6f);
    EXPECT_TRUE(progress.HasUnitUnlocksToShow() == false) << "level 4 unlocks no kind";

    CampaignData::Reset();  // the next start
    EXPECT_EQ(progress.CampaignLevel(), 4);
    // The 10 points are the 5 at the start, 3 for winning level 3 with no sword bought, and the 2
    // added through the port.
    EXPECT_EQ(progress.UpgradePoints(), 10);
    EXPECT_FLOAT_EQ(CampaignData::time(), 30.0f);
    EXPECT_EQ(progress.TowerFinishedLevelnum(), 4);
    EXPECT_TRUE(progress.HasShownAttackTip());
    EXPECT_EQ(progress.BestCampaignProgressOverSaveFiles(), 4);
}

// The slot is saved first, so isDirty can show that a refused call does not even mark it as
// changed.
TEST_F(CampaignRules, LevelsOutsideTheirRangeAreRefusedAndNothingChanges) {
    ASSERT_TRUE(CampaignData::SetCampaignMapLevelSelected(5));
    ASSERT_TRUE(CampaignData::SetBonusLevelComplete(13, true));
    CampaignData::Save();
    // Each setter has its own range. The map level starts at 1, bonus levels run from 13 to 18,
    // and a level can be registered as finished from 1 to 18; the loops try the numbers just
    // outside.
    for (std::int32_t level : {-1, 0}) EXPECT_FALSE(CampaignData::SetCampaignMapLevelSelected(level)) << level;
    for (std::int32_t level : {-1, 0, 1, 12, 19, 1000}) EXPECT_FALSE(CampaignData::SetBonusLevelComplete(level, true)) << level;
    for (std::int32_t level : {-1, 0, 19}) EXPECT_FALSE(CampaignData::RegisterLevelAsFinished(level)) << level;
    EXPECT_FALSE(CampaignData::CSD().isDirty);
    EXPECT_EQ(CampaignData::CSD().campaignMapLevelSelected, 5);
    EXPECT_EQ(CampaignData::campaignMapLevelSelected, 5);
    EXPECT_EQ(CampaignData::bonusLevelsComplete().size(), 1u);
    EXPECT_FALSE(prefs->hasKey("CampaignLevelFinished0"));
    EXPECT_FALSE(prefs->hasKey("CampaignLevelFinished19"));
    EXPECT_TRUE(CampaignData::SetBonusLevelComplete(18, true));
    EXPECT_TRUE(CampaignData::RegisterLevelAsFinished(18));
}

TEST_F(CampaignRules, FinishedLevelFlagsAndTheBattleFailMark) {
    EXPECT_FALSE(CampaignData::HasFinishedLevelBefore(4));
    CampaignData::RegisterLevelAsFinished(4);
    // Read through a second store, so the flag must already be committed, under a key of its own
    // and apart from the slot's record.
    EXPECT_TRUE(platform::PreferencesStore(platform::PrefsDatabase::open(file)).hasKey("CampaignLevelFinished4"));
    EXPECT_TRUE(CampaignData::HasFinishedLevelBefore(4));

    // The fail mark is set while slot 2 is active, and the free point is offered there but not
    // after changing to slot 1. A mark of -1 offers none either.
    CampaignData::SetSaveSlot(2);
    CampaignData::UpdateBattleFailState(1);
    EXPECT_TRUE(CampaignData::CanGetFreeUpgradePoint());
    CampaignData::SetSaveSlot(1);
    EXPECT_FALSE(CampaignData::CanGetFreeUpgradePoint());
    CampaignData::UpdateBattleFailState(-1);
    EXPECT_FALSE(CampaignData::CanGetFreeUpgradePoint());
}

}  // namespace
