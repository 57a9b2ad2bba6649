// The relay client's decoder of what the relay sends: the shapes it takes and refuses.
#include "online/relay_client/relay_event.h"

#include <gtest/gtest.h>

namespace ardenfall {
namespace {

// The name becomes the generated test's suffix, so it must be unique in the table and hold only
// letters, digits and underscores. `accepted` is the verdict on the whole text, since the decoder
// gives one error for one message.
struct EventCase {
    const char* name;
    std::string text;
    bool accepted;
};

// The first three texts are accepted and the rest refused. FrameNumberZero sets the lower bound
// for a frame's id at 1, while Message shows that seat 0 is valid and NegativeSeat that -1 is not.
const EventCase kCases[] = {
    {"Frames", R"({"ev":"frames","frames":[{"id":1,"entries":[{"player":"p","seat":1,"data":["a"]}]}]})", true},
    {"Reply", R"({"re":3,"code":101107,"reason":"room full"})", true},
    {"Message", R"({"ev":"message","from":"p","seat":0,"text":"start"})", true},
    {"UnknownEvent", R"({"ev":"format"})", false},
    {"NeitherReplyNorEvent", R"({"code":0})", false},
    {"FrameNumberZero", R"({"ev":"frames","frames":[{"id":0,"entries":[]}]})", false},
    {"NegativeSeat", R"({"ev":"frames","frames":[{"id":1,"entries":[{"player":"p","seat":-1,"data":[]}]}]})", false},
    {"DataNotTexts", R"({"ev":"frames","frames":[{"id":1,"entries":[{"player":"p","seat":0,"data":[1]}]}]})", false},
    {"RoomWithoutPlayers",
     R"({"re":1,"code":0,"room":{"id":"r","code":"c","owner":"o","status":0,"properties":"","maxPlayers":2}})", false},
    {"NestedTooDeep", R"({"ev":"server","text":"x","y":[[[[[[[[[]]]]]]]]]})", false},
    {"Truncated", R"({"ev":"status","player":"p")", false},
};

class RelayEventDecode : public ::testing::TestWithParam<EventCase> {};

// An empty error string means the message was taken. Comparing both sides as booleans catches a
// wrong acceptance as well as a wrong refusal, and the streamed text shows what the decoder
// objected to.
TEST_P(RelayEventDecode, TakesOnlyWellFormedMessages) {
    RelayEvent ev;
    const std::string error = decodeRelayEvent(GetParam().text, RelayEventLimits{}, ev);
    EXPECT_EQ(error.empty(), GetParam().accepted) << error;
}

INSTANTIATE_TEST_SUITE_P(Messages, RelayEventDecode, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RelayEventDecode, TooManyFramesInOneMessageAreRefused) {
    RelayEventLimits limits;
    // Three well-formed frames with ids 1 to 3 against a limit of 2, so the count is what gets the
    // message refused.
    limits.maxFrames = 2;
    RelayEvent ev;
    EXPECT_NE(decodeRelayEvent(
                  R"({"ev":"frames","frames":[{"id":1,"entries":[]},{"id":2,"entries":[]},{"id":3,"entries":[]}]})",
                  limits, ev),
              "");
}

}  // namespace
}  // namespace ardenfall
