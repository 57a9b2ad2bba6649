// Menu figures that idle, freeze, glow and spin, and the behaviours that fit the interface
// to the screen's shape, density, safe area and language; each reached by its scene name.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "engine/headless/headless_render_device.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/shape_renderer.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/widget.h"
#include "frontend/ambient_motion.h"
#include "frontend/screen_shape.h"
#include "platform/skeleton/animation.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/skeleton/skeleton_renderer.h"

namespace ardenfall {
namespace {

// A figure of one bone with three animations: "idle" and "look" of 1 s, "swing" of 2 s
// turning the bone from 0° to 90°.
std::shared_ptr<const platform::SkeletonData> Figure() {
    auto data = std::make_shared<platform::SkeletonData>();
    data->name = "figure";
    data->bones.push_back({});
    data->bones[0].name = "root";
    // Each animation is a single rotation from 0 at its start to the given turn at its end, so
    // halfway through "swing" the bone stands at 45°.
    auto anim = [&](const char* name, float duration, float turn) {
        auto a = std::make_shared<platform::Animation>();
        a->name = name;
        a->duration = duration;
        platform::RotateTimeline r;
        r.keys.push_back({0, 0, {}});
        r.keys.push_back({duration, turn, {}});
        a->rotates.push_back(r);
        data->animations.push_back(a);
    };
    anim("idle", 1, 10);
    anim("look", 1, -10);
    anim("swing", 2, 90);
    return data;
}

// Gives each test a current world with a renderer and a camera. Tests add components by scene
// name, then step the world by hand, so the amount of time that passes is exact.
class AmbientTest : public testing::Test {
protected:
    void SetUp() override {
        // Clears registered global state before the test builds on it; TearDown does so again, so
        // nothing is carried into the next test.
        engine::ResetAll();
        world.makeCurrent();
        render = std::make_unique<engine::RenderSystem>(world, device, font);
        world.createObject("Camera").addComponent<engine::Camera>();
    }
    void TearDown() override {
        // The render system was built from the world, device and font, so it goes first, while
        // they still exist.
        render.reset();
        engine::ResetAll();
    }
    // A component made by its scene name, its fields set as a scene file sets them.
    template <class T>
    T& Scene(engine::Object& o, const char* type, const nlohmann::json& fields = nlohmann::json::object()) {
        // Goes through the registry by name, as a scene would, so a missing registration or a
        // misspelt field fails here. The fields are in place before the caller steps the world.
        engine::Component* c = o.addComponent(type);
        EXPECT_NE(c, nullptr) << type << " is not registered for scenes";
        engine::FieldContext ctx;
        for (auto it = fields.begin(); it != fields.end(); ++it)
            EXPECT_TRUE(engine::ComponentRegistry::setField(*c, it.key(), it.value(), ctx).ok()) << it.key();
        auto* t = dynamic_cast<T*>(c);
        EXPECT_NE(t, nullptr);
        return *t;
    }
    platform::SkeletonRenderer& FigureObject(const char* name, const char* first) {
        engine::Object& o = world.createObject(name);
        auto& figure = o.addComponent<platform::SkeletonRenderer>();
        figure.setSkeletonData(Figure());
        // Looping matters to the tests that wait for completions: the first animation goes on
        // playing until a component replaces it.
        figure.state().setAnimation(0, first, true);
        return figure;
    }
    // A dt of 0 still runs a whole frame, which lets components start without any time passing.
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }

