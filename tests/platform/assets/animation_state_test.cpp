/*
 * Checks how an AnimationState advances its tracks, blends one animation into the next and reports
 * starts, events, completions and ends through callbacks. Fixture tests set animations on a small
 * rig parsed from JSON, step time with update() and read the blended angle through arm(), while
 * the callbacks append lines to a shared log that the tests count or compare in order. Two tests
 * stand outside the fixture: one builds a rig per case with an extreme ratio of step to loop
 * length, the other drives a real figure twice in different step sizes and compares the poses.
 */
#include "platform/skeleton/animation_state.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_json.h"

namespace platform {
namespace {

// One bone; "a" turns it 0 -> 100 over 1 s, "b" holds it at 120, "long" is a 2 s loop
// with events at 0, 0.5 and at its end.
constexpr const char* kRig = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root"}, {"name": "leg", "parent": "root"}],
  "events": {"Hit": {}, "Step": {}, "Tick": {}},
  "animations": {
    "a": {"bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 100}]}},
          "events": [{"time": 0.5, "name": "Hit"}]},
    "b": {"duration": 1, "bones": {"arm": {"rotate": [{"time": 0, "value": 120}]}}},
    "legs": {"duration": 1, "bones": {"leg": {"rotate": [{"time": 0, "value": 30}]}, "arm": {"rotate": [{"time": 0, "value": 50}]}}},
    "long": {"duration": 2, "events": [{"time": 0, "name": "Tick"}, {"time": 0.5, "name": "Step"}, {"time": 2, "name": "Hit"}]}
  }
})";

// Parses a fresh rig, state and log for every test. The mix table is shared with the state, so a
// test may still change durations through mixes after SetUp has built the state.
class AnimationStateTest : public testing::Test {
protected:
    void SetUp() override {
        auto parsed = parseSkeletonJson(kRig, "rig");
        ASSERT_TRUE(parsed) << parsed.error();
        data = *parsed;
        mixes = std::make_shared<AnimationStateData>(data);
        skeleton = std::make_unique<Skeleton>(data);
        state = std::make_unique<AnimationState>(mixes);
        // Log lines read "animation:event" or "animation:start", ":complete" and ":end". An event
        // in the rig must not take one of those three names, or count() could not tell it from a
        // callback.
        state->onEvent = [this](TrackEntry& entry, const AnimationEvent& e) { log.push_back(entry.name() + ":" + e.name); };
        state->onStart = [this](TrackEntry& entry) { log.push_back(entry.name() + ":start"); };
        state->onComplete = [this](TrackEntry& entry) { log.push_back(entry.name() + ":complete"); };
        state->onEnd = [this](TrackEntry& entry) { log.push_back(entry.name() + ":end"); };
    }

    // Poses the skeleton at the state's present time without advancing it, so a test calls
    // update() first and may then read the angle as often as it likes.
    float arm() {
        state->apply(*skeleton);
        return skeleton->findBone("arm")->rotation;
    }

    int count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }

    std::shared_ptr<const SkeletonData> data;
    std::shared_ptr<AnimationStateData> mixes;
    std::unique_ptr<Skeleton> skeleton;
    std::unique_ptr<AnimationState> state;
    std::vector<std::string> log;
};

// The mix runs on its own clock from the moment "b" is set, while "a" keeps playing underneath:
// the blend starts from a moving angle, not from the 50 degrees where the switch happened.
TEST_F(AnimationStateTest, MixesBetweenAnimationsOverThePairDuration) {
    mixes->setMix("a", "b", 0.4f);
    state->setAnimation(0, "a", true);
    state->update(0.5f);
    EXPECT_NEAR(arm(), 50, 1e-3);
    TrackEntry* b = state->setAnimation(0, "b", false);
    EXPECT_FLOAT_EQ(b->mixDuration, 0.4f);
    state->update(0.1f);  // a at 0.6 (60), b 200, a quarter of the way
    // 0.1 s of a 0.4 s mix is a weight of 0.25: 60 + 60 * 0.25 = 75 degrees.
    EXPECT_NEAR(arm(), 60 + (120 - 60) * 0.25f, 1e-3);
    state->update(0.3f);
    // The full 0.4 s have now passed, so "b" stands alone and the entry it came from must be let
    // go.
    EXPECT_NEAR(arm(), 120, 1e-3);
    EXPECT_EQ(state->getCurrent(0)->mixingFrom(), nullptr);
}

