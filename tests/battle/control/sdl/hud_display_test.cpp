// The battle's interface through the SDL software renderer under a (virtual) display, played
// the way a player plays it: the start scroll closed with its button, two miners queued with
// clicks on the miner button, then the enemy statue brought down. Two reference pictures:
// the HUD over the running battle (a purse of 1234567, 12 of 50 population, six build
// buttons with their costs, a queue of 2 with its spinner, the stance toggles) and the win
// screen of a battle won after 75 s.
// ARDENFALL_UPDATE_SCREENSHOTS=1 rewrites them after a deliberate change (look at them
// before committing).
#include <gtest/gtest.h>

#include <string>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_inventory.h"
#include "battle/control/hud/hud_widgets.h"
#include "battle/control/hud/hud_unit_button.h"
#include "battle/control/hud/start_of_game_scroll.h"
#include "battle/control/win_menu.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/support/reference_picture.h"

// (The D-Bus leak suppression of this executable is in battlefield_display_test.cpp.)

namespace ardenfall {
namespace {

constexpr float kFrame = testing_support::kScreenFrame;
const std::string& kData = testing_support::kScreenData;

TEST(HudOnScreen, TheHudOverARunningBattleThenTheWinScreen) {
    testing_support::BattleOnScreen screen;
    ASSERT_TRUE(screen.opened) << screen.error;
    engine::World& world = *screen.world;
    engine::RenderDevice& device = screen.device();
    // A plain field whose side may build every kind with a fixed button.
    screen.Start("fixtures/AllBuildButtons");

    const auto ready = [] { return GameController::Instance && GameController::Instance->inited(); };
    for (int frames = 0; frames < 1800 && !ready(); ++frames) world.step(kFrame);
    ASSERT_TRUE(ready()) << "the battle did not become ready";
    GameController& game = *GameController::Instance;
    ASSERT_NE(Hud::Instance, nullptr);
    Hud& hud = *Hud::Instance;
    screen.Frames(60);  // the loading overlay goes

    // The scroll holds the battle until the player closes it.
    ASSERT_NE(hud.startOfGameScroll, nullptr);
    ASSERT_TRUE(hud.startOfGameScroll->activeInHierarchy());
    EXPECT_FALSE(game.HasStarted());
    auto* scroll = hud.startOfGameScroll->getComponent<StartOfGameScroll>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(scroll->title, nullptr);
    const engine::ui::Widget* fight = scroll->title->parent() ? scroll->title->parent()->find("Fight") : nullptr;
    ASSERT_NE(fight, nullptr);
    screen.Click(*fight);
    screen.Frames(2);
    EXPECT_FALSE(hud.startOfGameScroll->activeInHierarchy());
    ASSERT_TRUE(game.HasStarted());

    // Two clicks on the miner button queue two miners.
    Team& side = *game.FriendlyTeam;
    side.Gold(5000);
    HudUnitButton* miner = hud.unitBuildButtons[0];
    ASSERT_NE(miner, nullptr);
    ASSERT_NE(miner->button, nullptr);
    screen.Click(*miner->button);
    screen.Click(*miner->button);
    EXPECT_EQ(side.NumberOfUnitsInBuildQueue(UnitType::MINER, 1), 2);
    side.Gold(1234567);
    side.Population(12);
    screen.Frames(30);
    ASSERT_NE(miner->queueCount, nullptr);
    EXPECT_EQ(miner->queueCount->text, "2");
    for (HudUnitButton* button : hud.unitBuildButtons) {
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->cost, nullptr);
        EXPECT_NE(button->cost->text, "0") << button->UnitTypeName();
    }
    testing_support::ExpectLooksLike(device.readPixels({0, 0, 1280, 720}), kData + "hud_battle.png",
                                     "ardenfall_hud_battle.png", 5);

    // The enemy statue falls 72 s into the battle; the win screen follows 3 s later and
    // counts the battle's time up to itself.
    ASSERT_NE(game.EnemyTeam, nullptr);
    ASSERT_NE(game.EnemyTeam->statue, nullptr);
    game.sceneLoadedAt = world.time().time() - 72.2f;
    game.EnemyTeam->statue->SetHealth(0.0f);
    screen.Frames(2);
    ASSERT_TRUE(game.HasEnded());
    EXPECT_EQ(game.WinningTeam, game.FriendlyTeam);
    for (int i = 0; i < 400 && !(hud.winScreen && hud.winScreen->activeInHierarchy()); ++i) screen.Frames(1);
    ASSERT_TRUE(hud.winScreen && hud.winScreen->activeInHierarchy());
    screen.Frames(10);
    auto* panel = hud.winScreen->getComponent<WinMenu>();
    ASSERT_NE(panel, nullptr);
    auto* time = dynamic_cast<engine::ui::Text*>(panel->timeText);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->text, "01:15");
    // The gems are counted beside a drawn gem.
    ASSERT_NE(panel->gemLandingPad, nullptr);
    auto* gem = panel->gemLandingPad->findAs<engine::ui::Icon>("Gem");
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->icon, "gems");
    EXPECT_TRUE(gem->resolve());
    EXPECT_EQ(dynamic_cast<engine::ui::Image*>(panel->gemLandingPad)->color.a, 0.0f) << "no square behind it";
    testing_support::ExpectLooksLike(device.readPixels({0, 0, 1280, 720}), kData + "win_screen.png",
                                     "ardenfall_win_screen.png", 5);
}

