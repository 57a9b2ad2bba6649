// The rewards of a won campaign battle on screen, as a player sees them after the enemy
// statue falls on OpenField: the level's gems burst out and fly into the win panel's gem
// counter while the star popup's stars fly into its bar. Three reference pictures at fixed
// points of the engine's clock after the win panel shows (the game runs frame by frame on
// a fixed step, so no wall time enters), and at the end the counters equal the balance.
// Items given in a battle fly as their own icons, at 1280 x 720 and 1920 x 1080 (a picture
// of each).
// ARDENFALL_UPDATE_SCREENSHOTS=1 rewrites them after a deliberate change (look at them
// before committing).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/start_of_game_scroll.h"
#include "battle/control/win_menu.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "progress/award_popups.h"
#include "progress/gem_controller.h"
#include "progress/inventory_controller.h"
#include "progress/reward_flight.h"
#include "progress/shop_presenter.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/support/reference_picture.h"

// The system's D-Bus library keeps one buffer for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace ardenfall {
namespace {

const std::string kData = std::string(ARDENFALL_SOURCE_DIR) + "/tests/progress/sdl/data/";

TEST(RewardFlightsOnScreen, GemsAndStarsFlyIntoTheirCountersAfterAWin) {
    testing_support::BattleOnScreen screen;
    ASSERT_TRUE(screen.opened) << screen.error;
    engine::World& world = *screen.world;
    engine::RenderDevice& device = screen.device();
    screen.Start("OpenField");

    const auto ready = [] { return GameController::Instance && GameController::Instance->inited(); };
    for (int frames = 0; frames < 1800 && !ready(); ++frames) world.step(testing_support::kScreenFrame);
    ASSERT_TRUE(ready()) << "the battle did not become ready";
    GameController& game = *GameController::Instance;
    ASSERT_NE(Hud::Instance, nullptr);
    Hud& hud = *Hud::Instance;
    screen.Frames(60);  // the loading overlay goes
    ASSERT_NE(hud.startOfGameScroll, nullptr);
    auto* scroll = hud.startOfGameScroll->getComponent<StartOfGameScroll>();
    ASSERT_TRUE(scroll && scroll->title && scroll->title->parent());
    const engine::ui::Widget* fight = scroll->title->parent()->find("Fight");
    ASSERT_NE(fight, nullptr);
    screen.Click(*fight);
    screen.Frames(2);
    ASSERT_TRUE(game.HasStarted());

    // The enemy statue falls 150 s into the battle; the win panel follows 3 s later.
    game.sceneLoadedAt = world.time().time() - 150.2f;
    ASSERT_TRUE(game.EnemyTeam && game.EnemyTeam->statue);
    game.EnemyTeam->statue->SetHealth(0.0f);
    for (int i = 0; i < 400 && !(hud.winScreen && hud.winScreen->activeInHierarchy()); ++i) screen.Frames(1);
    ASSERT_TRUE(hud.winScreen && hud.winScreen->activeInHierarchy());
    ASSERT_GT(GameController::rewardgems(), 0);
    // From here the flights draw their directions: the same ones on every run.
    world.random().setSeed(0x5eed);

    // 1.0 s: the gems have burst out around the middle, the star bar shows its count.
    screen.Frames(60);
    ASSERT_NE(RewardFlightOverlay::instance, nullptr) << "no flights on screen";
    EXPECT_GT(RewardFlightOverlay::instance->shown, 0u);
    ASSERT_NE(AwardStarsPopup::instance, nullptr) << "no star popup";
    testing_support::ExpectLooksLike(device.readPixels({0, 0, 1280, 720}), kData + "reward_flight_burst.png",
                                     "ardenfall_reward_flight_burst.png", 12);

    // 2.0 s: the first gems are sucked into the counter and a star flies toward the bar.
    screen.Frames(60);
    testing_support::ExpectLooksLike(device.readPixels({0, 0, 1280, 720}), kData + "reward_flight_landing.png",
                                     "ardenfall_reward_flight_landing.png", 12);

    // 6.0 s: every piece has landed; the counters show the balance and the gained gems.
    screen.Frames(240);
    EXPECT_EQ(world.findObjectsOfType<GemRewardEffect>().size(), 0u);
    EXPECT_FLOAT_EQ(ShopPresenter::GemsToDisplay(), static_cast<float>(GemController::Gems()));
    auto* panel = hud.winScreen->getComponent<WinMenu>();
    ASSERT_NE(panel, nullptr);
    auto* gems = dynamic_cast<engine::ui::Text*>(panel->gemsText);
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(gems->text, std::to_string(GameController::rewardgems()));
    testing_support::ExpectLooksLike(device.readPixels({0, 0, 1280, 720}), kData + "reward_flight_landed.png",
                                     "ardenfall_reward_flight_landed.png", 8);
}

struct Size {
    int width;
    int height;
};

class ItemFlightsOnScreen : public ::testing::TestWithParam<Size> {};

TEST_P(ItemFlightsOnScreen, ItemsGivenInABattleFlyAsTheirIcons) {
    const Size size = GetParam();
    testing_support::BattleOnScreen screen(size.width, size.height);
    ASSERT_TRUE(screen.opened) << screen.error;
    ASSERT_TRUE(screen.StartBattle("OpenField"));
    screen.Frames(60);  // the loading overlay goes
    ASSERT_TRUE(screen.PressFight());
    ASSERT_TRUE(GameController::Instance->HasStarted());
    screen.world->random().setSeed(0x17e5);

    InventoryController::GiveItem(Item::HEAL, 1, true);
    InventoryController::GiveItem(Item::LIGHTNING_STORM, 1, true);
    // The flights burst out after their delay of 0.4 to 0.8 s.
    screen.Frames(66);
    ASSERT_NE(RewardFlightOverlay::instance, nullptr) << "no flights on screen";
    auto* overlay = RewardFlightOverlay::instance->getComponent<engine::ui::CanvasComponent>();
    ASSERT_NE(overlay, nullptr);
    std::vector<std::string> icons;
    for (const auto& piece : overlay->canvas().children()) {
        auto* icon = dynamic_cast<engine::ui::Icon*>(piece.get());
        ASSERT_NE(icon, nullptr) << "a plain square: " << piece->name;
        EXPECT_TRUE(icon->resolve()) << icon->icon;
        icons.push_back(icon->icon);
    }
    std::sort(icons.begin(), icons.end());
    EXPECT_EQ(icons, (std::vector<std::string>{"spells/heal", "spells/lightning_storm"}));
    // The picture stops above the field's floor: the miners there walk as the loading's frames
    // left them, which is not what this test is about.
    const std::string name = "item_flight_" + std::to_string(size.width) + ".png";
    testing_support::ExpectLooksLike(screen.device().readPixels({0, 0, size.width, size.height * 7 / 10}),
                                     kData + name, "ardenfall_" + name, 8);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ItemFlightsOnScreen, ::testing::Values(Size{1280, 720}, Size{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.width); });

}  // namespace
}  // namespace ardenfall
