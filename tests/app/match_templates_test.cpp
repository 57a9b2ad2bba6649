// Every rule set's match level plays as a loop-back match of a few hundred logic frames,
// each with what its rules add at the start.
#include <cstdio>

#include "tests/app/online_fixture.h"

#if defined(ARDENFALL_RELAY_SERVER)

namespace {

using namespace online_test;

struct TemplateCase {
    const char* name;
    const char* level;
    int minGold;   // each side's gold at the end at least
    int minUnits;  // each side's units at the end at least (the statue and two miners: 3)
};

void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.name; }

class MatchTemplate : public testing::TestWithParam<TemplateCase> {
protected:
    TempDir dir;
};

TEST_P(MatchTemplate, PlaysAShortLoopBackMatch) {
    const TemplateCase& c = GetParam();
    Child game;
    const fs::path p = dir.path();
    game.start("env HOME=" + quoted((p / "home").string()) + " XDG_CONFIG_HOME=" + quoted((p / "config").string()) +
               " XDG_DATA_HOME=" + quoted((p / "xdg").string()) + " " + quoted(ARDENFALL_APP) +
               " --headless --match --log-level warn --level " + c.level + " --logic-frames 300 --data-dir " +
               quoted((p / "data").string()) + " --hash-log " + quoted((p / "hash.txt").string()) + " >" +
               quoted((p / "out").string()) + " 2>" + quoted((p / "err").string()) + " </dev/null");
    ASSERT_TRUE(game.wait(std::chrono::seconds(90)));
    const std::string out = readFile(p / "out") + readFile(p / "err");
    ASSERT_TRUE(WIFEXITED(game.status) && WEXITSTATUS(game.status) == 0) << out;
    EXPECT_GE(lines(p / "hash.txt").size(), 300u) << out;
    const auto at = out.find("sides: team 1 units ");
    ASSERT_NE(at, std::string::npos) << out;
    int units[2] = {-1, -1}, gold[2] = {-1, -1};
    ASSERT_EQ(std::sscanf(out.c_str() + at, "sides: team 1 units %d gold %d, team -1 units %d gold %d", &units[0],
                          &gold[0], &units[1], &gold[1]),
              4);
    for (int side = 0; side < 2; ++side) {
        EXPECT_GE(gold[side], c.minGold) << out;
        EXPECT_GE(units[side], c.minUnits) << out;
    }
}

// Gold rush: three miners each at the start; super death match: 4000 gold each at frame 1;
// barricade: a road block in the middle and a swordsman for each side with it.
INSTANTIATE_TEST_SUITE_P(RuleSets, MatchTemplate,
                         testing::Values(TemplateCase{"GoldRush", "match/MatchGoldRushLevel", 0, 4},
                                         TemplateCase{"Barricade", "match/MatchBarricadeLevel", 0, 4},
                                         TemplateCase{"SuperDeathMatch", "match/MatchSuperDeathMatchLevel", 4000, 3},
                                         TemplateCase{"Corps", "match/MatchCorpsLevel", 0, 3}));

}  // namespace

#endif