    // Declared before render, which SetUp builds from these three members; members are destroyed
    // in reverse order.
    engine::World world;
    engine::HeadlessRenderDevice device{1280, 720};
    engine::BoxFont font;
    std::unique_ptr<engine::RenderSystem> render;
};

// ------------------------------------------------------------------- ambient motion

TEST_F(AmbientTest, TheRandomatorPicksByWeightThreeToOne) {
    SkeletalAnimationRandomator r;
    r.animations = {{"idle", 3}, {"look", 1}};
    // The sum of the weights. It is set by hand because this component is not part of a world; in
    // a scene it is worked out from the weights, as the next test checks.
    r.total = 4;
    AmbientRandom().setSeed(1234);
    const int n = 4000;
    double seen[2] = {0, 0};
    for (int i = 0; i < n; ++i) ++seen[r.Pick(AmbientRandom().value())];
    const double expected[2] = {n * 0.75, n * 0.25};
    double chi2 = 0;
    // With 3000 and 1000 expected, a result of 3050 and 950 adds 0.83 + 2.5 = 3.33 and passes.
    for (int i = 0; i < 2; ++i) chi2 += (seen[i] - expected[i]) * (seen[i] - expected[i]) / expected[i];
    EXPECT_LT(chi2, 6.63) << "idle " << seen[0] << ", look " << seen[1];  // 1 degree of freedom, p = 0.01
    // The edges: a roll of 0 takes the first weighted entry, a roll of 1 none past the sum.
    EXPECT_EQ(r.Pick(0.0f), 0);
    // The roll is scaled by the total: 0.75 * 4 = 3 is just past the first entry, whose share runs
    // from 0 up to but not including 3.
    EXPECT_EQ(r.Pick(0.75f), 1);
    EXPECT_EQ(r.Pick(1.0f), -1);
    r.animations = {{"idle", 0}, {"look", 0}};
    r.total = 0;
    // With no weight to share out there is no choice, and -1 tells the caller to change nothing.
    EXPECT_EQ(r.Pick(0.5f), -1);
}

TEST_F(AmbientTest, TheRandomatorChangesTheFigureAtEachCompletionOnly) {
    auto& figure = FigureObject("Idler", "swing");
    auto& r = Scene<SkeletalAnimationRandomator>(figure.gameObject(), "SkeletalAnimationRandomator",
                                                 {{"animations", {"idle", "look"}}, {"weights", {3, 1}}});
    Frames(5);  // 0.5 s: the scene's own animation still plays
    EXPECT_EQ(figure.state().getCurrent(0)->name(), "swing");
    // Brings the time to 2.5 s, past the first completion of the 2 s "swing" but too early for the
    // 1 s replacement to finish, so one pick has been made.
    Frames(20);
    const std::string chosen = figure.state().getCurrent(0)->name();
    EXPECT_TRUE(chosen == "idle" || chosen == "look") << chosen;
    EXPECT_TRUE(figure.state().getCurrent(0)->loop);
    // The pick also varies the playing speed, between 0.8 and 1.05.
    EXPECT_GE(figure.state().timeScale, 0.8f);
    EXPECT_LE(figure.state().timeScale, 1.05f);
    EXPECT_FLOAT_EQ(r.total, 4.0f);

    // All weights 0: the figure keeps what it plays.
    auto& still = FigureObject("Still", "swing");
    Scene<SkeletalAnimationRandomator>(still.gameObject(), "SkeletalAnimationRandomator",
                                       {{"animations", {"idle"}}, {"weights", {0}}});
    // 5 s covers two completions of "swing", and neither may replace it.
    Frames(50);
    EXPECT_EQ(still.state().getCurrent(0)->name(), "swing");
}

TEST_F(AmbientTest, APoseSetterFreezesAtHalfOfATwoSecondAnimationOnlyInView) {
    auto& figure = FigureObject("Giant", "idle");
    // The two times differ on purpose: animationTimeToShow is a fraction of the length, 0.5 * 2 s
    // = 1 s, and sets the pose, while animationTime is just what GetGoalAnimationTime returns.
    auto& pose = Scene<SkeletalAnimationPoseSetter>(figure.gameObject(), "GiantSkeletalAnimationPoseSetter",
                                                    {{"animationToPlay", "swing"}, {"animationTime", 7}, {"animationTimeToShow", 0.5}});
    Frames(1);
    auto* entry = figure.state().getCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name(), "swing");
    EXPECT_FALSE(entry->loop);
    EXPECT_NEAR(entry->trackTime(), 1.0f, 0.02f);
    // A time scale of 0 holds the pose, so the track time can be compared exactly after 3 more
    // seconds.
    EXPECT_EQ(figure.state().timeScale, 0.0f);
    const float frozen = entry->trackTime();
    Frames(30);
    EXPECT_EQ(figure.state().getCurrent(0)->trackTime(), frozen);
    // Half of the 90° swing, which shows that the frozen pose also reached the skeleton.
    EXPECT_NEAR(figure.skeleton().bones()[0].rotation, 45.0f, 1.0f);
    EXPECT_EQ(pose.GetGoalAnimationTime(), 7.0f);

