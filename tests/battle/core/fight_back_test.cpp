// Stored replays: the record and the replay index in the preferences store.
#include "battle/core/match/fight_back.h"

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "battle/core/match/fight_back_list.h"
#include "battle/core/match/fight_back_read.h"
#include "platform/prefs/preferences_store.h"
#include "services/qv_callback.h"
#include "tests/platform/temp_dir.h"

using namespace ardenfall;
using nlohmann::json;

namespace {

// Saves match records into a preferences database in a temporary directory and checks both things
// a save leaves there: the record's text under its own key and its entry in the replay index. The
// store, clock, user id and commit hook are static, so the fixture installs them before each test,
// clears them afterwards and makes the index list forget what it holds. Tests move time by
// changing `now`, and use Reopen when a check must see the database and not the state in memory.
// The last two tests need no store and call the sharing rule and the time conversion directly.
const std::string kBuild = R"({"HandType":0,"Team":1,"teamPlayerId":1,"UnitType":6})";
// 2026-12-30T22:48:39Z
constexpr std::int64_t kMoment = 1798670919;

// A store of its own, the replays kept in it, a fixed clock and user id; commits counted.
class FightBackTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefs = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(home.path() / "prefs.db"));
        FightBack::store = prefs.get();
        // The index list is static and outlives a fixture, so entries loaded by an earlier test
        // have to go before this one saves.
        FightBackList::Forget();
        FightBack::userId = [] { return std::string("u9"); };
        // The lambda reads `now` when it is called, so a test that adds to `now` moves the clock
        // for the next save.
        FightBack::clock = [this] { return std::chrono::system_clock::time_point(std::chrono::seconds(now)); };
        // Installed after the database is opened, so nothing committed while opening it in SetUp
        // enters the count.
        platform::PrefsDatabase::afterCommit = [this](const std::string&) { ++commits; };
    }
    // The clock and commit hooks capture this fixture and the store pointer points into it. Left
    // in place, they would dangle once the fixture is destroyed.
    void TearDown() override {
        platform::PrefsDatabase::afterCommit = nullptr;
        FightBack::clock = nullptr;
        FightBack::userId = nullptr;
        FightBack::store = nullptr;
        FightBackList::Forget();
    }
    // The store as a new start of the game reads it.
    void Reopen() {
        // The old store is destroyed before the same file is opened again. A plain assignment
        // would build the new store while the old one still lived.
        prefs.reset();
        prefs = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(home.path() / "prefs.db"));
        // The pointer set in SetUp dangles after the reset, so it has to follow the new store
        // before anything saves.
        FightBack::store = prefs.get();
        FightBackList::Forget();
    }
    // Leaves id and fightTime unset; SaveData fills them in from the user id and the clock.
    FightBack Match(std::int32_t gameTime) {
        FightBack r;
        r.gameTime = gameTime;
        r.p1 = {{"username", "Ann"}};
        r.p2 = {{"username", "Bo"}};
        r.AddData(3, {kBuild});
        return r;
    }
    // Parses the text in the store, not the list in memory. With no readable index the parse
    // throws and the test fails.
    json Index() const { return json::parse(prefs->getString(FightBackList::kKey)); }

    // Declared before `prefs`, so it is destroyed after it: the directory outlives the store that
    // has its file there.
    platform_test::TempDir home;
    std::unique_ptr<platform::PreferencesStore> prefs;
    std::int64_t now = kMoment;
    int commits = 0;
};

TEST_F(FightBackTest, ARecordIsStoredWholeInItsKeyOrderWithItsVersionAndTime) {
    FightBack r = Match(75);
    // Another device's command with a byte that is not UTF-8 still saves.
    r.AddData(4, {std::string("{\"HandType\":6,\"x\":\"\xff\"}")});
    // A frame with an empty command list leaves no entry: below, frameid5 is absent from the text
    // and GetData(5) is null.
    r.AddData(5, {});
    r.p2 = json::object();  // the other player never became known
    r.SaveData();
    // The id is the user id followed by the clock's seconds, here u91798670919.
    EXPECT_EQ(r.id, "u9" + std::to_string(kMoment));
    EXPECT_EQ(r.fightTime, "2026-12-30T22:48:39Z");
    const std::string text = prefs->getString("FightBack" + r.id);
    const char* keys[] = {"version", "map", "fightData", "p1", "p2", "surrender", "surrenderframe", "surrenderTeam",
                          "gameTime", "res", "extralGold", "levelModel", "id", "teamid", "fightTime"};
    // Each search starts where the previous key was found, so a key written earlier than its place
    // in the list is missed and fails the test.
    std::size_t at = 0;
    for (const char* key : keys) {
        const std::size_t found = text.find(std::string("\"") + key + "\":", at);
        ASSERT_NE(found, std::string::npos) << key << " missing or out of order in " << text;
        at = found;
    }
    const json saved = json::parse(text);
    EXPECT_EQ(saved["version"], QvCallback::onlineVesion);
    EXPECT_TRUE(saved["fightData"].contains("frameid3"));
    EXPECT_FALSE(saved["fightData"].contains("frameid5"));
    // An empty player object is written as null, and its name in the index becomes an empty
    // string.
    EXPECT_TRUE(saved["p2"].is_null());
    ASSERT_NE(r.GetData(3), nullptr);
    EXPECT_EQ(r.GetData(5), nullptr);

    const json index = Index();
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(index[0]["id"], r.id);
    EXPECT_EQ(index[0]["fightTime"], "2026-12-30T22:48:39Z");
    EXPECT_EQ(index[0]["p1name"], "Ann");
    EXPECT_EQ(index[0]["p2name"], "");
    EXPECT_EQ(index[0]["gameTime"], 75);
    EXPECT_EQ(commits, 1) << "the record and its index entry land in one commit";

    // It reads back as stored, through a new start.
    Reopen();
    const FightBackRead read = ReadStoredFightBack(*prefs, "latest");
    ASSERT_TRUE(read.record) << read.problem;
    EXPECT_EQ(read.record->ToJson(), r.ToJson());
}

