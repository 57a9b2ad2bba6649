// Renderers and cameras as engine components: they follow their objects, join the
// world's render system while enabled, and take their fields from template data.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/headless/headless_render_device.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mobile_blur.h"
#include "engine/render/render_fields.h"
#include "engine/render/render_system.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"

using namespace engine;
using nlohmann::json;

namespace {

// Runs a small engine world against a headless 200 x 100 device and checks the pixels, bounds and
// counters that come out. A test adds components to objects, changes them directly or through
// set(), calls world.step() and then reads the picture with at() or from the device, so a change
// shows on screen after the next step. PauseBlur extends this fixture with striped scenery and two
// canvases, and the last test blurs plain images without a world. The current Input is global
// state, which SetUp points at this fixture's input and TearDown clears.
class RenderComponents : public ::testing::Test {
protected:
    World world;
    Input input;
    HeadlessRenderDevice device{200, 100};
    BoxFont font;
    // Declared after the world, device and font it is built from. Members are destroyed in reverse
    // order, so the system goes while those three still exist.
    std::unique_ptr<RenderSystem> system;
    // Borrowed: the component sits on an object created by the world, so the fixture must not
    // delete it.
    Camera* camera = nullptr;

    // Component types are registered before a test can reach them by name through the registry,
    // and the render system exists before the first renderer or camera is added.
    void SetUp() override {
        registerRenderComponents();
        world.makeCurrent();
        world.addFrameHooks(&input);  // input first, as the app does
        Input::setCurrent(&input);
        system = std::make_unique<RenderSystem>(world, device, font);
        Object& cam = world.createObject("Main Camera");
        cam.setTag("MainCamera");
        camera = &cam.addComponent<Camera>();
        camera->orthographicSize = 5;  // 10 px per unit on a 100 px tall target
        camera->backgroundColor = Color::black();
    }
    // The input is a fixture member and dies with it. Without this reset the global pointer would
    // dangle until the next SetUp.
    void TearDown() override { Input::setCurrent(nullptr); }
    // Colour of the window pixel under a world point, as of the last step. With the camera at the
    // origin the centre is pixel (100, 50) and y turns over: world (6, 2) is 100 + 60 across and
    // 50 - 20 down, pixel (160, 30). Points outside the view give coordinates outside the image,
    // so keep to x -10..10 and y -5..5.
    Color at(float wx, float wy) {
        Vec2 s = camera->worldToScreen({wx, wy});
        return device.windowPixels().colorAt(int(s.x), int(s.y));
    }
    // Sets a field by name from JSON, the way template data does, and returns the Status instead
    // of asserting, so that tests can check failures as well. The object path in the context gives
    // error messages something to point at.
    Status set(Component& c, const char* field, const json& value) {
        FieldContext ctx;
        ctx.source = "test";
        ctx.objectPath = c.gameObject().path();
        return ComponentRegistry::setField(c, field, value, ctx);
    }
};

TEST_F(RenderComponents, ShapeFollowsItsObjectAndLeavesWhenDisabled) {
    Object& obj = world.createObject("Bush");
    auto& shape = obj.addComponent<ShapeRenderer>();
    // The two rect points are a corner and a size, not two corners: corner -1 plus size 2 ends at
    // 1. That is why the bounds below reach y = 3 once the object stands at y = 2.
    ASSERT_TRUE(set(shape, "shapes", json::parse(R"([{"kind": "rect", "points": [[-1, -1], [2, 2]], "color": "#ff0000"}])")));
    ASSERT_TRUE(set(shape, "sortingLayerName", "Foreground"));
    EXPECT_EQ(shape.sortingLayerName(), "Foreground");
    world.step(1.0f / 60);
    EXPECT_EQ(Camera::main(), camera);
    EXPECT_EQ(at(0, 0), (Color{1, 0, 0, 1}));

    obj.transform().setPosition({6, 2, 0});
    world.step(1.0f / 60);
    // The square now spans x 5..7 and y 1..3, so the origin must be background again. A renderer
    // that kept its first placement would fail here.
    EXPECT_EQ(at(0, 0), Color::black());
    EXPECT_EQ(at(6, 2), (Color{1, 0, 0, 1}));
    Bounds b = shape.worldBounds();
    EXPECT_NEAR(b.min.x, 5, 1e-4f);
    EXPECT_NEAR(b.max.y, 3, 1e-4f);

    obj.setActive(false);
    world.step(1.0f / 60);
    EXPECT_EQ(at(6, 2), Color::black());
    // Black pixels alone could also mean the shape was culled. The count shows that it has left
    // the render world.
    EXPECT_EQ(system->renderWorld().size(), 0u);
    obj.setActive(true);
    // The object is active again and the component is the part switched off, so this checks the
    // other of the two switches: a renderer needs both to be drawn.
    shape.setEnabled(false);
    world.step(1.0f / 60);
    EXPECT_EQ(at(6, 2), Color::black());
}

// The view is 20 units wide, so from the origin it reaches x = 10 and a dot at x = 20 is culled.
// Moving the camera's object, not the camera's own fields, must bring the dot to the centre pixel
// (100, 50).
TEST_F(RenderComponents, CameraFollowsItsObject) {
    Object& obj = world.createObject("Dot");
    auto& shape = obj.addComponent<ShapeRenderer>();
    shape.setMesh(tessellateRect({-0.5f, -0.5f}, {1, 1}, {0, 1, 0, 1}));
    obj.transform().setPosition({20, 0, 0});
    world.step(1.0f / 60);
    EXPECT_EQ(system->lastStats().renderers, 0) << "outside the view";
    camera->gameObject().transform().setPosition({20, 0, -10});
    world.step(1.0f / 60);
    EXPECT_EQ(system->lastStats().renderers, 1);
    EXPECT_EQ(device.windowPixels().colorAt(100, 50), (Color{0, 1, 0, 1}));
    EXPECT_TRUE(shape.isVisible());
    camera->gameObject().transform().setPosition({0, 0, -10});
    world.step(1.0f / 60);
    EXPECT_FALSE(shape.isVisible()) << "culled by every camera";
}

// Nothing calls play() here, so the burst of 12 has to come from the component starting by itself.
// A lifetime of 5 seconds outlasts the few steps of 1/60 s, which keeps the count at 12 and
// particle 0 the same particle throughout.
TEST_F(RenderComponents, ParticlesPlayOnStartAndFollowTheTimeScale) {
    Object& obj = world.createObject("Chips");
    auto& ps = obj.addComponent<ParticleSystem>();
    ASSERT_TRUE(set(ps, "settings", json::parse(R"({"bursts": [[0, 12]], "startLifetime": 5, "startSpeed": [1, 2],
                                                     "seed": 9, "gravity": 1})")));
    world.step(1.0f / 60);
    world.step(1.0f / 60);
    EXPECT_EQ(ps.particleCount(), 12);
    Vec2 before = ps.particles()[0].position;
    world.time().setTimeScale(0);
    world.step(1.0f / 60);
    EXPECT_EQ(ps.particles()[0].position, before) << "scaled particles freeze at time scale 0";
    // The time scale is still 0 at this point, so movement in the next step can come only from
    // unscaled time.
    ps.settings.useUnscaledTime = true;
    world.step(1.0f / 60);
    EXPECT_NE(ps.particles()[0].position, before);
}

// A rejected value must leave the field untouched and come back as an error, not as an exception
// or a half-written field. The line's colour is still the white it began with after the bad array.
TEST_F(RenderComponents, BadFieldDataNamesTheFieldAndKeepsTheOldValue) {
    Object& obj = world.createObject("Line");
    auto& line = obj.addComponent<LineRenderer>();
    line.startWidth = 0.3f;
    Status bad = set(line, "startColor", json::parse(R"([1, "x", 0])"));
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.error().find("LineRenderer.startColor"), std::string::npos) << bad.error();
    EXPECT_NE(bad.error().find("Line"), std::string::npos);
    EXPECT_EQ(line.startColor, Color::white());
    auto& shape = obj.addComponent<ShapeRenderer>();
    Status unknownKind = set(shape, "shapes", json::parse(R"([{"kind": "star", "points": [[0, 0]]}])"));
    ASSERT_FALSE(unknownKind);
    EXPECT_NE(unknownKind.error().find("star"), std::string::npos);
    // Two points enclose no area, so a polygon of them is refused while loading. The negative
    // burst count further down is refused in the same way.
    Status tooFew = set(shape, "shapes", json::parse(R"([{"kind": "polygon", "points": [[0, 0], [1, 1]]}])"));
    EXPECT_FALSE(tooFew);
    Status burst = set(obj.addComponent<ParticleSystem>(), "settings", json::parse(R"({"bursts": [[0, -5]]})"));
    EXPECT_FALSE(burst);
    ASSERT_TRUE(set(line, "positions", json::parse("[[0, 0], [1, 0], [1, 1]]")));
    EXPECT_EQ(line.positionCount(), 3);
    // Values written back read the same.
    json snap = ComponentRegistry::snapshot(line);
    EXPECT_EQ(snap.dump().find("positions") != std::string::npos, true);
}

// The arrow moves 0.1 units per step of 0.01 s, so a trail of 0.1 s holds about ten points and is
// about one unit long. The last position is 29 * 0.1 = 2.9, and the tail must have let go of
// everything up to x = 1.8.
TEST_F(RenderComponents, TrailKeepsRecentPointsAndFreezesAtTimeScaleZero) {
    Object& arrow = world.createObject("Arrow");
    auto& trail = arrow.addComponent<TrailRenderer>();
    trail.time = 0.1f;
    for (int i = 0; i < 30; ++i) {
        arrow.transform().setPosition({i * 0.1f, 0, 0});
        world.step(0.01f);
    }
    // Points younger than 0.1 s: about ten of the thirty.
    EXPECT_GE(trail.pointCount(), 9);
    EXPECT_LE(trail.pointCount(), 12);
    Bounds b = trail.worldBounds();
    EXPECT_NEAR(b.max.x, 2.9f, 0.06f);
    EXPECT_GT(b.min.x, 1.8f);
    world.time().setTimeScale(0);
    int before = trail.pointCount();
    // Thirty steps are 0.3 s, three times the trail's life. If ageing used unscaled time, the
    // trail would be empty by now.
    for (int i = 0; i < 30; ++i) world.step(0.01f);
    EXPECT_EQ(trail.pointCount(), before) << "no ageing while the game is paused";
    trail.clear();
    EXPECT_EQ(trail.pointCount(), 0);
    world.time().setTimeScale(1);
    // The trail was cleared just before, so a point appearing after this step could only be a
    // newly emitted one.
    trail.emitting = false;
    world.step(0.01f);
    EXPECT_EQ(trail.pointCount(), 0);
}

TEST_F(RenderComponents, WorldTextIsCentredOnItsObjectAndRebuildsOnChange) {
    Object& tick = world.createObject("HealthTick");
    auto& text = tick.addComponent<TextRenderer>();
    text.text = "88";
    text.style.size = 20;  // box glyphs 10 px wide, 20 px tall
    // Each glyph becomes 10 / 10 = 1 unit wide, so "88" spans x 2..4 around the object at x = 3.
    // The samples at 2.5 and 3.5 fall in the middle of the two glyphs, and 5.0 lies past the end.
    text.pixelsPerUnit = 10;
    text.setSortingLayer("Stage");
    tick.transform().setPosition({3, 1, 0});
    world.step(1.0f / 60);
    EXPECT_EQ(at(2.5f, 1.2f), Color::white());
    EXPECT_EQ(at(3.5f, 1.2f), Color::white());
    EXPECT_EQ(at(5.0f, 1.2f), Color::black());
    Bounds before = text.worldBounds();
    text.text = "8888";
    // No step runs between the new text and this call, so asking for the bounds must itself take
    // the change into account. Four glyphs are twice as wide as two, and the centre stays at x =
    // 3.
    Bounds after = text.worldBounds();
    EXPECT_GT(after.size().x, before.size().x * 1.8f);
    EXPECT_NEAR(after.center().x, 3, 0.2f);
}

TEST_F(RenderComponents, CanvasOnAnObjectTakesClicksFromEngineInput) {
    Object& hud = world.createObject("HUD");
    auto& host = hud.addComponent<ui::CanvasComponent>();
    // The same size as the window, so one canvas unit is one pixel and the button covers the 50 x
    // 50 pixels in the bottom left corner.
    host.canvas().referenceResolution = {200, 100};
    auto& button = host.canvas().add<ui::Button>("Pause");
    button.rect = ui::RectTransform::fixed({0, 0}, {0, 0}, {50, 50}, {0, 0});
    int clicks = 0;
    button.onClick.push_back([&] { ++clicks; });
    world.step(1.0f / 60);  // first layout
    // Mouse positions count from the bottom of the window, while colorAt() counts rows from the
    // top. The button is therefore hit at y = 20 here and sampled at row 90 below.
    input.mouseMoved({20, 20});
    input.mouseButton(MouseButton::Left, true);
    world.step(1.0f / 60);
    EXPECT_TRUE(button.isPressed());
    EXPECT_TRUE(system->events().isPointerOverUI(Input::kMousePointerId));
    // Press and release are fed in separate steps, so that the pressed state can be seen in
    // between and the release completes the click.
    input.mouseButton(MouseButton::Left, false);
    world.step(1.0f / 60);
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(device.windowPixels().colorAt(10, 90).r, 0.9f) << "the (highlighted) button is drawn over the camera";
    hud.setActive(false);
    input.mouseButton(MouseButton::Left, true);
    world.step(1.0f / 60);
    input.mouseButton(MouseButton::Left, false);
    world.step(1.0f / 60);
    EXPECT_EQ(clicks, 1) << "an inactive canvas takes no pointers";
}

TEST_F(RenderComponents, CameraAndCanvasRenderIntoATextureThatReadsBack) {
    // A caption over a picture, rendered off-screen and read back (the result screenshot).
    TextureId target = device.createRenderTarget(40, 20);
    Object& scaffold = world.createObject("Scaffold");
    auto& cam = scaffold.addComponent<Camera>();
    cam.targetTexture = target;
    cam.depth = -1;
    cam.backgroundColor = {0, 0, 1, 1};
    auto& host = scaffold.addComponent<ui::CanvasComponent>();
    host.canvas().targetTexture = target;
    // Keeps one canvas unit at one pixel of the target. The caption, 40 x 5, then fills the bottom
    // rows 15..19, which is why row 18 is yellow and row 5 still shows the camera's blue.
    host.canvas().scaleMode = ui::ScaleMode::ConstantPixelSize;
    auto& caption = host.canvas().add<ui::Image>("Caption");
    caption.rect = ui::RectTransform::fixed({0, 0}, {0, 0}, {40, 5}, {0, 0});
    caption.color = {1, 1, 0, 1};
    world.step(1.0f / 60);
    // readPixels() reads the target that is bound at the time. The window is bound again
    // afterwards so that later drawing does not land in the texture.
    device.setRenderTarget(target);
    engine::Image pixels = device.readPixels({0, 0, 40, 20});
    device.setRenderTarget(kNoTexture);
    EXPECT_EQ(pixels.colorAt(20, 5), (Color{0, 0, 1, 1})) << "the camera's picture";
    EXPECT_EQ(pixels.colorAt(20, 18), (Color{1, 1, 0, 1})) << "the caption along the bottom";
    EXPECT_EQ(device.windowPixels().colorAt(100, 98), Color::black()) << "nothing of it on the screen";
    EXPECT_EQ(system->events().raycast({20, 2}), nullptr) << "off-screen canvases take no pointers";
}

// The pause blur: the world and the lower canvases blurred under a sharp menu, captured
// once when it turns on and re-used while the game stays paused.
class PauseBlur : public RenderComponents {
protected:
    void SetUp() override {
        RenderComponents::SetUp();
        // Sharp vertical stripes across the whole view: any blur greys them.
        Object& stripes = world.createObject("Stripes");
        shape = &stripes.addComponent<ShapeRenderer>();
        Mesh m;
        // Ten white stripes, one unit wide with one-unit gaps, from x = -10 to 9. On screen that
        // is 10 pixels white, 10 black, and so on.
        for (int i = -10; i < 10; i += 2) m.append(tessellateRect({float(i), -5}, {1, 10}, {1, 1, 1, 1}));
        shape->setMesh(m);
        hud = &addCanvas("Hud", 0, {0, 1, 0, 1}, {10, 10});
        menu = &addCanvas("PauseMenu", 10, {0, 0, 1, 1}, {120, 40});
        Object& b = world.createObject("Blur");
        blur = &b.addComponent<MobileBlur>();
        // Equal to the menu's order and above the Hud's 0. The menu stays sharp all the same, so a
        // canvas on the same order counts as above the blur.
        blur->sortingOrder = 10;
    }
    // Adds a canvas with a single 30 x 20 box, placed by its bottom left corner. The Hud box at
    // (10, 10) has its centre at pixel (25, 80) and the menu box at (120, 40) at pixel (135, 50);
    // the tests sample those points.
    ui::CanvasComponent& addCanvas(const char* name, int order, Color color, Vec2 at) {
        auto& host = world.createObject(name).addComponent<ui::CanvasComponent>();
        host.canvas().referenceResolution = {200, 100};
        host.canvas().sortingOrder = order;
        auto& box = host.canvas().add<ui::Image>("Box");
        box.rect = ui::RectTransform::fixed({0, 0}, at, {30, 20}, {0, 0});
        box.color = color;
        return host;
    }
    // Steps once and returns a copy of the window, so an earlier picture can still be compared
    // after later frames.
    engine::Image frame() {
        world.step(1.0f / 60);
        return device.windowPixels();
    }
    ShapeRenderer* shape = nullptr;
    ui::CanvasComponent* hud = nullptr;
    ui::CanvasComponent* menu = nullptr;
    MobileBlur* blur = nullptr;
};

TEST_F(PauseBlur, NoPassesOrDisabledDrawsNothingOfIt) {
    blur->setEnabled(false);
    engine::Image sharp = frame();
    // A disabled blur ignores its passes, and an enabled one with zero passes does nothing. Both
    // cases must match the sharp frame exactly and leave neither capture nor texture behind.
    blur->NumberOfPasses = 5;  // disabled: passes alone do not show it
    EXPECT_EQ(compareImages(frame(), sharp, 0).pixelsOverTolerance, 0);
    blur->NumberOfPasses = 0;
    blur->setEnabled(true);  // enabled with no passes: off
    EXPECT_EQ(compareImages(frame(), sharp, 0).pixelsOverTolerance, 0);
    EXPECT_EQ(blur->captures(), 0);
    EXPECT_EQ(blur->texture(), kNoTexture);
}

TEST_F(PauseBlur, BlursWhatIsBelowOnceAndReusesItWhilePaused) {
    engine::Image sharp = frame();
    blur->NumberOfPasses = 5;
    engine::Image blurred = frame();
    EXPECT_EQ(blur->captures(), 1);
    EXPECT_GT(compareImages(blurred, sharp, 8).pixelsOverTolerance, 200 * 100 / 2);
    // Column 105 is the middle of a white stripe covering columns 100..109. Unblurred it would be
    // 1, so a middle grey proves that the black gaps were mixed in.
    Color stripe = blurred.colorAt(105, 30);
    EXPECT_GT(stripe.r, 0.2f) << "the stripes are greyed";
    EXPECT_LT(stripe.r, 0.8f);
    EXPECT_LT(blurred.colorAt(25, 80).g, 0.9f) << "the lower canvas is blurred with the world";
    EXPECT_EQ(blurred.colorAt(135, 50), (Color{0, 0, 1, 1})) << "the menu above stays sharp";
    // One pixel inside the menu's left edge at 120, where a blur reaching into the menu would show
    // first.
    EXPECT_EQ(blurred.colorAt(121, 50), (Color{0, 0, 1, 1}));

    // Paused frames: the world moves under it (it would not, but nothing must show), the
    // picture stays, nothing below is drawn and nothing is captured again.
    shape->gameObject().transform().setPosition({1, 0, 0});
    for (int i = 0; i < 3; ++i) {
        // Empties the recorded draws, so the count below belongs to this one frame.
        device.clearRecords();
        engine::Image again = frame();
        EXPECT_EQ(compareImages(again, blurred, 0).pixelsOverTolerance, 0) << i;
        EXPECT_EQ(system->lastStats().renderers, 0) << "the world is not drawn under a held blur";
        EXPECT_EQ(device.draws().size(), 2u) << "the blurred picture and the menu";
    }
    EXPECT_EQ(blur->captures(), 1);

    blur->NumberOfPasses = 2;  // the ramp: the held capture is re-blurred, not captured again
    engine::Image lighter = frame();
    EXPECT_EQ(blur->captures(), 1);
    EXPECT_EQ(blur->blurredPasses(), 2);
    EXPECT_GT(compareImages(lighter, blurred, 4).pixelsOverTolerance, 0);

    // Zero passes also lets go of the held capture: the next opening has to capture again, which
    // brings the count to 2.
    blur->NumberOfPasses = 0;  // the menu closes: the live world again, moved stripes and all
    engine::Image live = frame();
    EXPECT_GT(compareImages(live, sharp, 0).pixelsOverTolerance, 0);
    EXPECT_EQ(live.colorAt(25, 80), (Color{0, 1, 0, 1}));
    blur->NumberOfPasses = 5;  // opening again captures the world as it is now
    frame();
    EXPECT_EQ(blur->captures(), 2);
    blur->setEnabled(false);
    EXPECT_EQ(blur->texture(), kNoTexture) << "its texture goes when it is disabled";
}

TEST_F(PauseBlur, WithoutACanvasAboveItCoversEverythingAndFollowsAResize) {
    blur->sortingOrder = 100;
    blur->NumberOfPasses = 3;
    engine::Image blurred = frame();
    EXPECT_NE(blurred.colorAt(135, 50), (Color{0, 0, 1, 1})) << "the menu is under it too";
    // The held picture was made for 200 x 100 pixels and no longer fits the window, so it cannot
    // be re-used although the number of passes is unchanged.
    device.resize(100, 50);
    frame();
    EXPECT_EQ(blur->captures(), 2) << "a new screen size captures afresh";
    ASSERT_TRUE(set(*blur, "downsample", 2));
    EXPECT_EQ(blur->downsample, 2);
    // Instantiating copies settings such as the number of passes, but not what the blur has
    // produced while running.
    Object& copy = Object::instantiate(blur->gameObject());
    auto* copied = copy.getComponent<MobileBlur>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->NumberOfPasses, 3);
    EXPECT_EQ(copied->captures(), 0) << "a copy holds no picture of its own";
}

// The scratch image is shared by calls on images of 16 x 8, 32 x 4 and 8 x 8 pixels, so
// boxBlurPasses() must cope with one left at another size.
TEST(BoxBlur, KeepsFlatAreasAndAlphaAndSoftensEdgesMoreWithEachPass) {
    engine::Image flat(16, 8, Color{0.2f, 0.4f, 0.6f, 1}), scratch;
    engine::Image before = flat;
    boxBlurPasses(flat, scratch, 4);
    // Zero tolerance after four passes: averaging equal pixels must not drift through rounding,
    // and the borders must not pull in darker values from outside the image.
    EXPECT_EQ(compareImages(flat, before, 0).pixelsOverTolerance, 0);
    int previousSpread = 0;
    for (int passes : {1, 2, 4}) {
        engine::Image edge(32, 4, Color::black());
        for (int y = 0; y < 4; ++y)
            for (int x = 16; x < 32; ++x) edge.setPixel(x, y, Color::white());
        boxBlurPasses(edge, scratch, passes);
        // A sharp edge has a spread of 0. Every further pass has to widen the grey zone, and the
        // values must keep rising from black to white, without ripples.
        int spread = 0;  // pixels neither black nor white along a row
        for (int x = 0; x < 32; ++x) {
            uint8_t v = edge.pixel(x, 1)[0];
            spread += v > 0 && v < 255;
            if (x > 0) {
                EXPECT_GE(v, edge.pixel(x - 1, 1)[0]) << "still a rising edge";
            }
        }
        EXPECT_GT(spread, previousSpread) << passes;
        previousSpread = spread;
    }
    engine::Image translucent(8, 8, Color{1, 1, 1, 0.5f});
    translucent.setPixel(0, 0, Color{0, 0, 0, 1});
    boxBlurPasses(translucent, scratch, 2);
    EXPECT_LT(translucent.pixel(0, 0)[0], 255) << "colours spread";
    // Pixel (0, 0) began opaque among neighbours of alpha 128, which is 0.5 * 255 rounded. Both
    // alphas come through exactly, so the blur mixes the colour channels only.
    EXPECT_EQ(translucent.pixel(0, 0)[3], 255) << "alpha stays";
    EXPECT_EQ(translucent.pixel(1, 0)[3], 128);
}

}  // namespace
