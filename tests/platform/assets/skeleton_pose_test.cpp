/*
 * Checks how a skeleton is posed and drawn, using one small two-bone arm rig. Animations write
 * bone and slot values, updateWorldTransform turns local values into world ones, and drawSkeleton
 * turns slots into coloured triangles, so the tests call them in that order. Eased curves are held
 * to a reference solver bit for bit, while poses and positions are compared within small
 * tolerances. Expected numbers follow from the rig's bone lengths and key values.
 */
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/skeleton/curve.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_draw.h"
#include "platform/skeleton/skeleton_json.h"

namespace platform {
namespace {

// A two-bone arm with one animation per curve kind.
constexpr const char* kArm = R"({
  "bones": [{"name": "root"}, {"name": "upperarm", "parent": "root", "length": 1},
            {"name": "forearm", "parent": "upperarm", "x": 1, "length": 1}, {"name": "leg", "parent": "root", "rotation": -90}],
  "slots": [{"name": "a", "bone": "upperarm", "attachment": "stick"}, {"name": "b", "bone": "forearm", "attachment": "stick"}],
  "skins": {"default": {"a": {"stick": {"parts": [{"kind": "polygon", "points": [[0,0],[1,0],[1,0.1]]}]}},
                        "b": {"stick": {"parts": [{"kind": "circle", "radius": 0.2}]}, "club": {"parts": [{"kind": "line", "from": [0,0], "to": [0,1], "width": 0.1}]}}}},
  "points": {"tip": {"bone": "forearm", "x": 1}},
  "animations": {
    "linear": {"bones": {"upperarm": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]},
                         "leg": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 2, "y": -1}],
                                 "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 3, "y": 1}]}}},
    "stepped": {"bones": {"upperarm": {"rotate": [{"time": 0, "value": 0, "curve": "stepped"}, {"time": 1, "value": 90}]}}},
    "ease": {"bones": {"upperarm": {"rotate": [{"time": 0, "value": 0, "curve": [0.5, 0, 0.5, 1]}, {"time": 1, "value": 90}]}}},
    "wrap": {"bones": {"upperarm": {"rotate": [{"time": 0, "value": 170}, {"time": 1, "value": -170}]}}},
    "club": {"duration": 1, "slots": {"b": {"attachment": [{"time": 0.5, "name": "club"}],
                                             "color": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "00000000"}]}},
             "drawOrder": [{"time": 0.5, "order": ["b", "a"]}]}
  }
})";

// Parses the rig again on each call, so tests share no skeleton data. The check is an EXPECT
// because ASSERT macros return without a value and cannot be used in a function that returns one.
std::shared_ptr<const SkeletonData> armData() {
    auto data = parseSkeletonJson(kArm, "arm");
    EXPECT_TRUE(data) << data.error();
    return *data;
}

struct PoseCase {
    const char* animation;
    float time;
    float upperarmRotation;
};

class SkeletonPose : public testing::TestWithParam<PoseCase> {};

TEST_P(SkeletonPose, BoneAngleAtTime) {
    Skeleton skeleton(armData());
    skeleton.data().findAnimation(GetParam().animation)->apply(skeleton, GetParam().time, 1);
    // Rotation is a local value, so no world update is needed here. The upper arm has no setup
    // rotation, so the expected angle is the key's own value. The tolerance leaves room for
    // expectations rounded to three decimals.
    EXPECT_NEAR(skeleton.findBone("upperarm")->rotation, GetParam().upperarmRotation, 0.05);
}

