// The headless driver's script: frame commands and the player's other moves at logic frames,
// and the line a bad script is refused at.
#include "app/match_script.h"

#include <gtest/gtest.h>

namespace {

using ardenfall::ReadMatchScript;
using Kind = ardenfall::ScriptedCommand::Kind;

// Feeds script text to the reader and checks both outcomes: a good script gives commands sorted by
// frame, a bad one gives an error naming the line. The good script is out of order on purpose, 40,
// 5, 30, 1500, 30, and has to come back as 5, 30, 30, 40, 1500.
TEST(MatchScript, ReadsEachFormInFrameOrder) {
    const auto read = ReadMatchScript(
        "# a comment\n"
        "40 forge {\"HandType\":0,\"UnitType\":1}\n"
        "\n"
        "5 {\"HandType\":0,\"UnitType\":0}\r\n"
        "30 say map1\n"
        "1500 surrender\n"
        "30 say SET_FINISH  \n");
    ASSERT_TRUE(read) << read.error();
    const auto& c = *read;
    // Seven lines give five commands: the comment and the empty line add none.
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].frame, 5);
    EXPECT_EQ(c[0].kind, Kind::Command);
    EXPECT_EQ(c[0].command.at("UnitType"), 0);
    EXPECT_EQ(c[1].kind, Kind::Say);
    EXPECT_EQ(c[1].text, "map1");
    EXPECT_EQ(c[2].text, "SET_FINISH") << "same frame: in script order, trailing blanks dropped";
    EXPECT_EQ(c[3].kind, Kind::Forge);
    EXPECT_EQ(c[3].command.at("UnitType"), 1);
    EXPECT_EQ(c[4].kind, Kind::Surrender);
    EXPECT_EQ(c[4].frame, 1500);
}

struct BadLine {
    const char* name;
    const char* script;
    const char* error;  // a part of the refusal
};

const BadLine kBadLines[] = {
    {"NoFrame", "surrender\n", "line 1: a logic frame"},
    {"FrameZero", "0 surrender\n", "line 1: a logic frame"},
    {"SurrenderWithMore", "5 {}\n9 surrender now\n", "line 2: surrender takes nothing"},
    {"SayWithoutText", "9 say \n", "line 1: say needs a text"},
    {"ForgeOfNoObject", "9 forge [1]\n", "line 1: the command is not a JSON object"},
    {"UnknownWord", "9 jump\n", "line 1: the command is not a JSON object"},
};

class MatchScriptRefusal : public testing::TestWithParam<BadLine> {};

TEST_P(MatchScriptRefusal, NamesTheLine) {
    const auto read = ReadMatchScript(GetParam().script);
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().find(GetParam().error), std::string::npos) << read.error();
}

// The names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Lines, MatchScriptRefusal, testing::ValuesIn(kBadLines),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
