// Keyframed animation players: curve sampling, events passed over (once per loop pass),
// state machine triggers and follow-on states, clip data errors, copies.
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "engine/render/shape_renderer.h"

namespace engine {
namespace {

// Drives Animation and Animator components by stepping a World in fixed amounts of time, then
// checks the pose, the state and the raised events. EventLog is the receiver: a clip event names a
// function, the component registry ties that name to Mark, and the texts pile up in calling order
// so that missed or doubled events show. Enabling an object starts its players, which is why
// several tests fill in the data while the object is inactive and activate it afterwards. Other
// tests read and write clip, transition and bool data as JSON.
class EventLog : public Component {
public:
    std::vector<std::string> calls;
    void Mark(const std::string& text) { calls.push_back(text); }
};

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAnimationComponents();
        ComponentRegistry::instance().add<EventLog>("EventLog").method("Mark", &EventLog::Mark);
        world.makeCurrent();
    }
    World world;
};

TEST_F(AnimationTest, CurvesAreLinearBetweenKeysAndHeldOutside) {
    AnimationCurve c{"", "position.x", {{0.5f, 1}, {1.5f, 3}}};
    struct Case {
        float t, v;
    } cases[] = {{0, 1}, {0.5f, 1}, {1, 2}, {1.5f, 3}, {9, 3}};
    // Halfway between two keys comes the mean of their values: t = 1 lies midway from 0.5 to 1.5,
    // giving 1 + 0.5 * (3 - 1) = 2.
    for (auto [t, v] : cases) EXPECT_FLOAT_EQ(c.evaluate(t), v) << t;
    EXPECT_EQ(AnimationCurve{}.evaluate(1), 0.0f);
}

TEST_F(AnimationTest, ClipsMoveChildrenTintRenderersAndRaiseEachEventOncePerPass) {
    Object& o = world.createObject("Flag");
    Object& cloth = world.createObject("Cloth");
    cloth.transform().setParent(&o.transform());
    auto& shape = cloth.addComponent<ShapeRenderer>();
    auto& log = o.addComponent<EventLog>();
    AnimationClip clip{"Wave", 1.0f, true,
                       {{"Cloth", "position.y", {{0, 0}, {1, 2}}}, {"Cloth", "color.a", {{0, 1}, {1, 0}}}},
                       {{0.0f, "Mark", "start"}, {0.5f, "Mark", "half"}}};
    auto& animation = o.addComponent<Animation>();
    animation.clips = {clip};
    animation.Play();
    world.step(0.25f);
    EXPECT_FLOAT_EQ(cloth.transform().localPosition().y, 0.5f);
    EXPECT_FLOAT_EQ(shape.color.a, 0.75f);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"start"}));
    for (int i = 0; i < 4; ++i) world.step(0.25f);  // wraps to 0.25 of the second pass
    // The time runs 0.5, 0.75, 1.0, 1.25: half is passed once and start comes again with the wrap,
    // with nothing raised twice in a pass.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"start", "half", "start"}));
    EXPECT_NEAR(animation.currentTime(), 0.25f, 1e-5f);
}

TEST_F(AnimationTest, AOnceOnlyClipStopsAtItsEnd) {
    Object& o = world.createObject("Door");
    o.setActive(false);  // fields first, as a template sets them
    auto& animation = o.addComponent<Animation>();
    animation.clips = {{"Open", 0.5f, false, {{"", "rotation.z", {{0, 0}, {0.5f, 90}}}}, {}}};
    o.setActive(true);  // plays automatically when enabled
    EXPECT_TRUE(animation.isPlaying());
    // One second is twice the clip's length, so the surplus must neither wrap round nor push the
    // angle past the last key.
    for (int i = 0; i < 10; ++i) world.step(0.1f);
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_NEAR(o.transform().localAngleZ(), 90.0f, 1e-3f);
    EXPECT_FALSE(animation.Play("Close"));
}

TEST_F(AnimationTest, AnimatorSwitchesStatesByTriggerAndFollowsOnAfterAClipEnds) {
    Object& o = world.createObject("Gold");
    auto& animator = o.addComponent<Animator>();
    animator.clips = {{"Idle", 1, true, {}, {}}, {"Flash", 0.3f, false, {{"", "scale.x", {{0, 1}, {0.3f, 2}}}}, {}}};
    // The last field names the state that follows when the clip ends, so NotEnough returns to Idle
    // by itself.
    animator.states = {{"Idle", "Idle", 1, ""}, {"NotEnough", "Flash", 1, "Idle"}};
    animator.transitions = {{"", "NotEnough", "NotEnough"}};
    // The animator was added to an active object before it had any states; switching off and on
    // enables it again with the data in place, and it enters the first state.
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(animator.currentState(), "Idle");
    animator.SetTrigger("Unknown");
    EXPECT_EQ(animator.currentState(), "Idle");
    animator.SetTrigger("NotEnough");
    EXPECT_EQ(animator.currentState(), "NotEnough");
    // 0.4 s outlasts the 0.3 s Flash clip with a step to spare, so rounding in the summed steps
    // cannot decide the result.
    for (int i = 0; i < 4; ++i) world.step(0.1f);
    EXPECT_EQ(animator.currentState(), "Idle");
    // The third argument is a fraction of the clip: 0.5 is 0.15 s into Flash, where the scale from
    // 1 to 2 has reached 1.5. The pose is applied at once, with no step between.
    animator.Play("NotEnough", 0, 0.5f);
    EXPECT_NEAR(animator.normalizedTime(), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 1.5f);
    animator.StopPlayback();
    world.step(0.1f);
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 1.5f);
    animator.Play("Missing");
    EXPECT_EQ(animator.currentState(), "NotEnough");
}

