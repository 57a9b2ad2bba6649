// A battle on the plain field through the SDL software renderer under a (virtual) display,
// started the way a player starts one: the start-up, the main menu's battle button, then the
// start-of-battle scroll's button. Two reference pictures: the left end a few seconds in,
// miners at work, and the right end after dragging the field across, the hills slid along
// behind it.
// ARDENFALL_UPDATE_SCREENSHOTS=1 rewrites them after a deliberate change (look at them
// before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/core/team/team.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_scene.h"
#include "engine/render/render_system.h"
#include "engine/sdl/sdl_font.h"
#include "engine/sdl/sdl_png.h"
#include "engine/sdl/sdl_window.h"
#include "frontend/main_menu.h"
#include "startup/game_start.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/reference_picture.h"

// The system's D-Bus library keeps one buffer for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace ardenfall {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const std::string kData = std::string(ARDENFALL_SOURCE_DIR) + "/tests/battle/control/sdl/data/";

TEST(BattlefieldOnScreen, TheLeftEndWithMinersAtWorkThenADragToTheRightEnd) {
    engine::WindowSettings settings;
    settings.softwareRenderer = true;  // same pixels on every machine
    settings.hidden = true;
    auto window = engine::SdlWindow::open(settings);
    ASSERT_TRUE(window) << window.error();
    engine::RenderDevice& device = (*window)->device();
    auto font = engine::openDefaultFont();
    ASSERT_TRUE(font);
    platform_test::TempDir home;
    engine::ResetAll();
    {
        engine::World world;
        world.makeCurrent();
        engine::Input input;
        world.addFrameHooks(&input);
        engine::Input::setCurrent(&input);
        engine::PhysicsScene physics(world, engine::Vec2{0.0f, 0.0f});
        engine::RenderSystem render(world, device, *font);
        GameStartOptions options;
        options.dataDir = home.path().string();
        auto session = startGame(world, options);

        // The player presses the main menu's battle button.
        int frames = 0;
        for (; frames < 600 && world.scenes().activeScene().name() != "MainMenu"; ++frames) world.step(kFrame);
        ASSERT_EQ(world.scenes().activeScene().name(), "MainMenu");
        world.step(kFrame);
        input.mouseMoved({640.0f, 720.0f * 0.38f});
        world.step(kFrame);
        input.mouseButton(engine::MouseButton::Left, true);
        world.step(kFrame);
        input.mouseButton(engine::MouseButton::Left, false);
        world.step(kFrame);
        const auto ready = [] { return GameController::Instance && GameController::Instance->inited(); };
        for (; frames < 1200 && !ready(); ++frames) world.step(kFrame);
        ASSERT_TRUE(ready()) << "the battle did not become ready in " << frames << " frames";
        GameController& game = *GameController::Instance;
        ASSERT_NE(game.FriendlyTeam, nullptr);
        // The start-of-battle scroll waits for its "Fight!" button (once the loading overlay
        // has gone).
        for (int i = 0; i < 60; ++i) world.step(kFrame);
        EXPECT_FALSE(game.HasStarted());
        input.mouseMoved({640.0f, 720.0f - 545.0f});  // the button, 545 px down the screen
        world.step(kFrame);
        input.mouseButton(engine::MouseButton::Left, true);
        world.step(kFrame);
        input.mouseButton(engine::MouseButton::Left, false);
        world.step(kFrame);
        ASSERT_TRUE(game.HasStarted()) << "the scroll's button did not start the battle";
        const std::int32_t goldAtStart = game.FriendlyTeam->Gold();
        for (int i = 0; i < 6 * 60; ++i) world.step(kFrame);
        // Six seconds in, the miners dig; the camera still shows the friendly base.
        GameCamera& camera = *GameCamera::Instance;
        EXPECT_FLOAT_EQ(camera.x(), camera.cameraBounds().min());
        testing_support::ExpectLooksLike(device.readPixels({0, 0, 1280, 720}), kData + "battlefield_left.png",
                                         "ardenfall_battlefield_left.png", 5);

        const Level& level = *Level::Instance;
        ASSERT_TRUE(level.middlegroundObject);
        const float hillsBefore = level.middlegroundObject->transform().position().x;
        // A drag from right to left across the screen, as far as the field goes.
        for (int sweep = 0; sweep < 3; ++sweep) {
            input.mouseMoved({1200.0f, 360.0f});
            world.step(kFrame);
            input.mouseButton(engine::MouseButton::Left, true);
            world.step(kFrame);
            for (int i = 1; i <= 20; ++i) {
                input.mouseMoved({1200.0f - 55.0f * static_cast<float>(i), 360.0f});
                world.step(kFrame);
            }
            input.mouseButton(engine::MouseButton::Left, false);
            world.step(kFrame);
        }
        for (int i = 0; i < 60; ++i) world.step(kFrame);
        EXPECT_NEAR(camera.x(), camera.cameraBounds().max(), 0.05f);
        EXPECT_GT(level.middlegroundObject->transform().position().x, hillsBefore + 1.0f)
            << "the hills did not slide along with the view";
        testing_support::ExpectLooksLike(device.readPixels({0, 0, 1280, 720}), kData + "battlefield_right.png",
                                         "ardenfall_battlefield_right.png", 5);

        // The purse fills from the mines while this runs.
        for (int i = 0; i < 20 * 60 && game.FriendlyTeam->Gold() <= goldAtStart; ++i) world.step(kFrame);
        EXPECT_GT(game.FriendlyTeam->Gold(), goldAtStart);

        session.reset();
        MainMenu::levelOnStart.clear();
        engine::Input::setCurrent(nullptr);
        world.removeFrameHooks(&input);
    }
    engine::ResetAll();
}

}  // namespace
}  // namespace ardenfall
