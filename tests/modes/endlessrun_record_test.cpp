// The endless run between its nights: defaults, the kinds met, the achievements the counts
// reach, closing a run and reporting a new best, the snapshot of a won night and the paid
// resume from it, the kill counts' batched commits, and all of it across a restart.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modes/endless/endless_ghouls_data.h"
#include "modes/endless/endless_waves.h"
#include "modes/endless_ghouls_controller.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/prefs_database.h"
#include "platform/prefs/preferences_store.h"
#include "progress/achievements_data.h"
#include "progress/campaign_data.h"
#include "tests/platform/temp_dir.h"

using namespace ardenfall;
using A = AchievementsData::AchievementType;
using Units = EndlessGhoulsController::Units;
using Seen = EndlessGhoulsController::UnitsSeen;

namespace {

// Runs every test here against a real preferences database in a temporary directory. The game's
// records are reached through static functions, so the fixture has to attach the store, reset the
// in-memory campaign and achievement state, and undo both afterwards; otherwise one test's values
// would reach the next.
class EndlessRecord : public ::testing::Test {
protected:
    void SetUp() override {
        EndlessGhoulsController::reportBestDays = [this](std::int32_t best) { reported.push_back(best); };
        Restart();
    }
    void TearDown() override {
        // Hooks go first: one holds this fixture's pointer, and a test may have set the other to a
        // lambda that refers to its own local counter, which is already gone here.
        EndlessGhoulsController::reportBestDays = nullptr;
        platform::PrefsDatabase::afterCommit = nullptr;
        Forget();
        // The store is detached before it is destroyed, so GamePrefs is not left with a dangling
        // pointer.
        GamePrefs::setStore(nullptr);
        store.reset();
    }
    static void Forget() {
        CampaignData::Reset();
        AchievementsData::Reset();
    }
    // The next start of the game: everything read again from the file.
    void Restart() {
        // Without dropping the in-memory state, a value that was never written could still be read
        // back and a restart check would pass wrongly.
        Forget();
        GamePrefs::setStore(nullptr);
        store.reset();
        database = platform::PrefsDatabase::open(home.path() / "prefs.db");
        store = std::make_unique<platform::PreferencesStore>(database);
        GamePrefs::setStore(store.get());
    }
    static bool Unlocked(A type) {
        return AchievementsData::GetStateType(std::string(AchievementsData::TypeName(type))) != 0;
    }

