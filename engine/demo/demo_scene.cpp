/*
 * Builds one fixed picture in the constructor, then animates it only through advance, which moves
 * a shared clock and derives the moving values from it. Each renderer lives on the heap in
 * renderers_ and is registered by reference with world_, while bolt_, burst_ and the widget
 * pointers are kept so that advance can reach the parts it changes. Button clicks only raise a
 * counter, and the next advance writes it to the screen. Drawing goes through render, world first
 * and interface after, and leaves the clock alone.
 */
#include "engine/demo/demo_scene.h"

#include <cmath>
#include <string>

namespace engine {

namespace {
// Art is painted in this marker colour where the side colour goes.
constexpr Color kSideMarker{1, 0, 1, 1};
// Used twice: as the replacement colour on figures and statue, and directly on the toggles' check
// marks, so the interface and the figures agree.
constexpr Color kLeftSide{0.2f, 0.45f, 0.95f, 1};
constexpr Color kRightSide{0.9f, 0.2f, 0.15f, 1};
constexpr float kStep = 1.0f / 60.0f;

ShapeSpec capsule(Vec2 a, Vec2 b, float r, Color c) {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Capsule;
    s.points = {a, b};
    s.radius = r;
    s.segments = 12;
    s.color = c;
    return s;
}
// The default of 20 segments suits small circles; the hills pass 48, since their straight edges
// would show at that size.
ShapeSpec circle(Vec2 c, float r, Color col, int seg = 20) {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Circle;
    s.points = {c};
    s.radius = r;
    s.segments = seg;
    s.color = col;
    return s;
}
ShapeSpec polygon(std::vector<Vec2> pts, Color c) {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Polygon;
    s.points = std::move(pts);
    s.color = c;
    return s;
}
}  // namespace

// Creates a renderer, registers it and hands ownership to renderers_. The returned reference
// outlives the move and any growth of the vector, because only the pointer moves, not the object.
// Depth is copied from position.y once, here, so code that moves a shape later has to set
// placement.z as well.
ShapeRenderer& DemoScene::addShape(const char* layer, int order, Vec2 position) {
    auto r = std::make_unique<ShapeRenderer>();
    r->setSortingLayer(layer);
    r->sortingOrder = order;
    r->placement.position = position;
    r->placement.z = position.y;
    world_.add(*r);
    auto& ref = *r;
    renderers_.push_back(std::move(r));
    return ref;
}

// Parts are given relative to the feet at (0, 0), so the position passed in is where the figure
// stands, at any scale.
void DemoScene::addFigure(Vec2 feet, bool leftSide, float scale) {
    ShapeRenderer& f = addShape("Stage", 0, feet);
    const Color ink{0.08f, 0.08f, 0.1f, 1};
    f.addShape(capsule({-0.12f, 0.0f}, {0.0f, 0.45f}, 0.05f, ink));  // legs
    f.addShape(capsule({0.12f, 0.0f}, {0.0f, 0.45f}, 0.05f, ink));
    f.addShape(capsule({0.0f, 0.45f}, {0.0f, 0.95f}, 0.06f, ink));  // body
    f.addShape(capsule({0.0f, 0.85f}, {0.3f, 0.6f}, 0.045f, ink));  // arm
    f.addShape(capsule({0.3f, 0.6f}, {0.55f, 1.1f}, 0.03f, Color{0.6f, 0.6f, 0.65f, 1}));  // spear
    f.addShape(circle({0.0f, 1.12f}, 0.16f, ink));
    f.addShape(polygon({{-0.07f, 0.5f}, {0.07f, 0.5f}, {0.09f, 0.9f}, {-0.09f, 0.9f}}, kSideMarker));  // sash
    f.addShape(circle({0.0f, 1.12f}, 0.11f, kSideMarker, 16));                                        // helmet plume
    // A negative x scale mirrors the right side to face left. At scale 1.04 the spear tip's offset
    // of 0.55 becomes -0.572, pointing towards the other side.
    f.placement.scale = {leftSide ? scale : -scale, scale};
    // Both sides share the same painted parts; only this pair of properties differs, swapping the
    // marker on sash and plume for the side colour.
    f.properties.setColor(material_property::kColorToReplace, kSideMarker);
    f.properties.setColor(material_property::kColorBlackIsReplacedWith, leftSide ? kLeftSide : kRightSide);
}

DemoScene::DemoScene() {
    camera_.position = {0, -1.5f};
    camera_.orthographicSize = 3.2f;
    camera_.backgroundColor = {0.55f, 0.74f, 0.9f, 1};

    // Sky and hills behind everything.
    ShapeRenderer& sky = addShape("Background", 0, {0, 0});
    Mesh skyMesh = tessellateRect({-12, -1.8f}, {24, 6}, {0.55f, 0.74f, 0.9f, 1});
    // Recolours two of the four corners so that the fill blends into a darker blue. The other two
    // keep the camera's background colour. This relies on the vertex order tessellateRect
    // produces.
    skyMesh.vertices[2].color = skyMesh.vertices[3].color = {0.25f, 0.45f, 0.75f, 1};
    sky.setMesh(std::move(skyMesh));
    ShapeRenderer& hills = addShape("Background", 1, {0, 0});
    // The circles reach well below the horizon; the ground has a higher order in the same layer
    // and covers their lower parts.
    hills.addShape(circle({-4, -2.6f}, 2.4f, {0.35f, 0.55f, 0.3f, 1}, 48));
    hills.addShape(circle({3.5f, -3.0f}, 3.0f, {0.3f, 0.5f, 0.28f, 1}, 48));
    ShapeRenderer& ground = addShape("Background", 2, {0, 0});
    // Spans y from -6 to -1.8, which is exactly where the sky rectangle starts, so no gap shows
    // between them. Change both together.
    ground.setMesh(tessellateRect({-12, -6}, {24, 4.2f}, {0.62f, 0.52f, 0.34f, 1}));
    // The sky flash of a lightning strike brightens the background a little.
    ground.properties.setColor(material_property::kLightningAdd, {0.05f, 0.05f, 0.05f, 0});

    // Statue on the left, on the stage layer with the figures: it stands higher, so behind.
    ShapeRenderer& statue = addShape("Stage", 0, {-3.6f, -2.2f});
    statue.addShape(polygon({{-0.6f, 0}, {0.6f, 0}, {0.45f, 0.3f}, {0.25f, 0.3f}, {0.25f, 1.6f}, {0.5f, 1.9f},
                             {0, 2.4f}, {-0.5f, 1.9f}, {-0.25f, 1.6f}, {-0.25f, 0.3f}, {-0.45f, 0.3f}},
                            {0.5f, 0.5f, 0.55f, 1}));
    statue.addShape(polygon({{-0.25f, 1.0f}, {0.25f, 1.0f}, {0.25f, 1.2f}, {-0.25f, 1.2f}}, kSideMarker));
    statue.properties.setColor(material_property::kColorToReplace, kSideMarker);
    statue.properties.setColor(material_property::kColorBlackIsReplacedWith, kLeftSide);

    // Figures: z = y, so the lower ones overlap the higher ones.
    addFigure({-1.8f, -2.4f}, true, 1.0f);
    addFigure({-1.4f, -3.2f}, true, 1.12f);
    addFigure({1.3f, -2.6f}, false, 1.04f);
    addFigure({1.7f, -3.5f}, false, 1.15f);

    // Foreground bush overlapping the front figure: a higher layer always wins.
    ShapeRenderer& bush = addShape("Foreground", 0, {2.6f, -4.5f});
    bush.addShape(circle({0, 0}, 0.55f, {0.15f, 0.35f, 0.12f, 1}, 28));
    bush.addShape(circle({0.5f, 0.1f}, 0.45f, {0.18f, 0.4f, 0.15f, 1}, 28));
    bush.color = {1, 1, 1, 0.92f};

    // Lightning bolt between two points, wider at the top and fading to the bottom.
    auto bolt = std::make_unique<LineRenderer>();
    bolt->setPositions({{0.4f, 1.6f}, {0.1f, 0.9f}, {0.45f, 0.3f}, {0.05f, -0.6f}, {0.3f, -1.3f}, {0.1f, -2.2f}});
    bolt->setWidth(0.14f, 0.05f);
    bolt->setColors({0.85f, 0.9f, 1, 1}, {0.5f, 0.6f, 1, 0.8f});
    bolt->setSortingLayer("Stage");
    bolt->sortingOrder = 5;
    // The plain pointer has to be taken before the move below, which leaves the local unique_ptr
    // empty. The same holds for burst_.
    bolt_ = bolt.get();
    world_.add(*bolt);
    renderers_.push_back(std::move(bolt));

    // Stone chips bursting where the bolt lands.
    ParticleSettings chips;
    chips.bursts = {{0.0f, 40}};
    chips.startSpeed = {1.5f, 4.0f};
    chips.startLifetime = {0.8f, 1.4f};
    chips.startSize = {0.08f, 0.18f};
    chips.startRotation = {0, 3.14f};
    chips.gravity = 6;
    chips.arc = 2.4f;
    chips.startColor = {0.75f, 0.7f, 0.6f, 1};
    chips.useColorOverLifetime = true;
    chips.colorOverLifetime = Gradient::between(Color::white(), {1, 1, 1, 0});
    chips.sizeOverLifetime = {1.0f, 0.4f};
    chips.seed = 1234;
    auto burst = std::make_unique<ParticleSystem>(chips);
    // Same point as the last position of the bolt; move one and the other must follow. Order 6
    // puts the chips over the bolt at 5 and the figures at 0.
    burst->placement.position = {0.1f, -2.2f};
    burst->setSortingLayer("Stage");
    burst->sortingOrder = 6;
    burst->play();
    burst_ = burst.get();
    world_.add(*burst);
    renderers_.push_back(std::move(burst));

    // Interface: a title, a panel with controls, a health bar and a cooldown dial.
    using namespace ui;
    canvas_.referenceResolution = {1280, 720};
    canvas_.matchWidthOrHeight = 0.5f;
    events_.addCanvas(canvas_);

    auto& title = canvas_.add<Text>("Title", "Ardenfall <color=#ffd24a>阿登福尔</color> — battle of the stick figures");
    title.rect = RectTransform::fixed({0.5f, 1}, {0, -20}, {1100, 60}, {0.5f, 1});
    title.style.size = 34;
    title.style.align = TextAlign::Center;
    title.style.outline = 2;
    title.style.outlineColor = {0.05f, 0.05f, 0.1f, 1};

    auto& panel = canvas_.add<ui::Image>("Panel");
    panel.rect = RectTransform::fixed({0, 0}, {20, 20}, {360, 250}, {0, 0});
    panel.color = {0.08f, 0.1f, 0.16f, 0.78f};

    auto& button = panel.add<Button>("Start");
    button.rect = RectTransform::fixed({0, 1}, {20, -20}, {200, 56}, {0, 1});
    button.color = {0.93f, 0.62f, 0.18f, 1};
    // Captures this, and the toggles likewise keep the address of sides_, so the scene must stay
    // at one address once constructed.
    button.onClick.push_back([this] { ++clicks_; });
    auto& label = button.add<Text>("Label", "Start 开始");
    label.rect = RectTransform::stretch();
    label.style.size = 28;
    label.style.align = TextAlign::Center;
    label.style.verticalAlign = TextVerticalAlign::Middle;
    label.color = {0.1f, 0.06f, 0.02f, 1};

    const char* sideNames[2] = {"Blue 蓝", "Red 红"};
    for (int i = 0; i < 2; ++i) {
        auto& t = panel.add<Toggle>(i == 0 ? "Blue" : "Red");
        // The toggles start at x 20 and 180. The first box ends at 52 and its name covers 62 to
        // 172, which leaves 8 units before the second; a wider name would run into it.
        t.rect = RectTransform::fixed({0, 1}, {20.0f + i * 160, -96}, {32, 32}, {0, 1});
        t.color = {0.9f, 0.9f, 0.92f, 1};
        auto& check = t.add<ui::Image>("Check");
        check.rect = RectTransform::stretch({6, 6}, {-6, -6});
        check.color = i == 0 ? kLeftSide : kRightSide;
        check.raycastTarget = false;
        // Mark and group are connected before any toggle is switched on, so the selection made
        // after the loop finds both in place.
        t.graphic = &check;
        check.active = false;
        t.setGroup(&sides_);
        auto& name = t.add<Text>("Name", sideNames[i]);
        name.rect = RectTransform::fixed({1, 0.5f}, {10, 0}, {110, 32}, {0, 0.5f});
        name.style.size = 22;
        name.style.verticalAlign = TextVerticalAlign::Middle;
    }
    // The result of find is used unchecked, so the name and the widget type must match what the
    // loop created.
    static_cast<Toggle*>(panel.find("Blue"))->setIsOn(true);

    auto& slider = panel.add<Slider>("Volume");
    slider.rect = RectTransform::fixed({0, 1}, {20, -156}, {250, 18}, {0, 1});
    slider.color = {0.3f, 0.32f, 0.38f, 1};
    auto& fill = slider.add<ui::Image>("Fill");
    fill.color = {0.4f, 0.8f, 0.45f, 1};
    fill.raycastTarget = false;
    auto& handle = slider.add<ui::Image>("Handle");
    handle.rect.sizeDelta = {14, 0};
    handle.raycastTarget = false;
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    // Set after fillRect and handleRect, so both parts are already attached when the value
    // changes.
    slider.setValue(0.65f);

    auto& healthBack = panel.add<ui::Image>("HealthBack");
    healthBack.rect = RectTransform::fixed({0, 1}, {20, -196}, {250, 22}, {0, 1});
    healthBack.color = {0.2f, 0.05f, 0.05f, 1};
    auto& health = healthBack.add<ui::Image>("Health");
    health.rect = RectTransform::stretch({2, 2}, {-2, -2});
    health.color = {0.85f, 0.15f, 0.12f, 1};
    health.fillMethod = FillMethod::Horizontal;
    // Equals what advance computes at time 0 (0.4 + 0.3 x cos 0). The dial's 0.35 and the
    // counter's "x 0" match their formulas too, so nothing jumps on the first step.
    health.fillAmount = 0.7f;
    health_ = &health;

    auto& dial = panel.add<ui::Image>("Cooldown");
    dial.rect = RectTransform::fixed({1, 1}, {-20, -150}, {64, 64}, {1, 1});
    dial.color = {0.95f, 0.95f, 1, 0.85f};
    dial.fillMethod = FillMethod::Radial360;
    dial.fillAmount = 0.35f;
    cooldown_ = &dial;

    auto& counter = panel.add<Text>("Counter", "x 0");
    counter.rect = RectTransform::fixed({1, 1}, {-20, -20}, {80, 56}, {1, 1});
    counter.style.size = 24;
    counter.style.align = TextAlign::Right;
    counter.style.verticalAlign = TextVerticalAlign::Middle;
    counter_ = &counter;
}

// Dial, health and bolt are computed from the total time rather than added to, so they depend only
// on time_. The canvas is updated last and sees this step's values.
void DemoScene::advance(float dt) {
    time_ += dt;
    burst_->simulate(dt);
    if (!burst_->isAlive()) {
        burst_->play();  // the window scene keeps bursting; the test stops at a fixed time
    }
    // Fills a quarter turn per second: from 0.35 it is full after 2.6 s, wraps to 0 and then
    // repeats every 4 s.
    cooldown_->fillAmount = std::fmod(0.35f + time_ * 0.25f, 1.0f);
    // Swings between 0.1 and 0.7, so the bar is never empty or full.
    health_->fillAmount = 0.4f + 0.3f * std::cos(time_ * 0.7f);
    counter_->text = "x " + std::to_string(clicks_);
    // Flicker the bolt: its glow follows a slow pulse.
    float pulse = 0.75f + 0.25f * std::cos(time_ * 9.0f);
    // The pulse runs from 0.5 to 1 and goes into alpha only, so the bolt dims but does not vanish.
    bolt_->color = {1, 1, 1, pulse};
    canvas_.updateAll(dt);
}

// Stops at the step nearest to the target. The half step absorbs rounding in the summed time,
// which could otherwise add a step: for 0.05 s it runs three steps and ends. A target already
// passed does nothing; the scene cannot go back.
void DemoScene::advanceTo(float seconds) {
    while (time_ + kStep * 0.5f < seconds) advance(kStep);
}

// The canvas is drawn second so that the interface lies over the world.
void DemoScene::render(RenderDevice& device, const Font& font, GlyphCache& glyphs) {
    world_.render(camera_, device);
    canvas_.render(device, font, glyphs);
}

}  // namespace engine
