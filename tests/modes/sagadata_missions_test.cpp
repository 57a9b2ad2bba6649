// The saga's keeper over an injected calendar: which week is current and which levels are
// open over ten weeks, the stars and reward flags of wins and replays, the gem unlock, the
// start gift, and the record "sagaSaveData" read back by a new start (and kept aside, never
// overwritten, when it does not read).
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/reset_registry.h"
#include "modes/saga/missions_controller.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/prefs_database.h"
#include "platform/prefs/preferences_store.h"
#include "progress/gem_controller.h"
#include "progress/iap.h"
#include "progress/shop_data.h"
#include "tests/platform/temp_dir.h"

namespace ardenfall {
namespace {

using D = Difficulty;
using Json = nlohmann::json;

// Runs the missions controller, the gem controller and the shop record together over a real
// preferences database in a temporary directory, with the controller's clock replaced by a field
// of the fixture. Each test builds a Saga, which wires the store and the level data into the
// singletons, then moves the calendar and plays levels as StartLevel() followed by
// LevelCompleted(). Results are read from the session, from the in-memory record, or from a second
// store on the same database when the committed text matters. Restart() drops everything held in
// memory and keeps the file, so what is seen afterwards came from disk. Singletons outlive a test,
// so the fixture resets them at both ends.
constexpr std::int64_t kDay = 86400;

// Must stay the same day as the text that Saga::Open() puts in startDate, because the expected
// times below are counted from here while the controller counts from that text.
engine::DateTime Start() { return {2021, 8, 6, 0, 0, 0}; }
// Takes fractions of a day, with seconds for stepping just short of a boundary. Since 0.7 day is
// 16:48, At(7.7) is 13 August at 16:48:00 and At(7.7, -1) is one second earlier.
engine::DateTime At(double days, std::int64_t seconds = 0) {
    return AddDays(Start(), days + static_cast<double>(seconds) / static_cast<double>(kDay));
}

// A saga of `levels` levels from 6 August 2021 on a saved game of the test's own, the
// calendar at `now`. Restart() is the player's next start on the same file.
class Saga {
public:
    // The reset comes first so that nothing from an earlier test survives, and the clock goes in
    // before Open() so that whatever the controller does while opening already sees the test's
    // date. The field now has its value by then, since members are initialised before this body
    // runs.
    explicit Saga(std::int32_t levels = 20) : levels_(levels) {
        engine::ResetAll();
        InAppBilling::HasInfinityPack = false;
        // The lambda holds this, so the fixture must stay where it was built, and the destructor
        // has to take the clock out again.
        MissionsController::clock = [this] { return now; };
        Open();
    }
    // This body runs before the members are destroyed. That order matters: the static clock points
    // into this object and GamePrefs points at prefs, so both are cleared while their targets
    // still exist.
    ~Saga() {
        MissionsController::Reset();
        MissionsController::clock = nullptr;
        InAppBilling::HasInfinityPack = false;
        GamePrefs::setStore(nullptr);
        engine::ResetAll();
    }

    // The singletons go first, then the pointer in GamePrefs, then the store, and last the
    // database the store was built on, so nothing is left pointing at a freed object. The
    // directory, the clock and now are kept, which lets Open() find the same file on the same
    // date.
    void Restart() {
        MissionsController::Reset();
        ShopSaveData::Reset();
        GemController::Reset();
        GamePrefs::setStore(nullptr);
        prefs.reset();
        database_.reset();
        Open();
    }
    // Looks the instance up on each call, so no test needs to hold a reference across Restart(),
    // which resets the controller.
    MissionsController& m() { return MissionsController::Instance(); }
    // Moves the calendar and lets the session see the new week.
    void Now(engine::DateTime t) {
        now = t;
        m().RefreshWeek();
    }
    platform::PreferencesStore& store() { return *prefs; }

