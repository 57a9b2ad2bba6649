// Renderer behaviour on the headless device: tessellation, draw order, material colours,
// camera maths, lines, particles and loading failures.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>
#include <string>

#include "engine/headless/headless_render_device.h"
#include "engine/render/camera.h"
#include "engine/demo/demo_scene.h"
#include "engine/render/line_renderer.h"
#include "engine/render/text_layout.h"
#include "engine/render/font.h"
#include "engine/render/glyph_cache.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_world.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/vector_shape.h"

using namespace engine;

namespace {

// Checks drawing code by its results: mesh areas, sort order, colours, and pixels read back from a
// headless device. This helper adds up triangle areas as half the absolute cross product of two
// edges, so winding does not matter and overlapping triangles count twice. HeadlessScene pairs a
// RenderWorld with a camera, without objects or components, and KeptBackdrop runs a second, plain
// device beside it as the reference picture. The remaining tests call cameras, lines, particles,
// textures and the glyph atlas directly.
float meshArea(const Mesh& m) {
    float a = 0;
    // Three indices make a triangle. The bound is written as i + 2 because size() is unsigned:
    // size() - 2 would wrap round to a huge number for an empty mesh.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec2 p = m.vertices[m.indices[i]].position, q = m.vertices[m.indices[i + 1]].position,
             r = m.vertices[m.indices[i + 2]].position;
        a += std::fabs(cross(q - p, r - p)) * 0.5f;
    }
    return a;
}

// One outline with the area and the number of triangles it must give. A simple polygon with n
// corners cuts into n - 2 triangles: 4 for the six-cornered L, 3 for the five points of the
// collinear case. Outlines without area give 0.
struct PolygonCase {
    const char* name;
    std::vector<Vec2> outline;
    float area;
    int triangles;
};

// GoogleTest finds this by overload and prints the case's name when a test fails, instead of the
// raw bytes of the struct.
void PrintTo(const PolygonCase& c, std::ostream* os) { *os << c.name; }

class PolygonTessellation : public ::testing::TestWithParam<PolygonCase> {};

// Count and area are checked together. An ear cut across the L's notch would add area, and a
// missing triangle would lose some.
TEST_P(PolygonTessellation, CoversExactlyTheOutline) {
    const auto& c = GetParam();
    Mesh m = tessellatePolygon(c.outline, Color::white());
    EXPECT_EQ(m.triangleCount(), c.triangles);
    EXPECT_NEAR(meshArea(m), c.area, 1e-4f);
}

