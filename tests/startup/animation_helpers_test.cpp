// Tween and animation helpers: scale and rotation tweens of templates, animation events
// raising serialised actions, random replays, the sunset sky and the frozen skeleton pose.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/headless/headless_render_device.h"
#include "engine/render/animation.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/shape_renderer.h"
#include "platform/skeleton/skeleton_json.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "startup/effects/animation_helpers.h"
#include "startup/effects/effects_registry.h"
#include "startup/effects/tween_helpers.h"

namespace ardenfall {
namespace {

// Counts the calls it receives by name.
class CallCounter : public engine::Component {
public:
    // Runs up for the life of the component and is not reset between steps, so the tests compare
    // running totals.
    int hits = 0;
    void Hit() { ++hits; }
};

class HelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerEffectComponents();
        // Clip events and serialised actions hold a method as text, so Hit has to be registered
        // under its name before one of them can reach it.
        engine::ComponentRegistry::instance().add<CallCounter>("CallCounter").method("Hit", &CallCounter::Hit);
        world.makeCurrent();
    }
    // Time moves only when a test calls this, at 60 steps a second unless told otherwise: 15
    // frames are 0.25 s.
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    engine::World world;
};

TEST_F(HelpersTest, ScaleHelperGrowsEachTimeItIsShownAndShrinksToNothingWhenHidden) {
    engine::Object& o = world.createObject("Popup");
    // Hidden while the fields are set, so the tween that starts on showing already sees the end
    // point and the duration.
    o.setActive(false);
    auto& helper = o.addComponent<TweenScaleHelper>();
    helper.EndPoint = {2, 3, 9};
    helper.time = 0.5f;
    o.transform().setLocalScale({0, 0, 1});
    o.setActive(true);
    // 0.25 s is half of the 0.5 s tween, so x should be about half of 2.
    frames(15);
    EXPECT_NEAR(o.transform().localScale().x, 1.0f, 0.05f);
    frames(20);
    EXPECT_EQ(o.transform().localScale(), (engine::Vec3{2, 3, 1}));  // z is not tweened
    o.setActive(false);
    // Checked with no frame in between: hiding writes zero at once, and to z as well, unlike the
    // tween.
    EXPECT_EQ(o.transform().localScale(), (engine::Vec3{0, 0, 0}));
    o.setActive(true);
    frames(1);
    // One frame is 1/30 of the tween, about 0.07 of 2. A value near 2 would mean that the old
    // scale had survived the hiding.
    EXPECT_LT(o.transform().localScale().x, 0.2f);  // from nothing again
    frames(40);
    EXPECT_FLOAT_EQ(o.transform().localScale().y, 3.0f);
}

TEST_F(HelpersTest, ScaleFromJumpsToTheGivenScaleAndReturns) {
    engine::Object& o = world.createObject("Splash");
    auto& splash = o.addComponent<TweenScaleHelperSplash>();
    // With ScaleFrom the end point is where the tween begins, and the object's own scale of 1 is
    // where it ends. The object is active already, so these fields are set after the component was
    // added and must still count.
    splash.toTransform = TweenScaleHelperSplash::ToTransform::ScaleFrom;
    splash.EndPoint = {4, 4, 0};
    splash.time = 1.0f;
    splash.delay = 0.5f;
    // 0.033 s lies well inside the 0.5 s delay, so the jump to 4 must not wait for the delay to
    // pass.
    frames(2);
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 4.0f);
    // 122 frames are about 2.03 s, beyond the 1.5 s of delay and tween together.
    frames(120);
    EXPECT_EQ(o.transform().localScale(), (engine::Vec3{1, 1, 1}));
}

