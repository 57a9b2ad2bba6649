// The WeChat build's side panel as its player meets it: a won battle's end shows the panel's
// button; a tap unfolds its entries and the customer-service entry opens its page.
#include <gtest/gtest.h>

#include <string>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "engine/core/world.h"
#include "frontend/main_menu.h"
#include "platform/settings/settings.h"
#include "services/ads/share_manager.h"
#include "services/qv_callback.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/support/reference_picture.h"

namespace ardenfall {
namespace {

// Plays a battle on OpenField to its win under the mini-game host and follows the side panel
// through it: hidden at first, shown with the win screen, unfolded, its service page opened, then
// closed again. The test is one chain in which each step needs the state the last one left. Frames
// are run after each click before the panel's state is read.
const std::string kData = std::string(ARDENFALL_SOURCE_DIR) + "/tests/progress/sdl/data/";

TEST(SharePanelOnScreen, AWonBattleShowsTheSidePanelWithItsServicePage) {
    testing_support::BattleOnScreen screen;
    ASSERT_TRUE(screen.opened) << screen.error;
    engine::World& world = *screen.world;
    // QvCallback's fields are static and outlive the test. The destructor also runs when a failed
    // ASSERT leaves the test early, so later tests in the process still start from these fixed
    // values.
    struct Restore {
        ~Restore() {
            QvCallback::platform = "Linux";
            QvCallback::Channel = "";
        }
    } restore;
    MainMenu::levelOnStart = "OpenField";
    ASSERT_TRUE(screen.StartAsThePlayer([](platform::Settings& s) {
        // The WeChat host; nothing listens there, so no message ever comes.
        s.host.mode = "mini-game";
        s.host.address = "ws://127.0.0.1:9";
    })) << screen.error;
    const auto ready = [] { return GameController::Instance && GameController::Instance->inited(); };
    // The bound of 1800 frames, 30 s at 60 frames a second, turns a battle that never gets ready
    // into a failed assertion instead of a hang.
    for (int frames = 0; frames < 1800 && !ready(); ++frames) world.step(testing_support::kScreenFrame);
    ASSERT_TRUE(ready()) << "the battle did not become ready";
    ASSERT_TRUE(QvCallback::IsWeixin());
    ASSERT_NE(ShareManager::Instance, nullptr);
    EXPECT_FALSE(ShareManager::Instance->gameObject().activeInHierarchy()) << "hidden while the battle loads";
    screen.Frames(60);
    ASSERT_TRUE(screen.PressFight());
    screen.Frames(2);
    GameController& game = *GameController::Instance;
    ASSERT_TRUE(game.HasStarted());

    // Moving the load time back makes the battle 150.2 s old at once: with the clock at 5 s it
    // becomes -145.2 s.
    game.sceneLoadedAt = world.time().time() - 150.2f;
    ASSERT_TRUE(game.EnemyTeam && game.EnemyTeam->statue);
    game.EnemyTeam->statue->SetHealth(0.0f);
    Hud& hud = *Hud::Instance;
    for (int i = 0; i < 400 && !(hud.winScreen && hud.winScreen->activeInHierarchy()); ++i) screen.Frames(1);
    ASSERT_TRUE(hud.winScreen && hud.winScreen->activeInHierarchy());
    ShareManager& panel = *ShareManager::Instance;
    ASSERT_TRUE(panel.gameObject().activeInHierarchy()) << "the battle's end shows the side panel";
    ASSERT_TRUE(panel.MainBtnGo->activeInHierarchy());
    EXPECT_TRUE(panel.MainBtnGo->find("newtip")->active) << "the share can still be rewarded today";

    screen.Click(*panel.MainBtnGo);
    screen.Frames(3);
    ASSERT_TRUE(panel.SubBtnGo->activeInHierarchy());
    EXPECT_FALSE(panel.MainBtnGo->find("newtip")->active) << "the open row hides the main dot";
    screen.Click(*panel.SubBtnGo->find("Service"));
    screen.Frames(3);
    ASSERT_TRUE(panel.Servicego->activeInHierarchy());
    testing_support::ExpectLooksLike(screen.device().readPixels({0, 0, 1280, 720}), kData + "share_panel_service.png",
                                     "ardenfall_share_panel_service.png", 8);
    // One click has to put away both the details and the row of entries.
    screen.Click(*panel.Detailgo->find("CloseBtn"));
    screen.Frames(3);
    EXPECT_FALSE(panel.Detailgo->activeInHierarchy());
    EXPECT_FALSE(panel.SubBtnGo->activeInHierarchy());
}

}  // namespace
}  // namespace ardenfall
