// The publisher user record in the preferences store, over faked days.
#include "services/user_data.h"

#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "services/gtools.h"
#include "services/qv_callback.h"

using namespace ardenfall;

namespace {

using Ordered = nlohmann::ordered_json;

// Runs UserData against a preferences database in a temporary file, with Gtools::clock replaced so
// that a test changes the day by assigning `today`. Store seeds the JSON record under
// "qvcalldata", UserData::Load takes it into static fields, and Stored parses back what the store
// then holds. Restart acts as a new process: it drops the store and the static fields and opens
// the same file again. UserData, QvCallback, Gtools and GamePrefs are shared by the whole test
// program, so the fixture sets them before each test and takes its store and clock out afterwards.
class UserDataRecord : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run in parallel from opening each
        // other's database.
        file_ = std::filesystem::temp_directory_path() /
                ("user_data_" + std::to_string(::getpid()) + "_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
        // A file left by an aborted run would otherwise be loaded as an earlier record and spoil
        // the first-run test.
        Remove();
        Open();
        UserData::Reset();
        QvCallback::Reset();
        // The lambda reads `today` at each call, so assigning the field is enough to move the
        // clock. It holds `this`, which is why TearDown clears it.
        Gtools::clock = [this] { return today; };
    }
    void TearDown() override {
        // GamePrefs holds a plain pointer to the store, so it has to let go before the store is
        // destroyed.
        GamePrefs::setStore(nullptr);
        prefs.reset();
        Gtools::clock = nullptr;
        Gtools::randomBelow = nullptr;
        UserData::Reset();
        Remove();
    }
    void Open() {
        prefs = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(file_));
        GamePrefs::setStore(prefs.get());
    }
    // A new process over the same file.
    void Restart() {
        // Nothing is saved here on the test's behalf. The clock and QvCallback keep their values,
        // so only the user record starts over.
        GamePrefs::setStore(nullptr);
        prefs.reset();
        UserData::Reset();
        Open();
    }
    void Remove() {
        // The empty suffix is the database itself; the other two are SQLite's write-ahead log and
        // shared-memory files. Removing a file that does not exist is no error.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file_.string() + suffix);
    }
    // The ordered type keeps the keys as they stand in the text. Plain nlohmann::json would sort
    // them, and the key order test could then not see the stored order.
    Ordered Stored() const { return Ordered::parse(prefs->getString("qvcalldata")); }
    void Store(const nlohmann::json& record) {
        prefs->setString("qvcalldata", record.dump());
        (void)prefs->save();
    }

    // 10 March 2026 is day 69 of the year (31 + 28 + 10), the number the login tests below rely
    // on.
    LocalDateTime today{2026, 3, 10, 12, 0, 0, 0};
    std::unique_ptr<platform::PreferencesStore> prefs;

private:
    std::filesystem::path file_;
};

// The first run stores the whole record, its keys in their order, with one login day.
TEST_F(UserDataRecord, FirstRunCreatesTheRecordWithEveryKeyInOrder) {
    UserData::Load();
    ASSERT_TRUE(UserData::isLoaded);
    const Ordered saved = Stored();
    std::vector<std::string> keys;
    for (auto& [key, value] : saved.items()) keys.push_back(key);
    const std::vector<std::string> expected = {
        "Userid",        "Usercode",        "Username",       "Wxquery",      "Wxclickid",     "WxRegisterSystem",
        "AdvSceneid",    "JumpState",       "LoginDays",      "LastDays",     "LoginNums",     "BattlePoints",
        "FinishBattleNum", "FailedBattleNum", "SharedBNum",   "TotalCharge",  "NoRepeatForever", "NoRepeatDay",
        "VersionFlag",   "FSceneDelayed",   "PayNum",         "UserExtratype", "wxInviteNum",  "wxShareVersion",
        "wxInviteData",  "wxOpenid",        "HasLogined",     "IsAdult",      "LastLoginDate"};
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(UserData::IsFirstLogin);
    EXPECT_EQ(saved["VersionFlag"], 2);
    EXPECT_EQ(saved["LoginNums"], 1);
    EXPECT_EQ(saved["LoginDays"], today.dayOfYear());
    EXPECT_EQ(saved["LastDays"], today.dayOfYear());
    EXPECT_EQ(saved["IsAdult"], 1);
    EXPECT_EQ(saved["HasLogined"], 0);
    EXPECT_EQ(saved["LastLoginDate"], "20260310");
    EXPECT_FALSE(saved["Userid"].get<std::string>().empty());
}

