// The gold pop-ups of a battle through the SDL software renderer at 1280 x 720 and
// 1920 x 1080: a miner's "+100" by the view's left edge (at the field's left end the miners
// walk to and from the wall just past it) is drawn whole on the screen, pushed inward, not
// half off the edge. A picture at each size in the temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/start_of_game_scroll.h"
#include "battle/core/team/team.h"
#include "battle/kinds/miner/miner.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/text_renderer.h"
#include "engine/sdl/sdl_png.h"
#include "tests/battle/control/sdl/battle_on_screen.h"

namespace ardenfall {
namespace {

struct Size {
    int width;
    int height;
};

class GoldPopUpOnScreen : public ::testing::TestWithParam<Size> {};

TEST_P(GoldPopUpOnScreen, AMinersGoldByTheLeftEdgeShowsWholeOnTheScreen) {
    const Size size = GetParam();
    testing_support::BattleOnScreen screen(size.width, size.height);
    ASSERT_TRUE(screen.opened) << screen.error;
    ASSERT_TRUE(screen.StartBattle("OpenField"));
    screen.Frames(60);
    ASSERT_TRUE(screen.PressFight());
    GameController& game = *GameController::Instance;
    Miner* miner = nullptr;
    for (Unit* u : game.FriendlyTeam->units)
        if (auto* m = dynamic_cast<Miner*>(u)) miner = m;
    ASSERT_NE(miner, nullptr);
    ASSERT_NE(GameCamera::Instance, nullptr);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);

    // The view at the field's left end, a miner standing at its edge, where the gold of a
    // drop-off shows (placed there: how far it walked by now depends on the level's tuning).
    GameCamera::Instance->SetCameraPosition(-1000.0f, 1.0f);
    screen.Frames(1);
    engine::Vec3 at = miner->transform().position();
    at.x = camera->visibleBounds().min.x;
    miner->transform().setPosition(at);
    const float x = miner->transform().position().x;
    ASSERT_LT(x, camera->visibleBounds().min.x + 0.3f) << "the miner stands by the edge";
    miner->ShowGoldIncomeEffect(100);
    screen.Frames(12);
    engine::TextRenderer* text = nullptr;
    for (auto* t : screen.world->findObjectsOfType<engine::TextRenderer>())
        if (t->gameObject().activeInHierarchy() && t->text == "+100") text = t;
    ASSERT_NE(text, nullptr) << "no pop-up";
    // The whole pop-up (coin and text) within the view.
    engine::Object* popUp = &text->gameObject();
    while (popUp->transform().parent() && popUp->transform().parent()->gameObject().name() != "Canvas")
        popUp = &popUp->transform().parent()->gameObject();
    const engine::Bounds view = camera->visibleBounds();
    for (engine::Renderer* r : popUp->getComponentsInChildren<engine::Renderer>()) {
        const engine::Bounds b = r->worldBounds();
        SCOPED_TRACE(r->gameObject().name());
        EXPECT_GE(b.min.x, view.min.x);
        EXPECT_LE(b.max.x, view.max.x);
        EXPECT_GE(b.min.y, view.min.y);
        EXPECT_LE(b.max.y, view.max.y);
    }
    // The miners walk in and out of the picture as the loading left them: it is for looking
    // at, not compared.
    const auto picture = std::filesystem::temp_directory_path() / ("ardenfall_gold_popup_" + std::to_string(size.width) + ".png");
    EXPECT_TRUE(engine::savePng(screen.device().readPixels({0, 0, size.width, size.height}), picture.string()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, GoldPopUpOnScreen, ::testing::Values(Size{1280, 720}, Size{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.width); });

}  // namespace
}  // namespace ardenfall
