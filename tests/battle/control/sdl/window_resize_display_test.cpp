// The battle in a window the player resizes, through the SDL software renderer: from
// 1280 x 720 to 1920 x 1080, a 4:3 1024 x 768, a 16:10 1680 x 1050 and 1920 x 800, the screen,
// the camera and the interface follow the new size: the pause button keeps its corner, the
// build buttons stand at the bottom, clear of the spell bar's toggle and the shop button,
// and a drag reaches either end of the field, no further (a 1920 x 800 view, wider than the
// field, stands in its middle). A picture at each size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_inventory.h"
#include "battle/control/hud/hud_unit_button.h"
#include "battle/control/hud/start_of_game_scroll.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/support/reference_picture.h"

namespace ardenfall {
namespace {

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

TEST(WindowResizeOnScreen, TheBattleFollowsTheWindowsNewSize) {
    testing_support::BattleOnScreen screen;
    ASSERT_TRUE(screen.opened) << screen.error;
    ASSERT_TRUE(screen.StartBattle("fixtures/AllBuildButtons"));
    screen.Frames(60);
    ASSERT_TRUE(screen.PressFight());
    Hud& hud = *Hud::Instance;
    ASSERT_TRUE(GameController::Instance->HasStarted());
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(GameCamera::Instance, nullptr);
    // The field's ends: where the view stands at 1280 x 720 when dragged all the way.
    GameCamera::Instance->SetCameraPosition(-1000.0f, 1.0f);
    screen.Frames(1);
    const float fieldLeft = camera->visibleBounds().min.x;
    GameCamera::Instance->SetCameraPosition(1000.0f, 1.0f);
    screen.Frames(1);
    const float fieldRight = camera->visibleBounds().max.x;

    struct Size {
        int width;
        int height;
    };
    for (const Size size : {Size{1920, 1080}, Size{1024, 768}, Size{1680, 1050}, Size{1920, 800}}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        screen.window().setSize(size.width, size.height);
        screen.window().pollEvents();
        screen.Frames(3);
        EXPECT_EQ(engine::Screen::width(), size.width);
        EXPECT_EQ(engine::Screen::height(), size.height);
        EXPECT_EQ(camera->targetSize(), (engine::Vec2{float(size.width), float(size.height)}));

        // The pause button keeps its top-right corner.
        ASSERT_NE(hud.hudCanvas, nullptr);
        const engine::ui::Widget* pauseButton = hud.hudCanvas->canvas().find("Pause");
        ASSERT_NE(pauseButton, nullptr);
        const engine::Rect pause = pauseButton->screenRect();
        EXPECT_NEAR(pause.xMax(), float(size.width), 0.05f * size.width);
        EXPECT_NEAR(pause.yMax(), float(size.height), 0.05f * size.height);
        // The build buttons along the top, above the field the units walk, clear of the
        // spell bar's buttons.
        std::vector<engine::Rect> builds;
        for (HudUnitButton* b : hud.unitBuildButtons)
            if (b && b->button && b->button->activeInHierarchy()) builds.push_back(b->button->screenRect());
        ASSERT_EQ(builds.size(), 6u);
        HudInventory* bar = HudInventory::Instance;
        ASSERT_NE(bar, nullptr);
        for (const std::string& path : {bar->toggle, bar->shopButton}) {
            const engine::ui::Widget* w = bar->Canvas()->canvas().find(path);
            ASSERT_NE(w, nullptr);
            for (const engine::Rect& r : builds)
                EXPECT_FALSE(Overlap(r, w->screenRect())) << path << " " << w->screenRect().x << "," << w->screenRect().y
                                                          << " " << w->screenRect().xMax() << "," << w->screenRect().yMax()
                                                          << " over " << r.x << "," << r.y << " " << r.xMax() << "," << r.yMax();
            EXPECT_LE(w->screenRect().xMax(), float(size.width) + 0.5f) << path;
        }
        for (const engine::Rect& r : builds) {
            EXPECT_GE(r.x, 0.0f);
            EXPECT_LE(r.xMax(), float(size.width));
            EXPECT_GT(r.y, 0.75f * size.height);
        }
        // Dragged to either end, the view reaches that end of the field and goes no further;
        // a view wider than the field stands in its middle.
        const float visible = camera->visibleBounds().max.x - camera->visibleBounds().min.x;
        for (const float to : {-1000.0f, 1000.0f}) {
            GameCamera::Instance->SetCameraPosition(to, 1.0f);
            screen.Frames(1);
            const engine::Bounds view = camera->visibleBounds();
            if (visible <= fieldRight - fieldLeft) {
                EXPECT_NEAR(to < 0.0f ? view.min.x : view.max.x, to < 0.0f ? fieldLeft : fieldRight, 0.05f) << to;
            } else {
                EXPECT_NEAR(view.min.x + view.max.x, fieldLeft + fieldRight, 0.05f) << to;
            }
        }
        GameCamera::Instance->SetCameraPosition(0.0f, 1.0f);
        screen.Frames(2);
        const std::string name = "resized_" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png";
        testing_support::ExpectLooksLike(screen.device().readPixels({0, 0, size.width, size.height}),
                                         testing_support::kScreenData + name, "ardenfall_" + name, 5);
    }
}

}  // namespace
}  // namespace ardenfall
