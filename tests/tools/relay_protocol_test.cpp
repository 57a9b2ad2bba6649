// The relay's request decoder: what it refuses before any state is looked at.
#include "tools/relay_server/relay_protocol.h"

#include <gtest/gtest.h>

namespace ardenfall_tools::relay {
namespace {

// The name becomes part of the generated test name, so it must be unique and made of letters and
// digits.
struct DecodeCase {
    const char* name;
    std::string text;
    bool accepted;
};

// Has to stay above the table: both are built at start-up in the order they are defined, and the
// table copies this text.
const std::string kSecret(64, 'A');

// The oversized rows are built to pass a limit, such as a token of 129 characters, or a text of
// 256 * 1024 characters whose surrounding JSON adds to the length.
const DecodeCase kCases[] = {
    {"Init", R"({"op":"init","rid":1,"appId":"a","clientId":"c","clientSecret":")" + kSecret + R"(","openId":"u"})",
     true},
    {"Ping", R"({"op":"ping"})", true},
    {"NotJson", "op=init", false},
    {"NotAnObject", R"(["init"])", false},
    {"UnknownOp", R"({"op":"format-disk"})", false},
    {"OpNotText", R"({"op":7})", false},
    {"MissingField", R"({"op":"init","appId":"a"})", false},
    {"FieldOfWrongType", R"({"op":"createRoom","maxPlayers":"2","version":31})", false},
    {"IdOverItsCap", R"({"op":"reconnect","token":")" + std::string(129, 't') + R"("})", false},
    {"NestedTooDeep", R"({"op":"ping","x":[[[[[[[[[]]]]]]]]]})", false},
    {"OverTheMessageCap", R"({"op":"send","text":")" + std::string(256 * 1024, 's') + R"("})", false},
    {"JoinWithBothIdAndCode", R"({"op":"joinRoom","roomId":"r","roomCode":"ABCDEFGH","version":1})", false},
    {"JoinWithNeither", R"({"op":"joinRoom","version":1})", false},
    {"FrameWithANonText", R"({"op":"frame","data":["a",{"b":1}]})", false},
    {"FrameWithEndlessList",
     R"({"op":"frame","data":[)" +
         [] {
             std::string s;
             // Builds 65 quoted entries, with a comma before each except the first.
             for (int i = 0; i < 65; ++i) s += std::string(i ? "," : "") + "\"c\"";
             return s;
         }() +
         "]}",
     false},
    {"ResetToFrameZero", R"({"op":"resetFrame","frame":0})", false},
    {"ResetPastAnyFrame", R"({"op":"resetFrame","frame":18446744073709551615})", false},
    {"ControlWithoutSettings", R"({"op":"control","token":"t"})", false},
};

class RelayDecode : public ::testing::TestWithParam<DecodeCase> {};

// An empty error text means the request was accepted; any other text is the reason for the
// refusal.
TEST_P(RelayDecode, AcceptsOnlyWellFormedRequests) {
    Request r;
    const std::string error = decodeRequest(GetParam().text, Limits{}, r);
    EXPECT_EQ(error.empty(), GetParam().accepted) << error;
    // A refusal names what was wrong, never the content.
    if (!error.empty()) {
        // Twenty s in a row occur in the oversized send request, so finding them would mean that
        // the error quotes its content.
        EXPECT_EQ(error.find(std::string(20, 's')), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Requests, RelayDecode, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Brackets inside a quoted text do not count, so {"a":"[[[[{{{{"} has depth 1, while [[[]]] has
// depth 3.
TEST(RelayDecode, DepthIsCountedOutsideTexts) {
    EXPECT_EQ(jsonDepth(R"({"a":"[[[[{{{{"})", 8), 1);
    // The escaped quote does not end the text; taking it for the end would count the three
    // brackets after it.
    EXPECT_EQ(jsonDepth(R"({"a":"\"[[["})", 8), 1);
    EXPECT_EQ(jsonDepth(R"([[[]]])", 8), 3);
}

}  // namespace
}  // namespace ardenfall_tools::relay