// A pair set to zero must count as a set value and not fall back to the default mix.
TEST_F(AnimationStateTest, ZeroMixCutsAtOnce) {
    mixes->defaultMix = 0.3f;
    mixes->setMix("a", "b", 0);
    state->setAnimation(0, "a", true);
    state->update(0.5f);
    state->setAnimation(0, "b", false);
    // No time has passed since the switch. Under the 0.3 s default the weight would still be 0 and
    // the arm at 50; a cut shows 120 at once.
    EXPECT_NEAR(arm(), 120, 1e-3);
}

// Higher tracks are applied over lower ones: at 0.5 s the body alone would give 50, but the
// overlay on track 1 replaces it with 120.
TEST_F(AnimationStateTest, OverlayTrackFadesOutToTheBodyBeneath) {
    state->setAnimation(0, "a", true);
    state->setAnimation(1, "b", true);
    state->update(0.5f);
    EXPECT_NEAR(arm(), 120, 1e-3);
    // An empty animation has no pose of its own, so mixing to it lowers the overlay's weight to
    // zero and uncovers track 0, which goes on playing meanwhile.
    state->setEmptyAnimation(1, 0.4f);
    state->update(0.2f);  // body at 70, overlay half faded
    // Half of the 0.4 s fade leaves half the overlay: 70 + 50 * 0.5 = 95 degrees.
    EXPECT_NEAR(arm(), 70 + (120 - 70) * 0.5f, 1e-3);
    state->update(0.2f);
    EXPECT_EQ(state->getCurrent(1), nullptr);  // the track clears once the fade is done
    EXPECT_NEAR(arm(), 90, 1e-3);
}

// Each queued delay is measured on the track time of the entry before it. "b" starts 1 s into "a"
// and "legs" 0.25 s into "b", which is 1.25 s after the beginning.
TEST_F(AnimationStateTest, QueuedAnimationTakesOverAfterItsDelay) {
    state->setAnimation(0, "a", false);
    TrackEntry* queued = state->addAnimation(0, "b", false, 0);
    EXPECT_FLOAT_EQ(queued->delay, 1);  // when "a" completes
    state->addAnimation(0, "legs", false, 0.25f);
    state->update(0.9f);
    EXPECT_EQ(state->getCurrent(0)->name(), "a");
    state->update(0.2f);
    EXPECT_EQ(state->getCurrent(0)->name(), "b");
    EXPECT_NEAR(state->getCurrent(0)->trackTime(), 0.1f, 1e-5);  // the step's rest went to "b"
    state->update(0.2f);
    // "b" has reached 0.3 s, past the 0.25 s delay, so "legs" has taken over.
    EXPECT_EQ(state->getCurrent(0)->name(), "legs");
    // With no mix set, the old entry ends before the new one starts. "b" logs no completion
    // because it is replaced after 0.25 s of its 1 s.
    EXPECT_EQ(log, (std::vector<std::string>{"a:start", "a:Hit", "a:complete", "a:end", "b:start", "b:end", "legs:start"}));
}

// A delay of 0 on a loop means the end of the pass now playing. At 2.3 s of a 1 s loop that is
// track time 3, so 2.99 s still shows "a" and 3.01 s shows "b".
TEST_F(AnimationStateTest, QueueingOnALoopWaitsForTheEndOfTheCurrentPass) {
    state->setAnimation(0, "a", true);
    state->update(2.3f);
    TrackEntry* queued = state->addAnimation(0, "b", false, 0);
    EXPECT_FLOAT_EQ(queued->delay, 3);
    state->update(0.69f);
    EXPECT_EQ(state->getCurrent(0)->name(), "a");
    state->update(0.02f);
    EXPECT_EQ(state->getCurrent(0)->name(), "b");
}