// Two runs on one day, then a run on the next day, each a new process over the same file.
TEST_F(UserDataRecord, LoginDaysAreCountedAcrossRunsOnFakedDays) {
    UserData::Load();
    UserData::AddReportId(UserData::NoRepeatDay, 12);
    UserData::Save();
    const std::string firstUserid = Stored()["Userid"];

    Restart();
    today.hour = 20;
    // The raw text is compared, so even a rewrite with equal values in another form would show.
    const std::string before = prefs->getString("qvcalldata");
    EXPECT_FALSE(UserData::LoadQvcallKey()) << "the same day changes nothing at load";
    // Load is bypassed here to see the return value of LoadQvcallKey, so the flag is set by hand;
    // without it the Save below would be dropped.
    UserData::isLoaded = true;
    EXPECT_EQ(prefs->getString("qvcalldata"), before);
    EXPECT_EQ(UserData::LoginNums, 1);
    EXPECT_FALSE(UserData::IsFirstLogin);
    EXPECT_EQ(UserData::NoRepeatDay, "#12#");
    // The id was added through NoRepeatDay, and after a load HaveReportedId has to answer for it
    // as well.
    EXPECT_TRUE(UserData::HasReportId(UserData::HaveReportedId, 12));
    Gtools::randomBelow = [](std::uint32_t) { return 999u; };
    UserData::Save();
    EXPECT_NE(Stored()["Userid"], firstUserid) << "every run writes a user id of its own";

    Restart();
    today = {2026, 3, 11, 9, 0, 0, 0};
    // No Save follows, so the new values in the store were written by the load itself. Day 69
    // becomes 70 in LastDays, while LoginDays stays at the first login's day.
    EXPECT_TRUE(UserData::LoadQvcallKey());
    EXPECT_EQ(Stored()["LoginNums"], 2);
    EXPECT_EQ(Stored()["NoRepeatDay"], "");
    EXPECT_EQ(Stored()["LastDays"], 70);
    EXPECT_EQ(Stored()["LoginDays"], 69);
}