// Linear at 0.25 gives 0.25 * 90 = 22.5. The two outer ease cases mirror each other: 90 - 1.316 =
// 88.684. Wrap goes from 170 to -170 through their plain average, 0, and not the short way through
// 180.
INSTANTIATE_TEST_SUITE_P(Table, SkeletonPose,
                         testing::Values(PoseCase{"linear", 0, 0}, PoseCase{"linear", 0.25, 22.5}, PoseCase{"linear", 1, 90},
                                         PoseCase{"linear", 5, 90},  // holds the last key
                                         PoseCase{"stepped", 0.99f, 0}, PoseCase{"stepped", 1, 90},
                                         PoseCase{"ease", 0.5, 45},   // symmetric easing passes the middle
                                         PoseCase{"ease", 0.1f, 1.316f},  // slow start
                                         PoseCase{"ease", 0.9f, 88.684f},
                                         // keys interpolate as numbers: authors write 190 to go round
                                         PoseCase{"wrap", 0.5, 0}));

// The plain bisection an eased key has always been solved with: poses feed battle state,
// so the curve must give these very bits, whether it solves or remembers the answer.
float BisectedEase(const Curve& c, float t) {
    // One coordinate of a cubic curve from 0 to 1. The start point is 0, so its term drops out;
    // the end point is 1, which leaves s * s * s.
    auto bezier = [](float s, float p1, float p2) {
        const float u = 1 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    // Progress outside 0 to 1 gives the same answer as the nearer end.
    t = std::clamp(t, 0.0f, 1.0f);
    float lo = 0, hi = 1;
    // Finds the curve parameter whose x equals t. Each round halves the interval, so 24 rounds
    // leave it 2^-24 wide, about the resolution of a float near 1. The round count and the order
    // of operations are part of the result, since the comparison is by bits.
    for (int i = 0; i < 24; ++i) {
        const float mid = (lo + hi) / 2;
        if (bezier(mid, c.cx1, c.cx2) < t)
            lo = mid;
        else
            hi = mid;
    }
    // The parameter was solved on the x handles; the eased value is y at that same parameter. Even
    // for t = 0 it is the middle of a tiny interval, 2^-25, and not exactly zero.
    return bezier((lo + hi) / 2, c.cy1, c.cy2);
}

TEST(SkeletonPose, EasedKeysGiveTheBisectedBitsOnEveryCallAndKeepCurvesApart) {
    // The third and fourth curves would share an answer if it were remembered by x handles and
    // progress alone, and one of them would then be wrong.
    const Curve curves[] = {
        {Curve::Type::Bezier, 0.25f, 0, 0.75f, 1}, {Curve::Type::Bezier, 0, 0, 1, 1},
        {Curve::Type::Bezier, 0.5f, 0, 0.5f, 1},   {Curve::Type::Bezier, 0.5f, 0, 0.5f, 0.9f},  // same x, other y
        {Curve::Type::Bezier, 1, 0.1f, 0, 0.9f},   {Curve::Type::Bezier, 0.42f, 0, 1, 1},
    };
    // Each pass asks again: the second and later answers come from what was remembered,
    // interleaved with other curves asked the same progress.
    for (int pass = 0; pass < 3; ++pass) {
        // Two steps beyond each end cover the clamping. Dividing by 4096, a power of two, is exact
        // in a float, so each pass asks for identical values of t.
        for (int i = -2; i <= 4098; ++i) {
            const float t = static_cast<float>(i) / 4096.0f;
            for (const Curve& c : curves) {
                const float want = BisectedEase(c, t);
                const float got = c.apply(t);
                // Comparing bit patterns also tells 0 from -0, which == treats as equal.
                ASSERT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(want))
                    << "pass " << pass << " t " << t << " curve " << c.cx1 << "," << c.cy1 << "," << c.cx2 << ","
                    << c.cy2;
            }
        }
    }
    // A stepped curve stays at 0 until progress reaches 1, so the old key holds right up to the
    // next one. A default curve is linear: it returns 0.3 unchanged and still clamps -1 to 0.
    const Curve stepped{Curve::Type::Stepped};
    EXPECT_EQ(stepped.apply(0.999f), 0.0f);
    EXPECT_EQ(stepped.apply(1.0f), 1.0f);
    EXPECT_EQ(Curve{}.apply(0.3f), 0.3f);
    EXPECT_EQ(Curve{}.apply(-1.0f), 0.0f);
}