    // Far outside the camera's view the zombie's twin leaves its figure playing.
    auto& away = FigureObject("Zombie", "idle");
    // Moved before the first frame, so the component finds its figure out of view from the start.
    away.transform().setPosition({500, 0, 0});
    Scene<SkeletalAnimationPoseSetter>(away.gameObject(), "ZombieSkeletalAnimationPoseSetter",
                                       {{"animationToPlay", "swing"}, {"animationTimeToShow", 0.5}});
    Frames(3);
    // The requested pose was not applied: the scale is still 1, and the looping "idle" has moved
    // on by about 0.3 s.
    EXPECT_EQ(away.state().timeScale, 1.0f);
    EXPECT_TRUE(away.state().getCurrent(0)->loop);
    EXPECT_GT(away.state().getCurrent(0)->trackTime(), 0.1f);
}

TEST_F(AmbientTest, ASpriteGlowClimbsThenDimsWhileItsWaitRunsDown) {
    engine::Object& o = world.createObject("Glow");
    auto& sprite = o.addComponent<engine::ShapeRenderer>();
    // Starts at the minimum opacity, so the climb below covers the full range from 0.2 to 0.8.
    sprite.color.a = 0.2f;
    auto& glow = Scene<RandomGlowForSprite>(o, "RandomGlowForSprite",
                                            {{"minOpacity", 0.2}, {"maxOpacity", 0.8}, {"glowSpeed", 1}});
    Frames(1, 0.0f);  // starts: a wait of up to 4 s
    EXPECT_GE(glow.elapsedTime, 0.0f);
    EXPECT_LE(glow.elapsedTime, 4.0f);
    // Forces the climbing state, so the steps below don't depend on the random start.
    glow.state = 0;
    for (int i = 0; i < 6; ++i) glow.Step(0.1f);
    EXPECT_NEAR(sprite.color.a, 0.8f, 1e-4f);  // 0.6 in 0.6 s
    // The top was reached on the step before; this one finds the sprite there and switches to
    // dimming, state 1.
    glow.Step(0.1f);
    EXPECT_EQ(glow.state, 1);
    glow.elapsedTime = 10;  // a long wait: the fall is seen whole
    for (int i = 0; i < 5; ++i) glow.Step(0.1f);
    EXPECT_NEAR(sprite.color.a, 0.8f - 0.4f, 1e-4f);  // 0.8 per second
    for (int i = 0; i < 20; ++i) glow.Step(0.1f);
    // A step dims by 0.1 * 0.8 = 0.08, so the fall can end up to that far from the floor. The 20
    // steps are far more than the remaining 0.2 needs.
    EXPECT_NEAR(sprite.color.a, 0.2f, 0.08f + 1e-4f);  // stops at the floor (within one step)
    // Shorter than one step, so the wait ends within the next call and the glow climbs again.
    glow.elapsedTime = 0.05f;
    glow.Step(0.1f);
    EXPECT_EQ(glow.state, 0);
}

TEST_F(AmbientTest, AboutOneSpinnerInTenTurnsTheOtherWay) {
    // A fixed seed makes the count below the same on every run.
    AmbientRandom().setSeed(99);
    int reversed = 0;
    const int n = 1000;
    std::vector<SimpleSpinRandomized*> spins;
    for (int i = 0; i < n; ++i) {
        engine::Object& o = world.createObject("Spin");
        spins.push_back(&Scene<SimpleSpinRandomized>(o, "SimpleSpinRandomized",
                                                     {{"minSpeed", 1}, {"maxSpeed", 2}, {"randomizeDirectionOnStart", true}}));
    }
    // The speed and direction are picked once the component starts, so a frame has to run before
    // they are read.
    Frames(1);
    for (auto* s : spins) {
        if (s->speed < 0) ++reversed;
        EXPECT_GE(std::fabs(s->speed), 1.0f);
        EXPECT_LE(std::fabs(s->speed), 2.0f);
    }
    // 100 are expected with a standard deviation of about 9.5, so these limits lie roughly three
    // deviations out on either side.
    EXPECT_GT(reversed, 70);
    EXPECT_LT(reversed, 130);
    // Degrees per frame, whatever the frame's length.
    const float before = spins[0]->transform().localAngleZ();
    world.step(1.0f);
    // remainder folds out whole turns: from 359° at speed 2 the angle may read 1°, and 1 - 359 - 2
    // = -360 counts as 0. The frame lasts 1 s, ten times the earlier one, yet adds just one speed.
    EXPECT_NEAR(std::remainder(spins[0]->transform().localAngleZ() - before - spins[0]->speed, 360.0f), 0.0f, 1e-3f);
}

