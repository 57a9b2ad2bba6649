// The lobby's rules as tables: the statistics and waiting texts, the rank badge and the score
// bar's steps across stars and ranks, the statue choice's arrows, the cards' rows, and the
// private room's start text that both devices load their battle from.
#include <gtest/gtest.h>

#include "engine/core/reset_registry.h"
#include "online/lobby/lobby_rules.h"
#include "online/lobby/match_room_manager.h"
#include "online/profile/rank_config.h"

namespace {

using namespace ardenfall;
using namespace ardenfall::lobby;

class LobbyRules : public ::testing::Test {
protected:
    void SetUp() override { RankConfig::Reset(); }
    void TearDown() override { RankConfig::Reset(); }
};

TEST_F(LobbyRules, StatisticsAndWaitingTexts) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {WinPercentText(0, 0), "0.00%"},          {WinPercentText(3, 2), "66.66%"},
        {WinPercentText(4, 1), "25.00%"},         {WinPercentText(7, 7), "100.00%"},
        {WinPercentText(2147483647, 2147483646), "99.99%"},
        {MatchingText(3.7f), "正在匹配中....3s"}, {MatchingText(0.0f), "正在匹配中....0s"},
        {InitingText(12.99f), "正在初始化中....12s"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST_F(LobbyRules, BadgeAndBarOfAScore) {
    struct Case {
        std::int32_t score;
        RankBadge badge;
        std::string bar;
    } cases[] = {
        {0, {0, 1}, "0/60"},     {59, {0, 1}, "59/60"},   {60, {0, 2}, "0/60"},      {299, {0, 5}, "59/60"},
        {300, {1, 1}, "0/100"},  {799, {1, 5}, "99/100"}, {2200, {5, 1}, "0/60"},    {2500, {5, 6}, "0/60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(BadgeOf(c.score), c.badge);
        EXPECT_EQ(ScoreBarOf(c.score).text, c.bar);
    }
}

TEST_F(LobbyRules, TheBarMovesOnePointAndRedrawsOnlyWhatChanged) {
    struct Case {
        const char* what;
        std::int32_t shown, ladder;
        ScoreStep want;
    } cases[] = {
        {"equal: nothing moves", 120, 120, {120, false, -1, -1}},
        {"up within a star", 10, 50, {11, false, -1, -1}},
        {"up into the next star lights it", 59, 90, {60, false, 1, -1}},
        {"down out of a star puts it out", 60, 0, {59, false, -1, 1}},
        {"down out of a rank redraws the badge", 300, 250, {299, true, -1, -1}},
        {"up into a rank redraws the badge", 299, 350, {300, true, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScoreStep got = StepScore(c.shown, c.ladder);
        EXPECT_EQ(got.shown, c.want.shown);
        EXPECT_EQ(got.redrawBadge, c.want.redrawBadge);
        EXPECT_EQ(got.showStar, c.want.showStar);
        EXPECT_EQ(got.hideStar, c.want.hideStar);
    }
}

TEST(LobbyStatue, TheChoiceStaysInTheListAndItsArrowsFollow) {
    const std::vector<std::int32_t> three{0, 1, 2};
    struct Case {
        const char* what;
        std::vector<std::int32_t> kinds;
        std::int32_t current, step;
        bool back, forward;
        StatueChoice want;
    } cases[] = {
        {"first: back hides, forward keeps its state", three, 0, 0, true, false, {0, false, false}},
        {"middle: both show", three, 0, 1, false, false, {1, true, true}},
        {"last: forward hides, back keeps its state", three, 1, 1, false, true, {2, false, false}},
        {"limited at the end", three, 2, 1, true, true, {2, true, false}},
        {"limited at the start", three, 0, -1, true, true, {0, false, true}},
        {"a kind not in the list counts as the first", three, 9, 1, false, false, {1, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StatueChoice got = ChooseStatue(c.kinds, c.current, c.step, c.back, c.forward);
        EXPECT_EQ(got.position, c.want.position);
        EXPECT_EQ(got.backShown, c.want.backShown);
        EXPECT_EQ(got.forwardShown, c.want.forwardShown);
    }
}

TEST(LobbyCards, NoneMakesNoCardAndTheFireStormStandsBehindUncounted) {
    const std::vector<CardPlace> places = PlaceCards({UnitType::MINER, UnitType::NONE, UnitType::ELEMENT_FIRE_STORM,
                                                      UnitType::ARCHER, UnitType::GIANT, UnitType::NONE,
                                                      UnitType::ZAZEVOVARO});
    ASSERT_EQ(places.size(), 5u);
    struct Want {
        UnitType kind;
        bool back;
        float x, y, scaleX;
    } want[] = {
        // Three small kinds: centre 1. The back row holds two cards but centres on the giant alone.
        {UnitType::MINER, false, -5.0f, -20.0f, -0.8f},
        {UnitType::ELEMENT_FIRE_STORM, true, 50.0f, 40.0f, -0.8f},
        {UnitType::ARCHER, false, 50.0f, -50.0f, 0.8f},
        {UnitType::GIANT, true, 150.0f, 40.0f, 0.8f},
        {UnitType::ZAZEVOVARO, false, 105.0f, -20.0f, 0.8f},
    };
    for (std::size_t i = 0; i < places.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(places[i].kind, want[i].kind);
        EXPECT_EQ(places[i].backRow, want[i].back);
        EXPECT_FLOAT_EQ(places[i].x, want[i].x);
        EXPECT_FLOAT_EQ(places[i].y, want[i].y);
        EXPECT_FLOAT_EQ(places[i].scaleX, want[i].scaleX);
    }
}

// The owner's start text is another device's input: only the rules and maps our rooms play
// start a battle, and a text that is not one starts nothing.
TEST(RoomStartText, OnlyAWellFormedStartOfOurRulesIsRead) {
    RoomStart normal;
    normal.levelMode = LevelMode::NORMAL;
    normal.map = 2;
    normal.shouldOpenTimeController = true;
    normal.timeControllerTime = 40;
    normal.timeControllerGold = 300;
    EXPECT_EQ(ReadRoomStart(WriteRoomStart(normal)), normal);
    const char* refused[] = {
        "",
        "not json",
        "[]",
        R"({"levelMode":5,"map":0,"shouldOpenTimeController":false,"timeControllerTime":0,"timeControllerGold":0})",
        R"({"levelMode":4,"map":3,"shouldOpenTimeController":false,"timeControllerTime":0,"timeControllerGold":0})",
        R"({"levelMode":4,"map":-1,"shouldOpenTimeController":false,"timeControllerTime":0,"timeControllerGold":0})",
        R"({"levelMode":4.5,"map":0,"shouldOpenTimeController":false,"timeControllerTime":0,"timeControllerGold":0})",
        R"({"levelMode":4,"map":0,"shouldOpenTimeController":1,"timeControllerTime":0,"timeControllerGold":0})",
        R"({"levelMode":4,"map":0,"shouldOpenTimeController":false,"timeControllerTime":-5,"timeControllerGold":0})",
        R"({"levelMode":4,"map":0,"shouldOpenTimeController":false,"timeControllerTime":0})",
    };
    for (const char* text : refused) EXPECT_FALSE(ReadRoomStart(text)) << text;
    EXPECT_FALSE(ReadRoomStart(std::string(600, ' ') + WriteRoomStart(normal))) << "longer than a start can be";
}

}  // namespace
