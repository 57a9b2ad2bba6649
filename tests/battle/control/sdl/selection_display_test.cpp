// The player's selected archer on the plain field through the SDL software renderer: picked
// with a click, its star over it, and a volley of its arrows, the first ones stuck in the
// ground and the last ones still in the air. The picture is the right part of the screen.
// ARDENFALL_UPDATE_SCREENSHOTS=1 rewrites the reference after a deliberate change (look at it
// before committing).
#include <gtest/gtest.h>

#include <string>

#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/user_interface.h"
#include "battle/core/match/battle_commands.h"
#include "battle/core/projectiles/arrow.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/archer/archer.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/support/reference_picture.h"

namespace ardenfall {
namespace {

const std::string& kData = testing_support::kScreenData;

TEST(SelectionOnScreen, AClickedArcherWithItsStarAndItsArrowsInFlightAndStuck) {
    testing_support::BattleOnScreen screen;
    ASSERT_TRUE(screen.opened) << screen.error;
    ASSERT_TRUE(screen.StartBattle("OpenField"));
    GameController& game = *GameController::Instance;
    screen.Frames(60);
    screen.ClickFight();
    ASSERT_TRUE(game.HasStarted());

    Team& side = *game.FriendlyTeam;
    side.Gold(side.Gold() + 1000);
    ASSERT_EQ(BattleCommands::CreateRole(UnitType::ARCHER), BattleCommands::Outcome::Applied);
    auto archer = [&]() -> Archer* {
        for (Unit* u : side.unitsTeam1)
            if (auto* a = dynamic_cast<Archer*>(u); a && !a->IsDead()) return a;
        return nullptr;
    };
    for (int i = 0; i < 60 * 20 && !archer(); ++i) screen.Frames(1);
    ASSERT_NE(archer(), nullptr);
    Archer& a = *archer();
    // It walks out to its place in the defence and stands there.
    float lastX = a.transform().position().x;
    for (int still = 0, i = 0; still < 30 && i < 60 * 30; ++i) {
        screen.Frames(1);
        const float x = a.transform().position().x;
        still = x == lastX ? still + 1 : 0;
        lastX = x;
    }

    ASSERT_NE(GameCamera::Instance, nullptr);
    // A fixed view a little ahead of the defence, so the field stands still in the picture.
    GameCamera::Instance->SetCameraPosition(side.GetDefendPositionX() + 3.0f, 1.0f);
    screen.Frames(1);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const engine::Vec3 at = a.transform().position();
    screen.ClickAt(camera->worldToScreenBottomLeft({at.x, at.y + 0.8f}));
    ASSERT_NE(UserInterface::instance, nullptr);
    ASSERT_EQ(UserInterface::instance->UnitSelected(), &a);

    // A volley, loosed one by one at rising angles: the early arrows land, the late ones fly.
    for (int k = 0; k < 6; ++k) {
        a.currentAim = 20.0f + 8.0f * static_cast<float>(k);
        a.drawPower = 0.6f + 0.05f * static_cast<float>(k);
        a.SpawnArrow();
        screen.Frames(10);
    }
    screen.Frames(4);

    int flying = 0, stopped = 0;
    for (const Arrow* arrow : screen.world->findObjectsOfType<Arrow>()) (arrow->HasStopped() ? stopped : flying) += 1;
    EXPECT_GE(flying, 1);
    EXPECT_GE(stopped, 1);

    const engine::Object* star = UserInterface::instance->star;
    ASSERT_NE(star, nullptr);
    EXPECT_TRUE(star->activeInHierarchy());
    const engine::Vec3 s = star->transform().position();
    EXPECT_NEAR(s.x, a.transform().position().x, 0.3f);
    EXPECT_GT(s.y, a.transform().position().y + 1.5f) << "the star goes over the head";
    // The archer, its star and the arrows' side of the field; the miners at work at the left
    // keep a pace of their own. The arrows fly on physics steps whose phase against the
    // frames differs a little from run to run, which moves their pixels a little.
    testing_support::ExpectLooksLike(screen.device().readPixels({360, 0, 920, 720}), kData + "selected_archer.png",
                                     "ardenfall_selected_archer.png", 10);
}

}  // namespace
}  // namespace ardenfall
