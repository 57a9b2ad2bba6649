// The SDL backend under a real (virtual) display: the demo scene against its reference
// picture, read-back from render targets and the window (the pause blur), and failures on
// missing files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/demo/demo_scene.h"
#include "engine/render/glyph_cache.h"
#include "engine/render/mobile_blur.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/vector_shape.h"
#include "engine/sdl/sdl_font.h"
#include "engine/sdl/sdl_png.h"
#include "engine/sdl/sdl_window.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "tests/engine/sdl/hidden_window.h"

using namespace engine;

// The system's D-Bus library keeps one buffer for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

const std::string kReference = std::string(ARDENFALL_SOURCE_DIR) + "/tests/engine/sdl/data/demo_scene.png";

class SdlDisplay : public testing_support::HiddenSoftwareWindow {
protected:
    RenderDevice& device() { return window_->device(); }
};

TEST_F(SdlDisplay, DemoSceneMatchesReferencePicture) {
    auto font = SdlFont::open(kDefaultFontPath);
    ASSERT_TRUE(font) << font.error();
    GlyphCache glyphs(device());
    DemoScene scene;
    scene.advanceTo(0.35f);  // mid-burst, fixed seed
    TextureId target = device().createRenderTarget(1280, 720);
    ASSERT_NE(target, kNoTexture);
    scene.camera().targetTexture = target;
    device().setRenderTarget(target);
    scene.render(device(), **font, glyphs);
    Image shot = device().readPixels({0, 0, 1280, 720});
    device().setRenderTarget(kNoTexture);

    std::string actualPath = (std::filesystem::temp_directory_path() / "ardenfall_demo_scene_actual.png").string();
    ASSERT_TRUE(savePng(shot, actualPath));
    if (std::getenv("ARDENFALL_UPDATE_SCREENSHOTS")) {
        ASSERT_TRUE(savePng(shot, kReference));
    }
    auto reference = loadPng(kReference);
    ASSERT_TRUE(reference) << reference.error() << " (this run's picture: " << actualPath << ")";
    // Small tolerance for rounding in blending; a shape moved or a layer swapped fails loudly.
    ImageDifference d = compareImages(shot, *reference, 8);
    EXPECT_LE(d.pixelsOverTolerance, 1280 * 720 / 1000) << "largest channel difference " << d.maxChannelDelta
                                                        << "; this run's picture: " << actualPath;
}

TEST_F(SdlDisplay, RenderTargetReadBackAndSortingThroughSdl) {
    RenderWorld world;
    ShapeRenderer back, front;
    back.setMesh(tessellateRect({-1, -1}, {2, 2}, {0, 0, 1, 1}));
    back.setSortingLayer("Stage");
    back.placement.z = -2;  // higher on the field: behind
    front.setMesh(tessellateRect({0, 0}, {2, 2}, {1, 0, 0, 1}));
    front.setSortingLayer("Stage");
    front.placement.z = -3;
    world.add(front);
    world.add(back);
    Camera cam;
    cam.orthographicSize = 2;
    cam.backgroundColor = Color::black();
    cam.targetTexture = device().createRenderTarget(64, 64);
    world.render(cam, device());
    device().setRenderTarget(cam.targetTexture);
    Image px = device().readPixels({0, 0, 64, 64});
    device().setRenderTarget(kNoTexture);
    EXPECT_EQ(px.colorAt(40, 24), (Color{1, 0, 0, 1})) << "overlap: the lower (nearer) one wins";
    EXPECT_EQ(px.colorAt(20, 44), (Color{0, 0, 1, 1}));
    EXPECT_EQ(px.colorAt(2, 2), Color::black());
    device().destroyTexture(cam.targetTexture);
}

TEST_F(SdlDisplay, MissingFilesNameThemselvesAndLeaveVisiblePlaceholders) {
    TextureLoad img = device().loadTexture("/no/such/dir/banner.png");
    EXPECT_FALSE(img.ok);
    EXPECT_NE(img.error.find("banner.png"), std::string::npos);
    EXPECT_EQ(device().textureSize(img.texture), (Vec2{16, 16}));
    std::string corrupt = (std::filesystem::temp_directory_path() / "ardenfall_corrupt.png").string();
    { FILE* f = std::fopen(corrupt.c_str(), "wb"); std::fputs("\x89PNG\r\n\x1a\n not really", f); std::fclose(f); }
    TextureLoad bad = device().loadTexture(corrupt);
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find("ardenfall_corrupt.png"), std::string::npos);
    auto font = SdlFont::open("/no/such/font.ttf");
    ASSERT_FALSE(font);
    EXPECT_NE(font.error().find("/no/such/font.ttf"), std::string::npos);
    auto notFont = SdlFont::open(corrupt);
    EXPECT_FALSE(notFont);
}

TEST_F(SdlDisplay, ChineseAndEnglishShareOneLabel) {
    auto font = SdlFont::open(kDefaultFontPath);
    ASSERT_TRUE(font) << font.error();
    // The CJK font has real glyphs for both scripts (no box fallback): widths differ per glyph.
    GlyphMetrics a = (*font)->metrics(U'i', 24), w = (*font)->metrics(U'W', 24), zh = (*font)->metrics(U'中', 24);
    EXPECT_LT(a.advance, w.advance);
    EXPECT_GE(zh.advance, 20);
    GlyphBitmap g = (*font)->render(U'福', 24, 0), outlined = (*font)->render(U'福', 24, 2);
    ASSERT_FALSE(g.image.empty());
    EXPECT_EQ(outlined.image.width, g.image.width + 4) << "outline grows the glyph on both sides";
}

