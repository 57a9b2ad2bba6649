// The rule set a room's owner chooses from its fight count, and reading another device's
// choice back: only values the owner could have chosen are taken.
#include "online/levels/match_rules.h"

#include <string>

#include <gtest/gtest.h>

using namespace ardenfall;

namespace {

TEST(MatchRulesTest, TheOwnersFightCountChoosesRulesMapAndTimeController) {
    struct Case {
        std::int32_t fights;
        bool developer;
        MatchRules rules;
    } cases[] = {
        {0, false, {LevelMode::TOWER, 0, false, 0, 0}},
        {7, false, {LevelMode::NORMAL, 1, true, 5000, 90}},   // row 2, gold entry 12 - 2 - 2
        {33, false, {LevelMode::NORMAL, 0, true, 5500, 60}},  // 33 mod 33 = 0: row 0, entry 9
        {65, false, {LevelMode::NORMAL, 2, true, 3500, 165}}, // 65 mod 33 = 32: row 7, entry 5
        {8, false, {LevelMode::TOWER, 2, false, 0, 0}},
        {7, true, {LevelMode::TOWER, 1, false, 0, 0}},  // the developer channel plays the tower only
        {-3, false, {LevelMode::TOWER, 0, false, 0, 0}},  // a damaged count plays as a first match
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseMatchRules(c.fights, c.developer), c.rules) << c.fights << (c.developer ? " developer" : "");
    }
    EXPECT_EQ(MatchRulesText(ChooseMatchRules(7, false)),
              R"({"map":1,"levelMode":4,"shouldOpenTimeController":true,"timeControllerGold":5000,"timeControllerTime":90})");
}

TEST(MatchRulesTest, EveryFightCountGivesGoldAndTimeFromTheTables) {
    for (std::int32_t n = 0; n < 400; ++n) {
        const MatchRules r = MatchRulesFor(LevelMode::NORMAL, n);
        EXPECT_GE(r.timeControllerGold, TimeControllerGold(0)) << n;
        EXPECT_LE(r.timeControllerGold, TimeControllerGold(12)) << n;
        EXPECT_EQ(ReadMatchRules(MatchRulesText(r)), r) << n << " reads back";
    }
    EXPECT_FALSE(MatchRulesFor(LevelMode::TOWER, 7).shouldOpenTimeController);
}

TEST(MatchRulesTest, RulesFromAnotherDeviceOutsideTheChoicesAreRefused) {
    const char* refused[] = {
        R"({"map":7,"levelMode":4})",
        R"({"map":-1,"levelMode":0})",
        R"({"map":1,"levelMode":42})",
        R"({"map":1.5,"levelMode":0})",
        R"({"levelMode":0})",
        R"({"map":1,"levelMode":4,"shouldOpenTimeController":true,"timeControllerGold":-5,"timeControllerTime":90})",
        R"({"map":1,"levelMode":4,"shouldOpenTimeController":true,"timeControllerGold":5000,"timeControllerTime":99999})",
        R"({"map":1,"levelMode":4,"shouldOpenTimeController":true,"timeControllerGold":5250,"timeControllerTime":90})",
        R"({"map":1,"levelMode":4,"shouldOpenTimeController":"yes"})",
        "[1]",
        "{\"map\":1,",
    };
    for (const char* text : refused) EXPECT_FALSE(ReadMatchRules(text)) << text;
    EXPECT_EQ(ReadMatchRules(R"({"map":2,"levelMode":0,"shouldOpenTimeController":false})"),
              (MatchRules{LevelMode::TOWER, 2, false, 0, 0}));
}

}  // namespace