// Both squares use the same corners in opposite directions, so winding must not change the result.
// The L is a 2 x 1 bar plus a 1 x 1 block, area 3. The function at the end names each test after
// its case, so the names have to be unique.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PolygonTessellation,
    ::testing::Values(
        PolygonCase{"square_ccw", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0f, 2},
        PolygonCase{"square_cw", {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, 1.0f, 2},
        // An L: concave, ear clipping must not cover the notch.
        PolygonCase{"l_shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3.0f, 4},
        // Collinear points on an edge are kept without slivers.
        PolygonCase{"collinear", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, 2.0f, 3},
        PolygonCase{"degenerate", {{0, 0}, {1, 1}, {2, 2}}, 0.0f, 0},
        PolygonCase{"too_few", {{0, 0}, {1, 1}}, 0.0f, 0}),
    [](const auto& info) { return info.param.name; });

TEST(VectorShapes, CircleCapsuleAndStrokeCoverTheirArea) {
    // The tolerance leaves room for a polygon in place of the round outline: 64 sides inside a
    // unit circle cover about 3.1365, some 0.005 less than pi.
    EXPECT_NEAR(meshArea(tessellateCircle({0, 0}, 1, Color::white(), 64)), 3.14159f, 0.01f);
    // Capsule = rectangle 2 x 1 plus a circle of radius 0.5.
    EXPECT_NEAR(meshArea(tessellateCapsule({0, 0}, {2, 0}, 0.5f, Color::white(), 32)), 2.0f + 0.785398f, 0.01f);
    std::vector<Vec2> straight{{0, 0}, {1, 0}, {3, 0}};
    // Length 3 times width 0.2 is 0.6. The middle point lies on the straight line, so its joint
    // may neither add area nor lose any.
    EXPECT_NEAR(meshArea(tessellateStroke(straight, 0.2f, Color::white())), 0.6f, 1e-3f);
}

TEST(Sorting, LayerThenOrderThenFartherDepthFirst) {
    // Battle objects: z = y + offset, so the one standing lower (smaller z) is drawn later.
    SortKey stageHigh{2, 0, -2.3f, 1}, stageLow{2, 0, -4.0f, 2}, stageOrder1{2, 1, 5.0f, 3},
        foreground{3, -100, 100.0f, 4}, background{0, 50, -100.0f, 5};
    std::vector<SortKey> keys{foreground, stageLow, stageOrder1, background, stageHigh};
    std::sort(keys.begin(), keys.end(), drawsBefore);
    std::vector<uint64_t> seq;
    for (auto& k : keys) seq.push_back(k.sequence);
    // Number 5 comes first on its layer 0, despite order 50 and the nearest depth. On layer 2 the
    // order 0 pair goes by depth, -2.3 before -4.0, and order 1 follows even though its depth of 5
    // is the farthest of the three. Number 4 is last on layer 3, despite order -100.
    EXPECT_EQ(seq, (std::vector<uint64_t>{5, 1, 2, 3, 4}));
}

// A misspelt layer name is not an error; the renderer simply sorts with the default layer.
TEST(Sorting, UnknownLayerNameFallsBackToDefault) {
    SortingLayers layers;
    EXPECT_EQ(layers.indexOf("Stage"), 2);
    EXPECT_EQ(layers.indexOf("Foreground"), 3);
    EXPECT_EQ(layers.indexOf("Nonexistent"), layers.indexOf("Default"));
}

// An empty optional means that the property is not set at all, which is different from setting it
// to some neutral colour.
struct MaterialCase {
    const char* name;
    Color vertex;
    Color tint;
    std::optional<Color> replace, side, colorProp, lightning;
    Color expected;
};

void PrintTo(const MaterialCase& c, std::ostream* os) { *os << c.name; }

class MaterialColours : public ::testing::TestWithParam<MaterialCase> {};

TEST_P(MaterialColours, AppliesPropertiesInOrder) {
    const auto& c = GetParam();
    MaterialProperties p;
    // Only the properties present in the case are set, so a case can show what happens when one of
    // a pair is missing.
    if (c.replace) p.setColor(material_property::kColorToReplace, *c.replace);
    if (c.side) p.setColor(material_property::kColorBlackIsReplacedWith, *c.side);
    if (c.colorProp) p.setColor(material_property::kColor, *c.colorProp);
    if (c.lightning) p.setColor(material_property::kLightningAdd, *c.lightning);
    Color out = applyMaterialColor(c.vertex, c.tint, p);
    EXPECT_NEAR(out.r, c.expected.r, 1e-4f);
    EXPECT_NEAR(out.g, c.expected.g, 1e-4f);
    EXPECT_NEAR(out.b, c.expected.b, 1e-4f);
    EXPECT_NEAR(out.a, c.expected.a, 1e-4f);
}

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};
INSTANTIATE_TEST_SUITE_P(
    Cases, MaterialColours,
    ::testing::Values(
        MaterialCase{"plain_tint", {0.5f, 0.5f, 0.5f, 1}, {1, 0, 1, 0.5f}, {}, {}, {}, {}, {0.5f, 0, 0.5f, 0.5f}},
        MaterialCase{"side_swap_keeps_vertex_alpha", {1, 0, 0, 0.5f}, Color::white(), kRed, kBlue, {}, {}, {0, 0, 1, 0.5f}},
        MaterialCase{"near_match_swaps", {0.97f, 0.03f, 0.0f, 1}, Color::white(), kRed, kBlue, {}, {}, kBlue},
        MaterialCase{"other_colours_stay", {0, 0, 0, 1}, Color::white(), kRed, kBlue, {}, {}, Color::black()},
        MaterialCase{"swap_needs_both_colours", {1, 0, 0, 1}, Color::white(), kRed, {}, {}, {}, kRed},
        MaterialCase{"color_then_tint", {1, 1, 1, 1}, {0.5f, 1, 1, 1}, {}, {}, Color{1, 0.5f, 1, 0.5f}, {},
                     {0.5f, 0.5f, 1, 0.5f}},
        MaterialCase{"lightning_adds_and_clamps", {0.5f, 0.2f, 0.9f, 1}, Color::white(), {}, {}, {},
                     Color{0.3f, 0.3f, 0.3f, 0.3f}, {0.8f, 0.5f, 1.0f, 1}}),
    [](const auto& info) { return info.param.name; });