TEST_F(HelpersTest, RotateSplashTurnsToItsEndingRotationAndCanLoop) {
    engine::Object& o = world.createObject("Star");
    auto& rotate = o.addComponent<TweenRotateHelperSplash>();
    rotate.EndingRotation = {0, 0, 90};
    rotate.time = 0.5f;
    frames(40);
    EXPECT_NEAR(o.transform().localAngleZ(), 90.0f, 1e-3f);

    engine::Object& p = world.createObject("Spinner");
    auto& loop = p.addComponent<TweenRotateHelperSplash>();
    loop.EndingRotation = {0, 0, 60};
    loop.time = 0.5f;
    loop.loopType = platform::LoopType::PingPong;
    // 30 frames make one leg of 0.5 s. A frame turns the object by 2 degrees, so the tolerance of
    // 3 forgives being one step early or late at the turning point.
    frames(30);
    EXPECT_NEAR(p.transform().localAngleZ(), 60.0f, 3.0f);
    frames(30);  // and back again
    EXPECT_NEAR(p.transform().localAngleZ(), 0.0f, 3.0f);
}

// Follows the whole chain: the clip reaches its event, the event calls InvokeAnimationAction by
// name, and that raises the stored calls and the listeners.
TEST_F(HelpersTest, AnimationEventsRaiseTheSerialisedAction) {
    engine::Object& o = world.createObject("Chest");
    engine::Object& lid = world.createObject("Lid");
    lid.transform().setParent(&o.transform());
    auto& counter = lid.addComponent<CallCounter>();
    auto& selfCounter = o.addComponent<CallCounter>();
    auto& action = o.addComponent<AnimationAction>();
    // "Lid" is found among the children and an empty target means the object itself. "Missing"
    // matches nothing and must not keep the other calls or the listener from running.
    action.actionEvent.calls = {{"Lid", "Hit", ""}, {"", "Hit", ""}, {"Missing", "Hit", ""}};
    int listened = 0;
    action.actionEvent.addListener([&] { ++listened; });
    engine::AnimationClip clip;
    clip.name = "Open";
    clip.length = 1.0f;
    clip.loop = true;
    clip.events = {{0.5f, "InvokeAnimationAction", ""}};
    auto& animation = o.addComponent<engine::Animation>();
    animation.clips = {clip};
    animation.Play();
    // 20 frames end at 0.33 s, before the event at 0.5 s; the next 20 end at 0.67 s, after it.
    frames(20);
    EXPECT_EQ(counter.hits, 0);
    frames(20);
    EXPECT_EQ(counter.hits, 1);
    EXPECT_EQ(selfCounter.hits, 1);
    EXPECT_EQ(listened, 1);
    // 100 frames in all are 1.67 s, and the looping clip passes its event a second time at 1.5 s.
    frames(60);  // the loop comes round once more
    EXPECT_EQ(counter.hits, 2);
}

TEST_F(HelpersTest, AnActionEventReadsFromTemplateData) {
    engine::ActionEvent event;
    engine::FieldContext ctx;
    auto ok = engine::FieldCodec<engine::ActionEvent>::read(
        nlohmann::json::parse(R"([{"target": "A/B", "method": "Open"}, {"method": "Close", "argument": "x"}])"), event,
        ctx);
    ASSERT_TRUE(ok) << ok.error();
    ASSERT_EQ(event.calls.size(), 2u);
    EXPECT_EQ(event.calls[0].target, "A/B");
    EXPECT_EQ(event.calls[1].argument, "x");
    // In turn: an object where a list is expected, an entry without a method, and a method that is
    // a number. Target and argument may be left out, as the accepted text above shows.
    for (const char* bad : {R"({"method": "Open"})", R"([{"target": "A"}])", R"([{"method": 3}])"}) {
        // A new event for each text, so that nothing read from one can affect the next.
        engine::ActionEvent e;
        EXPECT_FALSE(engine::FieldCodec<engine::ActionEvent>::read(nlohmann::json::parse(bad), e, ctx)) << bad;
    }
}