TEST(SkeletonPose, TranslateScaleAndWorldTransforms) {
    Skeleton skeleton(armData());
    skeleton.data().findAnimation("linear")->apply(skeleton, 1, 1);
    // Must follow apply: the world positions read below are derived here from the local pose.
    skeleton.updateWorldTransform();
    const Bone& leg = *skeleton.findBone("leg");
    // The root sits at the origin, so the leg's world position is its last translate key. Its own
    // -90 degree rotation does not turn its own offset.
    EXPECT_NEAR(leg.worldX, 2, 1e-5);
    EXPECT_NEAR(leg.worldY, -1, 1e-5);
    EXPECT_NEAR(leg.scaleX, 3, 1e-5);
    // Upper arm turned 90 degrees: the forearm starts straight above the root, its tip at (0, 2).
    Vec2 tip;
    ASSERT_TRUE(skeleton.pointWorldPosition("tip", tip));
    EXPECT_NEAR(tip.x, 0, 1e-5);
    EXPECT_NEAR(tip.y, 2, 1e-5);
    // Facing the other way mirrors every world position.
    skeleton.setBonesToSetupPose();
    // Back in the setup pose the arm lies flat and the tip is at x = 1 + 1 = 2, so the flip shows
    // as -2. With the arm still raised the tip would be at x = 0, where mirroring changes nothing.
    skeleton.scaleX = -1;
    skeleton.updateWorldTransform();
    ASSERT_TRUE(skeleton.pointWorldPosition("tip", tip));
    EXPECT_NEAR(tip.x, -2, 1e-5);
    EXPECT_FALSE(skeleton.pointWorldPosition("nowhere", tip));
}

TEST(SkeletonPose, SlotTimelinesDrawOrderAndSetupReset) {
    Skeleton skeleton(armData());
    auto club = skeleton.data().findAnimation("club");
    // At 0.25 the first attachment and draw order keys, both at 0.5, are still ahead, so the setup
    // values stay.
    club->apply(skeleton, 0.25f, 1);
    EXPECT_EQ(skeleton.slots()[1].attachment->name, "stick");
    EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{0, 1}));
    club->apply(skeleton, 0.75f, 1);
    EXPECT_EQ(skeleton.slots()[1].attachment->name, "club");
    // Alpha fades from 1 to 0 over one second, so 0.75 leaves 0.25.
    EXPECT_NEAR(skeleton.slots()[1].color.a, 0.25, 1e-5);
    // Draw order lists slot indices from back to front: "b" is slot 1 and now comes first.
    EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{1, 0}));
    skeleton.setToSetupPose();
    EXPECT_EQ(skeleton.slots()[1].attachment->name, "stick");
    EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{0, 1}));
}

TEST(SkeletonPose, SetAttachmentIgnoresUnknownNames) {
    Skeleton skeleton(armData());
    EXPECT_TRUE(skeleton.setAttachment("b", "club"));
    EXPECT_EQ(skeleton.slots()[1].attachment->name, "club");
    // An unknown attachment and an unknown slot both return false and leave the slot as it was,
    // still showing "club".
    EXPECT_FALSE(skeleton.setAttachment("b", "helm"));
    EXPECT_FALSE(skeleton.setAttachment("nope", "club"));
    EXPECT_EQ(skeleton.slots()[1].attachment->name, "club");
    EXPECT_TRUE(skeleton.setAttachment("b", ""));
    // A slot that shows nothing holds a null attachment, so code that reads the name must test the
    // pointer first.
    EXPECT_EQ(skeleton.slots()[1].attachment, nullptr);
}

