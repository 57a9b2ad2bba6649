// The software renderer's shortcuts (opaque plain triangles and the rect fills SDL makes of
// them drawn unblended, off-target triangles dropped) against SDL's own geometry path: every
// picture drawn with them must equal the one drawn without.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/sdl/sdl_render_device.h"
#include "engine/sdl/sdl_window.h"
#include "tests/engine/sdl/hidden_window.h"

using namespace engine;

namespace {

struct Shape {
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    BlendMode blend = BlendMode::Alpha;
};

Shape Quad(float x0, float y0, float x1, float y1, Color c, bool otherDiagonal = false) {
    Shape s;
    s.vertices = {{{x0, y0}, c, {}}, {{x1, y0}, c, {}}, {{x1, y1}, c, {}}, {{x0, y1}, c, {}}};
    s.indices = otherDiagonal ? std::vector<int>{1, 2, 3, 3, 0, 1} : std::vector<int>{0, 1, 2, 0, 2, 3};
    return s;
}

// Appends `more` to `into` as one batch, as the draw batcher merges neighbours.
void Append(Shape& into, const Shape& more) {
    const int base = static_cast<int>(into.vertices.size());
    into.vertices.insert(into.vertices.end(), more.vertices.begin(), more.vertices.end());
    for (int i : more.indices) into.indices.push_back(base + i);
}

class SoftwareShortcuts : public testing_support::HiddenSoftwareWindow {
protected:
    SdlRenderDevice& device() { return static_cast<SdlRenderDevice&>(window_->device()); }

    // The same batches drawn with and without the shortcuts, over a busy background so a
    // wrongly unblended or misplaced pixel shows. target kNoTexture draws to the window.
    std::pair<Image, Image> DrawBothWays(const std::vector<Shape>& batches, bool toWindow) {
        Image shots[2];
        TextureId target = toWindow ? kNoTexture : device().createRenderTarget(kW, kH);
        for (int way = 0; way < 2; ++way) {
            device().setSoftwareShortcuts(way == 1);
            device().setRenderTarget(target);
            device().clear(Color{0.1f, 0.2f, 0.3f, 1.0f});
            device().setBlendMode(BlendMode::Alpha);
            Shape stripes;
            for (int i = 0; i < 12; ++i)
                Append(stripes, Quad(i * 27.0f, 0, i * 27.0f + 9.5f, float(kH), Color{1.0f, 0.9f, 0.1f, 0.5f}));
            device().drawGeometry(kNoTexture, stripes.vertices, stripes.indices);
            for (const Shape& s : batches) {
                device().setBlendMode(s.blend);
                device().drawGeometry(kNoTexture, s.vertices, s.indices);
            }
            device().setBlendMode(BlendMode::Alpha);
            shots[way] = device().readPixels({0, 0, kW, kH});
        }
        device().setSoftwareShortcuts(true);
        device().setRenderTarget(kNoTexture);
        if (target != kNoTexture) device().destroyTexture(target);
        return {shots[0], shots[1]};
    }

    static constexpr int kW = 320, kH = 200;
};

void ExpectSamePicture(const Image& geometry, const Image& shortcut, const std::string& what) {
    ImageDifference d = compareImages(shortcut, geometry, 0);
    EXPECT_EQ(d.pixelsOverTolerance, 0) << what << ": largest channel difference " << d.maxChannelDelta;
}

const Color kRed{0.9f, 0.1f, 0.1f, 1.0f}, kGreen{0.1f, 0.8f, 0.2f, 1.0f};

TEST_F(SoftwareShortcuts, SolidRectanglesCoverTheSamePixels) {
    // Whole, fractional and negative corners, both diagonals, partly off the target.
    struct Case {
        float x0, y0, x1, y1;
        bool otherDiagonal;
    };
    const Case cases[] = {
        {10, 10, 100, 60, false},       {10.5f, 10.5f, 99.5f, 59.5f, false}, {10.49f, 3.51f, 11.2f, 4.9f, true},
        {-20.7f, -5.3f, 40.2f, 30.8f, false}, {300.3f, 150.6f, 400.1f, 260.2f, true}, {-50, 20, 400, 21.5f, false},
        {50.2f, 50.2f, 50.8f, 50.8f, false},  {0, 0, float(kW), float(kH), true},
    };
    for (bool toWindow : {false, true}) {
        for (const Case& c : cases) {
            auto [geometry, shortcut] = DrawBothWays({Quad(c.x0, c.y0, c.x1, c.y1, kRed, c.otherDiagonal)}, toWindow);
            ExpectSamePicture(geometry, shortcut,
                              "rect " + std::to_string(c.x0) + "," + std::to_string(c.y0) + " to " + std::to_string(c.x1) +
                                  "," + std::to_string(c.y1) + (toWindow ? " on the window" : " on a target"));
        }
        // Random rectangles and their layering, many in one batch.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(-40.0f, kW + 40.0f), y(-40.0f, kH + 40.0f);
        Shape many;
        for (int i = 0; i < 200; ++i) {
            float ax = x(rng), bx = x(rng), ay = y(rng), by = y(rng);
            Append(many, Quad(std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by),
                              i % 2 ? kRed : kGreen, i % 3 == 0));
        }
        auto [geometry, shortcut] = DrawBothWays({many}, toWindow);
        ExpectSamePicture(geometry, shortcut, toWindow ? "random rects on the window" : "random rects on a target");
    }
}