// A stored record against today: is it a new login day?
TEST_F(UserDataRecord, NewLoginDayAcrossYearEndsAndYears) {
    struct Case {
        const char* what;
        nlohmann::json record;
        LocalDateTime today;
        int loginNums;
        bool newDay;
        // Members are initialised in order, so newDay must stay declared above this. One case
        // gives the value itself: with LoginNums 0 on the same date the list is emptied although
        // the day is not new.
        bool listKept = !newDay;
    };
    // LastLoginDate decides where day numbers cannot. 9 April 2024 and 10 April 2025 are both day
    // 100, yet the second is a new login day. Without the date, a stored 366 read on day 1 passes
    // for the same day.
    const std::vector<Case> cases = {
        {"older record: day 365, then day 2", {{"LoginDays", 300}, {"LastDays", 365}, {"LoginNums", 4}},
         {2026, 1, 2}, 5, true},
        {"older record: day 366, then day 1 reads as the same day",
         {{"LoginDays", 300}, {"LastDays", 366}, {"LoginNums", 4}}, {2025, 1, 1}, 4, false},
        {"31 Dec of a leap year, then 1 Jan",
         {{"LoginDays", 300}, {"LastDays", 366}, {"LoginNums", 4}, {"LastLoginDate", "20241231"}}, {2025, 1, 1}, 5,
         true},
        {"31 Dec of a common year, then 1 Jan",
         {{"LoginDays", 300}, {"LastDays", 365}, {"LoginNums", 4}, {"LastLoginDate", "20251231"}}, {2026, 1, 1}, 5,
         true},
        {"the same day of the year, a year later",
         {{"LoginDays", 100}, {"LastDays", 100}, {"LoginNums", 4}, {"LastLoginDate", "20240409"}}, {2025, 4, 10}, 5,
         true},
        {"the same date", {{"LoginDays", 100}, {"LastDays", 100}, {"LoginNums", 4}, {"LastLoginDate", "20250410"}},
         {2025, 4, 10}, 4, false},
        {"no login counted yet, today: starts over",
         {{"LoginDays", 69}, {"LastDays", 69}, {"LoginNums", 0}, {"LastLoginDate", "20260310"}}, {2026, 3, 10}, 1,
         false, false},
        {"no login counted yet, a later day: only the new day",
         {{"LoginDays", 69}, {"LastDays", 69}, {"LoginNums", 0}, {"LastLoginDate", "20260310"}}, {2026, 3, 12}, 1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserData::Reset();
        nlohmann::json record = c.record;
        record["VersionFlag"] = 2;
        record["HasLogined"] = 1;
        record["NoRepeatDay"] = "#7#";
        Store(record);
        today = c.today;
        UserData::Load();
        EXPECT_EQ(UserData::LoginNums, c.loginNums);
        EXPECT_FALSE(UserData::IsFirstLogin);
        EXPECT_EQ(UserData::NoRepeatDay, c.listKept ? "#7#" : "");
        // LastDays has to match today only after a new day; the older record with 366 counts as
        // the same day on day 1, where the numbers differ.
        if (c.newDay) {
            EXPECT_EQ(Stored()["LastDays"], c.today.dayOfYear());
        }
    }
}

// Fields whose stored form asks for more than a copy.
TEST_F(UserDataRecord, StoredValuesThatReadOtherwise) {
    // VersionFlag and HasLogined are left out on purpose, to see what a load makes of missing
    // keys.
    Store({{"LoginDays", 69}, {"LastDays", 69}, {"LoginNums", 2}, {"LastLoginDate", "20260310"},
           {"FinishBattleNum", -5}, {"FailedBattleNum", -5}, {"FSceneDelayed", 7.3}, {"TotalCharge", 1e20},
           {"PayNum", 3.9}, {"Usercode", ""}, {"wxInviteData", ""}, {"nickname", "Ash"}});
    UserData::Usercode = "kept";
    UserData::Load();
    EXPECT_EQ(UserData::VersionFlag, 1) << "a record without the key is an older one";
    // Only the finished count is raised to zero; the failed count keeps its -5. HasLogined stays 0
    // because no finished battle is left to imply it.
    EXPECT_EQ(UserData::FinishBattleNum, 0);
    EXPECT_EQ(UserData::FailedBattleNum, -5);
    EXPECT_EQ(UserData::HasLogined, 0);
    EXPECT_FLOAT_EQ(UserData::FSceneDelayed, 7.3f);
    // 1e20 does not fit 32 bits and reads as the smallest value, not the largest. The 3.9 below
    // just loses its fraction.
    EXPECT_EQ(UserData::TotalCharge, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(UserData::PayNum, 3);
    EXPECT_EQ(UserData::Usercode, "kept") << "an empty stored code does not clear one";
    const Ordered saved = Stored();
    // The seeded record had no such key, so finding it shows that the load wrote the record back.
    EXPECT_EQ(saved["VersionFlag"], 1);
    EXPECT_FLOAT_EQ(saved["FSceneDelayed"].get<float>(), 7.3f);
    EXPECT_EQ(saved["nickname"], "Ash") << "keys the game does not know are kept";
}

// An earlier build's battle count moves to its key once; a battle count implies the play menu was seen.
TEST_F(UserDataRecord, OlderKeysMoveOnceAndBattlesMarkTheMenuSeen) {
    Store({{"finishedBattles", 3}, {"FSceneDelayed", 2.5}});
    UserData::Load();
    EXPECT_EQ(UserData::FinishBattleNum, 3);
    EXPECT_EQ(UserData::HasLogined, 1);
    Ordered saved = Stored();
    EXPECT_EQ(saved["FinishBattleNum"], 3);
    EXPECT_EQ(saved["HasLogined"], 1);
    // With the old key gone, a second load has nothing to move, and the count stays 3 after the
    // restart below.
    EXPECT_FALSE(saved.contains("finishedBattles"));

    Restart();
    UserData::Load();
    EXPECT_EQ(UserData::FinishBattleNum, 3);
    EXPECT_FLOAT_EQ(UserData::FSceneDelayed, 2.5f);
}

TEST_F(UserDataRecord, BattleResultsCountAndAlwaysSave) {
    struct Case {
        int state;
        bool needadded;
        int finished, failed;
    };
    // State 1 counts as finished only with needadded, state 3 counts as failed either way, and 0
    // and 7 count nothing.
    const Case cases[] = {{0, true, 0, 0}, {1, true, 1, 0}, {1, false, 0, 0}, {2, false, 0, 1},
                          {3, false, 0, 1}, {3, true, 0, 1}, {7, true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " needadded " << c.needadded);
        UserData::Reset();
        // Reset clears the fields and this clears the store; with either one left out, counts
        // would carry over from the previous case.
        prefs->deleteKey("qvcalldata");
        // There is no Load before this call, and a record must be stored even for states that
        // count nothing.
        UserData::SaveBattleState(c.state, c.needadded);
        EXPECT_EQ(Stored()["FinishBattleNum"], c.finished);
        EXPECT_EQ(Stored()["FailedBattleNum"], c.failed);
        EXPECT_EQ(UserData::GetBattlenum(), c.finished + c.failed);
    }
}

// A record that does not read is kept aside; the game starts afresh and saves a new one.
TEST_F(UserDataRecord, BrokenRecordIsKeptAsideAndAFreshOneSaved) {
    prefs->setString("qvcalldata", R"({"FSceneDelayed":2.5,)");
    UserData::Load();
    EXPECT_TRUE(UserData::isLoaded);
    // The 2.5 in the readable part of the text is not rescued; the field keeps its starting value.
    EXPECT_EQ(UserData::FSceneDelayed, -1.0f);
    EXPECT_EQ(prefs->getString("qvcalldata_broken"), R"({"FSceneDelayed":2.5,)");
    UserData::FSceneDelayed = 3.0f;
    UserData::Save();
    EXPECT_EQ(Stored()["FSceneDelayed"], 3.0);
    EXPECT_EQ(prefs->getString("qvcalldata_broken"), R"({"FSceneDelayed":2.5,)");
}

// Saves are dropped before the load, and a user id names the product, the channel and the time.
TEST_F(UserDataRecord, SavesWaitForTheLoadAndUserIdsAreComposed) {
    // Written now, the starting values would replace a stored record that had not been read yet.
    UserData::Save();
    EXPECT_FALSE(prefs->hasKey("qvcalldata"));
    QvCallback::Channel = "xvivo2";
    today = {2022, 11, 8, 0, 0, 1, 250};
    // The highest draw the caller allows makes the random part of the id predictable.
    Gtools::randomBelow = [](std::uint32_t bound) { return bound - 1; };
    EXPECT_EQ(UserData::GenerateUserid(), "88141250" "1000");
    // TearDown does not touch the channel, so it is put back here.
    QvCallback::Channel = "";
}

TEST(UserDataReportLists, IdsAreClosedByHashes) {
    std::string list;
    // Neighbours share one hash: "#12#" grows to "#12#345#", not "#12##345#".
    for (int id : {12, 345, 6789}) UserData::AddReportId(list, id);
    EXPECT_EQ(list, "#12#345#6789#");
    struct Case {
        int id;
        bool member;
    };
    // 1, 34 and 678 each begin a stored id, so a search without the closing hash would wrongly
    // find them.
    for (const Case c : {Case{12, true}, {345, true}, {6789, true}, {1, false}, {34, false}, {678, false}})
        EXPECT_EQ(UserData::HasReportId(list, c.id), c.member) << c.id;
    EXPECT_FALSE(UserData::HasReportId("#123#", 12)) << "a longer id is not a shorter one";
}

}  // namespace
