// The lessons through the SDL software renderer in a 1280 x 720 window, played through the
// HUD: the first battle's messages with the arrow (train a miner, mine, attack) and the
// archer lesson's shooting panel. ARDENFALL_UPDATE_SCREENSHOTS=1 rewrites the pictures
// after a deliberate change (look at them before committing).
#include <gtest/gtest.h>

#include <string>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_unit_button.h"
#include "battle/control/hud/tutorial_widgets.h"
#include "battle/control/mines.h"
#include "battle/control/user_interface.h"
#include "battle/core/team/team.h"
#include "battle/kinds/mine.h"
#include "battle/kinds/miner/miner.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "modes/rodurivu_tutorial.h"
#include "modes/tutorial.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/support/reference_picture.h"

namespace ardenfall {
namespace {

// Plays two tutorial levels in a window and compares what it shows with stored reference pictures.
// LessonOnScreen starts a level and advances frames until a condition holds, and the tests use it
// to follow the lesson by its step name or message key. The level, HUD, controller and user
// interface are reached through global instances, so Fight must have succeeded before a test uses
// them. A picture is taken only after the awaited state has been reached, because the steps depend
// on one another and run in order.
const std::string kData = std::string(ARDENFALL_SOURCE_DIR) + "/tests/modes/sdl/data/";
// Frames in one second of Until's budget: a limit of 3 means 180 frames, however long they take on
// the clock.
constexpr int kSecond = 60;
// One tolerance for all the picture comparisons here; 15 per mille is 1.5 percent.
constexpr int kAllowedPerMille = 15;

class LessonOnScreen : public testing_support::BattleOnScreen {
public:
    // Gives up at the first stage that fails, so a true result means the HUD exists and the battle
    // has started.
    bool Fight(const std::string& level) {
        if (!StartBattle(level) || !Hud::Instance) return false;
        Frames(60);  // the loading overlay goes
        // Seeded after loading and before the fight, so that draws made while loading do not shift
        // the sequence the fight begins with.
        world->random().setSeed(7);
        if (!PressFight()) return false;
        Frames(2);
        return GameController::Instance->HasStarted();
    }
    template <class Done>
    bool Until(Done done, int seconds) {
        // The condition is tested before each frame, so one that already holds costs no frame.
        // With 2 seconds, at most 120 frames run.
        for (int i = 0; i < seconds * kSecond; ++i) {
            if (done()) return true;
            Unseen(1);
        }
        // Catches a condition that the very last frame made true.
        return done();
    }
    // Runs one frame before reading the pixels, so the picture is a frame later than the state the
    // test last checked.
    engine::Image Screen() {
        Frames(1);
        return device().readPixels({0, 0, 1280, 720});
    }
};

// An empty name for any other kind of level keeps a comparison with a step name false instead of
// reading through a null pointer.
std::string StepOf() {
    auto* t = dynamic_cast<Tutorial*>(Level::Instance);
    return t ? t->StepName() : "";
}

TEST(TutorialOnScreen, TheFirstBattlesMessagesPointAtWhatTheyTalkAbout) {
    LessonOnScreen screen;
    ASSERT_TRUE(screen.opened) << screen.error;
    ASSERT_TRUE(screen.Fight("Level1"));
    Hud& hud = *Hud::Instance;
    Level& level = *Level::Instance;

    // Train a miner: the message, the arrow on the miner's button.
    ASSERT_TRUE(screen.Until([&] { return level.tutorialMessage == "tutorial_build_miner"; }, 3));
    testing_support::ExpectLooksLike(screen.Screen(), kData + "tutorial_build_miner.png",
                                     "ardenfall_tutorial_build_miner.png", kAllowedPerMille);
    screen.Click(*hud.unitBuildButtons[0]->button);
    ASSERT_TRUE(screen.Until([] { return StepOf() == "SelectMiner"; }, 15));

    // Take the miner: the message on how to mine.
    Team& side = *GameController::Instance->FriendlyTeam;
    // Selects through the user interface directly, so the test needs no position of the miner on
    // screen. Null entries in the unit list are skipped.
    for (Unit* u : side.units)
        if (u && u->type == UnitType::MINER) UserInterface::instance->UnitSelected(u);
    ASSERT_TRUE(screen.Until([&] { return level.tutorialMessage == "tutorial_mine_gold"; }, 3));
    screen.Unseen(20);
    testing_support::ExpectLooksLike(screen.Screen(), kData + "tutorial_mine_gold.png",
                                     "ardenfall_tutorial_mine_gold.png", kAllowedPerMille);

    // Mine, let the miner go, two swordsmen: then the attack message on its toggle.
    auto* miner = dynamic_cast<Miner*>(static_cast<Tutorial&>(level).minerSelected.get());
    // The unchecked cast to Tutorial holds because StepOf has already returned a step name, which
    // it does only for that type.
    ASSERT_NE(miner, nullptr);
    Mine* mine = GameController::Instance->Mines()->mines.front();
    // Puts the miner on its spot and calls Mine by hand, so the test does not wait for the walk or
    // the digging.
    miner->SetPosition(mine->GetMiningSpotForMiner(miner));
    miner->MineGold(mine);
    for (int i = 0; i < 3; ++i) miner->Mine();
    ASSERT_TRUE(screen.Until([] { return StepOf() == "DeselectMiner"; }, 2));
    screen.Unseen(80);
    screen.Click(*hud.deselectButton);
    ASSERT_TRUE(screen.Until([] { return StepOf() == "BuildTwoZazevovaro"; }, 2));
    screen.Unseen(80);
    screen.Click(*hud.unitBuildButtons[1]->button);
    screen.Click(*hud.unitBuildButtons[1]->button);
    ASSERT_TRUE(screen.Until([] { return StepOf() == "Attack"; }, 30));
    ASSERT_TRUE(screen.Until([&] { return level.tutorialMessage == "tutorial_attack"; }, 8));
    screen.Unseen(10);
    testing_support::ExpectLooksLike(screen.Screen(), kData + "tutorial_attack.png", "ardenfall_tutorial_attack.png",
                                     kAllowedPerMille);

    // The swipe step shows its hint over the field.
    screen.Click(*hud.attackButton.toggle);
    ASSERT_TRUE(screen.Until([&] { return level.tutorialMessage == "tutorial_swipe"; }, 4));
    screen.Unseen(10);
    testing_support::ExpectLooksLike(screen.Screen(), kData + "tutorial_swipe.png", "ardenfall_tutorial_swipe.png",
                                     kAllowedPerMille);
}

TEST(TutorialOnScreen, TheArcherLessonShowsItsShootingPanel) {
    LessonOnScreen screen;
    ASSERT_TRUE(screen.opened) << screen.error;
    ASSERT_TRUE(screen.Fight("Level3RodurivuTutorial"));
    auto* lesson = dynamic_cast<ZazevovaroLevelRodurivuTutorial*>(Level::Instance);
    ASSERT_NE(lesson, nullptr);
    Hud& hud = *Hud::Instance;
    ASSERT_TRUE(screen.Until([&] { return lesson->StepName() == "LetsBuildAnRodurivu"; }, 15));
    // The step's name can change before the button accepts input, so the click waits for it.
    ASSERT_TRUE(screen.Until([&] { return hud.unitBuildButtons[2]->button->interactable; }, 2));
    screen.Click(*hud.unitBuildButtons[2]->button);
    ASSERT_TRUE(screen.Until([&] { return lesson->StepName() == "SelectTheRodurivu"; }, 30));
    UserInterface::instance->UnitSelected(lesson->_rodurivu.get());
    ASSERT_TRUE(screen.Until([&] { return lesson->StepName() == "WaitUntilEnemyIsKilled"; }, 2));
    ASSERT_TRUE(screen.Until([&] { return hud.rodurivuShootTutorial->active; }, 3));
    screen.Unseen(30);
    testing_support::ExpectLooksLike(screen.Screen(), kData + "archer_shooting_lesson.png",
                                     "ardenfall_archer_shooting_lesson.png", kAllowedPerMille);
}

}  // namespace
}  // namespace ardenfall
