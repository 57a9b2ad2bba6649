// The ladder: tiers and stars, the Elo settlement's worked values, spell slots, and the claim
// records and achievement progress across a restart.
#include "online/profile/rank_config.h"

#include <gtest/gtest.h>

#include "tests/online/profile/profile_fixture.h"
#include "tests/support/log_capture.h"

namespace profile_test {
namespace {

using RankConfigTest = ProfileStores;
using Type = MatchAchievementReward::AchievementType;

// The rows sit on the tier borders: 299 is the last BRONZE score with 5 stars, and 300 opens
// SILVER at star 1 again; 799/800 and 2199/2200 do the same for their tiers. LEGEND goes past five
// stars, as 2500 gives 6.
TEST(RankTiers, ScoresFallInTheirTierWithTheirStars) {
    struct Case {
        std::int32_t score;
        Rank rank;
        std::int32_t stars;
    };
    for (const Case& c : {Case{0, Rank::BRONZE, 1}, Case{240, Rank::BRONZE, 5}, Case{299, Rank::BRONZE, 5},
                          Case{300, Rank::SILVER, 1}, Case{799, Rank::SILVER, 5}, Case{800, Rank::ELITE, 1},
                          Case{1024, Rank::ELITE, 3}, Case{1800, Rank::KING, 1}, Case{2199, Rank::KING, 5},
                          Case{2200, Rank::LEGEND, 1}, Case{2500, Rank::LEGEND, 6}}) {
        EXPECT_EQ(RankConfig::ScoreToRank(c.score), c.rank) << c.score;
        EXPECT_EQ(RankConfig::StarNum(c.score), c.stars) << c.score;
    }
    // The flag picks the language: true gives Chinese text, where the escapes spell the words for
    // elite and star, and false gives the English form.
    EXPECT_EQ(RankConfig::ScoreToString(1024, true), "\u7cbe\u82f1 3\u661f");
    EXPECT_EQ(RankConfig::ScoreToString(1024, false), "ELITE 3star");
    EXPECT_EQ(RankConfig::ScoreToString(2500, false), "LEGEND 6star");
}

// Scores before the battle, the outcome for the local player, and the expected result. The change
// is what was really applied after a floor, so score equals mine plus change in each row.
struct SettleCase {
    std::int32_t mine, other;
    bool win;
    std::int32_t score, change;
};

class Settlement : public ::testing::TestWithParam<SettleCase> {};

TEST_P(Settlement, GivesTheWorkedValues) {
    const SettleCase& c = GetParam();
    // The local player as match player 1, and as match player 2.
    const auto asFirst = RankConfig::Settle(c.mine, c.other, 1, c.win, GameMode::MATCH_PLAYER);
    // The first two arguments go by match player, not by who is local, so the scores swap when the
    // local player is number 2 (-1). The win flag and the result stay those of the local player.
    const auto asSecond = RankConfig::Settle(c.other, c.mine, -1, c.win, GameMode::MATCH_PLAYER);
    for (const auto& s : {asFirst, asSecond}) {
        EXPECT_EQ(s.score, c.score) << c.mine << " vs " << c.other << (c.win ? " win" : " loss");
        EXPECT_EQ(s.change, c.change) << c.mine << " vs " << c.other << (c.win ? " win" : " loss");
    }
}

// The usual Elo expectation for 1000 against 1200 is 1/(1+10^(200/400)) = 0.24, so with K 32 a win
// gives 32*0.76 = 24 and a loss -8. For 2300 against 1900 it is 0.91, and K 16 gives 1.45, rounded
// to 1, or -14.5, rounded to -15. Floors cut the loss: 310 stops at SILVER's 300 and 10 stops at
// 0, so both report -10.
INSTANTIATE_TEST_SUITE_P(RankConfig, Settlement,
                         ::testing::Values(SettleCase{1000, 1200, true, 1024, 24}, SettleCase{1000, 1200, false, 992, -8},
                                           SettleCase{310, 300, false, 300, -10}, SettleCase{10, 10, false, 0, -10},
                                           SettleCase{2300, 1900, true, 2301, 1}, SettleCase{2300, 1900, false, 2285, -15},
                                           // Equal scores move by half the tier's K.
                                           SettleCase{100, 100, true, 132, 32}, SettleCase{100, 100, false, 68, -32},
                                           SettleCase{2300, 2300, true, 2308, 8}, SettleCase{2300, 2300, false, 2292, -8},
                                           // Not yet SILVER: no floor at 300.
                                           SettleCase{290, 300, false, 259, -31}));

TEST_F(RankConfigTest, AFriendRoomBattleLeavesTheScore) {
    const auto s = RankConfig::Settle(1000, 1200, 1, true, GameMode::WEBSOCKET_CREATE_ROOM);
    EXPECT_EQ(s.score, 1000);
    EXPECT_EQ(s.change, 0);
    // Settle is told the mode, while SettleAccounts takes it from the shared MatchConfig, so the
    // mode has to be set there before the call.
    MatchConfig::instance().gameMode = GameMode::WEBSOCKET_CREATE_ROOM;
    EXPECT_EQ(RankConfig::Instance().SettleAccounts(1000, 1200, 1, true), 1000);
    MatchConfig::instance().gameMode = GameMode::MATCH_PLAYER;
    EXPECT_EQ(RankConfig::Instance().SettleAccounts(1000, 1200, 1, true), 1024);
}

TEST_F(RankConfigTest, SpellSlotsOpenAtTheirScores) {
    struct Case {
        std::int32_t score, slots;
    };
    MatchData& p = MatchData::Instance();
    for (const Case& c : {Case{0, 0}, Case{499, 0}, Case{500, 1}, Case{799, 1}, Case{800, 2}, Case{1799, 2},
                          Case{1800, 3}, Case{5000, 3}}) {
        p.score = c.score;
        // SetSpellsNum has no arguments: it reads the score of the shared profile and writes
        // spellsNum back to it, so the score must be set first.
        RankConfig::SetSpellsNum();
        EXPECT_EQ(p.spellsNum, c.slots) << c.score;
    }
    // The loop left three slots behind, so the 1 below can come only from Save counting again.
    p.score = 500;
    p.Save();
    EXPECT_EQ(p.spellsNum, 1) << "a save recounts them";
}

TEST_F(RankConfigTest, ClaimsAndProgressSurviveARestart) {
    RankConfig& rank = RankConfig::Instance();
    EXPECT_EQ(rank.maxAchievement.size(), 5u);
    EXPECT_EQ(rank.KValue.at(Rank::KING), 24);
    rank.getRewardRecord = {60, 120};
    rank.getAchievementRecord[Type::WIN] = {1, 2};
    rank.getAchievementRecord[Type::FIGHT] = {1};
    rank.maxAchievement[Type::WIN] = 2;
    rank.maxAchievement[Type::CAPTRUE_TOWER_TIME] = 45.75f;
    rank.Save();
    const OJson stored = Record(RankConfig::kKey);
    // A row is the type's number followed by its claimed entries: [1,1,2] is WIN, number 1, with 1
    // and 2.
    EXPECT_EQ(stored["getAchievementRecord"], OJson::parse("[[0,1],[1,1,2]]"));
    // The fraction is still there in the stored text; it is lost when the record is read, which is
    // why 45 comes back below.
    EXPECT_EQ(stored["maxAchievement"][2], OJson::parse(R"({"type":2,"max":45.75})"));

    Restart();
    RankConfig& back = RankConfig::Instance();
    EXPECT_EQ(back.getRewardRecord, (std::vector<std::int32_t>{60, 120}));
    EXPECT_EQ(back.getAchievementRecord.at(Type::WIN), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(back.getAchievementRecord.at(Type::FIGHT), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(back.maxAchievement.at(Type::WIN), 2.0f);
    EXPECT_EQ(back.maxAchievement.at(Type::CAPTRUE_TOWER_TIME), 45.0f) << "fractions drop at a start";
    EXPECT_EQ(back.maxAchievement.at(Type::CONTROL_ROLE_KILL_NUM), 0.0f);
}

TEST_F(RankConfigTest, AnUnreadableRecordIsKeptAsideNotReplacedSilently) {
    test::LogCapture();
    // The text breaks off inside a key. The reward list before the break is complete, yet nothing
    // of it is used.
    const std::string text = R"({"getRewardRecord":[60,120],"getAchievementRec)";
    Stored(RankConfig::kKey, text);
    // The line counter has to exist before Instance, because that call reads the record and logs
    // the failure.
    test::LoggerLines lines("online");
    RankConfig& rank = RankConfig::Instance();
    EXPECT_TRUE(rank.getRewardRecord.empty());
    EXPECT_EQ(plain->getString(std::string(RankConfig::kKey) + "_broken"), text);
    EXPECT_GE(lines.Count(), 1u);
    // Entries of unknown types or shapes are passed over, the rest read.
    Restart();
    // Of the rewards, "x" is dropped and 60 and 180 stay. Type 9 is unknown and "y" is no list, so
    // [3,5] alone survives. Type 7 and the entry without a type are skipped, and 4.9 is cut to 4.
    Stored(RankConfig::kKey,
           R"({"getRewardRecord":[60,"x",180],"getAchievementRecord":[[9,1],"y",[3,5]],)"
           R"("maxAchievement":[{"type":7,"max":3},{"type":1,"max":4.9},{"max":2}]})");
    RankConfig& back = RankConfig::Instance();
    EXPECT_EQ(back.getRewardRecord, (std::vector<std::int32_t>{60, 180}));
    EXPECT_EQ(back.getAchievementRecord.size(), 1u);
    EXPECT_EQ(back.getAchievementRecord.at(Type::CONTROL_ROLE_KILL_NUM), (std::vector<std::int32_t>{5}));
    EXPECT_EQ(back.maxAchievement.at(Type::WIN), 4.0f);
    // Types that the record did not name still have their entry, so a lookup by type finds one.
    EXPECT_EQ(back.maxAchievement.size(), 5u);
}

}  // namespace
}  // namespace profile_test
