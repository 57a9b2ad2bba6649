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
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/sdl/sdl_png.h"
#include "frontend/main_menu.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/support/reference_picture.h"

// The system's D-Bus library keeps one buffer for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace ardenfall {
namespace {

constexpr float kFrame = testing_support::kScreenFrame;
const std::string& kData = testing_support::kScreenData;

TEST(BattlefieldOnScreen, TheLeftEndWithMinersAtWorkThenADragToTheRightEnd) {
    testing_support::BattleOnScreen screen;
    ASSERT_TRUE(screen.opened) << screen.error;
    engine::World& world = *screen.world;
    engine::Input& input = screen.input;
    engine::RenderDevice& device = screen.device();
    screen.Start();

    // The player presses the main menu's battle button.
    int frames = 0;
    for (; frames < 600 && world.scenes().activeScene().name() != "MainMenu"; ++frames) world.step(kFrame);
    ASSERT_EQ(world.scenes().activeScene().name(), "MainMenu");
    world.step(kFrame);
    screen.ClickAt({640.0f, 720.0f * 0.38f});
    const auto ready = [] { return GameController::Instance && GameController::Instance->inited(); };
    for (; frames < 1200 && !ready(); ++frames) world.step(kFrame);
    ASSERT_TRUE(ready()) << "the battle did not become ready in " << frames << " frames";
    GameController& game = *GameController::Instance;
    ASSERT_NE(game.FriendlyTeam, nullptr);
    // The start-of-battle scroll waits for its "Fight!" button (once the loading overlay
    // has gone).
    for (int i = 0; i < 60; ++i) world.step(kFrame);
    EXPECT_FALSE(game.HasStarted());
    // The loading's frames draw from the generator too, more of them on a busy machine: the
    // miners start from one seed whatever the loading took.
    world.random().setSeed(0x1ef7);
    screen.ClickAt({640.0f, 720.0f - 545.0f});  // the button, 545 px down the screen
    ASSERT_TRUE(game.HasStarted()) << "the scroll's button did not start the battle";
    const std::int32_t goldAtStart = game.FriendlyTeam->Gold();
    for (int i = 0; i < 6 * 60; ++i) world.step(kFrame);
    // Six seconds in, the miners dig; the camera still shows the friendly base.
    GameCamera& camera = *GameCamera::Instance;
    EXPECT_FLOAT_EQ(camera.x(), camera.cameraBounds().min());
    testing_support::ExpectLooksLike(device.readPixels({0, 0, 1280, 720}), kData + "battlefield_left.png",
                                     "ardenfall_battlefield_left.png", 5);

    // The painted layers stood still under the still camera: the window copied them from
    // their kept picture instead of painting them every frame.
    engine::RenderWorld& drawn = engine::RenderSystem::of(world)->renderWorld();
    EXPECT_GT(drawn.backdropCopies(), 60) << "the field's layers are not kept as a picture";
    const int picturesAtLeft = drawn.backdropPictures();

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
    // Under a loaded machine the loading ends a few frames later and a miner stands a step
    // elsewhere; the view, hills and statue are what this picture is about.
    testing_support::ExpectLooksLike(device.readPixels({0, 0, 1280, 720}), kData + "battlefield_right.png",
                                     "ardenfall_battlefield_right.png", 10);
    EXPECT_GT(drawn.backdropPictures(), picturesAtLeft) << "the moved layers must be painted afresh";

    // The purse fills from the mines while this runs.
    for (int i = 0; i < 20 * 60 && game.FriendlyTeam->Gold() <= goldAtStart; ++i) world.step(kFrame);
    EXPECT_GT(game.FriendlyTeam->Gold(), goldAtStart);
}

}  // namespace
}  // namespace ardenfall