TEST(SkeletonPose, SubsetKeepsOnlyArmBones) {
    auto data = armData();
    const auto& bones = data->bones;
    // The filter is given bone indices, so names are looked up in the skeleton data. "leg" does
    // not contain "arm", which drops its translate and scale timelines and leaves the one rotate
    // timeline of "upperarm".
    Animation arms = data->findAnimation("linear")->subset("LinearArms", [&](int bone) {
        return bones[bone].name.find("arm") != std::string::npos;
    });
    EXPECT_EQ(arms.name, "LinearArms");
    ASSERT_EQ(arms.rotates.size(), 1u);
    EXPECT_EQ(bones[arms.rotates[0].bone].name, "upperarm");
    EXPECT_TRUE(arms.translates.empty());
    EXPECT_TRUE(arms.scales.empty());
    EXPECT_FLOAT_EQ(arms.duration, 1);
}

TEST(SkeletonDraw, EmitsTrianglesInDrawOrderWithSlotColour) {
    Skeleton skeleton(armData());
    skeleton.color = {1, 1, 1, 0.5f};
    skeleton.updateWorldTransform();
    SkeletonDrawList list;
    drawSkeleton(skeleton, list, 8);
    // One triangle for the polygon, 16-gon circle = 14 triangles; neighbouring shapes share a run.
    ASSERT_EQ(list.runs.size(), 1u);
    // A polygon of n points makes n - 2 triangles, so 3 points give 1 and 16 give 14, or 45
    // vertices together.
    EXPECT_EQ(list.vertices.size(), (1 + 14) * 3u);
    // The slot sets no colour of its own, so the skeleton's half alpha comes through unchanged.
    EXPECT_FLOAT_EQ(list.vertices[0].color.a, 0.5f);
    // The circle sits on the forearm at x = 1.
    float minX = 1e9f;
    // The first three vertices are slot a's triangle, which starts at x = 0 and would hide the
    // circle's left edge at 1 - 0.2 = 0.8.
    for (size_t i = 3; i < list.vertices.size(); ++i) minX = std::min(minX, list.vertices[i].x);
    EXPECT_NEAR(minX, 0.8, 1e-4);
}

// A shape laid over slot "a" comes right after it in draw order, before slot "b", on a's
// bone and in a's colour; it goes when the slot shows nothing.
TEST(SkeletonDraw, ASlotOverlayFollowsItsSlotsPlaceColourAndVisibility) {
    Skeleton skeleton(armData());
    skeleton.slots()[0].color = {1, 1, 1, 0.5f};
    skeleton.updateWorldTransform();
    Attachment band;
    band.parts.push_back({ShapePart::Kind::Polygon, {{0.2f, 0}, {0.8f, 0}, {0.8f, 0.05f}}, 0, {}, {0, 0, 1, 1}});
    // The overlay names its slot by index; 0 is slot "a".
    const std::vector<SlotOverlay> overlays{{0, band}};
    SkeletonDrawList plain, dressed;
    drawSkeleton(skeleton, plain, 8);
    drawSkeleton(skeleton, dressed, 8, overlays);
    ASSERT_EQ(dressed.vertices.size(), plain.vertices.size() + 3);
    // Slot a's triangle, then the band, then slot b's circle.
    const SkeletonVertex& first = dressed.vertices[3];
    // The band's own blue is multiplied by the slot's colour, so alpha becomes 1 * 0.5.
    EXPECT_EQ(first.color, (Color{0, 0, 1, 0.5f}));
    EXPECT_NEAR(first.x, 0.2f, 1e-5f);
    // Behind the band everything moves back by its three vertices, so vertex i matches plain
    // vertex i - 3.
    for (size_t i = 6; i < dressed.vertices.size(); ++i) EXPECT_EQ(dressed.vertices[i].color, plain.vertices[i - 3].color);

    skeleton.setAttachment("a", "");
    SkeletonDrawList hidden;
    drawSkeleton(skeleton, hidden, 8, overlays);
    // Slot a's triangle is gone and the band adds nothing: 45 - 3 = 42 vertices. Had the band
    // still been drawn, the count would be 45 again.
    EXPECT_EQ(hidden.vertices.size(), plain.vertices.size() - 3) << "the band stays with a slot that shows nothing";
}

}  // namespace
}  // namespace platform