// The cover is strongest at the pivot and falls off evenly to nothing at the grass height: at y =
// 0.15 of 0.3 half of kGrassCover is left. Below the pivot it stays at the full value and does not
// grow further. A height of zero or less means no grass, which also keeps y / height from dividing
// by zero.
TEST(Grass, CoversADrawingFromItsPivotUpToItsHeight) {
    const Color grass{0, 1, 0, 1};
    const struct {
        const char* name;
        float y, height;
        float green;  // of a black vertex
    } cases[] = {
        {"at the pivot", 0, 0.3f, kGrassCover},   {"below the pivot", -0.2f, 0.3f, kGrassCover},
        {"half way up", 0.15f, 0.3f, kGrassCover / 2}, {"at the height", 0.3f, 0.3f, 0},
        {"above it", 2, 0.3f, 0},                  {"no height", 0, 0, 0},
        {"a negative height", 0, -1, 0},
    };
    for (const auto& c : cases) {
        // The vertex is black and the grass pure green, so the green channel of the result is the
        // cover itself.
        const Color out = applyGrass(Color{0, 0, 0, 0.5f}, c.y, c.height, grass);
        EXPECT_NEAR(out.g, c.green, 1e-5f) << c.name;
        EXPECT_NEAR(out.r, 0, 1e-5f) << c.name;
        EXPECT_EQ(out.a, 0.5f) << c.name << ": the vertex keeps its alpha";
    }
}

