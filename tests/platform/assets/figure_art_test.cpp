// The figures are game data: the online match times attacks from these animation
// lengths and hit times, so they are checked here by name.
#include <cmath>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_draw.h"
#include "platform/skeleton/skeleton_json.h"

namespace platform {
namespace {

// Checks the figures' skeleton files, read straight from the source tree, against the names and
// times other code depends on. loadFigure() parses one file and returns null after recording a
// failure, so each test asserts on the data before using it. One parameterised test runs per row
// of the attack table and compares event times, and two more run per figure kind and check its
// names and its drawn outline.
std::shared_ptr<const SkeletonData> loadFigure(const std::string& kind) {
    const std::string path = "assets/skeletons/" + kind + ".skeleton.json";
    std::ifstream file(std::string(ARDENFALL_SOURCE_DIR) + "/" + path);
    EXPECT_TRUE(file) << path;
    std::stringstream text;
    text << file.rdbuf();
    auto parsed = parseSkeletonJson(text.str(), path);
    EXPECT_TRUE(parsed) << parsed.error();
    return parsed ? *parsed : nullptr;
}

// Each name is also the file name of a skeleton. A kind added here gets both Figure tests, but its
// attacks need rows of their own in kAttacks.
const char* const kKinds[] = {"zazevovaro", "archer", "raruzeze", "miner", "giant"};

// One attack as the match knows it. The strings are compared exactly with the names in the
// skeleton file, so renaming an animation or event there must be matched here.
struct AttackCase {
    const char* kind;
    const char* animation;
    const char* event;  // "Hit", or "Mine" for the mining swing
    int eventTime;      // trunc(seconds * 4096) as the match computes it
};

// The match's event-time table for the attacks these figures carry.
const AttackCase kAttacks[] = {
    {"zazevovaro", "Zazevovaro-Attack1", "Hit", 4198}, {"zazevovaro", "Zazevovaro-Attack2", "Hit", 3727},
    {"zazevovaro", "Zazevovaro-Attack2a", "Hit", 675},  {"zazevovaro", "Zazevovaro-Attack3", "Hit", 675},
    {"zazevovaro", "Zazevovaro-Jump", "Hit", 4014},     {"zazevovaro", "Zazevovaro-Jump2", "Hit", 4014},
    {"archer", "attack1", "Hit", 1880},                 {"archer", "attack2", "Hit", 1818},
    {"raruzeze", "Raruzeze-Attack1", "Hit", 3604},      {"raruzeze", "Raruzeze-Attack2", "Hit", 3891},
    {"raruzeze", "Raruzeze-Attack3", "Hit", 3891},      {"raruzeze", "Raruzeze-Block-Attack1", "Hit", 3563},
    {"raruzeze", "Raruzeze-Block-Attack2", "Hit", 3563}, {"raruzeze", "Raruzeze-Overhead", "Hit", 3317},
    {"raruzeze", "Raruzeze-Throw", "Hit", 3440},        {"miner", "Miner-Attack1", "Hit", 2777},
    {"miner", "Miner-Mine", "Mine", 4997},              {"giant", "Giant-Attack", "Hit", 6840},
    {"giant", "Giant-Attack2", "Hit", 7290},            {"giant", "Giant-Stomp", "Hit", 5120},
};

class FigureAttacks : public testing::TestWithParam<AttackCase> {};

TEST_P(FigureAttacks, HitEventMatchesTheMatchTableAndFitsTheShortenedLength) {
    const AttackCase& c = GetParam();
    auto data = loadFigure(c.kind);
    ASSERT_TRUE(data);
    auto animation = data->findAnimation(c.animation);
    ASSERT_NE(animation, nullptr) << c.animation;
    int hits = 0;
    for (const AnimationEvent& e : animation->events) {
        // Other events on the same animation are allowed; only the one named in the row is timed
        // and counted.
        if (e.name != c.event) continue;
        ++hits;
        // The cast drops the fraction as the match does: a hit at 1.025 s gives 4198.4 and so
        // 4198. One unit is about a quarter of a millisecond, so even a small retiming of the art
        // shows up here.
        EXPECT_EQ(static_cast<int>(e.time * 4096.0f), c.eventTime) << c.animation;
    }
    EXPECT_EQ(hits, 1) << c.animation << " must carry exactly one " << c.event << " event";
    // The match shortens attack states to 8/10 of the length; the hit must still fall inside.
    const int length = static_cast<int>(animation->duration * 4096.0f);
    // Integer arithmetic again, so the result is rounded down. For the hit at 4198 the length must
    // be at least 5249, about 1.28 s, since 5249 * 8 / 10 is 4199.
    EXPECT_LT(c.eventTime, length * 8 / 10) << c.animation;
}

// Test names may not contain characters such as the hyphen, so Zazevovaro-Attack1 becomes
// Zazevovaro_Attack1. The kind is not part of the name, so two rows must not share an animation
// name.
INSTANTIATE_TEST_SUITE_P(Table, FigureAttacks, testing::ValuesIn(kAttacks), [](const auto& info) {
    std::string name = info.param.animation;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

class Figure : public testing::TestWithParam<const char*> {};

// Expectations are used for the names rather than assertions, so one run lists everything a figure
// lacks.
TEST_P(Figure, CarriesTheBodyAnimationsEveryUnitUses) {
    auto data = loadFigure(GetParam());
    ASSERT_TRUE(data);
    for (const char* name : {"Run", "Walk", "Stand", "Idle", "Transition-To-Stand", "Control-Unit1", "Cheering", "Block",
                             "Block-Neutral", "Fall", "Fall-Long", "Knockdown", "Death", "Death1", "Death2",
                             "Death-Headshot", "Death-Headshot-Forward", "Death-Headshot-Spear",
                             "Death-Headshot-Raruzeze-Spear", "Death-Headshot-Forward-Spear", "Hit-Head-Front-Small-1",
                             "Hit-Head-Back-Big-1", "Hit-Mid-Front-Small-1", "Hit-Mid-Back-Big-1"})
        EXPECT_NE(data->findAnimation(name), nullptr) << GetParam() << " lacks " << name;
    // Block overlays lie over run and stand, so they key nothing below the hips.
    for (const auto& line : data->findAnimation("Block")->rotates)
        EXPECT_EQ(data->bones[line.bone].name.find("leg"), std::string::npos);
    // The arms-only run is built from the run by bone name.
    int arms = 0;
    // Adds one for each rotation line whose bone has arm in its name. At least four are needed for
    // the arms-only run to have something to move.
    for (const auto& line : data->findAnimation("Run")->rotates) arms += data->bones[line.bone].name.find("arm") != std::string::npos;
    EXPECT_GE(arms, 4);
    // Bones and slots are looked up as indexes, where a negative one means not found; points come
    // back as pointers.
    EXPECT_GE(data->findBone("bone3"), 0);
    EXPECT_GE(data->findBone("minerarm4"), 0);
    for (const char* slot : {"weapon", "helm", "bag", "Quiver1", "Arrow1"}) EXPECT_GE(data->findSlot(slot), 0) << slot;
    for (const char* point : {"weapon_tip", "arrow_spawn", "health_bar"}) EXPECT_NE(data->findPoint(point), nullptr) << point;
}

TEST_P(Figure, StandsUprightAndLiesDownWhenDead) {
    auto data = loadFigure(GetParam());
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    AnimationState state(std::make_shared<AnimationStateData>(data));
    // Measures the box around everything drawn in the current pose. The order matters: the
    // animation sets the bones, the world transforms are worked out from them, and only then is
    // the figure drawn. Weapons and other attachments count as well.
    auto bounds = [&] {
        state.apply(skeleton);
        skeleton.updateWorldTransform();
        SkeletonDrawList list;
        drawSkeleton(skeleton, list);
        float minY = 1e9f, maxY = -1e9f, minX = 1e9f, maxX = -1e9f;
        for (const auto& v : list.vertices) {
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        }
        return std::array<float, 4>{minX, minY, maxX, maxY};
    };
    state.setAnimation(0, "Stand", true);
    state.update(0.5f);
    const auto standing = bounds();
    const float height = standing[3] - standing[1];
    EXPECT_NEAR(standing[1], 0, 0.05f * height) << "feet on the ground";
    EXPECT_GT(height, std::string(GetParam()) == "giant" ? 2.0f : 1.0f);
    // Replaces Stand on the same track. Death does not loop, so the long step of 5 s is there to
    // reach the final lying pose and stay on it.
    state.setAnimation(0, "Death", false);
    state.update(5);
    const auto dead = bounds();
    // The limits scale with the standing height. For a figure 1.6 high, the dead one must be less
    // than 0.8 high and reach no lower than -0.24.
    EXPECT_LT(dead[3] - dead[1], height * 0.5f) << "a dead figure lies on the ground";
    EXPECT_GT(dead[1], -0.15f * height) << "and not under it";
}

// With no naming function the cases are numbered in the order of kKinds, so a failure in case 4 is
// the giant.
INSTANTIATE_TEST_SUITE_P(Kinds, Figure, testing::ValuesIn(kKinds));

}  // namespace
}  // namespace platform
