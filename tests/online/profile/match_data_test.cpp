// The online profile record: the first start, older and damaged records, the daily reset, the
// repair of unsettled battles, the per-version unlock and the user id.
#include "online/profile/match_data.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/online/profile/profile_fixture.h"
#include "tests/support/log_capture.h"

namespace profile_test {
namespace {

bool InAlphabet(const std::string& id) {
    // The empty check is needed because find_first_not_of also returns npos for an empty string,
    // which would then pass as valid.
    return !id.empty() && id.find_first_not_of(MatchData::chars) == std::string::npos;
}

using MatchDataTest = ProfileStores;

// The store is empty here, so the first Instance() call has to create the profile and write it
// without an explicit Save(). The date expected is the day after the fixture's 2025-03-14.
TEST_F(MatchDataTest, AFirstStartSavesANewProfileAndTenDefaultTeams) {
    MatchData& p = MatchData::Instance();
    EXPECT_TRUE(p.isLoad);
    EXPECT_TRUE(InAlphabet(p.userId));
    EXPECT_EQ(p.name, "id" + p.userId);
    EXPECT_EQ(p.score, 0);
    EXPECT_EQ(p.roomBattleNum, 5);
    EXPECT_EQ(p.nextDayTime, "2025-03-15");

    const OJson stored = Record(MatchData::kKey);
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored["userId"], p.userId);
    EXPECT_EQ(stored["isInitNewRole" + QvCallback::CurVersionid], true);
    EXPECT_EQ(stored["isInitTeam"], true);
    EXPECT_EQ(stored["nextDayTime"], "2025-03-15");
    EXPECT_EQ(Record(MatchData::kSingleRankKey), OJson::object());

    const OJson teams = Record(MatchData::kUnitTeamsKey);
    ASSERT_EQ(teams.size(), 10u);
    int i = 1;
    // OJson keeps members in stored order, so the running index also proves that the teams were
    // written from team1 to team10.
    for (const auto& [key, team] : teams.items()) {
        EXPECT_EQ(key, "team" + std::to_string(i));
        EXPECT_EQ(team["team"], key);
        EXPECT_EQ(team["type"], OJson({"MINER", "ZAZEVOVARO", "NONE", "NONE", "NONE", "NONE"}));
        // The number in the name runs from 1 to 5 twice: team5 gets 5, team6 gets 6 - 5 = 1 and
        // team10 gets 5.
        EXPECT_EQ(team["name"], "\u961f\u4f0d" + std::to_string(i > 5 ? i - 5 : i));
        ++i;
    }