TEST_F(FightBackTest, MatchesKeptAtDifferentSecondsOrInOneGetTheirOwnKeys) {
    FightBack a = Match(10), b = Match(20), c = Match(30);
    a.SaveData();
    now += 1;
    b.SaveData();
    // User id and second alone would give c the id of b, and c would overwrite b's record. The
    // save has to pick another id.
    c.SaveData();  // the same second as b
    EXPECT_NE(a.id, b.id);
    EXPECT_NE(b.id, c.id);
    for (const FightBack* r : {&a, &b, &c}) EXPECT_TRUE(prefs->hasKey("FightBack" + r->id)) << r->id;
    EXPECT_EQ(Index().size(), 3u);
}

TEST_F(FightBackTest, TheNewestFiftyAreKeptAndTheOldestGoesWithItsRecordInOneCommit) {
    std::vector<std::string> ids;
    for (int i = 0; i < 51; ++i) {
        FightBack r = Match(i);
        // One second per save keeps the ids distinct through the clock alone.
        now += 1;
        // The counter runs over the whole test, so the difference isolates one save. On the 51st,
        // that single commit covers the new record, the index and the removal of the oldest
        // record.
        const int before = commits;
        r.SaveData();
        ids.push_back(r.id);
        EXPECT_EQ(commits - before, 1) << "save " << i;
    }
    const json index = Index();
    ASSERT_EQ(index.size(), FightBackList::kMaxKept);
    // Oldest first: with 51 saves and 50 kept, ids[0] is gone and ids[1] leads.
    EXPECT_EQ(index.front()["id"], ids[1]);
    EXPECT_EQ(index.back()["id"], ids[50]);
    EXPECT_FALSE(prefs->hasKey("FightBack" + ids[0]));
    EXPECT_TRUE(prefs->hasKey("FightBack" + ids[1]));
    Reopen();
    EXPECT_FALSE(prefs->hasKey("FightBack" + ids[0])) << "the deletion was committed";
    // The index key starts with the same prefix as the records, hence one more than the 50
    // records.
    EXPECT_EQ(prefs->keysStartingWith("FightBack").size(), 1u + FightBackList::kMaxKept);
}

TEST_F(FightBackTest, ATenMinuteRecordIsSavedInOneCommitAndReadsBack) {
    FightBack r;
    r.gameTime = 600;
    // 12000 frames in 600 seconds is 20 a second with a command in each, and the reader's default
    // limits have to admit them all.
    for (int frame = 1; frame <= 12000; ++frame) r.AddData(frame, {kBuild});
    r.SaveData();
    EXPECT_EQ(commits, 1);
    Reopen();
    const FightBackRead read = ReadStoredFightBack(*prefs, r.id);
    ASSERT_TRUE(read.record) << read.problem;
    EXPECT_EQ(read.record->fightData.size(), 12000u);
    EXPECT_EQ(read.refusedCommands, 0);
}

