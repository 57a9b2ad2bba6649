// Menu behaviours as designers use them: appear animations, the fade kept across scenes,
// the sinking button face and the see-through layer over other canvases.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/root/game_wiring.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "frontend/interface_animation.h"
#include "battle/ports/frontend_port.h"
#include "frontend/pointer_behaviours.h"

namespace ardenfall {
namespace {

using engine::ui::Button;
using engine::ui::CanvasComponent;
using engine::ui::PointerEventData;
using engine::ui::Widget;

// Each test gets a fresh fixture and so its own world. Nothing moves on its own: time passes only
// when a test calls world.step, with the frame length it names.
class BehaviourTest : public testing::Test {
protected:
    void SetUp() override {
        // The registry is cleared before this world becomes current, so that state left by an
        // earlier test in the same process does not carry into it.
        engine::ResetAll();
        world.makeCurrent();
    }
    // The world is a member, so it still exists while this reset runs; it is destroyed later, with
    // the fixture.
    void TearDown() override { engine::ResetAll(); }

    // An inactive object with a canvas holding one panel "Panel" at (0, 0): behaviours find
    // what they act on when the object first becomes active, after the test set them up.
    engine::Object& panelObject(const char* name = "Panel") {
        engine::Object& o = world.createObject(name);
        o.setActive(false);
        auto& canvas = o.addComponent<CanvasComponent>();
        canvas.canvas().add<Widget>("Panel");
        return o;
    }
    // Only for objects that hold a widget named "Panel", as panelObject makes them. The widget has
    // that name whatever the object is called, and a failed lookup would be dereferenced.
    Widget& panel(engine::Object& o) { return *o.getComponent<CanvasComponent>()->canvas().find("Panel"); }

