// The campaign's scripted battles in a 1280 x 720 window, played through the HUD: the ambush
// (the spell bar's toggle, the gold rush cast, the garrison, the way back to the field, and
// the skip of a player who has reached the ambush before) and the stand-alone archer lesson
// (a swiped bow drawn and released until the swordsman falls, and the skip after 10 s). A
// picture of each key state is written to the temporary folder ("ardenfall_campaign_*.png").
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/control/game_controller.h"
#include "battle/control/hud/archer_controls.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_inventory.h"
#include "battle/core/match/item_type.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/sdl/sdl_png.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/toggle.h"
#include "frontend/main_menu.h"
#include "modes/campaign/ambush_level.h"
#include "modes/campaign/rodurivu_tutorial_level.h"
#include "platform/prefs/game_prefs.h"
#include "tests/battle/control/sdl/battle_on_screen.h"

namespace ardenfall {
namespace {

constexpr int kSecond = 60;

class CampaignOnScreen : public testing_support::BattleOnScreen {
public:
    void Look(const std::string& name) {
        Frames(1);
        const auto path = std::filesystem::temp_directory_path() / ("ardenfall_campaign_" + name + ".png");
        EXPECT_TRUE(engine::savePng(device().readPixels({0, 0, 1280, 720}), path.string()));
        pictures.push_back(name);
    }
    template <class Done>
    bool Until(Done done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) Frames(1);
        return done();
    }
    bool SkipShown() const {
        const Hud* hud = Hud::Instance;
        return hud && hud->skipTutorialButton && hud->skipTutorialButton->activeInHierarchy();
    }
    void TapSkip() {
        engine::ui::Widget* root = Hud::Instance->skipTutorialButton;
        engine::ui::Widget* button = root->find("Skip");
        Click(button ? *button : *root);
    }
    // A finger down at `from`, pulled to `to` over `frames`, then let go.
    void Swipe(engine::Vec2 from, engine::Vec2 to, int frames) {
        input.mouseMoved({from.x, from.y});
        Frames(1);
        input.mouseButton(engine::MouseButton::Left, true);
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            input.mouseMoved({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            Frames(1);
        }
        input.mouseButton(engine::MouseButton::Left, false);
        Frames(1);
    }
    std::vector<std::string> pictures;
};

AmbushLevel* Ambush() { return dynamic_cast<AmbushLevel*>(Level::Instance); }
std::string Step() { return Ambush() ? Ambush()->StepName() : ""; }

TEST(CampaignOnScreenAmbush, ThroughTheLessonToTheAmbushAndThenBySkipping) {
    CampaignOnScreen screen;
    ASSERT_TRUE(screen.opened) << screen.error;
    // Started as the app starts the game, with its saved preferences: the mark of a reached
    // ambush is kept for the second play.
    MainMenu::levelOnStart = "Level5";
    ASSERT_TRUE(screen.StartAsThePlayer()) << screen.error;
    ASSERT_TRUE(screen.Until([] { return GameController::Instance && GameController::Instance->inited(); }, 1200));
    screen.Frames(60);
    ASSERT_TRUE(screen.PressFight());
    ASSERT_NE(Ambush(), nullptr);
    EXPECT_FALSE(screen.SkipShown()) << "a first play offers no skip";

    ASSERT_TRUE(screen.Until([] { return Step() == "WhatIsTheInventory"; }, 8 * kSecond)) << Step();
    screen.Frames(kSecond);
    screen.Look("ambush_inventory");
    HudInventory& bar = *Hud::Instance->inventory;
    engine::ui::Widget* toggle = bar.Canvas()->canvas().find(bar.toggle);
    ASSERT_NE(toggle, nullptr);
    screen.Click(*toggle);
    ASSERT_TRUE(screen.Until([] { return Step() == "CastMinerHustleToGiveYourWorkersATemproraryBoost"; }, kSecond));
    screen.Frames(150);
    screen.Look("ambush_cast");
    InventoryCard* card = bar.CardOf(Item::MINER_GOLD_RUSH);
    ASSERT_TRUE(card && card->button && card->button->activeInHierarchy());
    screen.Click(*card->button);
    ASSERT_TRUE(screen.Until([] { return Step() == "OhNoTheAmbushIsStarting"; }, kSecond));
    EXPECT_TRUE(GameController::Instance->FriendlyTeam->IsSpellActive(Item::MINER_GOLD_RUSH));
    screen.Unseen(7 * kSecond);
    screen.Look("ambush_ambush");
    ASSERT_TRUE(screen.Until([] { return Step() == "GarrisonYourTroops"; }, 6 * kSecond));
    screen.Frames(kSecond);
    screen.Look("ambush_garrison");
    screen.Click(*Hud::Instance->garrisonButton.toggle);
    ASSERT_TRUE(screen.Until([] { return Step() == "WaitForArchersToKillTheOpponents"; }, kSecond));
    screen.Unseen(4 * kSecond);
    screen.Look("ambush_garrisoned");
    // The castle archers shoot the attackers down; then the way back to the field opens.
    EXPECT_TRUE(screen.Until([] { return GameController::Instance->EnemyTeam->militaryPopulation == 0; }, 60 * kSecond));
    screen.Frames(kSecond);
    screen.Look("ambush_survived");
    screen.Click(*Hud::Instance->defendButton.toggle);
    ASSERT_TRUE(screen.Until([] { return Step() == "Ambush"; }, kSecond)) << Step();
    screen.Unseen(40 * kSecond);
    screen.Look("ambush_sunset_sinking");
    ASSERT_NE(GamePrefs::store(), nullptr);
    EXPECT_EQ(GamePrefs::store()->getInt(AmbushLevel::kSeenKey, 0), 1);

    // The battle once more: the skip is offered now and leads straight into the ambush.
    const GameController* old = GameController::Instance;
    GameController::Instance->LoseRestart();
    ASSERT_TRUE(screen.Until(
        [old] { return GameController::Instance && GameController::Instance != old && GameController::Instance->inited(); },
        20 * kSecond));
    // Fight, once the loading overlay has gone and lets the tap through.
    for (int i = 0; i < 60 && !GameController::Instance->HasStarted(); ++i) {
        screen.Unseen(kSecond / 2);
        screen.PressFight();
    }
    ASSERT_TRUE(GameController::Instance->HasStarted());
    ASSERT_TRUE(screen.Until([&] { return screen.SkipShown(); }, 2 * kSecond));
    screen.Frames(30);
    screen.Look("ambush_skip_offered");
    screen.TapSkip();
    EXPECT_EQ(Step(), "Ambush");
    screen.Frames(kSecond);
    screen.Look("ambush_skipped");
}

TEST(CampaignOnScreenArcherLesson, ASwipedBowUntilTheSwordsmanFallsThenTheArmory) {
    CampaignOnScreen screen;
    ASSERT_TRUE(screen.opened) << screen.error;
    ASSERT_TRUE(screen.StartBattle("RodurivuTutorial"));
    auto* lesson = dynamic_cast<RodurivuTutorial*>(Level::Instance);
    ASSERT_NE(lesson, nullptr);
    ASSERT_TRUE(screen.Until([&] { return lesson->StepName() == "WaitUntilEnemyIsKilled"; }, 8 * kSecond));
    screen.Frames(30);
    screen.Look("archer_lesson_swipe");
    ASSERT_NE(ArcherControls::instance, nullptr);
    const engine::Vec2 from = ArcherControls::instance->archerView->screenRect().center();
    const std::vector<engine::Vec2> pulls = {{-260, -30}, {-260, -60}, {-300, -90}, {-300, -20}, {-220, -120}};
    int shots = 0;
    for (int round = 0; round < 6 && !lesson->_enemy1->IsDead(); ++round)
        for (const engine::Vec2& pull : pulls) {
            if (lesson->_enemy1->IsDead()) break;
            screen.Swipe(from, {from.x + pull.x, from.y + pull.y}, 20);
            if (shots == 0) screen.Look("archer_lesson_shot");
            screen.Frames(150);
            ++shots;
        }
    ASSERT_TRUE(lesson->_enemy1->IsDead()) << shots << " shots missed";
    screen.Frames(30);
    screen.Look("archer_lesson_done");
    EXPECT_EQ(lesson->StepName(), "Finish");
    ASSERT_TRUE(screen.Until([&] { return screen.world->scenes().activeScene().name() == "Armory"; }, 20 * kSecond));
    screen.Frames(60);
    screen.Look("archer_lesson_armory");
}

TEST(CampaignOnScreenArcherLesson, TheSkipComesAfterTenSecondsAndLeavesForTheArmory) {
    CampaignOnScreen screen;
    ASSERT_TRUE(screen.opened) << screen.error;
    ASSERT_TRUE(screen.StartBattle("RodurivuTutorial"));
    auto* lesson = dynamic_cast<RodurivuTutorial*>(Level::Instance);
    ASSERT_NE(lesson, nullptr);
    ASSERT_TRUE(screen.Until([&] { return lesson->StepName() == "WaitUntilEnemyIsKilled"; }, 8 * kSecond));
    screen.Unseen(9 * kSecond);
    EXPECT_FALSE(screen.SkipShown());
    screen.Frames(90);
    ASSERT_TRUE(screen.SkipShown());
    screen.Look("archer_lesson_skip");
    screen.TapSkip();
    EXPECT_TRUE(lesson->HasLeft());
    ASSERT_TRUE(screen.Until([&] { return screen.world->scenes().activeScene().name() == "Armory"; }, 20 * kSecond));
}

}  // namespace
}  // namespace ardenfall