TEST_F(HelpersTest, RandomReplaysWaitTheirPeriodAndKeepOneChainAcrossShows) {
    engine::Object& o = world.createObject("Torch");
    o.setActive(false);
    engine::AnimationClip clip;
    clip.name = "Flicker";
    clip.length = 0.2f;
    // Placed at time 0, the event fires as the clip begins, so the hits count the replays.
    clip.events = {{0.0f, "Hit", ""}};
    auto& animation = o.addComponent<engine::Animation>();
    animation.clips = {clip};
    auto& counter = o.addComponent<CallCounter>();
    auto& offset = o.addComponent<AnimationTimeOffsetForAnimations>();
    offset.constantPeriodToWaitFor = 1.0f;
    o.setActive(true);  // stops the automatic play, waits 1 s
    frames(2, 0.1f);
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_EQ(counter.hits, 0);
    // 1.2 s have passed since showing, enough for one wait of 1 s but not for two.
    frames(10, 0.1f);
    EXPECT_EQ(counter.hits, 1);
    // If each showing started its own chain of waits beside the old one, three would now be
    // running and the count below would climb three times as fast.
    o.setActive(false);
    o.setActive(true);
    o.setActive(false);
    o.setActive(true);
    // 3.1 s hold three waits of 1 s, so the count goes from 1 to 4.
    frames(31, 0.1f);  // 3 s: one replay a second, not three
    EXPECT_EQ(counter.hits, 4);
}

TEST_F(HelpersTest, AnimatorReplaysItsNamedStateFromTheStart) {
    engine::Object& o = world.createObject("Flag");
    o.setActive(false);
    engine::AnimationClip idle{"Idle", 1.0f, true, {}, {}};
    // The curve turns the object itself about z, from 0 to 30 degrees over the clip's 0.5 s, so
    // any angle above zero shows that the wave is playing.
    engine::AnimationClip wave{"Wave", 0.5f, false, {{"", "rotation.z", {{0, 0}, {0.5f, 30}}}}, {}};
    auto& animator = o.addComponent<engine::Animator>();
    animator.clips = {idle, wave};
    animator.states = {{"Idle", "Idle", 1, ""}, {"Wave", "Wave", 1, "Idle"}};
    auto& offset = o.addComponent<AnimationTimeOffset>();
    offset.animation = "Wave";
    offset.constantPeriodToWaitFor = 2.0f;
    o.setActive(true);
    // Showing the object would normally start the animator; the helper has to hold it until the
    // wait is over.
    EXPECT_FALSE(animator.isPlaying());
    // 2.1 s, just past the 2 s wait.
    frames(21, 0.1f);
    EXPECT_EQ(animator.currentState(), "Wave");
    frames(2, 0.1f);
    EXPECT_GT(o.transform().localAngleZ(), 0.0f);
    // At 2.9 s the 0.5 s wave is over, and the next 2 s wait still has time to run, so the state
    // must be Idle.
    frames(6, 0.1f);
    EXPECT_EQ(animator.currentState(), "Idle");  // the wave ends into idle
}

TEST_F(HelpersTest, SunsetSlidesItsSkyAndStopsAtItsLength) {
    engine::Object& o = world.createObject("Sky");
    o.addComponent<engine::ShapeRenderer>();
    auto& sun = o.addComponent<SunSetAnimator>();
    sun.animationLengthInSeconds = 2.0f;
    sun.initialOffsetY = 0.0f;
    sun.goalOffsetY = 0.5f;
    sun.initialYScale = 1.0f;
    sun.goalYScale = 0.5f;
    frames(10, 0.1f);
    auto offset = sun.material->properties.getVector(engine::material_property::kMainTexOffset);
    // Asserted, because the optional is dereferenced next.
    ASSERT_TRUE(offset);
    EXPECT_FLOAT_EQ(offset->x, 0.2f);
    // 0.225 is the slide toward 0.5 after 0.9 s of its 2 s. One 0.1 s step moves it by 0.025, so
    // the tolerance allows one step either way.
    EXPECT_NEAR(offset->y, 0.225f, 0.03f);
    // 3 s is past the length of 2 s. A slide that did not stop would have reached 0.75.
    frames(20, 0.1f);
    EXPECT_FLOAT_EQ(sun.material->properties.getVector(engine::material_property::kMainTexOffset)->y, 0.5f);
    EXPECT_FLOAT_EQ(sun.material->properties.getVector(SunSetAnimator::kMainTexScale)->y, 0.5f);
    EXPECT_FLOAT_EQ(sun.material->properties.getVector(SunSetAnimator::kMainTexScale)->x, 0.5f);
}