TEST_F(AmbientTest, TheAmbientSourceLeavesTheWorldsRollsAlone) {
    const auto before = world.random().state();
    engine::Object& o = world.createObject("Spin");
    // constantlyRandom keeps the spinner drawing numbers over the frames. If those came from the
    // world's generator, decoration would change the rolls of everything else that uses it.
    Scene<SimpleSpinRandomized>(o, "SimpleSpinRandomized", {{"minSpeed", 1}, {"maxSpeed", 2}, {"constantlyRandom", true}});
    Frames(10);
    EXPECT_EQ(world.random().state(), before);
}

// ------------------------------------------------------------------- screen shape

TEST(ScreenShapeTable, TheAspectScalerTakesTheLastGroupBelowTheAspect) {
    AspectRatioScaler s;
    // The groups are in rising order, and a later match replaces an earlier one. At 2.0 both
    // minimums are passed and 0.8 wins; at exactly 1.5 none is, because the test is strict, and
    // the scale stays 1.
    s.groups = {{1.5f, 0.9f}, {1.9f, 0.8f}};
    struct Case {
        float aspect, scale;
    };
    for (const Case c : {Case{2.0f, 0.8f}, Case{1.7f, 0.9f}, Case{1.4f, 1.0f}, Case{1.5f, 1.0f}})
        EXPECT_FLOAT_EQ(s.ScaleFor(c.aspect), c.scale) << c.aspect;
    s.groups.clear();
    EXPECT_FLOAT_EQ(s.ScaleFor(2.0f), 1.0f);
}

TEST(ScreenShapeTable, TheViewAngleNarrowsAsTheScreenWidens) {
    CameraSetConstantWidth c;
    struct Case {
        float aspect, degrees;
    };
    // The angle falls evenly from 16.7° at 4:3 to 13° at 20:9 and is held at those ends outside
    // them. 16:9 lies halfway, which gives 14.85°.
    for (const Case k : {Case{4.0f / 3.0f, 16.7f}, Case{16.0f / 9.0f, 14.85f}, Case{20.0f / 9.0f, 13.0f},
                         Case{19.5f / 9.0f, 13.23f}, Case{3.0f, 13.0f}, Case{1.0f, 16.7f}})
        EXPECT_NEAR(c.FieldOfViewFor(k.aspect), k.degrees, 0.01f) << k.aspect;
    c.aspectRatioMax = c.aspectRatioMin;  // no span: the widest angle, never a division by zero
    EXPECT_FLOAT_EQ(c.FieldOfViewFor(2.0f), 16.7f);
}

TEST(ScreenShapeTable, TheCanvasScaleFollowsThePhysicalWidth) {
    CanvasScalerPhysicalSizeModifier m;
    m.normalizeAroundWidthInInches = 3;
    struct Case {
        float width, dpi, modifier, scale;
    };
    // The scale is width / dpi / 3 inches, held between 0.7 and 1.5, and then multiplied by the
    // modifier: 1080 / 400 / 3 = 0.9, doubled to 1.8, which may exceed the upper limit. An unknown
    // dpi of 0 gives a scale of 1.
    for (const Case c : {Case{1080, 400, 1, 0.9f}, Case{1080, 400, 2, 1.8f}, Case{300, 400, 1, 0.7f},
                         Case{3000, 100, 1, 1.5f}, Case{1080, 0, 1, 1.0f}}) {
        m.modifier = c.modifier;
        EXPECT_NEAR(m.ScaleFor(c.width, c.dpi), c.scale, 1e-5f) << c.width << " px at " << c.dpi << " dpi";
    }
}

TEST(ScreenShapeTable, TheRectScalerIsCappedAndNeverNaN) {
    RectScaler r;
    EXPECT_FLOAT_EQ(r.ScaleFor(1.74f), 2.0f);             // on the base: capped
    EXPECT_NEAR(r.ScaleFor(3.43f), 2.0f, 1e-3f);          // 1 + 1.69 / 1.69
    // The extra scale shrinks with distance from the base: 13.74 - 1.74 = 12, so 1.69 / 12 = 0.14
    // is added to 1.
    EXPECT_NEAR(r.ScaleFor(13.74f), 1.0f + 1.69f / 12.0f, 1e-4f);
    r.invert = true;
    r.exponent = 0.5f;
    // 1.0 lies below the base of 1.74, so a power of 0.5 would take the root of a negative number
    // and yield NaN.
    EXPECT_FLOAT_EQ(r.ScaleFor(1.0f), 1.0f);  // a negative root: the base scale
}

