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
#include "battle/control/hud/hud_unit_button.h"
#include "battle/control/hud/start_of_game_scroll.h"
#include "battle/control/win_menu.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_scene.h"
#include "engine/render/render_system.h"
#include "engine/sdl/sdl_font.h"
#include "engine/sdl/sdl_window.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "frontend/main_menu.h"
#include "startup/game_start.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/reference_picture.h"

// (The D-Bus leak suppression of this executable is in battlefield_display_test.cpp.)

namespace ardenfall {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const std::string kData = std::string(ARDENFALL_SOURCE_DIR) + "/tests/battle/control/sdl/data/";

class Player {
public:
    Player(engine::World& world, engine::Input& input) : world_(world), input_(input) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_.step(kFrame);
    }
    // A click at the centre of the widget, as the mouse makes it.
    void Click(const engine::ui::Widget& widget) {
        const engine::Vec2 at = widget.screenRect().center();
        input_.mouseMoved({at.x, at.y});
        Frames(1);
        input_.mouseButton(engine::MouseButton::Left, true);
        Frames(1);
        input_.mouseButton(engine::MouseButton::Left, false);
        Frames(1);
    }

private:
    engine::World& world_;
    engine::Input& input_;
};

TEST(HudOnScreen, TheHudOverARunningBattleThenTheWinScreen) {
    engine::WindowSettings settings;
    settings.softwareRenderer = true;  // same pixels on every machine
    settings.hidden = true;
    auto window = engine::SdlWindow::open(settings);
    ASSERT_TRUE(window) << window.error();
    engine::RenderDevice& device = (*window)->device();
    auto font = engine::openDefaultFont();
    ASSERT_TRUE(font);
    platform_test::TempDir home;
    engine::ResetAll();
    {
        engine::World world;
        world.makeCurrent();
        engine::Input input;
        world.addFrameHooks(&input);
        engine::Input::setCurrent(&input);
        engine::PhysicsScene physics(world, engine::Vec2{0.0f, 0.0f});
        engine::RenderSystem render(world, device, *font);
        GameStartOptions options;
        options.dataDir = home.path().string();
        // A plain field whose side may build every kind with a fixed button.
        MainMenu::levelOnStart = "fixtures/AllBuildButtons";
        auto session = startGame(world, options);
        Player player(world, input);

        const auto ready = [] { return GameController::Instance && GameController::Instance->inited(); };
        for (int frames = 0; frames < 1800 && !ready(); ++frames) world.step(kFrame);
        ASSERT_TRUE(ready()) << "the battle did not become ready";
        GameController& game = *GameController::Instance;
        ASSERT_NE(Hud::Instance, nullptr);
        Hud& hud = *Hud::Instance;
        player.Frames(60);  // the loading overlay goes

        // The scroll holds the battle until the player closes it.
        ASSERT_NE(hud.startOfGameScroll, nullptr);
        ASSERT_TRUE(hud.startOfGameScroll->activeInHierarchy());
        EXPECT_FALSE(game.HasStarted());
        auto* scroll = hud.startOfGameScroll->getComponent<StartOfGameScroll>();
        ASSERT_NE(scroll, nullptr);
        ASSERT_NE(scroll->title, nullptr);
        const engine::ui::Widget* fight = scroll->title->parent() ? scroll->title->parent()->find("Fight") : nullptr;
        ASSERT_NE(fight, nullptr);
        player.Click(*fight);
        player.Frames(2);
        EXPECT_FALSE(hud.startOfGameScroll->activeInHierarchy());
        ASSERT_TRUE(game.HasStarted());

        // Two clicks on the miner button queue two miners.
        Team& side = *game.FriendlyTeam;
        side.Gold(5000);
        HudUnitButton* miner = hud.unitBuildButtons[0];
        ASSERT_NE(miner, nullptr);
        ASSERT_NE(miner->button, nullptr);
        player.Click(*miner->button);
        player.Click(*miner->button);
        EXPECT_EQ(side.NumberOfUnitsInBuildQueue(UnitType::MINER, 1), 2);
        side.Gold(1234567);
        side.Population(12);
        player.Frames(30);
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
        player.Frames(2);
        ASSERT_TRUE(game.HasEnded());
        EXPECT_EQ(game.WinningTeam, game.FriendlyTeam);
        for (int i = 0; i < 400 && !(hud.winScreen && hud.winScreen->activeInHierarchy()); ++i) player.Frames(1);
        ASSERT_TRUE(hud.winScreen && hud.winScreen->activeInHierarchy());
        player.Frames(10);
        auto* panel = hud.winScreen->getComponent<WinMenu>();
        ASSERT_NE(panel, nullptr);
        auto* time = dynamic_cast<engine::ui::Text*>(panel->timeText);
        ASSERT_NE(time, nullptr);
        EXPECT_EQ(time->text, "01:15");
        testing_support::ExpectLooksLike(device.readPixels({0, 0, 1280, 720}), kData + "win_screen.png",
                                         "ardenfall_win_screen.png", 5);

        session.reset();
        MainMenu::levelOnStart.clear();
        engine::Input::setCurrent(nullptr);
        world.removeFrameHooks(&input);
    }
    engine::ResetAll();
}

}  // namespace
}  // namespace ardenfall