TEST_F(AnimationStateTest, EventsFireExactlyOncePerPassWhateverTheStep) {
    for (float step : {0.01f, 0.1f, 0.5f, 0.75f, 1.5f, 3.0f, 9.0f}) {
        log.clear();
        // Setting the animation again gives a new entry at time 0, so no step size inherits track
        // time from the one before.
        state->setAnimation(0, "long", true);
        // Rounded to the nearest whole number, since a quotient such as 9 / 0.01f need not come
        // out as exactly 900.
        const long steps = std::lround(9.0f / step);
        for (long i = 0; i < steps; ++i) state->update(step);
        // Passes end at 2, 4, 6, 8: four end events and completes; ticks at 0, 2, 4, 6, 8.
        EXPECT_EQ(count("long:Hit"), 4) << "step " << step;
        EXPECT_EQ(count("long:complete"), 4) << "step " << step;
        EXPECT_EQ(count("long:Tick"), 5) << "step " << step;
        EXPECT_EQ(count("long:Step"), 5) << "step " << step;  // 0.5, 2.5, 4.5, 6.5, 8.5
    }
}

// Skeleton files arrive with content updates: a loop with a near-zero duration (or a huge
// step) must not replay every pass, which costs time and memory in proportion to step /
// duration. Such a step fires one pass: each event once, one completion.
TEST(AnimationStateDegenerateLoops, AStepSpanningCountlessPassesFiresOnePass) {
    // The duration is text because it is pasted into the JSON as written. The first three rows
    // pair a tiny loop with an ordinary step (1 s over 0.000001 s is about a million passes); the
    // last pairs an ordinary loop with a huge step, five million passes.
    struct Case {
        const char* duration;
        float step;
    } cases[] = {{"0.000001", 1.0f}, {"0.00000001", 0.37f}, {"1e-30", 1.0f}, {"2", 1e7f}};
    for (const Case& c : cases) {
        const std::string rig = std::string(R"({"bones": [{"name": "root"}], "events": {"Tick": {}, "End": {}},
          "animations": {"blink": {"duration": )") + c.duration + R"(,
            "events": [{"time": 0, "name": "Tick"}, {"time": )" + c.duration + R"(, "name": "End"}]}}})";
        auto parsed = parseSkeletonJson(rig, "blink");
        ASSERT_TRUE(parsed) << parsed.error();
        AnimationState state(std::make_shared<AnimationStateData>(*parsed));
        int ticks = 0, ends = 0, completes = 0;
        state.onEvent = [&](TrackEntry&, const AnimationEvent& e) { (e.name == "Tick" ? ticks : ends)++; };
        state.onComplete = [&](TrackEntry&) { ++completes; };
        TrackEntry* entry = state.setAnimation(0, "blink", true);
        state.update(c.step);
        EXPECT_LE(ticks, 1) << c.duration << " by " << c.step;
        EXPECT_LE(ends, 1) << c.duration << " by " << c.step;
        EXPECT_LE(completes, 1) << c.duration << " by " << c.step;
        // Wrapping the time must stay inside the loop even where the ratio of step to duration is
        // far beyond float precision.
        EXPECT_GE(entry->animationTime(), 0.0f);
        EXPECT_LE(entry->animationTime(), entry->duration());
        // Later steps stay bounded too.
        state.update(c.step);
        EXPECT_LE(ticks, 2) << c.duration << " by " << c.step;
        EXPECT_LE(completes, 2) << c.duration << " by " << c.step;
    }
}

// Thirty steps of 0.1 s run 2 s past the end of "a". The entry stays current on its track and
// holds 100 degrees instead of clearing or firing again.
TEST_F(AnimationStateTest, NonLoopingEventsFireOnceAndTheLastPoseHolds) {
    state->setAnimation(0, "a", false);
    for (int i = 0; i < 30; ++i) state->update(0.1f);
    EXPECT_EQ(count("a:Hit"), 1);
    EXPECT_EQ(count("a:complete"), 1);
    EXPECT_NEAR(arm(), 100, 1e-3);
    EXPECT_TRUE(state->getCurrent(0)->isComplete());
}

// 1 s * 0.5 * 0.8 gives 0.4 s of track time. A global scale of 0 then stops the track whatever its
// own scale is.
TEST_F(AnimationStateTest, TimeScalesPerTrackAndGlobalMultiply) {
    TrackEntry* entry = state->setAnimation(0, "a", false);
    entry->timeScale = 0.5f;
    state->timeScale = 0.8f;
    state->update(1);
    EXPECT_NEAR(entry->trackTime(), 0.4f, 1e-6);
    state->timeScale = 0;  // frozen
    state->update(1);
    EXPECT_NEAR(entry->trackTime(), 0.4f, 1e-6);
}