TEST(ScreenShapeTable, TheAspectDisablerHidesAtEquality) {
    struct Case {
        float aspect;
        bool ifLess, shown;
    };
    // Aspect 1.78 equals the limit and is hidden with either setting of ifLess, so two objects
    // with opposite settings would both vanish there.
    for (const Case c : {Case{1.5f, true, true}, Case{2.0f, true, false}, Case{1.78f, true, false},
                         Case{2.0f, false, true}, Case{1.5f, false, false}, Case{1.78f, false, false}})
        EXPECT_EQ(AspectRatioDisabler::Shown(c.aspect, 1.78f, c.ifLess), c.shown) << c.aspect << " " << c.ifLess;
}

TEST(ScreenShapeTable, EnglishOrItsAlternateShowsOnlyOverAnActiveOne) {
    struct Case {
        const char* language;
        bool englishActive, alternateActive;
        bool englishAfter, alternateAfter;
    };
    // The language picks which of the pair shows, provided at least one was active. With both off
    // they stay off, so a hidden label isn't brought back by a language change.
    const Case cases[] = {
        {"English", false, true, true, false},
        {"English", true, false, true, false},
        {"Chinese (Simplified)", true, false, false, true},
        {"Chinese (Simplified)", false, true, false, true},
        {"English", false, false, false, false},
        {"Chinese (Simplified)", false, false, false, false},
    };
    for (const Case& c : cases) {
        // Every case gets reset global state and a world of its own, so no active flag is left
        // over from the one before.
        engine::ResetAll();
        engine::World world;
        world.makeCurrent();
        engine::Object& english = world.createObject("English");
        engine::Object& alternate = world.createObject("Alternate");
        english.setActive(c.englishActive);
        alternate.setActive(c.alternateActive);
        ShowOrHideEnglish s;
        s.english = &english;
        s.alternate = &alternate;
        s.Apply(c.language);
        EXPECT_EQ(english.activeSelf(), c.englishAfter) << c.language << " " << c.englishActive;
        EXPECT_EQ(alternate.activeSelf(), c.alternateAfter) << c.language << " " << c.englishActive;
    }
    engine::ResetAll();
}

class ScreenShapeTest : public AmbientTest {
protected:
    void TearDown() override {
        // The screen state is global; without this the phone's size and safe area would reach
        // later tests.
        engine::Screen::update({});
        AmbientTest::TearDown();
    }
};

TEST_F(ScreenShapeTest, TheSafeAreaWithoutAdjustYKeepsTheFullHeight) {
    engine::Screen::State phone;
    phone.width = 2400;
    phone.height = 1080;
    // Left, bottom, width and height in pixels: the right edge is 100 + 2200 = 2300 and the top
    // edge 40 + 980 = 1020, which divided by the screen size give the expected anchors.
    phone.safeArea = {100, 40, 2200, 980};
    engine::Screen::update(phone);
    struct Case {
        bool adjustY;
        engine::Vec2 min, max;
    };
    for (const Case c : {Case{false, {100.0f / 2400, 0}, {2300.0f / 2400, 1}},
                         Case{true, {100.0f / 2400, 40.0f / 1080}, {2300.0f / 2400, 1020.0f / 1080}}}) {
        engine::Object& o = world.createObject("Safe");
        auto& canvas = o.addComponent<engine::ui::CanvasComponent>();
        // The component finds its target by this name, so the widget has to exist before the first
        // frame.
        canvas.canvas().add<engine::ui::Widget>("Panel");
        auto& safe = Scene<SafeAreaRect>(o, "SafeAreaRect", {{"target", "Panel"}, {"adjustY", c.adjustY}});
        Frames(1);
        ASSERT_NE(safe.Panel, nullptr);
        EXPECT_NEAR(safe.Panel->rect.anchorMin.x, c.min.x, 1e-6f);
        EXPECT_NEAR(safe.Panel->rect.anchorMin.y, c.min.y, 1e-6f);
        EXPECT_NEAR(safe.Panel->rect.anchorMax.x, c.max.x, 1e-6f);
        EXPECT_NEAR(safe.Panel->rect.anchorMax.y, c.max.y, 1e-6f);
        // The anchors are written only when the area changes.
        safe.Panel->rect.anchorMin = {0.5f, 0.5f};
        Frames(1);
        EXPECT_FLOAT_EQ(safe.Panel->rect.anchorMin.x, 0.5f);
    }
}