class PoseTest : public HelpersTest {
protected:
    void SetUp() override {
        // The base set-up comes first: it registers the components and makes the world current
        // before objects are created here.
        HelpersTest::SetUp();
        std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/assets/skeletons/archer.skeleton.json");
        std::stringstream s;
        s << in.rdbuf();
        auto data = platform::parseSkeletonJson(s.str(), "archer");
        ASSERT_TRUE(data) << data.error();
        archer = std::move(data).value();
        // Posing depends on the figure having been seen, so these tests need a render system and a
        // camera even though they compare no pixels.
        render = std::make_unique<engine::RenderSystem>(world, device, font);
        world.createObject("Camera").addComponent<engine::Camera>();
    }
    // The world owns the object, so the returned reference is good for as long as the figure
    // exists.
    AnimationPoseSetter& figure(const std::string& animation, float at) {
        engine::Object& o = world.createObject("Archer");
        auto& skeleton = o.addComponent<platform::SkeletonRenderer>();
        skeleton.setSkeletonData(archer);
        auto& pose = o.addComponent<AnimationPoseSetter>();
        pose.animationToPlay = animation;
        pose.animationTime = at;
        return pose;
    }
    std::shared_ptr<const platform::SkeletonData> archer;
    engine::HeadlessRenderDevice device{64, 64};
    engine::BoxFont font;
    // Declared after the device and the font it is built on, so it is destroyed before them.
    std::unique_ptr<engine::RenderSystem> render;
};

TEST_F(PoseTest, ThePoseIsFrozenAtTheGoalFractionOfTheAnimation) {
    AnimationPoseSetter& pose = figure("attack1", 0.5f);
    frames(2);  // drawn once: visible
    pose.SetAnimationPosition(1.0f);
    auto* entry = pose.skeletonAnimation->state().getCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name(), "attack1");
    EXPECT_FALSE(entry->loop);
    // A position of 1 means the end of the clip, whatever its length, so the track time is
    // compared with the entry's own duration.
    EXPECT_GE(entry->trackTime(), entry->duration());
    EXPECT_EQ(pose.skeletonAnimation->state().timeScale, 0.0f);
    const float frozen = entry->trackTime();
    // Half a second of stepping; with a time scale of 0 the track time must stay exactly the same.
    frames(30);
    EXPECT_EQ(pose.skeletonAnimation->state().getCurrent(0)->trackTime(), frozen);
    // Frozen: the small advance after placing the pose no longer moves it.
    pose.SetAnimationPosition(0.0f);
    EXPECT_EQ(pose.skeletonAnimation->state().getCurrent(0)->trackTime(), 0.0f);
    EXPECT_EQ(pose._animationTimeToShow, 0.0f);
    // Moving the shown position leaves the goal given in animationTime as it was.
    EXPECT_EQ(pose.GetGoalAnimationTime(), 0.5f);
}

TEST_F(PoseTest, OnlyNamedSlotsChangeTheirAttachment) {
    AnimationPoseSetter& pose = figure("Stand", 0.0f);
    platform::Skeleton& skeleton = pose.getComponent<platform::SkeletonRenderer>()->skeleton();
    // Read before the first frame, so that it can be compared with what the pose leaves there.
    const auto* weaponBefore = skeleton.findSlot("weapon")->attachment;
    pose.slot_helm = "none-such";  // an attachment the skin lacks leaves nothing there
    frames(2);
    EXPECT_EQ(skeleton.findSlot("weapon")->attachment, weaponBefore);
}

TEST_F(PoseTest, AnUnseenFigureIsNotPosedOrDriven) {
    AnimationPoseSetter& pose = figure("attack1", 0.5f);
    pose.transform().setPosition({1000, 0, 0});  // off camera
    frames(3);
    pose.SetAnimationPosition(0.75f);
    // The requested fraction is remembered although the figure is unseen; the track itself stays
    // near its start, as the last check shows.
    EXPECT_EQ(pose._animationTimeToShow, 0.75f);
    EXPECT_FALSE(pose.skeletonAnimation->drivenByEngine);
    auto* entry = pose.skeletonAnimation->state().getCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->name() == "attack1" && entry->trackTime() < 0.1f);
}

}  // namespace
}  // namespace ardenfall