TEST(Camera, WorldScreenRoundTripAndExtents) {
    Camera cam;
    cam.position = {10, -3};
    // Half the visible height: 6 units fill 1080 pixels, 180 pixels per unit, and the width is 6 *
    // 1920 / 1080 = 10.6667 units.
    cam.orthographicSize = 3;
    cam.setTargetSize({1920, 1080});
    EXPECT_NEAR(cam.visibleWidth(), 10.6667f, 1e-3f);
    Vec2 centre = cam.worldToScreen({10, -3});
    EXPECT_NEAR(centre.x, 960, 1e-3f);
    EXPECT_NEAR(centre.y, 540, 1e-3f);
    // Top edge of the view is at screen y 0, y grows downwards on screen.
    EXPECT_NEAR(cam.worldToScreen({10, 0}).y, 0, 1e-3f);
    // The last point lies far outside the view, at about x = -2100 on screen. The conversions must
    // not clamp, or it would not come back.
    for (Vec2 p : {Vec2{0, 0}, Vec2{13.5f, -1.25f}, Vec2{-7, 4}}) {
        Vec2 back = cam.screenToWorld(cam.worldToScreen(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
        Vec2 bl = cam.screenBottomLeftToWorld(cam.worldToScreenBottomLeft(p));
        EXPECT_NEAR(bl.x, p.x, 1e-3f);
    }
    // A half-width viewport on the right keeps the same vertical scale.
    cam.viewport = {0.5f, 0, 0.5f, 1};
    EXPECT_NEAR(cam.worldToScreen({10, -3}).x, 1440, 1e-3f);
    EXPECT_NEAR(cam.visibleWidth(), 5.3333f, 1e-3f);
}

// A small scene on the headless device: pixels show which shape won.
class HeadlessScene : public ::testing::Test {
protected:
    HeadlessRenderDevice device{200, 100};
    RenderWorld world;
    Camera camera;
    void SetUp() override {
        camera.orthographicSize = 5;  // 10 units tall -> 10 px per unit
        camera.backgroundColor = Color::black();
    }
    // Reads the window through the fixture's camera, so it is of no use while that camera draws
    // into a texture. World (2, 0) is pixel (120, 50).
    Color at(float wx, float wy) {
        Vec2 s = camera.worldToScreen({wx, wy});
        return device.windowPixels().colorAt(int(s.x), int(s.y));
    }
    // Adds a 2 x 2 square centred on the origin. The caller owns it and has to keep the pointer:
    // dropping the result destroys the shape at once. The world draws this very object, so later
    // changes through the pointer show in the next render.
    std::unique_ptr<ShapeRenderer> square(Color c, const char* layer, int order, float z) {
        auto r = std::make_unique<ShapeRenderer>();
        r->setMesh(tessellateRect({-1, -1}, {2, 2}, c));
        r->setSortingLayer(layer);
        r->sortingOrder = order;
        r->placement.z = z;
        world.add(*r);
        return r;
    }
};

TEST_F(HeadlessScene, AGrassHeightDrawsGrassOverTheFootOfAShape) {
    // Grass goes by vertex: the shape has a row of them at the grass height.
    Mesh mesh;
    // Three rows of two vertices. The cover is worked out per vertex and blended in between, so
    // the row at y = 2 is what ends the grass there. With corners at 0 and 4 alone, some green
    // would reach up to the sample at 3.5.
    for (float y : {0.0f, 2.0f, 4.0f}) {
        mesh.addVertex({-1, y}, kRed, {0, 0});
        mesh.addVertex({1, y}, kRed, {1, 0});
    }
    for (std::uint32_t row = 0; row < 2; ++row) {
        // Each band between two rows is two triangles: for row 0 these are vertices 0, 1, 3 and 0,
        // 3, 2.
        mesh.addTriangle(row * 2, row * 2 + 1, row * 2 + 3);
        mesh.addTriangle(row * 2, row * 2 + 3, row * 2 + 2);
    }
    auto r = std::make_unique<ShapeRenderer>();
    r->setMesh(std::move(mesh));
    r->properties.setFloat(material_property::kGrassHeight, 2);
    world.add(*r);
    world.render(camera, device);
    // At y = 0.1 nearly the full cover applies. At 3.5 both surrounding rows have none, so the red
    // there must be exact.
    const Color foot = at(0, 0.1f), top = at(0, 3.5f);
    EXPECT_GT(foot.g, 0.3f) << "the meadow covers the foot";
    EXPECT_LT(foot.r, 0.6f);
    EXPECT_EQ(top, kRed) << "above the grass the shape is its own colour";
    // Without the height the same shape is plain.
    r->properties.clear();
    world.render(camera, device);
    EXPECT_EQ(at(0, 0.1f), kRed);
}

TEST_F(HeadlessScene, OverlapsResolveByLayerOrderAndDepth) {
    auto front = square(kRed, "Foreground", 0, 0);
    // Higher order and smaller z than the front square, yet it loses, because the sorting layer is
    // compared first.
    auto stage = square(kBlue, "Stage", 100, -50);
    world.render(camera, device);
    EXPECT_EQ(at(0, 0), kRed) << "a higher sorting layer wins whatever the order";

    front->visible = false;
    // Same layer and order as the blue square, so depth decides: z = -60 is nearer than -50 and
    // covers it. Moved to -40 it is the farther one, and blue shows again.
    auto lower = square(Color{0, 1, 0, 1}, "Stage", 100, -60);  // smaller z: nearer
    world.render(camera, device);
    EXPECT_EQ(at(0, 0), (Color{0, 1, 0, 1}));
    lower->placement.z = -40;
    world.render(camera, device);
    EXPECT_EQ(at(0, 0), kBlue);
}

// The five squares have different orders but follow one another with the same texture, so they
// merge into a single draw call of 5 * 2 triangles.
TEST_F(HeadlessScene, BatchesNeighboursSharingATexture) {
    std::vector<std::unique_ptr<ShapeRenderer>> shapes;
    for (int i = 0; i < 5; ++i) shapes.push_back(square(kRed, "Stage", i, 0));
    RenderStats stats = world.render(camera, device);
    EXPECT_EQ(stats.renderers, 5);
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(stats.triangles, 10);
}

TEST_F(HeadlessScene, CullsWhatTheCameraCannotSeeAndFlipsWithNegativeScale) {
    auto off = square(kRed, "Stage", 0, 0);
    off->placement.position = {100, 0};
    auto tri = std::make_unique<ShapeRenderer>();
    std::vector<Vec2> right{{0, -1}, {3, 0}, {0, 1}};
    tri->setMesh(tessellatePolygon(right, kBlue));
    world.add(*tri);
    // Two shapes are in the world, but the one at x = 100 is far beyond the view's edge at 10 and
    // is not counted.
    EXPECT_EQ(world.render(camera, device).renderers, 1);
    EXPECT_EQ(at(2, 0), kBlue);
    // Mirroring turns the triangle's winding round, and it must still be drawn. Its bounds turn
    // with it, from 0..3 to -3..0, with min still the smaller value.
    tri->placement.scale = {-1, 1};
    world.render(camera, device);
    EXPECT_EQ(at(-2, 0), kBlue);
    EXPECT_EQ(at(2, 0), Color::black());
    Bounds b = tri->worldBounds();
    EXPECT_NEAR(b.min.x, -3, 1e-4f);
    EXPECT_NEAR(b.max.x, 0, 1e-4f);
}

TEST_F(HeadlessScene, RenderTargetReadBackHoldsTheCameraImage) {
    auto s = square(kRed, "Stage", 0, 0);
    TextureId target = device.createRenderTarget(40, 20);
    camera.targetTexture = target;
    // Two units over 20 pixels is 10 pixels per unit. The square covers columns 10..29 of the 40
    // at full height, so column 20 is red and column 0 is background.
    camera.orthographicSize = 1;  // the square fills the target's middle
    world.render(camera, device);
    EXPECT_EQ(device.renderTarget(), kNoTexture) << "rendering a camera restores the window target";
    // The render has just put the window back as the target, so the texture must be bound again
    // before its pixels can be read.
    device.setRenderTarget(target);
    Image pixels = device.readPixels({0, 0, 40, 20});
    device.setRenderTarget(kNoTexture);
    ASSERT_EQ(pixels.width, 40);
    EXPECT_EQ(pixels.colorAt(20, 10), kRed);
    EXPECT_EQ(pixels.colorAt(0, 10), Color::black());
}

// A backdrop kept as a picture: two painted layers (one translucent) under a square that
// moves every frame, drawn on a device that keeps backdrops and on one that draws all.
class KeptBackdrop : public HeadlessScene {
protected:
    // The reference: backdrop keeping is not switched on for this device, and its own world holds
    // a second copy of the same shapes.
    HeadlessRenderDevice plain{200, 100};
    RenderWorld plainWorld;
    std::vector<std::unique_ptr<ShapeRenderer>> layers, plainLayers;
    std::unique_ptr<ShapeRenderer> mover, plainMover;

    void SetUp() override {
        HeadlessScene::SetUp();
        device.setKeepBackdrops(true);
        const auto make = [](RenderWorld& into, Mesh mesh, int order, bool backdrop) {
            auto r = std::make_unique<ShapeRenderer>();
            r->setMesh(std::move(mesh));
            r->sortingOrder = order;
            r->backdrop = backdrop;
            into.add(*r);
            return r;
        };
        // Both worlds get the same two layers. The circle is half transparent and overlaps the
        // ground, so blending it a second time over a kept picture would show up in the
        // comparison.
        for (auto [into, list] : {std::pair{&world, &layers}, std::pair{&plainWorld, &plainLayers}}) {
            list->push_back(make(*into, tessellateRect({-10, -5}, {20, 4}, Color{0.2f, 0.6f, 0.3f, 1}), -300, true));
            list->push_back(make(*into, tessellateCircle({2, 0}, 3, Color{0.9f, 0.9f, 0.2f, 0.5f}, 12), -200, true));
        }
        mover = make(world, tessellateRect({-1, -1}, {2, 2}, kRed), 0, false);
        plainMover = make(plainWorld, tessellateRect({-1, -1}, {2, 2}, kRed), 0, false);
    }
    // One frame on both devices; the pictures must agree.
    void Frame(int frame) {
        // Both squares move by 0.5 units, or 5 pixels, per frame. The picture as a whole keeps
        // changing while the backdrop stays still.
        for (auto* m : {mover.get(), plainMover.get()}) m->placement.position = {-6.0f + 0.5f * float(frame), 1.0f};
        world.render(camera, device);
        // Built anew each frame from the test's camera, so a change to its size, colour or
        // position reaches both pictures. Other camera settings are not carried over; a test that
        // alters one needs to copy it here or render without Frame().
        Camera plainCamera;
        plainCamera.orthographicSize = camera.orthographicSize;
        plainCamera.backgroundColor = camera.backgroundColor;
        plainCamera.position = camera.position;
        plainWorld.render(plainCamera, plain);
        const ImageDifference d = compareImages(device.windowPixels(), plain.windowPixels(), 0);
        EXPECT_EQ(d.pixelsOverTolerance, 0) << "frame " << frame;
    }
};

TEST_F(KeptBackdrop, AStillBackdropIsDrawnOnceAndCopiedWithTheSamePixels) {
    // Frame 0 has nothing to copy yet, and frames 1 to 5 make the five copies.
    for (int frame = 0; frame < 6; ++frame) Frame(frame);
    EXPECT_EQ(world.backdropPictures(), 1);
    EXPECT_EQ(world.backdropCopies(), 5) << "from the second frame on the picture stands in";
}

// Each change gets two still frames, the change, one frame that may not use the old picture, and
// two more in which copying must resume. The comparison inside Frame() would also catch a stale
// picture.
TEST_F(KeptBackdrop, WhatChangesInTheBackdropIsDrawnAfresh) {
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // Changes to layers are made in both worlds, since Frame() carries over the camera alone. They
    // are not undone, so each case starts from the state the previous one left: the ground layer
    // stays hidden for the last case.
    const Change changes[] = {
        {"camera moved", [this] { camera.position.x += 0.25f; }},
        {"layer recoloured", [this] {
             for (auto* l : {layers[1].get(), plainLayers[1].get()}) l->color = Color{1, 0.5f, 0.5f, 1};
         }},
        {"layer hidden", [this] {
             for (auto* l : {layers[0].get(), plainLayers[0].get()}) l->visible = !l->visible;
         }},
        {"clear colour", [this] { camera.backgroundColor = Color{0.1f, 0.1f, 0.4f, 1}; }},
    };
    int frame = 0;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        Frame(frame++);
        Frame(frame++);
        const int copies = world.backdropCopies();
        c.apply();
        Frame(frame++);
        EXPECT_EQ(world.backdropCopies(), copies) << "a changed backdrop must not come from the old picture";
        Frame(frame++);
        Frame(frame++);
        EXPECT_GT(world.backdropCopies(), copies) << "once still again it is kept again";
    }
}

TEST_F(KeptBackdrop, OnlyTheLeadingBackdropRunIsKept) {
    // Something else drawn first: nothing below it may come from a picture.
    mover->sortingOrder = -1000;
    plainMover->sortingOrder = -1000;
    for (int frame = 0; frame < 4; ++frame) Frame(frame);
    EXPECT_EQ(world.backdropCopies(), 0);
    EXPECT_EQ(world.backdropPictures(), 0);
}

TEST_F(KeptBackdrop, ACameraThatDoesNotClearDrawsItsBackdropEveryFrame) {
    // Without clearing, the result depends on what the target already held, so a kept picture
    // cannot stand in for it. This test calls render() directly because Frame() does not pass this
    // setting on to the reference camera.
    camera.clearBackground = false;
    for (int frame = 0; frame < 4; ++frame) world.render(camera, device);
    EXPECT_EQ(world.backdropCopies(), 0);
}

TEST(LineRenderer, WidthAndColourRunFromStartToEnd) {
    LineRenderer line;
    line.setPositions({{0, 0}, {1, 0}, {2, 0}});
    line.setWidth(0.4f, 0.0f);
    line.setColors(kRed, kBlue);
    const Mesh& m = line.mesh();
    // Every point gives two vertices, one on each side of the line, so vertices 2 and 3 belong to
    // the middle point. Its width is halfway between 0.4 and 0, which is 0.2.
    ASSERT_EQ(m.vertices.size(), 6u);
    EXPECT_NEAR((m.vertices[0].position - m.vertices[1].position).length(), 0.4f, 1e-5f);
    EXPECT_NEAR((m.vertices[2].position - m.vertices[3].position).length(), 0.2f, 1e-5f);
    EXPECT_EQ(m.vertices[5].color, kBlue);
    line.setPositionCount(1);
    EXPECT_TRUE(line.mesh().indices.empty()) << "one shown point draws nothing";
    line.setPositionCount(2);
    EXPECT_EQ(line.mesh().triangleCount(), 2);
    // Coinciding points (a bolt whose ends meet) still build without NaNs.
    line.setPositions({{1, 1}, {1, 1}});
    for (auto& v : line.mesh().vertices) EXPECT_FALSE(std::isnan(v.position.x));
}

TEST(ParticleSystem, SameSeedSameBurstAndLifetimeEnds) {
    ParticleSettings s;
    s.bursts = {{0.0f, 30}};
    s.startSpeed = {1, 3};
    s.startLifetime = {0.5f, 1.0f};
    s.gravity = 9.8f;
    s.seed = 42;
    // Two separate systems with equal settings. Their particles must match exactly, so the random
    // numbers may depend on nothing but the seed.
    ParticleSystem a(s), b(s);
    a.play();
    b.play();
    // Ten steps make 0.2 s, less than the shortest lifetime of 0.5 s, so all 30 are still alive.
    // The 60 steps further down bring the total to 1.4 s, past the longest lifetime of 1 s.
    for (int i = 0; i < 10; ++i) {
        a.simulate(0.02f);
        b.simulate(0.02f);
    }
    ASSERT_EQ(a.particleCount(), 30);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
    for (int i = 0; i < 60; ++i) a.simulate(0.02f);
    EXPECT_EQ(a.particleCount(), 0);
    EXPECT_FALSE(a.isAlive());
}

TEST(ParticleSystem, RateUnscaledTimeAndGravity) {
    ParticleSettings s;
    s.rateOverTime = 10;
    s.duration = 5;
    // With no starting speed, gravity is the one thing that moves the particles. The lifetime of
    // 10 s keeps them from dying during the test.
    s.startSpeed = 0;
    s.startLifetime = 10;
    s.gravity = 2;
    s.useUnscaledTime = true;
    ParticleSystem p(s);
    p.play();
    // The arguments are the scaled and the unscaled time step. Ten steps of 0.1 s at 10 particles
    // per second make 10 particles.
    for (int i = 0; i < 10; ++i) p.simulate(0.0f, 0.1f);  // time scale 0: unscaled still runs
    EXPECT_EQ(p.particleCount(), 10);
    EXPECT_LT(p.particles()[0].position.y, 0.0f) << "gravity pulls particles down";
    p.stop();
    p.simulate(0.0f, 0.1f);
    EXPECT_EQ(p.particleCount(), 10) << "stopping keeps live particles";
    // emit() works on a stopped system too: stopping ends the steady rate, not direct requests.
    p.emit(3);
    EXPECT_EQ(p.particleCount(), 13);
}

TEST(TextureLoading, MissingOrCorruptFileGivesPlaceholderAndNamesIt) {
    HeadlessRenderDevice device;
    TextureLoad missing = device.loadTexture("/nonexistent/dir/ghost.png");
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("ghost.png"), std::string::npos);
    // A failed load still returns a usable texture of 16 x 16 pixels, so callers can draw without
    // checking ok first.
    EXPECT_NE(missing.texture, kNoTexture);
    EXPECT_EQ(device.textureSize(missing.texture), (Vec2{16, 16}));
    // A file that exists but is no image, so this failure comes from decoding and not from
    // opening.
    std::string notPng = std::string(ARDENFALL_SOURCE_DIR) + "/CMakeLists.txt";
    TextureLoad corrupt = device.loadTexture(notPng);
    EXPECT_FALSE(corrupt.ok);
    EXPECT_NE(corrupt.error.find("CMakeLists.txt"), std::string::npos);
}