// The pause blur through SDL: the window read back once, blurred under a sharp menu, and
// the same picture on the paused frames after it.
TEST_F(SdlDisplay, PauseBlurCapturesTheWindowOnceAndHoldsIt) {
    World world;
    world.makeCurrent();
    BoxFont font;
    RenderSystem system(world, device(), font);
    Object& cam = world.createObject("Main Camera");
    auto& camera = cam.addComponent<Camera>();
    camera.orthographicSize = 5;
    camera.backgroundColor = Color::black();
    auto& stripes = world.createObject("Stripes").addComponent<ShapeRenderer>();
    Mesh m;
    for (int i = -10; i < 10; i += 2) m.append(tessellateRect({float(i), -5}, {1, 10}, {1, 1, 1, 1}));
    stripes.setMesh(m);
    auto& menu = world.createObject("PauseMenu").addComponent<ui::CanvasComponent>();
    menu.canvas().sortingOrder = 10;
    auto& box = menu.canvas().add<ui::Image>("Box");
    box.rect = ui::RectTransform::fixed({0.5f, 0.5f}, {0, 0}, {200, 100});
    box.color = {0, 0, 1, 1};
    auto& blur = world.createObject("Blur").addComponent<MobileBlur>();
    blur.sortingOrder = 10;
    const RectI screen{0, 0, 1280, 720};
    system.renderFrame();
    Image sharp = device().readPixels(screen);

    blur.NumberOfPasses = 5;
    system.renderFrame();
    Image blurred = device().readPixels(screen);
    EXPECT_EQ(blur.captures(), 1);
    EXPECT_GT(compareImages(blurred, sharp, 8).pixelsOverTolerance, 1280 * 720 / 2);
    EXPECT_EQ(blurred.colorAt(640, 360), (Color{0, 0, 1, 1})) << "the menu stays sharp";
    for (int i = 0; i < 2; ++i) {
        system.renderFrame();
        EXPECT_LE(compareImages(device().readPixels(screen), blurred, 1).pixelsOverTolerance, 0) << i;
    }
    EXPECT_EQ(blur.captures(), 1);
    blur.setEnabled(false);
    EXPECT_EQ(blur.texture(), kNoTexture);
}


// A still backdrop copied from its kept picture gives the very pixels of drawing it: opaque
// and translucent layers, slanted edges and a fan, to the window and into a target.
TEST_F(SdlDisplay, KeptBackdropGivesThePixelsOfDrawingIt) {
    std::vector<std::unique_ptr<ShapeRenderer>> layers;
    const auto layer = [&](Mesh mesh, int order) {
        auto r = std::make_unique<ShapeRenderer>();
        r->setMesh(std::move(mesh));
        r->sortingOrder = order;
        layers.push_back(std::move(r));
    };
    layer(tessellateRect({-12, -7}, {24, 14}, {0.55f, 0.7f, 0.9f, 1}), -300);
    layer(tessellatePolygon(std::vector<Vec2>{{-12, -7}, {-3, 1.3f}, {4, -0.7f}, {12, 2.1f}, {12, -7}}, {0.4f, 0.6f, 0.35f, 1}), -200);
    layer(tessellateCircle({-4.3f, 2.2f}, 1.7f, {1, 0.95f, 0.6f, 0.55f}, 24), -199);
    layer(tessellateCapsule({-6, -3}, {7.5f, -2.2f}, 0.4f, {0.2f, 0.15f, 0.1f, 0.7f}), -100);
    ShapeRenderer figure;
    figure.setMesh(tessellateCircle({0.3f, -1.1f}, 0.9f, {0.9f, 0.1f, 0.1f, 0.8f}, 16));
    for (const bool toWindow : {true, false}) {
        SCOPED_TRACE(toWindow ? "window" : "render target");
        RenderWorld world;
        for (auto& l : layers) world.add(*l);
        world.add(figure);
        Camera camera;
        camera.orthographicSize = 5.3f;
        camera.position = {0.37f, -0.21f};
        TextureId target = toWindow ? kNoTexture : device().createRenderTarget(1280, 720);
        camera.targetTexture = target;
        const auto shot = [&](bool kept) {
            for (auto& l : layers) l->backdrop = kept;
            for (int frame = 0; frame < 3; ++frame) world.render(camera, device());
            device().setRenderTarget(target);
            Image pixels = device().readPixels({0, 0, 1280, 720});
            device().setRenderTarget(kNoTexture);
            return pixels;
        };
        const Image drawn = shot(false);
        const Image copied = shot(true);
        EXPECT_GE(world.backdropCopies(), 2);
        const ImageDifference d = compareImages(copied, drawn, 0);
        EXPECT_EQ(d.pixelsOverTolerance, 0) << "largest channel difference " << d.maxChannelDelta;
        world.releaseBackdrops(device());
        if (target != kNoTexture) device().destroyTexture(target);
    }
}

}  // namespace