// The main HUD slides out while a menu is open: bool transitions from named states, a
// trigger gated by a bool, and declared starting values.
TEST_F(AnimationTest, BoolParametersDriveTransitionsAndGateTriggers) {
    Object& o = world.createObject("MainHud");
    o.setActive(false);
    auto& animator = o.addComponent<Animator>();
    animator.clips = {{"Shown", 1, true, {}, {}},
                      {"Hide", 0.2f, false, {{"", "position.y", {{0, 0}, {0.2f, -100}}}}, {}},
                      {"Show", 0.2f, false, {{"", "position.y", {{0, -100}, {0.2f, 0}}}}, {}},
                      {"Hidden", 1, true, {{"", "position.y", {{0, -100}}}}, {}}};
    animator.states = {{"Shown", "Shown", 1, ""}, {"Hide", "Hide", 1, "Hidden"}, {"Hidden", "Hidden", 1, ""},
                       {"Show", "Show", 1, "Shown"}, {"Pulse", "Shown", 1, ""}};
    // The fields are from, trigger, to, bool and its wanted value. Hide has its own way to Show so
    // that reopening can interrupt the slide-out, and Pulse needs its trigger and the bool
    // together.
    animator.transitions = {{"Shown", "", "Hide", "isShowing", false},
                            {"Hidden", "", "Show", "isShowing", true},
                            {"Hide", "", "Show", "isShowing", true},
                            {"", "Pulse", "Pulse", "isShowing", true}};
    animator.bools = {{"isShowing", true}};
    o.setActive(true);
    EXPECT_TRUE(animator.GetBool("isShowing"));
    EXPECT_FALSE(animator.GetBool("undeclared"));
    world.step(0.1f);
    EXPECT_EQ(animator.currentState(), "Shown");  // the declared value holds: no transition

    // SetBool looks at the transitions itself, so the state has changed before the world is
    // stepped.
    animator.SetBool("isShowing", false);
    EXPECT_EQ(animator.currentState(), "Hide");
    animator.SetTrigger("Pulse");  // gated off while hidden
    EXPECT_EQ(animator.currentState(), "Hide");
    for (int i = 0; i < 5; ++i) {
        // Hide lasts 0.2 s and a step 0.1 s; were a repeated false to re-enter Hide, it would
        // never reach its end and Hidden would not follow.
        animator.SetBool("isShowing", false);  // every frame, as the HUD does: no restart
        world.step(0.1f);
    }
    EXPECT_EQ(animator.currentState(), "Hidden");
    EXPECT_FLOAT_EQ(o.transform().localPosition().y, -100.0f);

    animator.SetBool("isShowing", true);
    EXPECT_EQ(animator.currentState(), "Show");
    for (int i = 0; i < 3; ++i) world.step(0.1f);
    EXPECT_EQ(animator.currentState(), "Shown");
    // Shown has no curves, so the 0 seen here is the last key of Show, applied before the
    // follow-on state took over.
    EXPECT_FLOAT_EQ(o.transform().localPosition().y, 0.0f);
    animator.SetTrigger("Pulse");
    EXPECT_EQ(animator.currentState(), "Pulse");

    animator.SetBool("late", true);  // undeclared parameters are added when set
    EXPECT_TRUE(animator.GetBool("late"));
    Object& copy = Object::instantiate(o);  // a copy starts from the declared values
    EXPECT_FALSE(copy.getComponent<Animator>()->GetBool("late"));
    EXPECT_TRUE(copy.getComponent<Animator>()->GetBool("isShowing"));
}

// A declared value that already holds is found by the first frame's check.
TEST_F(AnimationTest, ABoolTransitionIsTakenOnTheNextFrameWhenItAlreadyHolds) {
    Object& o = world.createObject("Badge");
    o.setActive(false);
    auto& animator = o.addComponent<Animator>();
    animator.clips = {{"Idle", 1, true, {}, {}}};
    animator.states = {{"Off", "Idle", 1, ""}, {"On", "Idle", 1, ""}};
    animator.transitions = {{"", "", "On", "lit", true}, {"", "", "Off", "lit", false}};
    animator.bools = {{"lit", true}};
    o.setActive(true);
    // Entering the default state does not test the transitions, so Off is current even though lit
    // already asks for On.
    EXPECT_EQ(animator.currentState(), "Off");
    world.step(0.1f);
    EXPECT_EQ(animator.currentState(), "On");
    world.step(0.1f);
    EXPECT_EQ(animator.currentState(), "On");  // not re-entered
    // The step that enters On also advances it, so two steps of 0.1 on a 1 s clip give 0.2;
    // entering again on the second step would leave 0.1.
    EXPECT_NEAR(animator.normalizedTime(), 0.2f, 1e-4f);
    animator.SetBool("lit", false);
    EXPECT_EQ(animator.currentState(), "Off");
}