TEST_F(SoftwareShortcuts, MixedBatchesKeepTheirOrderAndBlending) {
    Shape gradient = Quad(20, 20, 200, 120, kRed);
    gradient.vertices[2].color = kGreen;  // not one colour: stays triangles, unblended
    Shape translucent = Quad(60, 40, 260, 180, Color{0.2f, 0.2f, 1.0f, 0.5f});
    Shape triangle;
    triangle.vertices = {{{30.3f, 150.7f}, kGreen, {}}, {{290.2f, 60.1f}, kRed, {}}, {{150.5f, 199.9f}, kGreen, {}}};
    triangle.indices = {0, 1, 2};
    Shape mixed;
    for (const Shape* s : {&gradient, &translucent, &triangle, &translucent}) Append(mixed, *s);
    Append(mixed, Quad(100, 10, 180, 190, kGreen));
    Shape additive = Quad(0, 90, 320, 110, Color{0.3f, 0.3f, 0.3f, 1.0f});
    additive.blend = BlendMode::Additive;  // full alpha, but adds: never a plain fill
    for (bool toWindow : {false, true}) {
        auto [geometry, shortcut] = DrawBothWays({mixed, additive}, toWindow);
        ExpectSamePicture(geometry, shortcut, toWindow ? "mixed batch on the window" : "mixed batch on a target");
    }
}

TEST_F(SoftwareShortcuts, TrianglesOffTheTargetChangeNothing) {
    Shape off;
    for (float dx : {-500.0f, 500.0f})
        Append(off, Quad(100 + dx, 50, 150 + dx, 90, Color{0.2f, 0.9f, 0.9f, 0.6f}));
    for (float dy : {-300.0f, 300.0f})
        Append(off, Quad(100, 50 + dy, 150, 90 + dy, kGreen));
    Shape edge = Quad(-30, -30, 0.5f, 0.5f, Color{1, 1, 1, 0.7f});  // touches the corner pixel only
    Append(off, edge);
    auto [geometry, shortcut] = DrawBothWays({off}, false);
    ExpectSamePicture(geometry, shortcut, "off-target triangles");
    auto [nothing, unused] = DrawBothWays({}, false);
    (void)unused;
    ImageDifference d = compareImages(geometry, nothing, 0);
    EXPECT_LE(d.pixelsOverTolerance, 1) << "only the corner pixel may change";
}

TEST_F(SoftwareShortcuts, LargeTrianglesFilledAsSpansMatchTheRasteriser) {
    // A ridge drawn as a fan from one far corner, as hills are: long slivers with huge
    // bounding boxes, in both windings, plus big random triangles reaching off every side.
    Shape fan;
    fan.vertices.push_back({{-731.4f, 660.0f}, kGreen, {}});
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> ridge(120.0f, 190.0f);
    for (int i = 0; i <= 40; ++i) fan.vertices.push_back({{-40.0f + i * 10.37f, ridge(rng)}, kGreen, {}});
    for (int i = 1; i <= 40; ++i) {
        fan.indices.insert(fan.indices.end(), {0, i, i + 1});
        if (i % 2) std::swap(fan.indices[fan.indices.size() - 1], fan.indices[fan.indices.size() - 2]);
    }
    std::uniform_real_distribution<float> x(-200.0f, kW + 200.0f), y(-200.0f, kH + 200.0f);
    Shape big;
    for (int i = 0; i < 60; ++i) {
        Color c = i % 3 ? kRed : Color{0.2f, 0.3f, float(i) / 60.0f, 1.0f};
        const int base = static_cast<int>(big.vertices.size());
        for (int k = 0; k < 3; ++k) big.vertices.push_back({{x(rng), y(rng)}, c, {}});
        big.indices.insert(big.indices.end(), {base, base + 1, base + 2});
    }
    Shape exact;  // whole pixels, edges through pixel centres' neighbours, flat tops and bottoms
    exact.vertices = {{{10, 10}, kRed, {}}, {{300, 10}, kRed, {}}, {{150, 190}, kRed, {}},
                      {{20, 190}, kGreen, {}}, {{310, 100}, kGreen, {}}, {{20.5f, 20.5f}, kGreen, {}}};
    exact.indices = {0, 1, 2, 3, 4, 5};
    // The same see-through (translucent panels and fans), blended row by row: overlaps
    // within one batch blend twice, as SDL's own triangles do.
    const auto seeThrough = [](Shape shape, float alpha) {
        for (Vertex& v : shape.vertices) v.color.a = alpha;
        return shape;
    };
    Shape clearFan = seeThrough(fan, 0.45f), clearBig = seeThrough(big, 0.6f), clearExact = seeThrough(exact, 0.3f);
    for (bool toWindow : {false, true}) {
        for (const auto& [shape, what] : {std::pair{&fan, "fan"}, std::pair{&big, "random"}, std::pair{&exact, "whole"},
                                          std::pair{&clearFan, "translucent fan"}, std::pair{&clearBig, "translucent random"},
                                          std::pair{&clearExact, "translucent whole"}}) {
            auto [geometry, shortcut] = DrawBothWays({*shape}, toWindow);
            ExpectSamePicture(geometry, shortcut, std::string(what) + (toWindow ? " triangles on the window" : " triangles on a target"));
        }
    }
}

}  // namespace