// The game as it ships, played through the window: the gold "+" opens the shop over the
// battle, which stands still until the shop is left; the pause button stops the battle and
// Resume lets it go on at the speed it had; a build the purse cannot pay says so on screen.
TEST(HudOnScreen, TheShopAndThePauseHoldTheBattleAndLetItRunOn) {
    testing_support::BattleOnScreen screen;
    ASSERT_TRUE(screen.opened) << screen.error;
    ASSERT_TRUE(screen.StartBattle("OpenField"));
    screen.Frames(60);  // the loading overlay goes
    screen.ClickFight();
    GameController& game = *GameController::Instance;
    ASSERT_TRUE(game.HasStarted());
    Hud& hud = *Hud::Instance;
    engine::Time& time = screen.world->time();
    ASSERT_EQ(time.timeScale(), 1.0f);

    ASSERT_NE(HudInventory::Instance, nullptr);
    ASSERT_NE(HudInventory::Instance->Canvas(), nullptr);
    const engine::ui::Widget* plus = hud_widgets::FindIn(HudInventory::Instance->Canvas()->canvas(), "ShopButton");
    ASSERT_NE(plus, nullptr);
    ASSERT_TRUE(plus->activeInHierarchy());
    // The shop opens over the battle and holds it; leaving it lets the battle run on.
    const auto shopWidget = [&](const std::string& path) -> const engine::ui::Widget* {
        for (auto* canvas : screen.world->findObjectsOfType<engine::ui::CanvasComponent>())
            if (const auto* w = canvas->canvas().find(path); w && w->activeInHierarchy()) return w;
        return nullptr;
    };
    screen.Click(*plus);
    screen.Frames(60);
    EXPECT_EQ(time.timeScale(), 0.0f) << "the battle stands still behind the shop";
    if (const auto* welcome = shopWidget("Welcome/OK")) {
        screen.Click(*welcome);
        screen.Frames(10);
    }
    const engine::ui::Widget* back = shopWidget("Footer/BackButton");
    ASSERT_NE(back, nullptr) << "the shop is on screen";
    screen.Click(*back);
    screen.Frames(10);
    EXPECT_EQ(time.timeScale(), 1.0f);
    const float running = time.time();
    screen.Frames(30);
    EXPECT_GT(time.time(), running + 0.4f) << "the battle runs on";

    const engine::ui::Widget* pause = hud_widgets::FindIn(hud.hudCanvas->canvas(), "Pause");
    ASSERT_NE(pause, nullptr);
    screen.Click(*pause);
    ASSERT_TRUE(hud.pauseMenu->activeInHierarchy());
    EXPECT_EQ(time.timeScale(), 0.0f);
    const float paused = time.time();
    screen.Frames(30);
    EXPECT_EQ(time.time(), paused) << "the battle stands still behind the menu";
    auto* menu = hud.pauseMenu->getComponent<engine::ui::CanvasComponent>();
    ASSERT_NE(menu, nullptr);
    const engine::ui::Widget* resume = hud_widgets::FindIn(menu->canvas(), "Resume");
    ASSERT_NE(resume, nullptr);
    screen.Click(*resume);
    EXPECT_FALSE(hud.pauseMenu->activeInHierarchy());
    EXPECT_EQ(time.timeScale(), 1.0f);
    screen.Frames(30);
    EXPECT_GT(time.time(), paused + 0.4f);

    // A build the purse cannot pay: nothing queued, and the screen says why.
    game.FriendlyTeam->Gold(10);
    HudUnitButton* sword = hud.unitBuildButtons[1];
    ASSERT_TRUE(sword && sword->button && sword->button->activeInHierarchy());
    screen.Frames(2);
    EXPECT_FALSE(sword->LooksAffordable());
    screen.Click(*sword->button);
    EXPECT_EQ(game.FriendlyTeam->NumberOfUnitsInBuildQueue(UnitType::ZAZEVOVARO, 1), 0);
    EXPECT_TRUE(hud.notice.IsActive());
    EXPECT_EQ(hud.notice.label->text, "Not enough gold");
}

}  // namespace
}  // namespace ardenfall