    // Three days in is past the first opening at 0.7 day, so a test that leaves the calendar alone
    // plays in week 0, with current index 0.
    engine::DateTime now = At(3);

private:
    // Shared by the constructor, which finds an empty directory, and by Restart(), which finds the
    // previous run's file. The store is installed before the controller gets its data, so the saga
    // record is read from this file.
    void Open() {
        database_ = platform::PrefsDatabase::open(home_.path() / "prefs.db");
        prefs = std::make_unique<platform::PreferencesStore>(database_);
        GamePrefs::setStore(prefs.get());
        auto data = std::make_shared<MissionsData>();
        data->startDate = "6 August 2021";
        data->numLevels = levels_;
        MissionsController::Instance().initData(std::move(data));
    }

    std::int32_t levels_;
    // Declared before the database and the store, and therefore destroyed after them: the
    // directory goes away once nothing uses the file inside it.
    platform_test::TempDir home_;
    std::shared_ptr<platform::PrefsDatabase> database_;

public:
    // Public so that tests can take sharedDatabase() and open a second store on it. As the last
    // member it is destroyed first, ahead of the database it uses.
    std::unique_ptr<platform::PreferencesStore> prefs;
};

// --- the calendar

TEST(SagaCalendar, TenWeeksOpenTwoLevelsEachAtTheirHourAndTheSagaEndsAfterTheLast) {
    // Two levels a week make 20 levels last ten weeks, w = 0 to 9, and the last of them ends at
    // day 7 × 10 + 0.7 = 70.7.
    Saga saga(20);
    struct Case {
        const char* when;
        engine::DateTime at;
        // Holds the index of the first level of the current pair rather than a week number: week 4
        // is 8. Before the start it stays at 0, and after the end it is 21, one more than the
        // number of levels.
        std::int32_t week;
    };
    const std::vector<Case> cases = {
        {"a day before the start", At(-1), 0},
        {"the start day, before the first hour", At(0.5), 0},
        {"the first hour", At(0.7), 0},
        {"week 1, one second before its hour", At(7.7, -1), 0},
        {"week 1 at its hour", At(7.7), 2},
        {"week 4 midweek", At(31), 8},
        {"week 9 at its hour", At(63.7), 18},
        {"the last week's final second", At(70.7, -1), 18},
        {"after the last week", At(70.7), 21},
    };
    for (const Case& c : cases) {
        // Assigning the date is enough here, because GetUnlcokMinLevelidx() follows the clock
        // without a RefreshWeek().
        saga.now = c.at;
        EXPECT_EQ(saga.m().GetUnlcokMinLevelidx(), c.week) << c.when;
    }
    // Expired only once the last week is over.
    for (const auto& [at, expired] : std::vector<std::pair<engine::DateTime, bool>>{
             {At(3), false}, {At(70.7, -1), false}, {At(70.7), true}, {At(400), true}}) {
        saga.Now(at);
        EXPECT_EQ(saga.m().IsExpired(), expired);
    }
    // The unlock time of a pair: both levels of week w at 0.7 day after day 7w.
    for (std::int32_t w = 0; w < 10; ++w) {
        EXPECT_EQ(saga.m().GetUnlockTime(2 * w), At(7.0 * w + 0.7)) << w;
        EXPECT_EQ(saga.m().GetUnlockTime(2 * w + 1), At(7.0 * w + 0.7)) << w;
    }
}

TEST(SagaCalendar, EachWeekOpensItsPairAndLastWeeksAndShutsOlderOnesUnlessBoughtOrPacked) {
    Saga saga(20);
    for (std::int32_t w = 0; w < 10; ++w) {
        // One day into the week is safely past the 0.7 day at which the pair changes, so w and the
        // session's index agree.
        saga.Now(At(7.0 * w + 1.0));
        const std::int32_t W = 2 * w;
        ASSERT_EQ(saga.m().SessionState().CurWeeklevelIdx, W) << "week " << w;
        for (std::int32_t idx = 0; idx < 20; ++idx) {
            // The window runs from the previous pair to the current one. With w = 3, W is 6 and
            // indexes 4 to 7 are open; with w = 0 the lower bound is -2, so just 0 and 1 are.
            const bool open = idx <= W + 1 && idx >= W - 2;
            EXPECT_EQ(saga.m().LevelIdxIsUnlocked(idx), open) << "week " << w << " index " << idx;
        }
    }
    // With W = 10: 12 locked, 11 and 8 open, 7 only with gems or the pack.
    saga.Now(At(36));
    // Day 36 lies between 5 × 7 + 0.7 = 35.7 and 42.7, so w is 5 and W is 10. The window is then 8
    // to 11, and the rows below sit on both sides of each end.
    ASSERT_EQ(saga.m().SessionState().CurWeeklevelIdx, 10);
    struct Case {
        std::int32_t idx;
        bool pack, gems, open;
    };
    // The pack and the gems reach back to older levels, as rows 7 and 0 show, but the pack does
    // not open index 12, whose week has yet to come.
    for (const Case& c : std::vector<Case>{{12, false, false, false},
                                           {12, true, false, false},
                                           {11, false, false, true},
                                           {8, false, false, true},
                                           {7, false, false, false},
                                           {7, true, false, true},
                                           {7, false, true, true},
                                           {0, false, true, true}}) {
        InAppBilling::HasInfinityPack = c.pack;
        // Writes the unlock entry straight into the record, which leaves prices and gem balances
        // out of this test. The entry takes the zero-based index that LevelIdxIsUnlocked() is
        // asked about.
        if (c.gems) saga.m().saveData().sagaLevelsUnlocked.push_back({c.idx});
        EXPECT_EQ(saga.m().LevelIdxIsUnlocked(c.idx), c.open) << c.idx << " pack " << c.pack << " gems " << c.gems;
        // The rows share one saga, so an entry left here could open a level for a later row that
        // expects it shut.
        saga.m().saveData().sagaLevelsUnlocked.clear();
    }
}

TEST(SagaCalendar, TheWaitingCountIsThisAndLastWeeksLevelsNotYetWon) {
    Saga saga(20);
    saga.Now(At(15));  // W = 4: levels 3..6 (indexes 2..5)
    EXPECT_EQ(saga.m().GetNumLevelsHaveNotPlayedButCan(), 4);
    // StartLevel() takes the one-based number: level 4 is index 3, inside the window 2 to 5, so
    // winning it lowers the count from 4 to 3. Level 9 is index 8 and lies outside the window.
    saga.m().StartLevel(4, D::NORMAL);
    saga.m().LevelCompleted();
    saga.m().StartLevel(9, D::NORMAL);  // a future level counts nowhere
    saga.m().LevelCompleted();
    EXPECT_EQ(saga.m().GetNumLevelsHaveNotPlayedButCan(), 3);
    // The window reaches down to index -2 here, but the count takes in existing levels alone,
    // which leaves 2. At day 66 the window is 16 to 19 and ends exactly at the last level, giving
    // 4.
    saga.now = At(1);  // W = 0: levels 1 and 2
    EXPECT_EQ(saga.m().GetNumLevelsHaveNotPlayedButCan(), 2);
    saga.now = At(66);  // the last week: only the levels that exist
    EXPECT_EQ(saga.m().GetNumLevelsHaveNotPlayedButCan(), 4);
    saga.now = At(90);
    EXPECT_EQ(saga.m().GetNumLevelsHaveNotPlayedButCan(), 0) << "the saga has ended";
}

TEST(SagaCalendar, MapPositionsClimbTheScrollWithinItsWidthAndClampPastTheEnd) {
    // 400 levels match the position table, whose last entry is pos[399].
    Saga saga(400);
    const auto& pos = MissionsController::SaguMissionPos();
    EXPECT_FLOAT_EQ(pos[0].x, -179.0f);
    EXPECT_FLOAT_EQ(pos[0].y, -530.5f);
    EXPECT_FLOAT_EQ(pos[9].x, 243.7f);
    EXPECT_FLOAT_EQ(pos[399].x, -159.0f);
    EXPECT_FLOAT_EQ(pos[399].y, 77505.0f);
    float climbed = 0.0f;
    for (std::size_t i = 0; i < pos.size(); ++i) {
        EXPECT_GE(pos[i].x, -292.0f) << i;
        EXPECT_LE(pos[i].x, 304.3f) << i;
        if (i > 0) {
            // Small dips only: the path never turns back down the scroll.
            EXPECT_GT(pos[i].y - pos[i - 1].y, -100.0f) << i;
            climbed += pos[i].y - pos[i - 1].y;
        }
    }
    // The sum of the steps is last minus first, (77505 + 530.5) / 399 ≈ 195.58, so this holds the
    // average climb per level even though single steps may dip.
    EXPECT_NEAR(climbed / 399.0f, 195.6f, 0.1f);
    // Numbers beyond either end take the position of that end, so a caller with a level outside
    // the table still gets a place on the map.
    EXPECT_FLOAT_EQ(saga.m().GetSagaMissionpos(401).y, pos[399].y);
    EXPECT_FLOAT_EQ(saga.m().GetSagaMissionpos(-3).y, pos[0].y);
}

TEST(SagaCalendar, TheWeeklyBeginDateIsTheFridayOfTheWeekSundayCountingToTheOneBefore) {
    struct Case {
        engine::DateTime now;
        // Days added once the Friday has been found. For Wednesday 30 December 2026 the Friday is
        // 1 January 2027, and -14 leads to 18 December 2026. Sunday 3 January gives the same
        // result, because Sunday closes the week that holds 1 January.
        std::int32_t multdays;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{
             {{2026, 12, 30, 10, 0, 0}, -14, "18 December 2026"},  // a Wednesday
             {{2026, 12, 30, 10, 0, 0}, 0, "1 January 2027"},
             {{2027, 1, 3, 9, 0, 0}, -14, "18 December 2026"},  // a Sunday: the Friday before
             {{2027, 1, 1, 0, 0, 0}, 0, "1 January 2027"},      // a Friday itself
             {{2027, 1, 2, 0, 0, 0}, 0, "1 January 2027"},      // a Saturday
         })
        EXPECT_EQ(MissionsController::GetWeeklyBegindate(c.now, c.multdays), c.text) << c.text;
}

TEST(SagaCalendar, StartDatesReadInTheirWordsAndAnUnreadableOneFallsBackToTheDefault) {
    struct Case {
        const char* text;
        bool reads;
        engine::DateTime date;
    };
    // Month names match in any case, as the lower-case row shows, and ISO dates are read too. A
    // day the month does not have, a misspelt month and a doubled space are refused outright
    // instead of being corrected.
    for (const Case& c : std::vector<Case>{{"6 August 2021", true, {2021, 8, 6, 0, 0, 0}},
                                           {"29 february 2024", true, {2024, 2, 29, 0, 0, 0}},
                                           {"2021-08-06", true, {2021, 8, 6, 0, 0, 0}},
                                           {"30 February 2021", false, {}},
                                           {"6 Agust 2021", false, {}},
                                           {"6  August 2021", false, {}},
                                           {"", false, {}}}) {
        const auto parsed = ParseSagaDate(c.text);
        EXPECT_EQ(parsed.has_value(), c.reads) << c.text;
        // The parsed value may be empty, so it is compared only when there is one; a row that
        // wrongly reads has already failed on the line above.
        if (parsed && c.reads) {
            EXPECT_EQ(*parsed, c.date) << c.text;
        }
    }
    MissionsData data;
    data.startDate = "sometime";
    EXPECT_EQ(data.GetStartDate(), (engine::DateTime{2021, 8, 6, 0, 0, 0}));
    data.startDate = "6 August 2021";
    data.numLevels = 400;
    // This span does not follow the pair calendar: at two levels a week, 400 levels take 200 weeks
    // or 1400 days, while this date lies 2801 days after the start.
    EXPECT_EQ(data.GetDateDesignedTo(), AddDays(data.GetStartDate(), 2801));
    EXPECT_EQ(data.Levels().size(), 400u);
    // Names are one-based and indexes zero-based, so entry 41 is called "42".
    EXPECT_EQ(data.Levels()[41].levelName, "42");
    EXPECT_EQ(data.Levels()[41].index, 41);
}

// --- stars and rewards

TEST(SagaStars, FirstClearsHigherDifficultiesAndReplaysPayAsTheTableSays) {
    struct Case {
        // The best difficulty cleared so far as a number, with -1 for a level not yet won. NORMAL
        // is 0, HARD 1 and INSANE 2.
        std::int32_t before;
        D d;
        std::int32_t stars;
    };
    // Stars depend on the step taken, so the route changes the total: INSANE at once pays 6, while
    // NORMAL, HARD and INSANE in turn pay 3 + 2 + 5 = 10. Equal or lower replays pay 0.
    for (const Case& c : std::vector<Case>{{-1, D::NORMAL, 3},
                                           {-1, D::HARD, 3},
                                           {-1, D::INSANE, 6},
                                           {0, D::NORMAL, 0},
                                           {0, D::HARD, 2},
                                           {0, D::INSANE, 5},
                                           {1, D::INSANE, 5},
                                           {1, D::NORMAL, 0},
                                           {2, D::INSANE, 0},
                                           {2, D::NORMAL, 0}})
        EXPECT_EQ(MissionsController::CalculateNumberOfStarsToGive(c.d, c.before), c.stars)
            << c.before << " -> " << static_cast<int>(c.d);
}

TEST(SagaStars, WinsInTurnSetTheRewardFlagOnlyForAFirstClearOrANewBest) {
    // Plays of one level in order: the flag, the stars and the best kept.
    struct Play {
        D d;
        bool reward;
        std::int32_t stars;
        D best;
    };
    const std::vector<std::vector<Play>> runs = {
        {{D::INSANE, true, 6, D::INSANE}, {D::INSANE, false, 0, D::INSANE}, {D::NORMAL, false, 0, D::INSANE},
         {D::NORMAL, false, 0, D::INSANE}},
        {{D::NORMAL, true, 3, D::NORMAL}, {D::HARD, true, 2, D::HARD}, {D::INSANE, true, 5, D::INSANE}},
        {{D::NORMAL, true, 3, D::NORMAL}, {D::NORMAL, false, 0, D::NORMAL}, {D::HARD, true, 2, D::HARD},
         {D::NORMAL, false, 0, D::HARD}},
    };
    for (std::size_t r = 0; r < runs.size(); ++r) {
        // A new saga for each run, so that its first play is a first clear again.
        Saga saga;
        for (std::size_t i = 0; i < runs[r].size(); ++i) {
            const Play& p = runs[r][i];
            saga.m().StartLevel(5, p.d);
            // Takes no arguments: the level and difficulty are those of the last StartLevel(),
            // which therefore has to come first for every play.
            const auto got = saga.m().LevelCompleted();
            EXPECT_EQ(got.ShouldGiveLevelReward, p.reward) << "run " << r << " play " << i;
            EXPECT_EQ(got.NumStarsToGive, p.stars) << "run " << r << " play " << i;
            // Stays at 5 through replays that pay nothing, until SetHasShownUnlockCrownAnimation()
            // puts it back to -1.
            EXPECT_EQ(saga.m().LevelLastCompletedWithAnUnlockedCrown(), 5);
            const auto status = saga.m().GetMissionCompletion(5);
            EXPECT_TRUE(status.HasBeenCompleted);
            EXPECT_EQ(status.HighestDifficultyCompletedAt, p.best) << "run " << r << " play " << i;
        }
        EXPECT_EQ(saga.m().saveData().sagaLevelsCompleted.size(), 1u) << "one entry per level";
        saga.m().SetHasShownUnlockCrownAnimation();
        EXPECT_EQ(saga.m().LevelLastCompletedWithAnUnlockedCrown(), -1);
    }
}

TEST(SagaStars, FinishedLevelsCountDifferentNumbers) {
    Saga saga;
    EXPECT_EQ(saga.m().GetFinishedLevelnum(), 0);
    for (std::int32_t level : {12, 1, 12}) {
        saga.m().StartLevel(level, D::NORMAL);
        saga.m().LevelCompleted();
    }
    EXPECT_EQ(saga.m().GetFinishedLevelnum(), 2);
    EXPECT_FALSE(saga.m().GetMissionCompletion(2).HasBeenCompleted);
    // An unplayed level reports NORMAL as its best, the same as one won on NORMAL, so callers must
    // look at HasBeenCompleted before they trust the difficulty.
    EXPECT_EQ(saga.m().GetMissionCompletion(2).HighestDifficultyCompletedAt, D::NORMAL);
}

// --- gifts and gem unlocks

TEST(SagaGifts, TheStartGiftIsRecordedOncePerLevelAndDifficulty) {
    Saga saga;
    saga.m().StartLevel(3, D::HARD);
    EXPECT_FALSE(saga.m().GetMissionGiftGiven());
    saga.m().SetMissionGiftGiven();
    // The repeated call is deliberate: the list must still hold one entry at the end.
    saga.m().SetMissionGiftGiven();
    EXPECT_TRUE(saga.m().GetMissionGiftGiven());
    saga.m().StartLevel(3, D::NORMAL);
    EXPECT_FALSE(saga.m().GetMissionGiftGiven()) << "another difficulty has its own gift";
    saga.m().StartLevel(4, D::HARD);
    EXPECT_FALSE(saga.m().GetMissionGiftGiven());
    ASSERT_EQ(saga.m().saveData().sagaLevelsGiftsGiven.size(), 1u);
    // The gift entry keeps the difficulty as text, "1" for HARD, unlike sagaLevelsCompleted, which
    // keeps a number.
    EXPECT_EQ(saga.m().saveData().sagaLevelsGiftsGiven[0].difficulty, "1");
    EXPECT_EQ(saga.m().saveData().sagaLevelsGiftsGiven[0].levelNumber, 3);
}

TEST(SagaGemUnlock, AnOldLevelOpensForItsPriceOnceAndShortGemsChangeNothing) {
    Saga saga;
    saga.Now(At(36));  // W = 10
    ShopSaveData::Load();
    const std::int32_t price = MissionsController::gemCostToUnlockMission();
    ASSERT_EQ(price, 100);
    // One gem short of the price. The refusal must leave the balance, the lock and the file alone,
    // so even the saga key is absent afterwards.
    ASSERT_TRUE(GemController::GiveGems(price - 1));
    EXPECT_FALSE(saga.m().UnlockLevelWithGems(7));
    EXPECT_EQ(GemController::Gems(), price - 1);
    EXPECT_FALSE(saga.m().LevelIdxIsUnlocked(7));
    EXPECT_FALSE(saga.store().hasKey(SagaSaveData::kKey));

    // 99 + 101 makes 200 gems, and the purchase leaves 100. That is exactly one more price, so a
    // second charge would succeed and show up as a balance of 0.
    ASSERT_TRUE(GemController::GiveGems(price + 1));
    EXPECT_TRUE(saga.m().UnlockLevelWithGems(7));
    EXPECT_EQ(GemController::Gems(), price);
    EXPECT_TRUE(saga.m().LevelIdxIsUnlocked(7));
    EXPECT_TRUE(saga.m().UnlockLevelWithGems(7)) << "already open";
    EXPECT_EQ(GemController::Gems(), price) << "no second charge";
    EXPECT_EQ(saga.m().saveData().sagaLevelsUnlocked.size(), 1u);

    // Both halves are on the file for the next start.
    saga.Restart();
    // The date itself survived Restart(); the call makes the new session take up its week.
    saga.Now(At(36));
    ShopSaveData::Load();
    EXPECT_EQ(GemController::Gems(), price);
    EXPECT_TRUE(saga.m().IsLevelUnlockedWithGems(7));
    EXPECT_TRUE(saga.m().LevelIdxIsUnlocked(7));
}

TEST(SagaGemUnlock, TheGemsAndTheUnlockLandInOneCommit) {
    Saga saga;
    ShopSaveData::Load();
    ASSERT_TRUE(GemController::GiveGems(300));
    // What each commit put on the file: a process killed after any of them must find the
    // gems spent exactly when the level is open.
    struct Landed {
        std::string gems, saga;
    };
    std::vector<Landed> landed;
    // The hook is static and captures locals by reference. It is therefore removed before the
    // first ASSERT, which could leave the function, and the result of the unlock waits in a
    // variable until then.
    platform::PrefsDatabase::afterCommit = [&](const std::string&) {
        // A separate store on the same database reads what has been committed, not values still
        // held by the saga's own store.
        platform::PreferencesStore file(saga.prefs->sharedDatabase());
        landed.push_back({file.getString(ShopSaveData::kKey), file.getString(SagaSaveData::kKey)});
    };
    const bool unlocked = saga.m().UnlockLevelWithGems(3);
    platform::PrefsDatabase::afterCommit = nullptr;
    ASSERT_TRUE(unlocked);
    ASSERT_EQ(landed.size(), 1u) << "one commit for the whole operation";
    EXPECT_EQ(Json::parse(landed[0].gems).value("gems", -1), 200);
    EXPECT_EQ(Json::parse(landed[0].saga)["sagaLevelsUnlocked"], Json::parse(R"([{"levelNumber":3}])"));
}

// --- the record

TEST(SagaRecord, TheWrittenTextReadsBackToTheSameRecord) {
    SagaSaveData record;
    // Values the game would not normally write: a negative level number, a quote inside a text, an
    // empty text. The record must carry them through unchanged, with no range check on the way.
    record.sagaLevelsCompleted = {{12, 1}, {1, 0}, {-4, 2}};
    record.sagaLevelsGiftsGiven = {{12, "1"}, {3, "x\"y"}, {4, ""}};
    record.sagaLevelsUnlocked = {{0}, {399}};
    const std::string text = record.ToJson();
    // With exceptions switched off, bad text yields a discarded value, for which is_object() is
    // false, so a failure is reported along with the text.
    ASSERT_TRUE(Json::parse(text, nullptr, false).is_object()) << text;
    SagaSaveData back;
    ASSERT_TRUE(back.FromJson(text));
    EXPECT_EQ(back.ToJson(), text);
    EXPECT_EQ(back.sagaLevelsGiftsGiven[1].difficulty, "x\"y");
    EXPECT_EQ(SagaSaveData().ToJson(), R"({"sagaLevelsCompleted":[],"sagaLevelsGiftsGiven":[],"sagaLevelsUnlocked":[]})");
}

TEST(SagaRecord, ProgressSurvivesARestartInItsStoredForm) {
    Saga saga;
    saga.m().StartLevel(12, D::HARD);
    saga.m().LevelCompleted();
    // Still refers to level 12 on HARD, since winning a level leaves it the current one until the
    // next StartLevel().
    saga.m().SetMissionGiftGiven();
    saga.m().StartLevel(1, D::NORMAL);
    saga.m().LevelCompleted();
    ShopSaveData::Load();
    ASSERT_TRUE(GemController::GiveGems(100));
    ASSERT_TRUE(saga.m().UnlockLevelWithGems(4));

    const Json stored = Json::parse(saga.store().getString(SagaSaveData::kKey));
    // Comparing parsed values ignores spacing and member order but not array order: level 12
    // stands before level 1 because it was won first.
    EXPECT_EQ(stored, Json::parse(R"({"sagaLevelsCompleted":[{"levelNumber":12,"highestDifficulty":1},
        {"levelNumber":1,"highestDifficulty":0}],"sagaLevelsGiftsGiven":[{"levelNumber":12,"difficulty":"1"}],
        "sagaLevelsUnlocked":[{"levelNumber":4}]})"));

