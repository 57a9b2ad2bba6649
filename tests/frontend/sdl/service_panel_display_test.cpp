// The short-video host's service panel in a window, reached as its player reaches it: the
// game started on the "tt" channel shows the panel's button beside the main menu; a tap
// opens the row of entries, the new-game entry its page, and the close button hides both.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/object.h"
#include "engine/render/render_device.h"
#include "engine/ui/canvas_component.h"
#include "frontend/main_menu.h"
#include "services/ads/bat_ad_service_manager.h"
#include "services/qv_callback.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/support/reference_picture.h"

namespace ardenfall {
namespace {

const std::string kData = std::string(ARDENFALL_SOURCE_DIR) + "/tests/frontend/sdl/data/";

engine::ui::Widget& Panel(const char* path) {
    BATAdServiceManager* panel = BATAdServiceManager::Instance;
    EXPECT_NE(panel, nullptr);
    auto* canvas = panel->getComponent<engine::ui::CanvasComponent>();
    engine::ui::Widget* w = canvas ? canvas->canvas().find(path) : nullptr;
    EXPECT_NE(w, nullptr) << path;
    return *w;
}

TEST(ServicePanelOnScreen, TheShortVideoHostsPanelOpensFromTheMainMenu) {
    testing_support::BattleOnScreen screen;
    ASSERT_TRUE(screen.opened) << screen.error;
    engine::World& world = *screen.world;
    ASSERT_TRUE(screen.StartAsThePlayer([](platform::Settings& s) { s.channel.channel = "tt"; })) << screen.error;
    for (int i = 0; i < 900 && !(world.scenes().activeScene().name() == "MainMenu" && MainMenu::instance &&
                                  MainMenu::instance->isSetUp);
         ++i)
        screen.Frames(1);
    ASSERT_EQ(world.scenes().activeScene().name(), "MainMenu");
    screen.Frames(90);
    ASSERT_TRUE(QvCallback::IsBT());
    ASSERT_NE(BATAdServiceManager::Instance, nullptr);
    ASSERT_TRUE(BATAdServiceManager::Instance->gameObject().activeInHierarchy());
    EXPECT_FALSE(Panel("SubBtn").active);

    screen.Click(Panel("MainBtn"));
    screen.Frames(5);
    EXPECT_TRUE(Panel("SubBtn").active);
    screen.Click(Panel("SubBtn/NewGame"));
    screen.Frames(5);
    EXPECT_TRUE(Panel("Detail").active);
    EXPECT_TRUE(Panel("Detail/NewGame").active);
    testing_support::ExpectLooksLike(screen.device().readPixels({0, 0, 1280, 720}), kData + "service_panel.png",
                                     "ardenfall_service_panel.png", 5);

    screen.Click(Panel("Detail/CloseBtn"));
    screen.Frames(5);
    EXPECT_FALSE(Panel("Detail").active);
    EXPECT_FALSE(Panel("SubBtn").active);
    EXPECT_TRUE(Panel("MainBtn").activeInHierarchy());
}

}  // namespace
}  // namespace ardenfall
