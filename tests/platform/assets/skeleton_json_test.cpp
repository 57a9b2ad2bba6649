/*
 * Checks the skeleton JSON parser on good and bad input. One test parses a full document and reads
 * back parent links, colours, curves and event payloads. A table of broken documents then checks
 * that the error names the file and, where the text is JSON at all, the path of the offending
 * element. Parsing gives either data or an error text, so the tests settle which one they hold
 * before reading it.
 */
#include "platform/skeleton/skeleton_json.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The two skins fill the same slot and attachment name with different kinds, a capsule shape and a
// sprite, so a lookup in the wrong skin shows. "Sound" has defaults for its string and its float,
// and the key at 0.6 overrides just the float.
constexpr const char* kValid = R"({
  "name": "test",
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 1, "rotation": 90, "length": 2}],
  "slots": [{"name": "arm", "bone": "arm", "color": "ff000080", "attachment": "stick"}],
  "skins": {"default": {"arm": {"stick": {"parts": [{"kind": "capsule", "from": [0, 0], "to": [2, 0], "radius": 0.1}]}}},
            "red": {"arm": {"stick": {"type": "sprite", "image": "Assets/red.png", "width": 1, "height": 2}}}},
  "points": {"tip": {"bone": "arm", "x": 2}},
  "events": {"Hit": {}, "Sound": {"string": "Swing", "float": 0.5}},
  "animations": {"swing": {"duration": 1.5,
      "bones": {"arm": {"rotate": [{"time": 0, "value": 0, "curve": "stepped"}, {"time": 1, "value": 45, "curve": [0.25, 0, 0.75, 1]}, {"time": 1.2, "value": 0}]}},
      "events": [{"time": 0.5, "name": "Hit"}, {"time": 0.6, "name": "Sound", "float": 0.9}]}}
})";

TEST(SkeletonJson, ReadsBonesSlotsSkinsPointsEventsAndAnimations) {
    auto data = parseSkeletonJson(kValid, "test.json");
    ASSERT_TRUE(data) << data.error();
    // The first star opens the parse result, the second the shared pointer inside it. The
    // reference lives no longer than `data`.
    const SkeletonData& d = **data;
    ASSERT_EQ(d.bones.size(), 2u);
    // Parents are stored as indices into `bones`, so "root" has become 0.
    EXPECT_EQ(d.bones[1].parent, 0);
    EXPECT_FLOAT_EQ(d.bones[1].rotation, 90);
    ASSERT_EQ(d.slots.size(), 1u);
    // Alpha is the last hex pair of "ff000080": 0x80 is 128, so 128 / 255.
    EXPECT_NEAR(d.slots[0].color.a, 128 / 255.0f, 1e-6);
    ASSERT_NE(d.findSkin("red"), nullptr);
    // The lookup goes by slot index and attachment name; 0 is the "arm" slot.
    EXPECT_EQ(d.findSkin("red")->find(0, "stick")->kind, Attachment::Kind::Sprite);
    ASSERT_NE(d.findPoint("tip"), nullptr);
    auto swing = d.findAnimation("swing");
    ASSERT_NE(swing, nullptr);
    EXPECT_FLOAT_EQ(swing->duration, 1.5f);
    ASSERT_EQ(swing->events.size(), 2u);
    // Payload falls back to the event's defaults, overridden per key.
    EXPECT_EQ(swing->events[1].stringValue, "Swing");
    EXPECT_FLOAT_EQ(swing->events[1].floatValue, 0.9f);
    EXPECT_EQ(swing->rotates[0].keys[0].curve.type, Curve::Type::Stepped);
    EXPECT_EQ(swing->rotates[0].keys[1].curve.type, Curve::Type::Bezier);
}

struct BadCase {
    const char* what;
    const char* json;
    const char* expected;  // part of the message: names file and path
};

class SkeletonJsonErrors : public testing::TestWithParam<BadCase> {};

TEST_P(SkeletonJsonErrors, NameFileAndPath) {
    auto data = parseSkeletonJson(GetParam().json, "skeletons/bad.json");
    ASSERT_FALSE(data);
    EXPECT_NE(data.error().find("skeletons/bad.json"), std::string::npos) << data.error();
    EXPECT_NE(data.error().find(GetParam().expected), std::string::npos) << data.error();
}

// Paths count from zero: key times 1 then 0.5 are reported at rotate/1, the key that goes back.
// The two range cases hold valid JSON numbers that do not fit their target: 1e300 exceeds a float
// and 1e12 a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Table, SkeletonJsonErrors,
    testing::Values(
        BadCase{"not json", "{\"bones\": [", "not valid JSON"},
        BadCase{"no bones", "{}", "/bones: missing"},
        BadCase{"unknown parent", R"({"bones": [{"name": "a"}, {"name": "b", "parent": "zz"}]})", "/bones/1/parent: unknown bone"},
        BadCase{"second root", R"({"bones": [{"name": "a"}, {"name": "b"}]})", "/bones/1: only the first bone"},
        BadCase{"bad colour", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "red"}]})", "/slots/0/color"},
        BadCase{"keys out of order",
                R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})",
                "/animations/x/bones/a/rotate/1/time"},
        BadCase{"text where number",
                R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"time": "soon"}]}}}}})",
                "/animations/x/bones/a/rotate/0/time: expected a number"},
        BadCase{"unknown event",
                R"({"bones": [{"name": "a"}], "animations": {"x": {"events": [{"time": 0, "name": "Boom"}]}}})",
                "/animations/x/events/0/name: unknown event"},
        BadCase{"duration before last key",
                R"({"bones": [{"name": "a"}], "animations": {"x": {"duration": 0.5, "bones": {"a": {"rotate": [{"time": 1}]}}}}})",
                "/animations/x/duration"},
        BadCase{"duration beyond float range",
                R"({"bones": [{"name": "a"}], "animations": {"x": {"duration": 1e300}}})",
                "/animations/x/duration: number out of range"},
        BadCase{"event int beyond int range",
                R"({"bones": [{"name": "a"}], "events": {"Hit": {"int": 1e12}}})", "/events/Hit/int: number out of range"},
        BadCase{"shape kind",
                R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}], "skins": {"default": {"s": {"x": {"parts": [{"kind": "blob"}]}}}}})",
                "/skins/default/s/x/parts/0/kind"}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so "not json"
        // becomes "not_json". Two descriptions that differ just in punctuation would collide, and
        // names must be unique within the suite.
        std::string name = info.param.what;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

}  // namespace
}  // namespace platform
