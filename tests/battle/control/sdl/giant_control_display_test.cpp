// A giant the player drives by hand, through the SDL software renderer: picked with a click
// on a campaign level late enough for the stance panels, its control panel with the quake's
// cooldown part-filled, the on-screen stick, the single-unit stance panel beside it with its
// connector line, and the per-kind panel slid in because a second giant stands in the army.
// ARDENFALL_UPDATE_SCREENSHOTS=1 rewrites the reference after a deliberate change (look at it
// before committing).
#include <gtest/gtest.h>

#include <string>

#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/controls.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/joystick.h"
#include "battle/control/user_interface.h"
#include "battle/core/team/team.h"
#include "battle/kinds/giant/giant.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/support/reference_picture.h"

namespace ardenfall {
namespace {

const std::string& kData = testing_support::kScreenData;

TEST(GiantControlOnScreen, ASteeredGiantWithItsPanelStickAndBothStancePanels) {
    testing_support::BattleOnScreen screen;
    ASSERT_TRUE(screen.opened) << screen.error;
    ASSERT_TRUE(screen.StartBattle("OpenField"));
    GameController& game = *GameController::Instance;
    screen.Frames(60);
    screen.ClickFight();
    ASSERT_TRUE(game.HasStarted());
    // The miners' choices and the quake's crack draw from the world's random: the same
    // draws on every run, whatever the loading took.
    engine::World::current().random().setSeed(20);
    // The stance panels come with the later campaign levels.
    UserInterface::campaignMapLevelSelected = [] { return 9; };

    Team& side = *game.FriendlyTeam;
    auto* first = dynamic_cast<Giant*>(side.BuildUnit(UnitType::GIANT, true, nullptr, nullptr, 1));
    auto* second = dynamic_cast<Giant*>(side.BuildUnit(UnitType::GIANT, true, nullptr, nullptr, 1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // They walk out toward their places in the defence.
    float lastX = first->transform().position().x;
    for (int still = 0, i = 0; still < 30 && i < 60 * 8; ++i) {
        screen.Frames(1);
        const float x = first->transform().position().x;
        still = x == lastX ? still + 1 : 0;
        lastX = x;
    }

    ASSERT_NE(GameCamera::Instance, nullptr);
    GameCamera::Instance->SetCameraPosition(first->transform().position().x + 1.0f, 1.0f);
    screen.Frames(1);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const engine::Vec3 at = first->transform().position();
    screen.ClickAt(camera->worldToScreenBottomLeft({at.x, at.y + 1.2f}));
    UserInterface& ui = *UserInterface::instance;
    ASSERT_EQ(ui.UnitSelected(), first);
    ui.UpdateUnitController();
    ui.ToggelJoystick(true);
    EXPECT_FALSE(first->shouldTeamController()) << "the player drives it";
    // A quake, then three seconds of its twenty-second cooldown.
    ASSERT_TRUE(first->CanCastStun());
    first->CastStun();
    screen.Frames(60 * 3);
    GameCamera::Instance->SetCameraPosition(first->transform().position().x + 1.0f, 1.0f);
    screen.Frames(2);

    ASSERT_NE(Hud::Instance, nullptr);
    Controls* panel = Hud::Instance->giantControls;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Hud::Instance->currentControls, panel);
    EXPECT_TRUE(panel->gameObject().activeInHierarchy());
    ASSERT_NE(panel->primaryCooldown, nullptr);
    EXPECT_NEAR(panel->primaryCooldown->fillAmount, 0.85f, 0.03f) << "3 s of the 20 s cooldown have passed";
    ASSERT_NE(panel->joystick, nullptr);
    EXPECT_TRUE(panel->joystick->gameObject().activeInHierarchy()) << "the stick shows while the player drives";
    ASSERT_NE(ui.unitsController, nullptr);
    EXPECT_TRUE(ui.unitsController->activeInHierarchy());
    ASSERT_NE(ui.unitsLine, nullptr);
    EXPECT_TRUE(ui.unitsLine->activeInHierarchy());
    ASSERT_NE(ui.controllerAnimation, nullptr);
    EXPECT_EQ(ui.controllerAnimation->speed, -1.0f) << "two giants slide the per-kind panel in";

    // The quake's crack and a passing miner still shift with how long the loading took;
    // the panels, the stick and the giants are what this picture holds.
    testing_support::ExpectLooksLike(screen.device().readPixels({0, 0, 1280, 720}), kData + "steered_giant.png",
                                     "ardenfall_steered_giant.png", 14);
}

}  // namespace
}  // namespace ardenfall