    saga.Restart();
    EXPECT_EQ(saga.m().GetFinishedLevelnum(), 2);
    EXPECT_EQ(saga.m().GetMissionCompletion(12).HighestDifficultyCompletedAt, D::HARD);
    EXPECT_TRUE(saga.m().IsLevelUnlockedWithGems(4));
    saga.m().StartLevel(12, D::HARD);
    EXPECT_TRUE(saga.m().GetMissionGiftGiven());
    EXPECT_EQ(saga.m().GetCurrentLevel(), 12);
}

TEST(SagaRecord, StoredTextsReadAsFarAsTheyMakeSense) {
    struct Case {
        const char* text;
        std::int32_t finished;
        std::int32_t unlocks;
        bool keptAside;
    };
    // A text that is not a JSON object is set aside whole, and that includes the valid array
    // [1,2]. Inside an object, unusable entries are dropped, repeated level numbers merge into
    // one, and a missing difficulty is accepted.
    for (const Case& c : std::vector<Case>{
             {"{broken", 0, 0, true},
             {"[1,2]", 0, 0, true},
             {R"({"sagaLevelsCompleted":[{"levelNumber":3,"highestDifficulty":9},{"levelNumber":"x"},7]})", 1, 0,
              false},
             {R"({"sagaLevelsCompleted":[{"levelNumber":3},{"levelNumber":3,"highestDifficulty":2}]})", 1, 0, false},
             {R"({"sagaLevelsUnlocked":[{"levelNumber":5},{"levelNumber":5},{"levelNumber":6}]})", 0, 2, false},
             // The form the game writes, with repeats and a difficulty out of range.
             {R"({"sagaLevelsCompleted":[{"levelNumber":3,"highestDifficulty":9},{"levelNumber":3,"highestDifficulty":1}],"sagaLevelsGiftsGiven":[],"sagaLevelsUnlocked":[{"levelNumber":5},{"levelNumber":5}]})",
              1, 1, false},
             // The same members spaced out and in another order.
             {R"({ "sagaLevelsUnlocked": [ {"levelNumber": 5} ], "sagaLevelsCompleted": [ {"highestDifficulty": 1, "levelNumber": 3} ] })",
              1, 1, false},
             {"{}", 0, 0, false}}) {
        Saga saga;
        saga.store().setString(SagaSaveData::kKey, c.text);
        // Restart() throws the store away, so the planted text has to be on the file before it.
        ASSERT_TRUE(saga.store().save().ok());
        saga.Restart();
        EXPECT_EQ(saga.m().GetFinishedLevelnum(), c.finished) << c.text;
        EXPECT_EQ(saga.m().saveData().sagaLevelsUnlocked.size(), static_cast<std::size_t>(c.unlocks)) << c.text;
        for (const auto& done : saga.m().saveData().sagaLevelsCompleted)
            EXPECT_LE(done.highestDifficulty, 2) << c.text;
        // A win saves the record; an unreadable text is still there under its own key.
        saga.m().StartLevel(2, D::NORMAL);
        saga.m().LevelCompleted();
        platform::PreferencesStore reread(saga.prefs->sharedDatabase());
        // Checked after a win has saved a new record, which is the moment at which the unreadable
        // text could have been lost.
        EXPECT_EQ(reread.hasKey(std::string(SagaSaveData::kKey) + "_broken"), c.keptAside) << c.text;
        if (c.keptAside) {
            EXPECT_EQ(reread.getString(std::string(SagaSaveData::kKey) + "_broken"), c.text);
        }
        EXPECT_TRUE(Json::parse(reread.getString(SagaSaveData::kKey), nullptr, false).is_object()) << c.text;
    }
}

}  // namespace
}  // namespace ardenfall
