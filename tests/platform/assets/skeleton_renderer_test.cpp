#include "platform/skeleton/skeleton_renderer.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_json.h"

namespace platform {
namespace {

// A chain of three bones on two tracks, with a slot whose colour fades and whose attachment
// switches, so that skipped poses would show in both bones and slots.
constexpr const char* kRig = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "length": 1},
            {"name": "hand", "parent": "arm", "x": 1, "length": 1}, {"name": "bow", "parent": "hand", "x": 0.5}],
  "slots": [{"name": "s", "bone": "hand", "attachment": "a"}],
  "skins": {"default": {"s": {"a": {"parts": [{"kind": "circle", "radius": 0.2}]},
                              "b": {"parts": [{"kind": "line", "from": [0,0], "to": [0,1], "width": 0.1}]}}}},
  "animations": {
    "run": {"bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 0.5, "value": 60}, {"time": 1, "value": 0}]},
                      "hand": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 0.5, "y": -0.25}]}}},
    "hit": {"duration": 0.6, "bones": {"arm": {"rotate": [{"time": 0, "value": -40}]},
                                       "hand": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.6, "x": 2, "y": 1}]}},
            "slots": {"s": {"attachment": [{"time": 0.3, "name": "b"}],
                            "color": [{"time": 0, "color": "ffffffff"}, {"time": 0.6, "color": "10203040"}]}}},
    "aim": {"duration": 1, "bones": {"hand": {"rotate": [{"time": 0, "value": 15}, {"time": 1, "value": 45}]}}}
  }
})";

// What a frame does to the figure before its step.
enum class Act { None, Run, Hit, Aim, Empty, Clear, Face, Turn };

struct Frame {
    Act act;
    bool read;  // a rule (or the drawing) looks at the bones after the step
};

// The figure as it was before: posed in full at every step.
struct EagerFigure {
    std::unique_ptr<Skeleton> skeleton;
    std::unique_ptr<AnimationState> state;

    explicit EagerFigure(std::shared_ptr<const SkeletonData> data, std::shared_ptr<AnimationStateData> mixes)
        : skeleton(std::make_unique<Skeleton>(data)), state(std::make_unique<AnimationState>(std::move(mixes))) {}

    void step(float dt) {
        state->update(dt);
        state->apply(*skeleton);
        skeleton->updateWorldTransform();
    }
};

