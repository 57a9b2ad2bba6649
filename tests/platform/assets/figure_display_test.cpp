// The base figure through the SDL renderer under a (virtual) display, in a few poses of
// each kind, against a reference picture. ARDENFALL_UPDATE_SCREENSHOTS=1 rewrites it after
// a deliberate art change (look at it before committing).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/render_world.h"
#include "engine/sdl/sdl_png.h"
#include "engine/sdl/sdl_window.h"
#include "platform/skeleton/skeleton_json.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "tests/support/reference_picture.h"

// The system's D-Bus library keeps one buffer for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace platform {
namespace {

// Draws ten fixed poses side by side with the SDL software renderer and compares the picture with
// a stored one. Each pose gets its own renderer, which is stepped by hand to an exact time and
// placed in a row. The render world draws them all into an off-screen target, whose pixels are
// read back for the comparison. Changing the order, spacing or times of the poses changes the
// picture, so the reference has to be rewritten with it.
const std::string kReference = std::string(ARDENFALL_SOURCE_DIR) + "/tests/platform/assets/data/figure_poses.png";

// Returns null after recording a failure. A file that cannot be opened leaves the text empty, so
// it shows up as a parse error.
std::shared_ptr<const SkeletonData> figure(const std::string& kind) {
    std::ifstream file(std::string(ARDENFALL_SOURCE_DIR) + "/assets/skeletons/" + kind + ".skeleton.json");
    std::stringstream text;
    text << file.rdbuf();
    auto data = parseSkeletonJson(text.str(), kind);
    EXPECT_TRUE(data) << data.error();
    return data ? *data : nullptr;
}

TEST(FigureDisplay, BaseFigurePosesMatchTheReferencePicture) {
    engine::WindowSettings settings;
    settings.softwareRenderer = true;  // same pixels on every machine
    settings.hidden = true;
    auto window = engine::SdlWindow::open(settings);
    ASSERT_TRUE(window) << window.error();
    engine::RenderDevice& device = (*window)->device();

    struct Pose {
        const char* kind;
        const char* animation;
        float time;
    };
    // Some times are the moment of impact: 1.025 s in Zazevovaro-Attack1, 0.95 s in
    // Raruzeze-Attack2 and 1.22 s in Miner-Mine match the hit times in figure_art_test.cpp.
    const Pose poses[] = {{"zazevovaro", "Stand", 0},        {"zazevovaro", "Run", 0.15f},
                          {"zazevovaro", "Zazevovaro-Attack1", 0.6f}, {"zazevovaro", "Zazevovaro-Attack1", 1.025f},
                          {"archer", "attack1", 0.4f},       {"raruzeze", "Raruzeze-Attack2", 0.95f},
                          {"miner", "Miner-Mine", 1.22f},    {"zazevovaro", "Death", 0.45f},
                          {"zazevovaro", "Death", 1.0f},     {"giant", "Giant-Attack", 1.0f}};
    std::vector<std::unique_ptr<SkeletonRenderer>> figures;
    engine::RenderWorld world;
    float x = -7.9f;
    for (const Pose& pose : poses) {
        auto r = std::make_unique<SkeletonRenderer>();
        r->setSkeletonData(figure(pose.kind));
        r->drivenByEngine = false;
        // The animation must be set before the step, which then moves it to the wanted time in one
        // go. A misspelt name returns null and stops the test.
        ASSERT_NE(r->state().setAnimation(0, pose.animation, false), nullptr) << pose.animation;
        r->step(pose.time);
        const bool giant = std::string(pose.kind) == "giant";
        // Figures stand 1.7 units apart from x -7.9, which puts the tenth, the giant, at 7.4 plus
        // its shift of 0.2. It is drawn at 0.55 scale to fit the row.
        r->placement.position = {giant ? x + 0.2f : x, -1.6f};
        r->placement.scale = giant ? engine::Vec2{0.55f, 0.55f} : engine::Vec2{1, 1};
        x += 1.7f;
        world.add(*r);
        // The world was given a reference to the renderer. Moving the pointer into the vector
        // leaves the object where it is, so that reference stays good.
        figures.push_back(std::move(r));
    }
    engine::Camera camera;
    // Shows 5 units over 360 px, or 72 px per unit, so the 1280 px width spans about 17.8 units
    // and holds the whole row.
    camera.orthographicSize = 2.5f;
    camera.backgroundColor = {0.93f, 0.93f, 0.9f, 1};
    camera.targetTexture = device.createRenderTarget(1280, 360);
    ASSERT_NE(camera.targetTexture, engine::kNoTexture);
    world.render(camera, device);
    // Pixels are read from the current target, so the texture is selected again for the read and
    // the window is restored after it.
    device.setRenderTarget(camera.targetTexture);
    engine::Image shot = device.readPixels({0, 0, 1280, 360});
    device.setRenderTarget(engine::kNoTexture);
    for (auto& f : figures) world.remove(*f);

    testing_support::ExpectLooksLike(shot, kReference, "ardenfall_figure_poses_actual.png", 1);
    device.destroyTexture(camera.targetTexture);
}

}  // namespace
}  // namespace platform
