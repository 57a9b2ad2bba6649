// A whole battle on the plain field, headless, played only through the interface: the
// engine's input script closes the start scroll, taps the sword button and the attack toggle,
// the swordsmen march and bring the enemy statue down, the win screen follows 3 s after the
// fall, its Continue button brings up the unit the win unlocked, and the popup's Continue
// leaves for the campaign's next screen: the armory, where the points the win gave are spent.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_unit_button.h"
#include "battle/control/hud/hud_widgets.h"
#include "battle/control/hud/start_of_game_scroll.h"
#include "battle/control/hud/unit_unlocked.h"
#include "battle/control/user_interface.h"
#include "battle/control/win_menu.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widget.h"
#include "tests/battle/control/play_fixture.h"

namespace ardenfall {
namespace {

using play_test::PlayedBattle;

TEST(PlayThrough, SwordsmenOrderedToAttackWinThePlainFieldAndContinueLeaves) {
    PlayedBattle play;
    play.Start("OpenField");
    ASSERT_TRUE(play.RunUntilLoaded([] { return GameController::Instance && GameController::Instance->inited(); }, 3000));
    GameController& game = *GameController::Instance;
    Hud& hud = *Hud::Instance;
    for (int i = 0; i < 60; ++i) play.Frame();  // the loading overlay goes

    // The scroll holds the battle until its button is pressed.
    ASSERT_TRUE(hud.startOfGameScroll && hud.startOfGameScroll->activeInHierarchy());
    const auto* scroll = hud.startOfGameScroll->getComponent<StartOfGameScroll>();
    ASSERT_TRUE(scroll && scroll->title && scroll->title->parent());
    const engine::ui::Widget* fight = scroll->title->parent()->find("Fight");
    ASSERT_NE(fight, nullptr);
    play.Clicked(*fight);
    ASSERT_FALSE(hud.startOfGameScroll->activeInHierarchy());
    ASSERT_TRUE(game.HasStarted());

    // Four swordsmen, paid from a purse the mines have topped up, then the attack.
    Team& side = *game.FriendlyTeam;
    side.Gold(side.Gold() + 1000);
    HudUnitButton* sword = hud.unitBuildButtons[1];
    ASSERT_TRUE(sword && sword->button);
    for (int i = 0; i < 4; ++i) play.Clicked(*sword->button);
    EXPECT_EQ(side.NumberOfUnitsInBuildQueue(UnitType::ZAZEVOVARO, 1), 4);
    ASSERT_NE(hud.attackButton.toggle, nullptr);
    play.Clicked(*hud.attackButton.toggle);
    EXPECT_EQ(side.stance, Team::Stance::ATTACK);

    // The computer builds and fights back, so the player keeps sending a swordsman whenever
    // the purse covers one; each fresh one joins the attack and the enemy statue falls
    // within minutes.
    Statue* enemyStatue = game.EnemyTeam->statue;
    ASSERT_NE(enemyStatue, nullptr);
    constexpr std::int32_t kSwordCost = 125;
    bool ended = false;
    for (int second = 0; second < 60 * 6 && !ended; ++second) {
        if (side.Gold() >= kSwordCost && side.NumberOfUnitsInBuildQueue(UnitType::ZAZEVOVARO, 1) == 0)
            play.Clicked(*sword->button);
        ended = play.RunUntil([&] { return game.HasEnded(); }, 60);
    }
    ASSERT_TRUE(ended) << "enemy statue health " << enemyStatue->health << ", friendly units "
                       << side.units.size() << ", stance " << static_cast<int>(side.stance);
    ASSERT_EQ(game.WinningTeam, game.FriendlyTeam) << "the swordsmen lost";

    // The win screen 3 s after the fall, then Continue.
    ASSERT_TRUE(play.RunUntil([&] { return hud.winScreen && hud.winScreen->activeInHierarchy(); }, 60 * 4));
    auto* panel = hud.winScreen->getComponent<WinMenu>();
    ASSERT_TRUE(panel && panel->continueButton);
    play.Clicked(*panel->continueButton);

    // The win reached level 2, which brings the castle archers: their panel alone comes up in
    // the unlock popup over the hidden win screen, and the battle waits for its Continue.
    ASSERT_TRUE(hud.unitUnlockedMenu && hud.unitUnlockedMenu->activeInHierarchy()) << "no unlock popup";
    EXPECT_FALSE(hud.winScreen->activeInHierarchy());
    EXPECT_TRUE(play.scenes.asked.empty()) << "left before the popup, for " << play.scenes.asked.front();
    const auto* popup = hud.unitUnlockedMenu->getComponent<UnitUnlocked>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->shown, static_cast<std::int32_t>(UnitUnlocked::UnitType::CASTLE_ARCHER));
    std::vector<std::string> panels;
    for (const char* name : {"UnlockedArcher", "UnlockedCastleArcher", "UnlockedZazevovaro", "UnlockedRaruzeze",
                             "UnlockedDorururu", "UnlockedGiant"})
        if (const engine::ui::Widget* w = hud_widgets::Find(*hud.unitUnlockedMenu, name); w && w->activeInHierarchy())
            panels.push_back(name);
    EXPECT_EQ(panels, std::vector<std::string>{"UnlockedCastleArcher"});
    const engine::ui::Widget* next = hud_widgets::Find(*hud.unitUnlockedMenu, "Continue");
    ASSERT_NE(next, nullptr);
    play.Clicked(*next);
    EXPECT_TRUE(UnitUnlocked::unitsToUnlock().empty());
    ASSERT_FALSE(play.scenes.asked.empty());
    // The win earned upgrade points: the armory, a screen of its own, comes up.
    EXPECT_EQ(play.scenes.asked.back(), "Armory");
    EXPECT_TRUE(play.RunUntil([&] { return play.world.scenes().activeScene().name() == "Armory"; }, 600))
        << "asked for " << play.scenes.asked.back();
}

// A click on a swordsman in the battle scene selects it for the player, with the star over it
// and the camera following it.
TEST(PlayThrough, AClickOnTheSwordsmanSelectsItWithItsStar) {
    PlayedBattle play;
    play.Start("OpenField");
    ASSERT_TRUE(play.RunUntilLoaded([] { return GameController::Instance && GameController::Instance->inited(); }, 3000));
    GameController& game = *GameController::Instance;
    Hud& hud = *Hud::Instance;
    for (int i = 0; i < 60; ++i) play.Frame();
    const auto* scroll = hud.startOfGameScroll->getComponent<StartOfGameScroll>();
    ASSERT_TRUE(scroll && scroll->title && scroll->title->parent());
    const engine::ui::Widget* fight = scroll->title->parent()->find("Fight");
    ASSERT_NE(fight, nullptr);
    play.Clicked(*fight);

    Team& side = *game.FriendlyTeam;
    side.Gold(side.Gold() + 1000);
    HudUnitButton* sword = hud.unitBuildButtons[1];
    ASSERT_TRUE(sword && sword->button);
    play.Clicked(*sword->button);
    auto swordsman = [&]() -> Unit* {
        for (Unit* u : side.unitsTeam1)
            if (u && u->type == UnitType::ZAZEVOVARO && !u->IsDead()) return u;
        return nullptr;
    };
    ASSERT_TRUE(play.RunUntil([&] { return swordsman() != nullptr; }, 60 * 20));
    for (int i = 0; i < 60; ++i) play.Frame();  // out of the castle
    Unit& unit = *swordsman();
    // A click takes the nearest unit, so wait until no miner walks past the swordsman.
    auto alone = [&] {
        const float x = unit.transform().position().x;
        for (Unit* u : side.units)
            if (u && u != &unit && !u->IsDead() && std::abs(u->transform().position().x - x) < 2.0f) return false;
        return true;
    };
    ASSERT_TRUE(play.RunUntil(alone, 60 * 30)) << "a miner never left the swordsman's side";
    ASSERT_NE(UserInterface::instance, nullptr);
    EXPECT_EQ(UserInterface::instance->UnitSelected(), nullptr);

    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // The view on the unit first, as the player's drag would bring it.
    ASSERT_NE(GameCamera::Instance, nullptr);
    GameCamera::Instance->SetCameraPosition(unit.transform().position().x, 1.0f);
    play.Frame();
    const engine::Vec3 at = unit.transform().position();
    play.script.click(play.frame + 1, camera->worldToScreenBottomLeft({at.x, at.y + 0.8f}));
    for (int i = 0; i < 3; ++i) play.Frame();
    ASSERT_EQ(UserInterface::instance->UnitSelected(), &unit) << "clicked at unit x " << at.x << " y " << at.y << ", time scale "
                                                         << play.world.time().timeScale();
    EXPECT_FALSE(unit.shouldTeamController());

    for (int i = 0; i < 30; ++i) play.Frame();
    const engine::Object* star = UserInterface::instance->star;
    ASSERT_NE(star, nullptr) << "the Star template did not load";
    EXPECT_TRUE(star->activeInHierarchy());
    const engine::Vec3 s = star->transform().position();
    const engine::Vec3 u = unit.transform().position();
    EXPECT_NEAR(s.x, u.x, 0.6f);
    EXPECT_GT(s.y, u.y + 1.5f) << "the star goes over the head";
    EXPECT_NEAR(camera->transform().position().x, u.x, 6.0f) << "the camera follows the steered unit";
}

}  // namespace
}  // namespace ardenfall