    // Declared first and so destroyed last: the directory outlives the database and the store that
    // use a file in it.
    platform_test::TempDir home;
    std::shared_ptr<platform::PrefsDatabase> database;
    std::unique_ptr<platform::PreferencesStore> store;
    std::vector<std::int32_t> reported;
};

TEST_F(EndlessRecord, FreshInstallReadsDefaultsAndWritesEmptyLists) {
    EXPECT_EQ(EndlessGhoulsData::Gold(), 500);
    EXPECT_EQ(EndlessGhoulsData::StatueHealthLost(), 500.0f);
    EXPECT_EQ(EndlessGhoulsData::CurrentDay(), 0);
    EXPECT_EQ(EndlessGhoulsData::GetDifficulty(), Difficulty::NORMAL);
    EXPECT_FALSE(EndlessGhoulsData::HasBarricade());
    EXPECT_EQ(EndlessGhoulsData::Units(), Units{});
    EXPECT_EQ(EndlessGhoulsData::UnitsSeen(), Seen{});
    EXPECT_EQ(store->getString("endlessGhouls_units"), R"({"units":[],"healthLoss":[],"playerids":[]})");
    EXPECT_EQ(store->getString("endlessGhouls_unitsSeen"), R"({"units":[]})");
}

TEST_F(EndlessRecord, StoredTextsKeepTheirFormatAndDamagedOnesAreKeptAside) {
    // The three lists run in parallel: index 0 is an archer with 12.5 health lost and player id 1,
    // index 1 an unhurt miner with id 2. In the stored text the kinds become the numbers 2 and 6.
    const Units units{{UnitType::ARCHER, UnitType::MINER}, {12.5f, 0.0f}, {1, 2}};
    EndlessGhoulsData::Units(units);
    EXPECT_EQ(store->getString("endlessGhouls_units"), R"({"units":[2,6],"healthLoss":[12.5,0.0],"playerids":[1,2]})");
    EXPECT_EQ(EndlessGhoulsData::Units(), units);

    struct Case {
        const char* text;
        bool seenListBroken;  // the kinds-met list reads only "units"
    };
    // In turn: cut-off JSON, a kind that is not a number, a number that is no kind, an array
    // instead of an object, and a loss too large for a float. The last has a sound units list, so
    // the kinds-met reader has nothing to refuse.
    for (const Case& c : {Case{"{broken", true}, Case{R"({"units":[2,"x"]})", true}, Case{R"({"units":[12345]})", true},
                          Case{"[]", true}, Case{R"({"units":[2],"healthLoss":[1e300]})", false}}) {
        store->setString("endlessGhouls_units", c.text);
        // One bad entry empties the whole result: in the second case the valid 2 before "x" is
        // dropped too.
        EXPECT_EQ(EndlessGhoulsData::Units(), Units{}) << c.text;
        EXPECT_EQ(store->getString("endlessGhouls_units_broken"), c.text) << "the damaged text is kept";
        store->deleteKey("endlessGhouls_units_broken");
        if (!c.seenListBroken) continue;
        store->setString("endlessGhouls_unitsSeen", c.text);
        EXPECT_EQ(EndlessGhoulsData::UnitsSeen(), Seen{}) << c.text;
        EXPECT_EQ(store->getString("endlessGhouls_unitsSeen_broken"), c.text) << "the damaged text is kept";
        store->deleteKey("endlessGhouls_unitsSeen_broken");
    }
}

TEST_F(EndlessRecord, SeenUnitAppendsANewKindOnce) {
    EndlessGhoulsController::SeenUnit(UnitType::ZOMBIE);
    EndlessGhoulsController::SeenUnit(UnitType::ZOMBIE_TANK);
    // The raw text is compared, so a repeated kind or a changed order would show.
    const std::string before = store->getString("endlessGhouls_unitsSeen");
    EndlessGhoulsController::SeenUnit(UnitType::ZOMBIE);
    EXPECT_EQ(store->getString("endlessGhouls_unitsSeen"), before);
    EXPECT_EQ(before, R"({"units":[15,17]})");
}

TEST_F(EndlessRecord, DayAndKillCountsUnlockTheAchievementsTheyReach) {
    struct Case {
        std::int32_t day;
        std::vector<A> unlocked;
    };
    const std::vector<A> days = {A::ENDLESS_DEAD_1_DAY, A::ENDLESS_DEAD_5_DAY, A::ENDLESS_DEAD_10_DAY,
                                 A::ENDLESS_DEAD_20_DAY};
    // Thresholds are inclusive and add up: day 4 still has the first one alone, day 5 adds the
    // second, and day 20 holds all four.
    for (const Case& c : {Case{0, {}}, Case{1, {A::ENDLESS_DEAD_1_DAY}}, Case{4, {A::ENDLESS_DEAD_1_DAY}},
                          Case{5, {A::ENDLESS_DEAD_1_DAY, A::ENDLESS_DEAD_5_DAY}},
                          Case{10, {A::ENDLESS_DEAD_1_DAY, A::ENDLESS_DEAD_5_DAY, A::ENDLESS_DEAD_10_DAY}},
                          Case{20, days}}) {
        // Unlocks live in memory and under the store's key; both are cleared, or an earlier case's
        // unlock would count for this one.
        AchievementsData::Reset();
        store->deleteKey("achievements");
        EndlessGhoulsData::CurrentDay(c.day);
        for (A a : days) {
            const bool want = std::find(c.unlocked.begin(), c.unlocked.end(), a) != c.unlocked.end();
            EXPECT_EQ(Unlocked(a), want) << "day " << c.day << " " << AchievementsData::TypeName(a);
        }
    }
    AchievementsData::Reset();
    store->deleteKey("achievements");
    EndlessGhoulsData::TotalZombiesKilled(99);
    EXPECT_FALSE(Unlocked(A::ENDLESS_DEAD_KILL_100));
    EndlessGhoulsData::TotalZombiesKilled(100);
    EXPECT_TRUE(Unlocked(A::ENDLESS_DEAD_KILL_100));
    EXPECT_FALSE(Unlocked(A::ENDLESS_DEAD_KILL_1000));
    EndlessGhoulsData::TotalZombiesKilled(1000);
    EXPECT_TRUE(Unlocked(A::ENDLESS_DEAD_KILL_1000));
}

TEST_F(EndlessRecord, KillsAreCountedAtOnceButCommittedAtMostOnceASecond) {
    std::int32_t commits = 0;
    platform::PrefsDatabase::afterCommit = [&commits](const std::string&) { ++commits; };
    EndlessGhoulsData::CommitKills();
    commits = 0;
    // 300 kills over 2.99 s: three batches, not 300 commits (whatever clock counted before).
    EndlessGhoulsData::CountKill(5.0e6);
    EndlessGhoulsData::ZombiesKilled(0);
    EndlessGhoulsData::TotalZombiesKilled(0);
    EndlessGhoulsData::CommitKills();
    commits = 0;
    // Times run from 1000.00 to 1002.99, so a commit falls due near 1000, 1001 and 1002. The 100th
    // kill also unlocks an achievement on the way.
    for (int i = 0; i < 300; ++i) EndlessGhoulsData::CountKill(1000.0 + i * 0.01);
    // The getters must include kills not yet committed, not just what the store holds.
    EXPECT_EQ(EndlessGhoulsData::ZombiesKilled(), 300);
    EXPECT_EQ(EndlessGhoulsData::TotalZombiesKilled(), 300);
    EXPECT_TRUE(Unlocked(A::ENDLESS_DEAD_KILL_100));
    EXPECT_LE(commits, 4);  // three batches and the achievement's own save
    EXPECT_GE(commits, 3);
    // Kills after the last batch are still pending here; without this call the restart would lose
    // them.
    EndlessGhoulsData::CommitKills();  // the night's end
    Restart();
    EXPECT_EQ(EndlessGhoulsData::ZombiesKilled(), 300);
    EXPECT_EQ(EndlessGhoulsData::TotalZombiesKilled(), 300);
}

TEST_F(EndlessRecord, ANewRunClosesTheLastAndReportsANewBestOnlyAtNormal) {
    struct Case {
        Difficulty difficulty;
        std::int32_t lostAt, bestBefore;
        std::int32_t best;
        bool reported;
    };
    // Nights count from 0, so a run lost at 4 survived 5. HARD and INSANE runs raise the stored
    // best but are not reported, an equalled best is no new one, and 3 days at NORMAL raise the
    // best without a report.
    for (const Case& c : {Case{Difficulty::NORMAL, 4, 4, 5, true}, Case{Difficulty::HARD, 4, 4, 5, false},
                          Case{Difficulty::NORMAL, 4, 5, 5, false}, Case{Difficulty::NORMAL, 2, 0, 3, false},
                          Case{Difficulty::INSANE, 9, 3, 10, false}}) {
        reported.clear();
        // This is the lost run's difficulty and decides the report; the NORMAL passed to the start
        // call belongs to the new run.
        EndlessGhoulsData::SetDifficulty(c.difficulty);
        EndlessGhoulsData::BestDaysSurvived(c.bestBefore);
        EndlessGhoulsData::CurrentDay(c.lostAt);
        EndlessGhoulsData::Gold(1234);
        EndlessGhoulsData::ZombiesKilled(77);
        EndlessGhoulsData::StatueHealthLost(40.0f);
        EndlessGhoulsController::SeenUnit(UnitType::ZOMBIE);
        EndlessGhoulsController::StartNewEndlessGhoulsCampaign(Difficulty::NORMAL);
        EXPECT_EQ(EndlessGhoulsData::DaysSurvivedInLastRun, c.lostAt + 1);
        EXPECT_EQ(EndlessGhoulsData::BestDaysSurvived(), c.best);
        EXPECT_EQ(reported, c.reported ? std::vector<std::int32_t>{c.best} : std::vector<std::int32_t>{});
        EXPECT_EQ(EndlessGhoulsData::CurrentDay(), 0);
        EXPECT_EQ(EndlessGhoulsData::Gold(), 500);
        EXPECT_EQ(EndlessGhoulsData::ZombiesKilled(), 0);
        EXPECT_EQ(EndlessGhoulsData::UnitsSeen(), Seen{});
        EXPECT_EQ(EndlessGhoulsData::StatueHealthLost(), 40.0f) << "the statue's loss is not part of the clean-up";
        // The fallback of -1 tells a written 0 from a missing key.
        EXPECT_EQ(store->getInt("EndlessDeadDiscovered_ZOMBIE_TANK_LEADER", -1), 0);
        EXPECT_EQ(CampaignData::saveSlotIndex, 11);
        EXPECT_EQ(CampaignData::level(), 12);
    }
    Restart();  // it was committed
    EXPECT_EQ(EndlessGhoulsData::BestDaysSurvived(), 10);
    EXPECT_EQ(EndlessGhoulsData::CurrentDay(), 0);
}

TEST_F(EndlessRecord, ReplayPriceDependsOnTheSnapshotsNight) {
    struct Case {
        std::int32_t day, price;
        bool canReplay;
    };
    // The price is 30 up to day 4, 40 from 5 to 17 and 30 again at 18. Replay is allowed from day
    // 2, yet a price is given below that too.
    for (const Case& c : {Case{0, 30, false}, Case{1, 30, false}, Case{2, 30, true}, Case{4, 30, true},
                          Case{5, 40, true}, Case{17, 40, true}, Case{18, 30, true}}) {
        EndlessGhoulsData::PreCurrentDay(c.day);
        EXPECT_EQ(EndlessGhoulsData::GetReplayGemnum(), c.price) << c.day;
        EXPECT_EQ(EndlessGhoulsData::CanReplay(), c.canReplay) << c.day;
    }
}

// A run won up to night 6 (upgrades bought), then lost: the paid resume puts it all back.
TEST_F(EndlessRecord, ResumingALostRunRestoresTheSnapshotItsDifficultyAndSlot11) {
    EndlessGhoulsController::StartNewEndlessGhoulsCampaign(Difficulty::INSANE);
    // The upgrade belongs to the campaign slot rather than to the endless values, so it checks
    // that the snapshot also backs up the slot.
    CampaignData::SetUpgradeLevel("statue_health", 2);
    EndlessGhoulsData::Units({{UnitType::ARCHER}, {3.0f}, {1}});
    EndlessGhoulsData::Gold(900);
    EndlessGhoulsData::StatueHealthLost(120.0f);
    EndlessGhoulsController::SeenUnit(UnitType::ZOMBIE_RUNNER);
    EndlessGhoulsData::CurrentDay(6);
    {
        GamePrefs::OneCommit together;
        EndlessGhoulsData::SaveHisWinData();
    }
    // The loss: a new NORMAL run, the snapshot and the backup stay.
    EndlessGhoulsController::StartNewEndlessGhoulsCampaign(Difficulty::NORMAL);
    // The live slot has been cleared, so the level 2 found at the end can come from the backup
    // alone.
    EXPECT_EQ(CampaignData::GetUpgradeLevel("statue_health"), 0);
    // Makes the resume depend on what was stored, not on state left in memory.
    Restart();

    ASSERT_TRUE(EndlessGhoulsData::LoadFromHisWinData());
    EXPECT_EQ(EndlessGhoulsData::CurrentDay(), 6);
    EXPECT_EQ(EndlessGhoulsData::Gold(), 900);
    EXPECT_EQ(EndlessGhoulsData::StatueHealthLost(), 120.0f);
    EXPECT_EQ(EndlessGhoulsData::Units(), (Units{{UnitType::ARCHER}, {3.0f}, {1}}));
    EXPECT_EQ(EndlessGhoulsData::UnitsSeen(), (Seen{{UnitType::ZOMBIE_RUNNER}}));
    EXPECT_EQ(EndlessGhoulsData::GetDifficulty(), Difficulty::INSANE) << "the resumed run is the run paid for";
    EXPECT_FLOAT_EQ(EndlessWaves::DifficultyToModifier(EndlessGhoulsData::GetDifficulty()), 1.3f);
    CampaignData::SetSaveSlot(11);
    EXPECT_EQ(CampaignData::GetUpgradeLevel("statue_health"), 2);
}

TEST_F(EndlessRecord, AResumeIsRefusedBeforeTheThirdNightOrWithoutAReadableBackup) {
    struct Case {
        const char* name;
        std::int32_t preDay;
        const char* backup;  // null: none
    };
    // The first case has a good backup but too early a day; the others have a late enough day with
    // a missing or cut backup.
    for (const Case& c : {Case{"night 1", 1, R"({"level":12})"}, Case{"no backup", 4, nullptr},
                          Case{"damaged backup", 4, "{cut"}}) {
        store->deleteKey("campaign11_bk");
        if (c.backup) store->setString("campaign11_bk", c.backup);
        store->setInt("pre_endlessGhouls_currentDay", c.preDay);
        // The snapshot's 999 differs from the live 10, so a refusal that had already copied part
        // of the run would be seen. Refusing has to leave gold and day as they were.
        store->setInt("pre_endlessGhouls_gold", 999);
        EndlessGhoulsData::Gold(10);
        EndlessGhoulsData::CurrentDay(0);
        EXPECT_FALSE(EndlessGhoulsData::LoadFromHisWinData()) << c.name;
        EXPECT_EQ(EndlessGhoulsData::Gold(), 10) << c.name;
        EXPECT_EQ(EndlessGhoulsData::CurrentDay(), 0) << c.name;
    }
}

TEST_F(EndlessRecord, AnUnknownStoredDifficultyPlaysAsNormal) {
    struct Case {
        std::int32_t stored;
        float modifier;
    };
    for (const Case& c : {Case{7, 1.0f}, Case{-1, 1.0f}, Case{0, 1.0f}, Case{1, 1.15f}, Case{2, 1.3f}}) {
        // Written by key, past the typed setter, since 7 and -1 are no Difficulty values.
        store->setInt("endlessGhouls_difficulty", c.stored);
        float m = 0.0f;
        // DifficultyToModifier throws on an unknown value, so the getter has to turn it into
        // NORMAL first.
        EXPECT_NO_THROW(m = EndlessWaves::DifficultyToModifier(EndlessGhoulsData::GetDifficulty())) << c.stored;
        EXPECT_FLOAT_EQ(m, c.modifier) << c.stored;
    }
}

}  // namespace
