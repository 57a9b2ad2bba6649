// The two armies face each other on the plain field through the SDL software renderer, at
// the two window sizes a player meets most: every figure wears its side's colour over its
// torso, blue on the left side and red on the right, so friend and foe read apart at a
// glance. Then the player's statue is hit: the banner at the top says so, and the statue's
// reserves come with its shield dome; then the enemy's reserves come, with the line that says so. The pictures are written to the temporary folder
// (named in the log) for a look; the test counts the side colours' pixels among the figures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/statue_alert.h"
#include "battle/core/structures/statue.h"
#include "battle/core/structures/statue_shield_view.h"
#include "battle/core/team/team.h"
#include "battle/core/units/side_colours.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/sdl/sdl_png.h"
#include "engine/ui/button.h"
#include "tests/battle/control/sdl/battle_on_screen.h"

namespace ardenfall {
namespace {

// Pixels of the picture within a few levels of the colour, in the rows between `top` and
// `bottom` (fractions of the height from the top).
int CountNear(const engine::Image& shot, const platform::Color& c, float top, float bottom) {
    const auto level = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
    const int r = level(c.r), g = level(c.g), b = level(c.b);
    int n = 0;
    for (int y = static_cast<int>(top * static_cast<float>(shot.height));
         y < static_cast<int>(bottom * static_cast<float>(shot.height)); ++y)
        for (int x = 0; x < shot.width; ++x) {
            const std::uint8_t* p = shot.pixel(x, y);
            if (std::abs(p[0] - r) <= 12 && std::abs(p[1] - g) <= 12 && std::abs(p[2] - b) <= 12) ++n;
        }
    return n;
}

std::string Saved(const engine::Image& shot, const std::string& name) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    EXPECT_TRUE(engine::savePng(shot, path));
    std::printf("picture: %s\n", path.c_str());
    return path;
}

class SideColoursOnScreen : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(SideColoursOnScreen, BothArmiesWearTheirSidesColourAndThePlayerSeesTheStatueHit) {
    const auto [width, height] = GetParam();
    testing_support::BattleOnScreen screen(width, height);
    ASSERT_TRUE(screen.opened) << screen.error;
    ASSERT_TRUE(screen.StartBattle("OpenField"));
    GameController& game = *GameController::Instance;
    screen.Frames(60);
    screen.ClickAt({static_cast<float>(width) / 2.0f, static_cast<float>(height) * (1.0f - 545.0f / 720.0f)});
    ASSERT_TRUE(game.HasStarted());

    // Two small armies a few steps apart in the middle of the field.
    const UnitType kinds[] = {UnitType::ZAZEVOVARO, UnitType::ARCHER, UnitType::ZAZEVOVARO, UnitType::MINER,
                              UnitType::ZAZEVOVARO};
    for (Team* side : {game.FriendlyTeam, game.EnemyTeam}) {
        float x = -2.0f * static_cast<float>(side->direction);
        for (const UnitType kind : kinds) {
            Unit* u = side->BuildUnit(kind, true, nullptr, nullptr, 1);
            ASSERT_NE(u, nullptr);
            engine::Vec3 at = u->transform().position();
            u->transform().setPosition({x, at.y, at.z});
            x -= 1.2f * static_cast<float>(side->direction);
        }
    }
    GameCamera::Instance->SetCameraPosition(0.0f, 1.0f);
    screen.Frames(6);
    const engine::Image field = screen.device().readPixels({0, 0, width, height});
    Saved(field, "ardenfall_side_colours_" + std::to_string(width) + ".png");
    const int blue = CountNear(field, SideColour(1), 0.45f, 0.95f);
    const int red = CountNear(field, SideColour(-1), 0.45f, 0.95f);
    const int perFigure = width * height / 200000;  // a band is some 4 x 20 pixels at 1280 x 720
    EXPECT_GT(blue, 5 * perFigure) << "the left army does not wear blue";
    EXPECT_GT(red, 5 * perFigure) << "the right army does not wear red";

    // The player's statue is hit, far from the view, down to its last reserves.
    Statue& ours = *game.FriendlyTeam->statue;
    ours.health = 0.28f * ours.MaxHealth();
    screen.Frames(3);
    const auto* alert = screen.world->findObjectOfType<StatueAlert>();
    ASSERT_TRUE(alert && alert->IsShowing());
    const engine::Image hit = screen.device().readPixels({0, 0, width, height});
    Saved(hit, "ardenfall_statue_alert_" + std::to_string(width) + ".png");
    // The banner leads the camera to the statue, shielded under its dome.
    screen.Click(*alert->banner);
    screen.Frames(2);
    EXPECT_TRUE(ours.getComponent<StatueShieldView>()->IsShown());
    Saved(screen.device().readPixels({0, 0, width, height}), "ardenfall_statue_shield_" + std::to_string(width) + ".png");

    // The enemy's statue down to a quarter: its reserves, the line that says so, its dome.
    Statue& theirs = *game.EnemyTeam->statue;
    theirs.health = 0.25f * theirs.MaxHealth();
    GameCamera::Instance->SetCameraPosition(theirs.Position().x, 1.0f);
    screen.Frames(3);
    EXPECT_TRUE(theirs.getComponent<StatueShieldView>()->IsShown());
    Saved(screen.device().readPixels({0, 0, width, height}), "ardenfall_enemy_reserves_" + std::to_string(width) + ".png");
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, SideColoursOnScreen,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace ardenfall