TEST_F(ScreenShapeTest, SceneBehavioursActOnTheRealCameraAndCanvas) {
    // The headless window is 1280 × 720: 16:9.
    engine::Object& o = world.createObject("Badge");
    // 16:9 is 1.78, above the first minimum and below the second, so the scale is 0.9.
    Scene<AspectRatioScaler>(o, "AspectRatioScaler", {{"groupMins", {1.5, 1.9}}, {"groupScales", {0.9, 0.8}}});
    engine::Object& camera = world.createObject("Fit");
    // This object has no camera of its own; the component acts on the main camera that SetUp
    // created.
    auto& width = Scene<CameraSetConstantWidth>(camera, "CameraSetConstantWidth", {{"referenceDistance", 10}});
    engine::Object& ui = world.createObject("Ui");
    auto& canvas = ui.addComponent<engine::ui::CanvasComponent>();
    Scene<CanvasScalerPhysicalSizeModifier>(ui, "CanvasScalerPhysicalSizeModifier",
                                            {{"normalizeAroundWidthInInches", 10}, {"modifier", 0.9}});
    engine::Object& web = world.createObject("WebOnly");
    Scene<OnlyShowOnWebGL>(web, "OnlyShowOnWebGL");
    Frames(2);
    EXPECT_FLOAT_EQ(o.transform().localScale().x, 0.9f);
    EXPECT_NEAR(width.fieldOfView, 14.85f, 0.01f);
    // Half the height seen at the reference distance: 10 * tan(7.425°) is about 1.30.
    EXPECT_NEAR(engine::Camera::main()->orthographicSize, 10 * std::tan(14.85f / 2 * 3.14159265f / 180), 1e-3f);
    // 1280 px at 96 dpi over 10 inches is 1.33, times 0.9.
    EXPECT_NEAR(canvas.canvas().scaleFactor(), 1280.0f / 96 / 10 * 0.9f, 1e-4f);
    EXPECT_FALSE(web.activeSelf());
    // These are checked for registration alone, so that a scene naming them can be loaded.
    for (const char* name : {"DontShowOnWebGL", "DisableForAmazon", "CameraFollowScrollRect", "BuildStaticMesh",
                             "DisableACanvasGroupForWebGl", "SetCanvasCameraToMain", "SetRenderLayer", "SetShaderObjectHeight",
                             "SkeletalAnimationOffset", "SkeletalAnimatorWhenGamePaused", "SkeletalSlots", "GotoRandomAndStop",
                             "RandomGlowForImage"})
        EXPECT_NE(engine::ComponentRegistry::instance().find(name), nullptr) << name;
}

TEST_F(AmbientTest, AFigureKeepsMovingWhileTheGameIsPaused) {
    auto& figure = FigureObject("Menu", "swing");
    Scene<SkeletalAnimatorWhenGamePaused>(figure.gameObject(), "SkeletalAnimatorWhenGamePaused");
    world.time().setTimeScale(0);
    Frames(5);
    // Scaled time stands still, so the 0.5 s must come from five unscaled frames of 0.1 s.
    EXPECT_NEAR(figure.state().getCurrent(0)->trackTime(), 0.5f, 1e-4f);
}

TEST_F(AmbientTest, StartOffsetsAndSlotsComeFromTheScene) {
    auto& figure = FigureObject("Copy", "swing");
    Scene<SkeletalAnimationOffset>(figure.gameObject(), "SkeletalAnimationOffset", {{"offset", 1.5}});
    // A frame of no length starts the component without advancing the animation, so the track time
    // is the offset alone.
    Frames(1, 0.0f);
    EXPECT_NEAR(figure.state().getCurrent(0)->trackTime(), 1.5f, 1e-4f);
}

}  // namespace
}  // namespace ardenfall