    const std::string id = p.userId;
    Restart();
    EXPECT_EQ(MatchData::Instance().userId, id) << "the id is kept, not made anew";
}

TEST_F(MatchDataTest, TheDeveloperChannelStartsAt1000AndLoadsAt1800) {
    QvCallback::Channel = "demo";
    EXPECT_EQ(MatchData::Instance().score, 1000);
    // The first start saved a record, so this one takes the loading path, which gives 1800 on this
    // channel instead of the 1000 seen before.
    Restart();
    EXPECT_EQ(MatchData::Instance().score, 1800);
}

TEST_F(MatchDataTest, AnOlderRecordWithTheMisspeltScoresLoadsThem) {
    // The date lies after the fixture's today, so the daily reset stays out of this case. The name
    // is absent and has to be built from the id.
    Stored(MatchData::kKey, R"({"socre":640,"maxSocre":910,"userId":"Tarn7","nextDayTime":"2025-03-20"})");
    MatchData& p = MatchData::Instance();
    EXPECT_EQ(p.score, 640);
    EXPECT_EQ(p.maxScore, 910);
    // The rank goes with the score of 640, not with the maximum of 910: a score of 850 already
    // gives ELITE in TheProfileComesBackAsSaved.
    EXPECT_EQ(p.rank, Rank::SILVER);
    EXPECT_EQ(p.lastScore, 640);
    EXPECT_EQ(p.userId, "Tarn7");
    EXPECT_EQ(p.name, "idTarn7");
    // Written back under the right names.
    const OJson stored = Record(MatchData::kKey);
    EXPECT_EQ(stored["score"], 640);
    EXPECT_EQ(stored["maxScore"], 910);
    // Loading alone rewrites the record, since no Save() is called here, and the misspelt key must
    // not survive beside the right one.
    EXPECT_FALSE(stored.contains("socre"));
}

// The two numbers are what is expected after loading; the stored record starts from 3 and 4 in
// every case. `writtenAs` is the date in its year-month-day form, whatever form was stored.
struct DailyCase {
    const char* label;
    const char* nextDayTime;  // null: the member is absent
    std::int32_t roomBattleNum, todayTimes;
    const char* writtenAs;
};

class DailyReset : public ProfileStores, public ::testing::WithParamInterface<DailyCase> {};

// A stored date of today or earlier resets the counters to 5 and 0 and moves the date to tomorrow.
// A later date keeps 3 and 4, so "3/20/2025" is merely rewritten as "2025-03-20". Text that gives
// no date, such as month 13, resets like a past one, while an absent member gives 2 instead of 5.
TEST_P(DailyReset, ComesWhenTheStoredDateHasBegun) {
    const DailyCase& c = GetParam();
    OJson record = {{"userId", "Tarn7"}, {"roomBattleNum", 3}, {"todayTimes", 4}};
    // For null the key is left out altogether, which is a different case from an unreadable value.
    if (c.nextDayTime) record["nextDayTime"] = c.nextDayTime;
    Stored(MatchData::kKey, record.dump());
    MatchData& p = MatchData::Instance();
    EXPECT_EQ(p.roomBattleNum, c.roomBattleNum);
    EXPECT_EQ(p.todayTimes, c.todayTimes);
    EXPECT_EQ(p.nextDayTime, c.writtenAs);
    EXPECT_EQ(Record(MatchData::kKey)["nextDayTime"], c.writtenAs);
}

// Today is 2025-03-14, noon.
INSTANTIATE_TEST_SUITE_P(
    MatchData, DailyReset,
    ::testing::Values(DailyCase{"absent", nullptr, 2, 0, "2025-03-15"},
                      DailyCase{"tomorrow", "2025-03-15", 3, 4, "2025-03-15"},
                      DailyCase{"began this midnight", "2025-03-14", 5, 0, "2025-03-15"},
                      DailyCase{"long past", "2024-12-01", 5, 0, "2025-03-15"},
                      DailyCase{"old form, future", "3/20/2025", 3, 4, "2025-03-20"},
                      DailyCase{"old form, past", "1/5/2025", 5, 0, "2025-03-15"},
                      DailyCase{"Chinese old form, future", "2025/3/20", 3, 4, "2025-03-20"},
                      DailyCase{"Chinese old form, no such month", "2025/13/2", 5, 0, "2025-03-15"},
                      DailyCase{"unreadable", "next Tuesday", 5, 0, "2025-03-15"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "old
        // form, past" becomes "old_form__past". Labels must stay distinct after this replacement.
        std::string name = info.param.label;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(MatchDataTest, ABattleNeverSettledCountsAsLostAndEndsTheStreak) {
    struct Case {
        std::int32_t fight, win, lose, streak, expectLose, expectStreak;
    };
    // With 10 fights, 4 wins and 3 losses, three battles are unsettled: losses become 10 - 4 = 6
    // and the streak drops to 0. In the second case 4 + 6 already makes 10, so the streak of 2
    // stays.
    for (const Case& c : {Case{10, 4, 3, 2, 6, 0}, Case{10, 4, 6, 2, 6, 2}, Case{0, 0, 0, 0, 0, 0}}) {
        // Forgets the profile loaded for the previous case; otherwise Instance() would return it
        // and the new record would never be read.
        Restart();
        Stored(MatchData::kKey, OJson({{"fightTimes", c.fight},
                                       {"winTimes", c.win},
                                       {"loseTimes", c.lose},
                                       {"winRepeatedly", c.streak}})
                                    .dump());
        MatchData& p = MatchData::Instance();
        EXPECT_EQ(p.loseTimes, c.expectLose) << c.fight << "/" << c.win << "/" << c.lose;
        EXPECT_EQ(p.winRepeatedly, c.expectStreak) << c.fight << "/" << c.win << "/" << c.lose;
    }
}

TEST_F(MatchDataTest, ThePerVersionUnlockRunsOncePerVersion) {
    // Carries no "isInitNewRole" marker for the current version, so the unlock is still due.
    Stored(MatchData::kKey, R"({"userId":"Tarn7","maxLevel":11})");
    MatchData::Instance();
    for (UnitType kind : {UnitType::NOKTARIS, UnitType::VESPARO, UnitType::ZOMBIE_RISER})
        EXPECT_EQ(CampaignData::GetUnitUnlockedState(kind), 9) << to_string(kind);

    // Set back by hand, so that a second run of the unlock would show as 9 again.
    CampaignData::UpdateUnitUnlockedState(UnitType::NOKTARIS, 0);
    Restart();
    MatchData::Instance();
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(UnitType::NOKTARIS), 0) << "ran again after a restart";

    // The marker's key contains the version, so the one already stored does not count for this
    // version.
    QvCallback::CurVersionid = "2099.1.1";
    Restart();
    MatchData::Instance();
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(UnitType::NOKTARIS), 9) << "a new version runs it once more";
}

TEST_F(MatchDataTest, TheProfileComesBackAsSaved) {
    MatchData& p = MatchData::Instance();
    // 7 wins and 5 losses add up to the 12 fights; otherwise the repair of unsettled battles would
    // clear the streak of 3 on the next load.
    p.fightTimes = 12;
    p.winTimes = 7;
    p.loseTimes = 5;
    p.winRepeatedly = 3;
    p.score = 850;
    p.maxLevel = 4;
    p.shouldShowInArmory = UnitType::ARCHER;
    p.reNameNum = 2;
    p.name = "Tarn";
    p.userHead = "head03";
    p.serverid = 7;
    p.unlock_head = "head00,head03";
    p.mailData = "[]";
    p.roomBattleNum = 1;
    // The empty middle entry checks that splitting the joined text keeps three places and does not
    // close the gap.
    p.rankReceiveTime = {"2025-03", "", "2025-W11"};
    p.rankIsReceive = {1, 0, 1};
    p.lastLevelMode = LevelMode::GOLD_RUSH;
    p.lastGameMode = GameMode::CREATE_ROOM;
    p.spells = {Item::HEAL, Item::TESLA};
    p.nowMatchTeamIndex = 3;
    p.singleRankData["totalTime_NORMAL_3"] = 212.5;
    p.Save();
    // Neither value was assigned above: the maximum is raised to the score of 850, and the spell
    // count follows from the two spells.
    EXPECT_EQ(p.maxScore, 850);
    EXPECT_EQ(p.spellsNum, 2);
    const std::string text = plain->getString(MatchData::kKey);
    // A copy, because Restart() resets the singleton that `p` refers to.
    const MatchData saved = p;

    Restart();
    MatchData& q = MatchData::Instance();
    EXPECT_EQ(q.fightTimes, 12);
    EXPECT_EQ(q.winRepeatedly, 3);
    EXPECT_EQ(q.score, 850);
    EXPECT_EQ(q.lastScore, 850);
    EXPECT_EQ(q.rank, Rank::ELITE);
    EXPECT_EQ(q.shouldShowInArmory, UnitType::ARCHER);
    EXPECT_EQ(q.name, "Tarn");
    EXPECT_EQ(q.userId, saved.userId);
    EXPECT_EQ(q.unlock_head, "head00,head03");
    EXPECT_EQ(q.mailData, "[]");
    EXPECT_EQ(q.roomBattleNum, 1);
    EXPECT_EQ(q.rankReceiveTime, saved.rankReceiveTime);
    EXPECT_EQ(q.rankIsReceive, saved.rankIsReceive);
    EXPECT_EQ(q.lastLevelMode, LevelMode::GOLD_RUSH);
    EXPECT_EQ(q.lastGameMode, GameMode::CREATE_ROOM);
    EXPECT_EQ(q.spells, saved.spells);
    EXPECT_EQ(q.nowMatchTeamIndex, 3);
    EXPECT_EQ(q.spellsNum, 2);
    EXPECT_EQ(q.singleRankData["totalTime_NORMAL_3"], 212.5);
    q.Save();
    // Compares the whole text, so a field that is lost, reordered or formatted differently by a
    // load and save shows up even if it has no check of its own.
    EXPECT_EQ(plain->getString(MatchData::kKey), text) << "a second start saves the same text";
    const OJson stored = Record(MatchData::kKey);
    EXPECT_EQ(stored["rankReceiveTime"], "2025-03,,2025-W11");
    EXPECT_EQ(stored["rankIsReceive"], "1,0,1");
    EXPECT_EQ(stored["spells"], OJson({18, 20}));
}

TEST_F(MatchDataTest, AnUnreadableProfileIsKeptAsideAndItsIdRecovered) {
    test::LogCapture();
    struct Case {
        const char* text;
        const char* recovered;  // "" when the id did not survive
    };
    // The first two records break off after a complete id, the second with spaces around the
    // colon, so the id can still be read from the text. The third breaks off inside the id, and a
    // partial "ab" must not be taken for it.
    for (const Case& c : {Case{R"({"score":75,"userId":"Tarn7Q","name":"Ta)", "Tarn7Q"},
                          Case{"{\"score\":75, \"userId\" : \"Tarn8\" ,\"name\":", "Tarn8"},
                          Case{R"({"userId":"ab)", ""}}) {
        Restart();
        // Clears the "_broken" copy of the previous case too, so the check below can't pass on an
        // old one.
        plain->deleteAll();
        Stored(MatchData::kKey, c.text);
        // Created before Instance(), because the loss is logged during that first load.
        test::LoggerLines lines("online");
        MatchData& p = MatchData::Instance();
        EXPECT_EQ(plain->getString(std::string(MatchData::kKey) + "_broken"), c.text);
        EXPECT_GE(lines.Count(), 1u) << "the loss is logged";
        if (*c.recovered) {
            EXPECT_EQ(p.userId, c.recovered);
        } else {
            EXPECT_TRUE(InAlphabet(p.userId));
        }
        // The main key holds a readable profile again after the load, with the same id as in
        // memory.
        EXPECT_EQ(Record(MatchData::kKey)["userId"], p.userId);
    }
}

TEST_F(MatchDataTest, TheOtherUnreadableRecordsAreKeptAsideAndStartAfresh) {
    test::LogCapture();
    struct Case {
        const char* key;
        const char* text;
    };
    // "[1,2]" is valid JSON but not an object, and has to be treated like the two texts that break
    // off.
    for (const Case& c : {Case{MatchData::kSingleRankKey, R"({"totalTime_NORMAL_3":21)"},
                          Case{MatchData::kSingleRankKey, "[1,2]"},
                          Case{MatchData::kDeadEndlessKey, R"({"CurrentDay":4,"Gold":8)"}}) {
        Restart();
        plain->deleteAll();
        Stored(c.key, c.text);
        test::LoggerLines lines("online");
        MatchData& p = MatchData::Instance();
        EXPECT_EQ(plain->getString(std::string(c.key) + "_broken"), c.text) << c.key;
        EXPECT_GE(lines.Count(), 1u) << c.key;
        // Both records are checked each time: the damaged one falls back to its default, and the
        // other was never stored.
        EXPECT_EQ(p.singleRankData, OJson::object()) << c.key;
        EXPECT_EQ(p.matchDeadlessData, MatchDeadlessData()) << c.key;
    }
}

TEST_F(MatchDataTest, UserIdsComeFromTheSecureSourceWhateverTheClock) {
    // The fixture's clock reads `today` at each call, so the assignment takes effect at once.
    today = At(2022, 1, 1);  // before the old id epoch
    Restart();
    const std::string first = MatchData::Instance().userId;
    EXPECT_EQ(first.size(), 17u);
    EXPECT_TRUE(InAlphabet(first));

    std::set<std::string> ids;
    for (int i = 0; i < 10000; ++i) {
        std::string id = MatchData::GenerateUserid();
        ASSERT_TRUE(InAlphabet(id));
        ids.insert(std::move(id));
    }
    // The set drops duplicates, so one repeated id would leave fewer than 10000.
    EXPECT_EQ(ids.size(), 10000u);
}

TEST_F(MatchDataTest, ArrToStrJoinsWithCommas) {
    EXPECT_EQ(MatchData::ArrToStr(std::vector<std::string>{}), "");
    EXPECT_EQ(MatchData::ArrToStr(std::vector<std::string>{"a"}), "a");
    // An empty element still gets its place, hence two commas in a row and none at the end.
    EXPECT_EQ(MatchData::ArrToStr(std::vector<std::string>{"a", "", "c"}), "a,,c");
    EXPECT_EQ(MatchData::ArrToStr(std::vector<std::int32_t>{1, 0, -3}), "1,0,-3");
}

TEST_F(MatchDataTest, TheCooperativeRunComesBackAsSaved) {
    MatchData& p = MatchData::Instance();
    EXPECT_EQ(p.matchDeadlessData.Gold, 500);
    p.matchDeadlessData.CurrentDay = 4;
    p.matchDeadlessData.Difficulty = 1;
    p.matchDeadlessData.Gold = 830;
    p.matchDeadlessData.StatueHealthLost = 120.5f;
    // Three parallel lists, matched by index: the archer has lost 12 health and belongs to player
    // 1, the giant has lost 300 and belongs to player 2. The stored form is one object per unit
    // instead.
    p.matchDeadlessData.units = {{UnitType::ARCHER, UnitType::GIANT}, {12.0f, 300.0f}, {1, 2}};
    p.matchDeadlessData.unitsSeen.units = {UnitType::ZOMBIE_RISER};
    p.SaveDeadEndless();
    // Saving also leaves the stored text in `matchDeadlessDatas`, so the two must be identical.
    EXPECT_EQ(p.matchDeadlessDatas, plain->getString(MatchData::kDeadEndlessKey));
    EXPECT_EQ(Record(MatchData::kDeadEndlessKey)["units"][0],
              OJson({{"type", ToInt(UnitType::ARCHER)}, {"healthLos", 12}, {"playerid", 1}}));
    const MatchDeadlessData saved = p.matchDeadlessData;

    Restart();
    EXPECT_EQ(MatchData::Instance().matchDeadlessData, saved);

    // Player 1 of a lost run starts afresh; kinds this build does not know are left out.
    MatchData::Instance().LoadDeadEndless(std::string_view());
    EXPECT_EQ(MatchData::Instance().matchDeadlessData, MatchDeadlessData());
    // Type 4444 is unknown and is dropped. Type 2 is the archer and is kept although its health
    // and player are absent.
    MatchData::Instance().LoadDeadEndless(
        std::string_view(R"({"CurrentDay":2,"units":[{"type":4444,"healthLos":1,"playerid":1},{"type":2}]})"));
    const auto& run = MatchData::Instance().matchDeadlessData;
    EXPECT_EQ(run.CurrentDay, 2);
    EXPECT_EQ(run.units.units, std::vector<UnitType>{UnitType::ARCHER});
    // The dropped unit must leave no health entry behind, or the lists would no longer match by
    // index.
    EXPECT_EQ(run.units.healthLoss.size(), 1u);
    // The text has no Gold, so the default of 500 applies and not the 830 of the earlier run.
    EXPECT_EQ(run.Gold, 500);
}

}  // namespace
}  // namespace profile_test