    engine::World world;
};

// A straight line from 0 to 1, so a curve's value equals its time: 0.25 gives 0.25. The expected
// numbers below rest on this.
InterfaceCurve Rising() { return InterfaceCurve{{{0.0f, 0.0f}, {1.0f, 1.0f}}}; }

TEST_F(BehaviourTest, AnimateEndsOnTheFirstFramePastItsTimeAndRaisesItsEventOnce) {
    engine::Object& o = panelObject();
    auto& a = o.addComponent<Animate>();
    a.target = "Panel";
    a.timeToAnimateIn = 0.5f;
    a.setInActiveOnFinish = true;
    int raised = 0;
    a.actionOnFinishedAnimation.addListener([&] { ++raised; });
    o.setActive(true);
    a.StartAnimating();
    // Frames of 0.125 s: after four _t is exactly 0.5, which is not past it.
    for (int i = 0; i < 4; ++i) world.step(0.125f);
    // 0.125 is a power of two, so four of them add up to exactly 0.5. A frame length with no exact
    // binary form would leave this check to rounding.
    EXPECT_TRUE(a._isAnimating);
    EXPECT_EQ(raised, 0);
    // The fifth frame takes _t to 0.625, past 0.5: the animation stops, the event is raised and
    // the object is switched off.
    world.step(0.125f);
    EXPECT_FALSE(a._isAnimating);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(o.activeSelf());
    // Switching the object back on must not replay the animation, so the count stays at 1.
    o.setActive(true);
    world.step(0.125f);
    EXPECT_EQ(raised, 1);
}

TEST_F(BehaviourTest, AnimateStepsAtMostAQuarterSecondPerFrame) {
    engine::Object& o = panelObject();
    auto& a = o.addComponent<Animate>();
    a.target = "Panel";
    a.timeToAnimateIn = 1.0f;
    a.scaleCurve = Rising();
    o.setActive(true);
    a.StartAnimating();
    world.step(2.0f);  // a long frame, as during a scene load
    // The 2 s frame counts as 0.25 s. As the animation lasts 1 s, that is a quarter of the way on
    // the rising curve; uncapped, this one frame would have finished it.
    EXPECT_FLOAT_EQ(a._t, 0.25f);
    EXPECT_FLOAT_EQ(panel(o).rect.localScale.x, 0.25f);
    EXPECT_TRUE(a._isAnimating);
}

// The offset is where the panel starts; the position curve brings it home (or past it).
TEST_F(BehaviourTest, AnimateMovesFromItsOffsetToTheOriginalPosition) {
    struct Case {
        engine::Vec3 offset;
        InterfaceCurve curve;
        float u;
        float y;
    };
    // The expected y is 20 + offset.y * (1 - curve(u)). With an offset of -100, a curve value of
    // 0.5 gives 20 - 50 = -30, and a value of 1.5 gives 20 + 50 = 70, beyond home.
    const Case cases[] = {
        {{0, -100, 0}, Rising(), 0.0f, 20.0f - 100.0f},
        {{0, -100, 0}, Rising(), 0.5f, 20.0f - 50.0f},
        {{0, -100, 0}, Rising(), 1.0f, 20.0f},
        {{0, -100, 0}, InterfaceCurve{{{0.0f, 0.0f}, {1.0f, 1.5f}}}, 1.0f, 20.0f + 50.0f},  // overshoot
        {{0, 0, 0}, Rising(), 0.0f, 20.0f},  // no offset: the position is left alone
    };
    for (const Case& c : cases) {
        engine::Object& o = panelObject();
        // Home is set while the object is still inactive, so it is in place before the behaviour
        // first wakes.
        panel(o).rect.anchoredPosition = {5.0f, 20.0f};
        auto& a = o.addComponent<Animate>();
        a.target = "Panel";
        a.anchorOffset = c.offset;
        a.positionCurve = c.curve;
        o.setActive(true);
        // Called directly, with no animation started and no frame run, so that u is exactly the
        // case's value.
        a.UpdateAnimatedValues(c.u, &a.scaleCurve, &a.alphaCurve, &a.positionCurve);
        EXPECT_FLOAT_EQ(panel(o).rect.anchoredPosition.y, c.y) << "offset " << c.offset.y << " at u " << c.u;
        EXPECT_FLOAT_EQ(panel(o).rect.anchoredPosition.x, 5.0f);
    }
}

// Shown again, an Animate panel is at its end values; an AnimateOnEnable one starts over.
TEST_F(BehaviourTest, ReactivationShowsTheEndValuesOrRestartsTheAnimation) {
    engine::Object& plain = panelObject("Plain");
    auto& a = plain.addComponent<Animate>();
    engine::Object& restarting = panelObject("Restarting");
    auto& b = restarting.addComponent<AnimateOnEnable>();
    // The cast gives both list entries one type, Animate*; without it the loop's braced list would
    // not compile.
    for (Animate* x : {&a, static_cast<Animate*>(&b)}) {
        x->target = "Panel";
        x->timeToAnimateIn = 1.0f;
        x->scaleCurve = Rising();
        x->alphaCurve = Rising();
    }
    plain.setActive(true);
    restarting.setActive(true);
    // Only the plain one is started by hand; the other starts through its activation.
    a.StartAnimating();
    // One frame leaves both part of the way, so the 1s and 0s checked below cannot be leftovers
    // from before the reactivation.
    world.step(0.125f);
    for (engine::Object* o : {&plain, &restarting}) {
        // No frame runs between off and on or before the checks, so activation itself has to set
        // the values.
        o->setActive(false);
        o->setActive(true);
    }
    EXPECT_FALSE(a._isAnimating);
    EXPECT_FLOAT_EQ(panel(plain).rect.localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(panel(plain).alpha, 1.0f);
    EXPECT_TRUE(b._isAnimating);
    EXPECT_FLOAT_EQ(b._t, 0.0f);
    EXPECT_FLOAT_EQ(panel(restarting).rect.localScale.x, 0.0f);
    EXPECT_FLOAT_EQ(panel(restarting).alpha, 0.0f);
}

TEST_F(BehaviourTest, FadeOutTakesAbout228FramesAndThenTheFadeIsGone) {
    engine::Object& o = world.createObject("Fade");
    o.addComponent<CanvasComponent>();
    auto& fade = o.addComponent<FadeOutIn>();
    world.step(1.0f / 60.0f);
    fade.StartFadeOut();
    int frames = 0;
    // Looks the object up by name each time, because the fade removes it and the `fade` reference
    // must not be used after that.
    auto alive = [&] {
        for (engine::Object* x : world.objects())
            if (x->name() == "Fade") return true;
        return false;
    };
    // The bound ends the loop if the fade never goes; the count of 1000 then fails the check
    // below.
    while (alive() && frames < 1000) {
        world.step(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_NEAR(frames, 228, 1);
}

TEST_F(BehaviourTest, FadeInMovesThreePercentOfTheWayPerCall) {
    engine::Object& o = world.createObject("Fade");
    auto& group = o.addComponent<CanvasComponent>().canvas();
    auto& fade = o.addComponent<FadeOutIn>();
    group.alpha = 0.0f;
    fade.FadeIn();
    EXPECT_FLOAT_EQ(group.alpha, 0.03f);
    // The second call covers 3% of the 0.97 still left, giving 0.0591. Each step is smaller than
    // the last, so alpha nears 1 ever more slowly.
    fade.FadeIn();
    EXPECT_FLOAT_EQ(group.alpha, 0.03f + 0.97f * 0.03f);
}

// The game's fade: the shipped template comes in clear and tagged, fades in when asked, and
// the battle's wins reach it through the game's own front-end port.
TEST_F(BehaviourTest, TheGameStartsTheFadeOutOfTheShippedFadeObject) {
    registerGameComponents();
    InstallGamePorts();
    // Reads the template from the source tree, so the test does not depend on the working
    // directory. A file that cannot be opened raises no error here and leaves the text empty.
    std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/assets/templates/FadeOutIn.template");
    std::stringstream text;
    text << in.rdbuf();
    engine::TemplateLibrary library;
    // This name is the library's key, not the path on disk; the get below must use the same
    // string.
    library.addText("Assets/Resources_moved/FadeOutIn.template", text.str());
    auto made = library.get("Assets/Resources_moved/FadeOutIn.template");
    ASSERT_TRUE(made) << made.error();
    engine::Object& o = engine::Object::instantiate(**made);
    auto* fade = o.getComponent<FadeOutIn>();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(o.tag(), FadeOutIn::kTag);
    world.step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(fade->Alpha(), 0.0f);
    // 100 calls leave 0.97^100, about 0.048, of the way, so alpha is near 0.95.
    for (int i = 0; i < 100; ++i) fade->FadeIn();
    EXPECT_GT(fade->Alpha(), 0.9f);
    // The port is handed no reference to the fade, so the flag below shows that it found the
    // object by itself.
    Frontend().StartFadeOut();
    EXPECT_TRUE(fade->isFadingOut);
}

TEST_F(BehaviourTest, APressedFaceSinksOnlyWhileItsButtonIsInteractable) {
    struct Case {
        bool interactable;
        bool pressed;
        float y;
    };
    const Case cases[] = {{true, true, 10.0f - 2.5f}, {true, false, 10.0f}, {false, true, 10.0f}};
    for (const Case& c : cases) {
        engine::Object& o = world.createObject("Button");
        o.setActive(false);
        auto& canvas = o.addComponent<CanvasComponent>().canvas();
        auto& face = canvas.add<Button>("Face");
        face.rect.anchoredPosition = {0.0f, 10.0f};
        face.interactable = c.interactable;
        auto& move = o.addComponent<IfPressedMoveDown>();
        move.target = "Face";
        o.setActive(true);
        world.step(1.0f / 60.0f);
        PointerEventData data;
        // The handler is called directly, with no raycast, so a face that is not interactable gets
        // the press too and the behaviour has to ignore it.
        if (c.pressed) face.handlers.onDown(data);
        // The face moves during a frame, not in the handler, so a step must come between the press
        // and the check.
        world.step(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(face.rect.anchoredPosition.y, c.y) << c.interactable << c.pressed;
        // The release is sent in every case, also where nothing was pressed; the face must rest at
        // 10 each time.
        face.handlers.onUp(data);
        world.step(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(face.rect.anchoredPosition.y, 10.0f);
    }
}

// A see-through layer over two canvases: the controls under it get each event once.
class PassthroughTest : public BehaviourTest {
protected:
    void SetUp() override {
        // The base runs first: it resets the registry and makes the world current before any
        // object is created.
        BehaviourTest::SetUp();
        lower = &addCanvas("Lower", 0);
        upper = &addCanvas("Upper", 1);
        engine::Object& layerObject = world.createObject("Layer");
        layerObject.setActive(false);
        auto& layerCanvas = layerObject.addComponent<CanvasComponent>().canvas();
        layerCanvas.sortingOrder = 10;
        auto& layer = layerCanvas.add<Widget>("Layer");
        layer.rect.anchorMin = {0, 0};
        layer.rect.anchorMax = {1, 1};
        pass = &layerObject.addComponent<EventPassthrough>();
        pass->target = "Layer";
        // The topmost canvas first: handing on per raycaster would give its button the tap twice.
        pass->raycasters = {upper->getComponent<CanvasComponent>(), nullptr, lower->getComponent<CanvasComponent>()};
        layerObject.setActive(true);
        // These tests run no frame, so the layout is done by hand; the hit test needs the widgets'
        // final rectangles.
        for (auto* o : {lower, upper}) o->getComponent<CanvasComponent>()->canvas().layoutAll();
        layerCanvas.layoutAll();
        layerWidget = &layer;
    }
    engine::Object& addCanvas(const char* name, int order) {
        engine::Object& o = world.createObject(name);
        auto& canvas = o.addComponent<CanvasComponent>().canvas();
        canvas.sortingOrder = order;
        auto& button = canvas.add<Button>("Buy");
        button.raycastTarget = true;
        button.rect.anchorMin = button.rect.anchorMax = {0.5f, 0.5f};
        button.rect.sizeDelta = {200, 100};
        return o;
    }
    Button& buy(engine::Object* o) { return *o->getComponent<CanvasComponent>()->canvas().findAs<Button>("Buy"); }
    // Sends one tap's events, in order, to the layer alone. The point must fall inside both
    // centred buttons; whatever reaches them was handed on by the layer.
    void tap() {
        PointerEventData data;
        data.position = {640, 360};
        layerWidget->handlers.onDown(data);
        layerWidget->handlers.onUp(data);
        layerWidget->handlers.onClick(data);
    }

    // Borrowed pointers to things living in the world; the fixture never deletes them.
    engine::Object* lower = nullptr;
    engine::Object* upper = nullptr;
    EventPassthrough* pass = nullptr;
    Widget* layerWidget = nullptr;
};

TEST_F(PassthroughTest, OneTapThroughTwoRaycastersSpendsOnce) {
    EXPECT_EQ(pass->raycasters.size(), 2u) << "the empty entry is dropped";
    int gems = 800, lowerClicks = 0;
    buy(upper).onClick.push_back([&] { gems -= 100; });
    buy(lower).onClick.push_back([&] { ++lowerClicks; });
    tap();
    // A tap handed on once per raycaster would leave 600 here.
    EXPECT_EQ(gems, 700);
    EXPECT_EQ(lowerClicks, 0) << "the topmost control takes the tap";
}

TEST_F(PassthroughTest, APointerDownSkipsADisabledButtonForTheNextHit) {
    buy(upper).interactable = false;
    PointerEventData data;
    data.position = {640, 360};
    // Only the press is sent, as a release would end the pressed state checked below.
    layerWidget->handlers.onDown(data);
    EXPECT_FALSE(buy(upper).isPressed());
    EXPECT_TRUE(buy(lower).isPressed());
}

TEST(RaycastOrder, HigherLayersOrdersAndDepthsComeFirstThenNearerThenEarlier) {
    struct Case {
        PassthroughHit first, second;
    };
    // In each of the first four rows the first hit wins on one field and loses on later ones,
    // which proves the fields' priority: row one wins by layer 1 over 0 despite lower order and
    // depth and a greater distance. The last row ties on all but the index, where 1 comes before
    // 2.
    const Case cases[] = {
        {{nullptr, 1, 0, 0, 9.0f, 9}, {nullptr, 0, 5, 5, 0.0f, 0}},
        {{nullptr, 0, 2, 0, 9.0f, 9}, {nullptr, 0, 1, 5, 0.0f, 0}},
        {{nullptr, 0, 0, 3, 9.0f, 9}, {nullptr, 0, 0, 2, 0.0f, 0}},
        {{nullptr, 0, 0, 0, 1.0f, 9}, {nullptr, 0, 0, 0, 2.0f, 0}},
        {{nullptr, 0, 0, 0, 1.0f, 1}, {nullptr, 0, 0, 0, 1.0f, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(RaycastComparer{}(c.first, c.second));
        // The swapped pair must give false, since sorting needs a strict order.
        EXPECT_FALSE(RaycastComparer{}(c.second, c.first));
    }
}

}  // namespace
}  // namespace ardenfall
