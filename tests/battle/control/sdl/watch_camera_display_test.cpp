// A battle the computer plays for both sides, watched through the SDL software renderer at
// 1280 x 720 and 1920 x 1080: the camera follows the fighting, so from the first steps out
// of the camps on there are fighters (or, before the first fighter, miners) in view, never
// only the empty middle of the field. A picture at each size in the temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/render/camera.h"
#include "engine/sdl/sdl_png.h"
#include "tests/battle/control/sdl/battle_on_screen.h"

namespace ardenfall {
namespace {

struct Size {
    int width;
    int height;
};

class WatchCameraOnScreen : public ::testing::TestWithParam<Size> {};

// The units of both sides standing in the camera's view.
int UnitsInView(const GameController& game, const engine::Camera& camera) {
    const engine::Bounds view = camera.visibleBounds();
    int n = 0;
    for (const Team* side : {game.FriendlyTeam, game.EnemyTeam})
        for (const Unit* u : side->units) {
            if (!u || u->IsDead() || u == side->statue) continue;
            const float x = u->transform().position().x;
            if (x > view.min.x && x < view.max.x) ++n;
        }
    return n;
}

TEST_P(WatchCameraOnScreen, TheCameraFollowsTheFighting) {
    const Size size = GetParam();
    Level::computerPlaysBothSides = true;
    struct Restore {
        ~Restore() { Level::computerPlaysBothSides = false; }
    } restore;
    testing_support::BattleOnScreen screen(size.width, size.height);
    ASSERT_TRUE(screen.opened) << screen.error;
    ASSERT_TRUE(screen.StartBattle("OpenField"));
    GameController& game = *GameController::Instance;
    for (int i = 0; i < 600 && !game.HasStarted(); ++i) screen.Frames(1);
    ASSERT_TRUE(game.HasStarted()) << "a watched battle starts by itself";
    screen.world->random().setSeed(11);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // Every 5 s from 10 s to 40 s of battle, once the view has had time to drift there.
    for (int second = 10; second <= 40; second += 5) {
        screen.Unseen(5 * 60);
        if (game.HasEnded()) break;
        SCOPED_TRACE(std::to_string(second) + " s, camera at " + std::to_string(camera->position.x));
        EXPECT_GT(UnitsInView(game, *camera), 0);
    }
    // Where the fighters stand after 40 s depends on how the loading went: the picture is for
    // looking at, not compared.
    screen.Frames(1);
    const auto picture = (std::filesystem::temp_directory_path() / ("ardenfall_watch_" + std::to_string(size.width) + ".png"));
    EXPECT_TRUE(engine::savePng(screen.device().readPixels({0, 0, size.width, size.height}), picture.string()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WatchCameraOnScreen, ::testing::Values(Size{1280, 720}, Size{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.width); });

}  // namespace
}  // namespace ardenfall