TEST_F(FightBackTest, AnIndexOfAnOlderVersionKeepsItsEntriesAndLosesTheirRecords) {
    const int current = QvCallback::onlineVesion;
    // An outdated entry stays listed with its figures readable, while LoadData deletes the record
    // it points to.
    const json entry = {{"teamid", 1},           {"version", current - 1}, {"id", "old1"}, {"gameTime", 40},
                        {"fightBackLevelMode", 0}, {"fightTime", "2026-01-02T03:04:05Z"},  {"p1name", "A"},
                        {"p2name", "B"},           {"res", 12}};
    json same = entry;
    same["id"] = "new1";
    same["version"] = current;
    json unversioned = entry;
    unversioned["id"] = "plain";
    unversioned.erase("version");  // counts as the current version
    // Four elements go in and three come out, because the null one is dropped.
    prefs->setString(FightBackList::kKey, json::array({entry, nullptr, same, unversioned}).dump());
    // Only the presence of these keys is checked, so an empty object will do as the record.
    for (const char* id : {"old1", "new1", "plain"}) prefs->setString(std::string("FightBack") + id, "{}");
    // Commits the prepared state first, so that after Reopen a missing FightBackold1 can only come
    // from a deletion that was committed too.
    ASSERT_TRUE(prefs->save());

    FightBackList::LoadData();
    ASSERT_EQ(FightBackList::fightBacks.size(), 3u);
    EXPECT_FALSE(FightBackList::fightBacks[0].IsCurrent());
    EXPECT_EQ(FightBackList::fightBacks[0].res, 12);
    EXPECT_EQ(FightBackList::fightBacks[0].fightTime, "2026-01-02T03:04:05Z");
    EXPECT_FALSE(prefs->hasKey("FightBackold1"));
    EXPECT_TRUE(prefs->hasKey("FightBacknew1"));
    EXPECT_TRUE(prefs->hasKey("FightBackplain"));
    Reopen();
    EXPECT_FALSE(prefs->hasKey("FightBackold1")) << "the deletion was committed";
}

TEST_F(FightBackTest, NoIndexOrANullOneIsAnEmptyList) {
    for (const char* text : {"", "null"}) {
        // Clears the list and its loaded flag, so the second round cannot pass on what the first
        // one left.
        FightBackList::Forget();
        prefs->setString(FightBackList::kKey, text);
        FightBackList::LoadData();
        EXPECT_TRUE(FightBackList::isLoad);
        EXPECT_TRUE(FightBackList::fightBacks.empty()) << text;
        EXPECT_FALSE(prefs->hasKey(std::string(FightBackList::kKey) + "_broken")) << text;
    }
}

TEST_F(FightBackTest, AnUnreadableIndexIsKeptAsideAndRebuiltFromTheRecords) {
    FightBack a = Match(10), b = Match(20), c = Match(30);
    for (FightBack* r : {&a, &b, &c}) {
        // Distinct moments give the rebuilt index a definite order from oldest to newest.
        now += 60;
        r->SaveData();
    }
    prefs->setString(FightBackList::kKey, "[{");  // cut off
    ASSERT_TRUE(prefs->save());
    // Drops the intact list still in memory, so the next save has to deal with the cut-off text.
    Reopen();

    FightBack d = Match(40);
    now += 60;
    d.SaveData();
    // The unreadable text is kept unchanged under a second key; the rebuilt index takes the
    // original key.
    EXPECT_EQ(prefs->getString(std::string(FightBackList::kKey) + "_broken"), "[{");
    const json index = Index();
    ASSERT_EQ(index.size(), 4u);
    const FightBack* order[] = {&a, &b, &c, &d};
    // The entries for a, b and c can only come from their stored records, and d follows as the
    // newest.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(index[i]["id"], order[i]->id) << i;
        EXPECT_EQ(index[i]["gameTime"], order[i]->gameTime) << i;
        EXPECT_EQ(index[i]["p1name"], "Ann") << i;
    }
}

// Sharing needs all three: no surrender, at least 120 seconds, and a result above zero.
TEST(FightBackShareTest, OnlyALongWonMatchWithoutSurrenderMayBeShared) {
    struct Case {
        bool surrender;
        std::int32_t gameTime;
        std::int32_t res;
        bool can;
    } cases[] = {
        {false, 120, 16, true},  // two minutes exactly
        {false, 119, 16, false},
        {true, 300, 16, false},
        {false, 300, 0, false},  // unrated
        {false, 300, -16, false},
    };
    for (const Case& c : cases) {
        FightBack r;
        r.surrender = c.surrender;
        r.gameTime = c.gameTime;
        r.res = c.res;
        EXPECT_EQ(r.CanShare(), c.can) << c.surrender << " " << c.gameTime << " " << c.res;
    }
}

TEST(FightBackTimeTest, TheKeptMomentReadsBackToTheSameSecond) {
    // Second 0 also shows that a valid zero differs from a failed parse, which gives an empty
    // result.
    for (const std::int64_t s : {std::int64_t{0}, std::int64_t{951782400} /* 2000-02-29 */, kMoment}) {
        const std::string text = FormatFightTime(std::chrono::system_clock::time_point(std::chrono::seconds(s)));
        EXPECT_EQ(ParseFightTime(text), s) << text;
    }
    // A literal text, because a formatter and parser that shared the same error would still pass
    // the round trip above.
    EXPECT_EQ(FormatFightTime(std::chrono::system_clock::time_point(std::chrono::seconds(kMoment))),
              "2026-12-30T22:48:39Z");
    // In turn: no closing Z, a space in place of the T, a day the calendar lacks, and no text.
    for (const char* bad : {"2026-12-30T22:48:39", "2026-12-30 22:48:39Z", "2026-02-30T00:00:00Z", ""})
        EXPECT_FALSE(ParseFightTime(bad)) << bad;
}

}  // namespace