void Do(Act act, AnimationState& state, float& facing, const std::function<void(float)>& face,
        const std::function<void(float)>& turn, int frame) {
    switch (act) {
        case Act::None: break;
        case Act::Run: state.setAnimation(0, "run", true); break;
        case Act::Hit: state.setAnimation(1, "hit", false); break;
        case Act::Aim: state.setAnimation(0, "aim", false); break;
        case Act::Empty: state.setEmptyAnimation(1, 0.2f); break;
        case Act::Clear: state.clearTracks(); break;
        case Act::Face:
            facing = -facing;
            face(facing);
            break;
        case Act::Turn: turn(static_cast<float>(frame) * 3.5f); break;
    }
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectSamePose(const Skeleton& eager, const Skeleton& lazy, int frame) {
    ASSERT_EQ(eager.bones().size(), lazy.bones().size());
    for (std::size_t i = 0; i < eager.bones().size(); ++i) {
        const Bone& e = eager.bones()[i];
        const Bone& l = lazy.bones()[i];
        for (auto [x, y] : {std::pair{e.a, l.a},
                            {e.b, l.b},
                            {e.c, l.c},
                            {e.d, l.d},
                            {e.worldX, l.worldX},
                            {e.worldY, l.worldY},
                            {e.rotation, l.rotation},
                            {e.x, l.x},
                            {e.scaleX, l.scaleX}})
            EXPECT_TRUE(SameBits(x, y)) << "frame " << frame << " bone " << e.data->name << ": " << x << " vs " << y;
    }
    for (std::size_t i = 0; i < eager.slots().size(); ++i) {
        EXPECT_EQ(eager.slots()[i].attachment, lazy.slots()[i].attachment) << "frame " << frame;
        EXPECT_TRUE(SameBits(eager.slots()[i].color.a, lazy.slots()[i].color.a)) << "frame " << frame;
    }
    EXPECT_EQ(eager.drawOrder(), lazy.drawOrder()) << "frame " << frame;
}

struct Script {
    const char* name;
    std::vector<Frame> frames;
};

class PoseOnDemand : public testing::TestWithParam<Script> {};

// A figure posed only when looked at shows, whenever it is looked at, the very pose (to the
// bit) that posing at every step gives, whatever happened to its tracks, facing and bones
// in the steps no one looked.
TEST_P(PoseOnDemand, LooksAsIfPosedEveryStep) {
    auto parsed = parseSkeletonJson(kRig, "rig");
    ASSERT_TRUE(parsed) << parsed.error();
    auto mixes = std::make_shared<AnimationStateData>(*parsed);
    mixes->setMix("run", "aim", 0.3f);
    mixes->setMix("aim", "run", 0.25f);
    EagerFigure eager(*parsed, mixes);
    SkeletonRenderer lazy;
    lazy.setSkeletonData(*parsed, mixes);
    const int bow = (*parsed)->findBone("bow");
    float eagerFacing = 1, lazyFacing = 1;
    auto eagerFace = [&](float f) { eager.skeleton->scaleX = f; };
    auto lazyFace = [&](float f) { lazy.setFacing(f); };
    auto eagerTurn = [&](float r) {
        eager.skeleton->bones()[static_cast<std::size_t>(bow)].rotation = r;
        eager.skeleton->updateWorldTransform();
    };
    auto lazyTurn = [&](float r) { lazy.setBoneRotation(bow, r); };
    const std::vector<Frame>& frames = GetParam().frames;
    for (int f = 0; f < static_cast<int>(frames.size()); ++f) {
        const Act act = frames[static_cast<std::size_t>(f)].act;
        // Turns of the figure and of a bone come after the step, as the kinds make them.
        const bool afterStep = act == Act::Turn || act == Act::Face;
        if (!afterStep) {
            Do(act, *eager.state, eagerFacing, eagerFace, eagerTurn, f);
            Do(act, lazy.state(), lazyFacing, lazyFace, lazyTurn, f);
        }
        eager.step(0.05f);
        lazy.step(0.05f);
        if (afterStep) {
            Do(act, *eager.state, eagerFacing, eagerFace, eagerTurn, f);
            Do(act, lazy.state(), lazyFacing, lazyFace, lazyTurn, f);
        }
        if (frames[static_cast<std::size_t>(f)].read) {
            ExpectSamePose(*eager.skeleton, lazy.skeleton(), f);
            EXPECT_FALSE(lazy.posePending());
        } else {
            EXPECT_TRUE(lazy.posePending()) << "frame " << f << ": posed with no one looking";
        }
    }
    ExpectSamePose(*eager.skeleton, lazy.skeleton(), static_cast<int>(frames.size()));
}

using A = Act;
INSTANTIATE_TEST_SUITE_P(
    Table, PoseOnDemand,
    testing::Values(
        Script{"LookedAtEveryStep",
               {{A::Run, true}, {A::None, true}, {A::Hit, true}, {A::None, true}, {A::None, true}}},
        Script{"LookedAtSometimes",
               {{A::Run, false},
                {A::None, false},
                {A::Hit, false},
                {A::None, true},
                {A::None, false},
                {A::Aim, false},
                {A::None, false},
                {A::None, true},
                {A::Run, false},
                {A::None, false}}},
        // The overlay fades out and its track ends: the body track alone poses the bones again.
        Script{"OverlayMixedOut",
               {{A::Run, false},
                {A::Hit, false},
                {A::None, false},
                {A::Empty, false},
                {A::None, false},
                {A::None, false},
                {A::None, false},
                {A::None, false},
                {A::None, true}}},
        // With nothing playing the bones keep the last pose made, turns included.
        Script{"NothingPlaysAfterUnreadSteps",
               {{A::Run, false},
                {A::None, false},
                {A::Turn, false},
                {A::Clear, false},
                {A::None, false},
                {A::None, true},
                {A::Face, false},
                {A::None, true}}},
        // A turn of the figure between the step and the look shows from the next pose on.
        Script{
            "FacingChangedBeforeTheLook",
            {{A::Run, false}, {A::Face, false}, {A::None, false}, {A::Face, true}, {A::Face, false}, {A::None, true}}},
        // The bow's bone set after each step, looked at some steps and not others.
        Script{"BowBoneTurnedAfterEachStep",
               {{A::Aim, false},
                {A::Turn, false},
                {A::Turn, true},
                {A::Turn, false},
                {A::Face, false},
                {A::Turn, false},
                {A::Turn, true},
                {A::Hit, false},
                {A::Turn, false},
                {A::None, true}}}),
    [](const testing::TestParamInfo<Script>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