TEST_F(AnimationTest, TransitionAndBoolDataRoundTrip) {
    FieldContext ctx;
    AnimatorTransition t;
    ASSERT_TRUE(FieldCodec<AnimatorTransition>::read(
        nlohmann::json::parse(R"({"from": "A", "bool": "isShowing", "value": false, "to": "B"})"), t, ctx));
    EXPECT_EQ(t.boolParameter, "isShowing");
    EXPECT_FALSE(t.boolValue);
    AnimatorTransition back;
    ASSERT_TRUE(FieldCodec<AnimatorTransition>::read(FieldCodec<AnimatorTransition>::write(t), back, ctx));
    EXPECT_EQ(back.boolParameter, "isShowing");
    EXPECT_FALSE(back.boolValue);
    AnimatorTransition plain;
    ASSERT_TRUE(FieldCodec<AnimatorTransition>::read(nlohmann::json::parse(R"({"trigger": "Go", "to": "B"})"), plain,
                                                     ctx));
    EXPECT_TRUE(plain.boolParameter.empty());
    EXPECT_FALSE(FieldCodec<AnimatorTransition>::write(plain).contains("bool"));
    // Refused in turn: neither trigger nor bool, a bool name that is a number, and a value that is
    // a number with to left out as well.
    for (const char* bad : {R"({"to": "B"})", R"({"bool": 1, "to": "B"})", R"({"bool": "b", "value": 1})"}) {
        AnimatorTransition x;
        EXPECT_FALSE(FieldCodec<AnimatorTransition>::read(nlohmann::json::parse(bad), x, ctx)) << bad;
    }
    AnimatorBool b;
    ASSERT_TRUE(FieldCodec<AnimatorBool>::read(nlohmann::json::parse(R"({"name": "on", "value": true})"), b, ctx));
    EXPECT_TRUE(b.value);
    EXPECT_FALSE(FieldCodec<AnimatorBool>::read(nlohmann::json::parse(R"({"value": true})"), b, ctx));
}

TEST_F(AnimationTest, ClipDataIsCheckedWhenRead) {
    FieldContext ctx;
    AnimationClip clip;
    ASSERT_TRUE(FieldCodec<AnimationClip>::read(
        nlohmann::json::parse(R"({"name": "A", "length": 2, "loop": true,
           "curves": [{"property": "scale.y", "keys": [[0, 1], [2, 3]]}],
           "events": [{"time": 1, "function": "Mark"}]})"),
        clip, ctx));
    EXPECT_EQ(clip.curves.at(0).keys.size(), 2u);
    EXPECT_EQ(FieldCodec<AnimationClip>::write(clip)["events"][0]["function"], "Mark");
    // Refused in turn: a clip that is not an object, a negative length, a property called size,
    // keys that go back in time, a key without a value, and an event without a function.
    for (const char* bad : {
             R"([])",
             R"({"length": -1})",
             R"({"curves": [{"property": "size", "keys": []}]})",
             R"({"curves": [{"property": "scale.x", "keys": [[1, 0], [0, 1]]}]})",
             R"({"curves": [{"property": "scale.x", "keys": [[1]]}]})",
             R"({"events": [{"time": 1}]})",
         }) {
        AnimationClip c;
        EXPECT_FALSE(FieldCodec<AnimationClip>::read(nlohmann::json::parse(bad), c, ctx)) << bad;
    }
}

TEST_F(AnimationTest, ACopyStartsOnItsOwnClipsNotTheOriginals) {
    Object& o = world.createObject("Original");
    auto& animator = o.addComponent<Animator>();
    animator.clips = {{"Spin", 1, true, {{"", "rotation.z", {{0, 0}, {1, 90}}}}, {}}};
    animator.states = {{"Spin", "Spin", 1, ""}};
    world.step(0.25f);
    world.step(0.25f);
    Object& copy = Object::instantiate(o);
    auto* copied = copy.getComponent<Animator>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->currentState(), "Spin");  // its own default state, from the start
    EXPECT_NEAR(copied->normalizedTime(), 0.0f, 1e-5f);
    Object::destroyImmediate(&o);
    world.step(0.25f);
    // One step of 0.25 s from the start gives 0.25 * 90 = 22.5 degrees; carrying over the
    // original's 0.5 s would give 67.5.
    EXPECT_NEAR(copy.transform().localAngleZ(), 22.5f, 1e-3f);
}

}  // namespace
}  // namespace engine