// Glyphs join the atlas a few at a time and only their rows are sent: whatever order they
// came in (shelves wrapping, a second atlas page), the device holds the atlas a cache that
// rendered every glyph at once would give it.
TEST(GlyphAtlas, GlyphsAddedLaterReachTheTextureAndEarlierOnesStay) {
    BoxFont font;
    TextStyle style;
    // Reads back the page behind each mesh by binding it as the render target. It sees only the
    // pages named by the meshes passed in, and binds the window again at the end.
    const auto atlasPixels = [](HeadlessRenderDevice& device, const std::vector<GlyphCache::TextMesh>& meshes) {
        std::vector<Image> pages;
        for (const auto& m : meshes) {
            device.setRenderTarget(m.texture);
            const Vec2 size = device.textureSize(m.texture);
            pages.push_back(device.readPixels({0, 0, int(size.x), int(size.y)}));
        }
        device.setRenderTarget(kNoTexture);
        return pages;
    };
    const std::string batches[] = {"AB", "CDEFGH", "IJKLMNOPQRS", "TUVWXYZabcdefghijklmnopqrstuvwxyz"};
    std::string all;
    HeadlessRenderDevice bit{64, 64};
    GlyphCache piecemeal(bit, 64);
    std::vector<GlyphCache::TextMesh> last;
    for (const std::string& batch : batches) {
        all += batch;
        style.size = 14;
        // The meshes of these builds are thrown away; what counts is that each one adds its batch
        // of glyphs to the same cache.
        last = piecemeal.build(font, layoutText(font, batch, style, {0, 0}), style, {0, 0});
    }
    // The last build names every page the glyphs are on only if it used them all: draw all.
    last = piecemeal.build(font, layoutText(font, all, style, {0, 0}), style, {0, 0});
    HeadlessRenderDevice once{64, 64};
    GlyphCache whole(once, 64);
    const auto reference = whole.build(font, layoutText(font, all, style, {0, 0}), style, {0, 0});
    // Stops the test if everything fits on one page, since the overflow to a second page would
    // then go untested.
    ASSERT_GT(piecemeal.atlasCount(), 1) << "the case must wrap shelves and fill a page";
    // Pages are compared by index, so both lists have to be equally long before the loop runs.
    ASSERT_EQ(last.size(), reference.size());
    const auto got = atlasPixels(bit, last), want = atlasPixels(once, reference);
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(compareImages(got[i], want[i], 0).pixelsOverTolerance, 0) << "atlas page " << i;
}

TEST(DemoSceneHeadless, SameTimeSamePictureAndTimeMovesIt) {
    // Builds device, glyph cache and scene afresh on each call, so nothing carries over between
    // pictures. The image is returned by value and outlives the local device.
    auto picture = [](float seconds) {
        HeadlessRenderDevice device(320, 180);
        BoxFont font;
        GlyphCache glyphs(device, 512);
        DemoScene scene;
        scene.advanceTo(seconds);
        scene.render(device, font, glyphs);
        return device.windowPixels();
    };
    Image a = picture(0.35f), b = picture(0.35f), later = picture(0.6f);
    EXPECT_EQ(compareImages(a, b, 0).pixelsOverTolerance, 0) << "seeded particles and fixed steps repeat exactly";
    EXPECT_GT(compareImages(a, later, 0).pixelsOverTolerance, 0);
}

}  // namespace