// Jumping to 0.75 s passes over the Hit at 0.5 s without firing it. The zero-length update must
// not fire it late either.
TEST_F(AnimationStateTest, SetTrackTimeSkipsEventsAndPosesOnUpdateZero) {
    TrackEntry* entry = state->setAnimation(0, "a", false);
    entry->setTrackTime(entry->duration() * 0.75f);
    state->update(0);
    EXPECT_NEAR(arm(), 75, 1e-3);
    EXPECT_EQ(count("a:Hit"), 0);
}

// The callback replaces the entry whose completion is being reported, in the middle of update().
// The step has to carry on with the new entry and end the old one once.
TEST_F(AnimationStateTest, ListenersMayStartAnimationsFromCallbacks) {
    TrackEntry* entry = state->setAnimation(0, "a", false);
    entry->onComplete = [this](TrackEntry&) { state->setAnimation(0, "b", true); };
    state->update(1.5f);
    EXPECT_EQ(state->getCurrent(0)->name(), "b");
    EXPECT_EQ(count("a:end"), 1);
}

// A name the skeleton lacks gives null and leaves the playing entry as it was. The single end line
// comes from clearTrack().
TEST_F(AnimationStateTest, UnknownNamesLeaveTheTrackAlone) {
    state->setAnimation(0, "a", true);
    EXPECT_EQ(state->setAnimation(0, "missing", true), nullptr);
    EXPECT_EQ(state->addAnimation(0, "missing", true, 0), nullptr);
    EXPECT_EQ(state->getCurrent(0)->name(), "a");
    state->clearTrack(0);
    EXPECT_EQ(state->getCurrent(0), nullptr);
    EXPECT_EQ(count("a:end"), 1);
}

// Driving a real figure through a run, an attack, a queued stand and a block overlay:
// one step of 1.9 s ends in the same pose as 190 steps of 10 ms.
TEST(AnimationStateFigure, OneBigStepEqualsManySmallSteps) {
    std::ifstream file(std::string(ARDENFALL_SOURCE_DIR) + "/assets/skeletons/zazevovaro.skeleton.json");
    ASSERT_TRUE(file) << "figure asset missing";
    std::stringstream text;
    text << file.rdbuf();
    auto parsed = parseSkeletonJson(text.str(), "zazevovaro.skeleton.json");
    ASSERT_TRUE(parsed) << parsed.error();
    auto mixes = std::make_shared<AnimationStateData>(*parsed);
    mixes->defaultMix = 0.15f;

    // Builds its own skeleton and state on each call, so the two runs share nothing but the parsed
    // data and the mix table.
    auto drive = [&](int steps) {
        Skeleton skeleton(*parsed);
        AnimationState state(mixes);
        int hits = 0;
        state.onEvent = [&](TrackEntry&, const AnimationEvent& e) { hits += e.name == "Hit"; };
        state.setAnimation(0, "Run", true);
        // Lets the run get under way first, so the attack mixes in from the middle of a stride.
        state.update(0.35f);
        state.setAnimation(0, "Zazevovaro-Attack2a", false);
        // A delay of 0 starts the stand when the attack completes, which makes the big step cross
        // that change inside a single update.
        state.addAnimation(0, "Stand", true, 0);
        state.setAnimation(1, "Block", true)->timeScale = 1.3f;
        for (int i = 0; i < steps; ++i) state.update(1.9f / static_cast<float>(steps));
        state.apply(skeleton);
        skeleton.updateWorldTransform();
        return std::pair(skeleton.bones(), hits);
    };
    const auto [big, bigHits] = drive(1);
    const auto [small, smallHits] = drive(190);
    EXPECT_EQ(bigHits, 1);
    EXPECT_EQ(smallHits, 1);
    ASSERT_EQ(big.size(), small.size());
    for (size_t i = 0; i < big.size(); ++i) {
        // The tolerances leave room for float rounding, which adds up differently over 190
        // additions than over one.
        EXPECT_NEAR(big[i].rotation, small[i].rotation, 0.05) << big[i].data->name;
        EXPECT_NEAR(big[i].worldX, small[i].worldX, 1e-3) << big[i].data->name;
        EXPECT_NEAR(big[i].worldY, small[i].worldY, 1e-3) << big[i].data->name;
    }
}

}  // namespace
}  // namespace platform
