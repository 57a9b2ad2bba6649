// The first battle's tutorial as a player meets it: the steps in order with the player's
// input, the skip button of a first-time and of a returning player, and the skip from every
// step.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/ai/team_ai.h"
#include "battle/kinds/miner/miner_ai.h"
#include "platform/settings/settings.h"
#include "startup/game_settings.h"
#include "tests/modes/tutorial_fixture.h"
#include "tests/platform/temp_dir.h"

namespace ardenfall {
namespace {

using tutorial_test::Alive;
using tutorial_test::StepOrder;
using tutorial_test::TutorialRun;

bool AllBuildButtonsInteractable(const Hud& hud) {
    for (const HudUnitButton* b : hud.unitBuildButtons)
        if (b && b->button && !b->button->interactable) return false;
    return true;
}

TEST(TutorialSteps, APlayerWhoDoesWhatEachStepAsksMeetsAllSixteenInOrder) {
    TutorialRun run(false);
    ASSERT_TRUE(run.Start()) << run.error;
    ASSERT_TRUE(run.PlayUntil("Finish2")) << run.error << ", stopped in " << run.step();
    std::vector<std::string> expect(StepOrder().begin(), StepOrder().end() - 1);
    expect.erase(expect.begin());  // Begin goes before the first look
    EXPECT_EQ(run.seen, expect);
    EXPECT_TRUE(run.bagFullAfterThreeHits) << "three hits of the lesson's miner fill its bag";
    EXPECT_EQ(run.prefs.getInt(Tutorial::kSeenKey, 0), 1) << "the statue step marks the tutorial seen";
    EXPECT_FALSE(run.level()->isInRailsTutorial) << "the stance tips come back after the scripted part";
    EXPECT_EQ(run.level()->friendlyAi, nullptr) << "the player plays on";
}

// The scripted runs' setting, through the game's own settings hooks: the computer takes the
// player's side once the scripted part is over, and only then.
TEST(TutorialSettings, TheTestSettingHandsThePlayersSideToTheComputerAfterTheScriptedPart) {
    platform_test::TempDir home;
    platform::Settings settings;
    settings.paths.dataDir = home.path().string();
    settings.log.console = false;
    settings.test.tutorialFriendlyAi = true;
    auto applied = ApplySettings(settings);
    ASSERT_TRUE(applied.ok()) << applied.error();
    EXPECT_TRUE(Tutorial::friendlyAiAfterFinish);
    {
        TutorialRun run(false);
        ASSERT_TRUE(run.Start()) << run.error;
        ASSERT_TRUE(run.PlayUntil("KillTheStatue")) << run.error;
        EXPECT_EQ(run.level()->friendlyAi, nullptr) << "not during the lesson";
        ASSERT_TRUE(run.PlayUntil("Finish2")) << run.error;
        EXPECT_NE(dynamic_cast<ComputerTeamAi*>(run.level()->friendlyAi), nullptr);
        for (const char* tip : {"HideBolsterArmyMessage", "TipDefend", "HideDefend"})
            EXPECT_EQ(std::count(run.seen.begin(), run.seen.end(), tip), 0) << tip << ": no late tips for the computer";
        EXPECT_EQ(run.prefs.getInt(Tutorial::kSeenKey, 0), 1);
        // The computer plays the battle to the enemy statue's fall.
        run.play.frameSeconds = 0.1f;
        ASSERT_TRUE(run.play.RunUntil([] { return GameController::Instance->WinningTeam != nullptr; }, 10 * 60 * 10));
        EXPECT_EQ(GameController::Instance->WinningTeam, GameController::Instance->FriendlyTeam);
    }
    settings.test.tutorialFriendlyAi = false;
    auto again = ApplySettings(settings);
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_FALSE(Tutorial::friendlyAiAfterFinish);
}

// What each step is waiting for, checked where a wrong rule would let it pass early.
TEST(TutorialSteps, EachStepWaitsForItsOwnCondition) {
    TutorialRun run(false);
    ASSERT_TRUE(run.Start()) << run.error;
    ASSERT_TRUE(run.PlayUntil("MineGold"));
    auto* miner = dynamic_cast<Miner*>(run.level()->minerSelected.get());
    ASSERT_NE(miner, nullptr);
    const std::int32_t before = run.level()->originalAmountMinedPerHit;
    EXPECT_EQ(miner->amountMinedPerHit, miner->bagSize / 3 + 1);
    ASSERT_TRUE(run.Advance());
    EXPECT_EQ(miner->amountMinedPerHit, before) << "leaving the mining step gives the miner its own rate back";

    ASSERT_TRUE(run.PlayUntil("BuildTwoZazevovaro"));
    EXPECT_EQ(run.friendly().Gold(), 250);
    // Two queued swordsmen do not end the step; two standing do.
    run.Seconds(1.2f);
    run.play.Clicked(*run.hud().unitBuildButtons[1]->button);
    run.play.Clicked(*run.hud().unitBuildButtons[1]->button);
    ASSERT_EQ(run.friendly().NumberOfUnitsInBuildQueue(UnitType::ZAZEVOVARO, 1)
                  + Alive(run.friendly(), UnitType::ZAZEVOVARO), 2);
    if (Alive(run.friendly(), UnitType::ZAZEVOVARO) < 2) {
        EXPECT_EQ(run.step(), "BuildTwoZazevovaro");
    }
    ASSERT_TRUE(run.RunUntilStep("Attack", 30));

    // The attack toggle stays shut for six seconds.
    run.Seconds(5.0f);
    EXPECT_FALSE(run.hud().attackButton.toggle->interactable);
    run.play.Clicked(*run.hud().attackButton.toggle);
    EXPECT_EQ(run.step(), "Attack");
    EXPECT_NE(run.friendly().stance, Team::Stance::ATTACK);
    ASSERT_TRUE(run.Advance());

    // The swipe step ends by itself after eight seconds when the player never scrolls.
    ASSERT_EQ(run.step(), "SwipeToMoveScreenAndLookAtEnemyCastle");
    run.Seconds(7.5f);
    EXPECT_EQ(run.step(), "SwipeToMoveScreenAndLookAtEnemyCastle");
    ASSERT_TRUE(run.RunUntilStep("KillTheStatue", 2));
    EXPECT_TRUE(run.SkipShown()) << "the skip button shows once the statue step begins";
}

// A miner killed during its lesson is replaced: the purse covers another, and the lesson goes
// back to training one (the statues earn nothing meanwhile, so it would wait for ever).
TEST(TutorialSteps, AMinerLostInTheMiningLessonCanBeTrainedAgain) {
    TutorialRun run(false);
    ASSERT_TRUE(run.Start()) << run.error;
    ASSERT_TRUE(run.PlayUntil("MineGold")) << run.error;
    run.level()->minerSelected->Kill(false, 1.0f, false, nullptr);
    ASSERT_TRUE(run.RunUntilStep("BuildMiner", 2));
    EXPECT_GE(run.friendly().Gold(), Tutorial::kMinerGold);
    ASSERT_TRUE(run.PlayUntil("DeselectMiner")) << run.error;
}

// The enemy cannot buy beyond two soldiers.
TEST(TutorialSteps, TheEnemyPurseIsEmptiedOnceItHasTwoSoldiers) {
    TutorialRun run(false);
    ASSERT_TRUE(run.Start()) << run.error;
    ASSERT_TRUE(run.RunUntilStep("BuildMiner", 5));
    run.enemy().BuildUnit(UnitType::ZAZEVOVARO, true, nullptr, nullptr, 1);
    run.enemy().BuildUnit(UnitType::ZAZEVOVARO, true, nullptr, nullptr, 1);
    run.enemy().Gold(500);
    run.Seconds(0.1f);
    EXPECT_EQ(run.enemy().Gold(), 0);
}

// --- the skip button of first-time and returning players

struct SkipButtonCase {
    const char* name;
    bool seenBefore;
    int campaignLevel;  // of a saved slot; 0 for none
    bool shownAtStart;
};

class TutorialSkipButton : public ::testing::TestWithParam<SkipButtonCase> {};

TEST_P(TutorialSkipButton, ShowsFromTheStartOnlyForAReturningPlayerAndGoesWithTheMinersGold) {
    TutorialRun run(GetParam().seenBefore, GetParam().campaignLevel);
    ASSERT_TRUE(run.Start()) << run.error;
    ASSERT_TRUE(run.RunUntilStep("BuildMiner", 5));
    run.Seconds(0.2f);
    EXPECT_EQ(run.SkipShown(), GetParam().shownAtStart);
    // Buying the miner takes the purse below its price: the button goes.
    run.play.Clicked(*run.hud().unitBuildButtons[0]->button);
    run.Seconds(0.1f);
    EXPECT_LT(run.friendly().Gold(), Tutorial::kMinerGold);
    EXPECT_FALSE(run.SkipShown()) << run.step() << " gold " << run.friendly().Gold();
    // Nobody sees it again before the statue step.
    for (const char* step : {"SelectMiner", "MineGold", "DeselectMiner", "BuildTwoZazevovaro", "Attack",
                             "SwipeToMoveScreenAndLookAtEnemyCastle"}) {
        ASSERT_TRUE(run.PlayUntil(step));
        EXPECT_FALSE(run.SkipShown()) << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Players, TutorialSkipButton,
                         ::testing::Values(SkipButtonCase{"FirstTime", false, 0, false},
                                           SkipButtonCase{"SlotBelowLevelThree", false, 2, false},
                                           SkipButtonCase{"SlotAtLevelThree", false, 3, true},
                                           SkipButtonCase{"Returning", true, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the skip from every step

class TutorialSkip : public ::testing::TestWithParam<const char*> {};

TEST_P(TutorialSkip, LeavesAPlainBattleWithTheSkipsUnitsAndEveryControlOpen) {
    TutorialRun run(true);
    ASSERT_TRUE(run.Start()) << run.error;
    ASSERT_TRUE(run.PlayUntil(GetParam()));
    run.Seconds(0.1f);
    ASSERT_EQ(run.step(), GetParam());
    const std::int32_t miners = Alive(run.friendly(), UnitType::MINER);
    const std::int32_t swords = Alive(run.friendly(), UnitType::ZAZEVOVARO);
    const std::int32_t enemyArchers = Alive(run.enemy(), UnitType::ARCHER);
    const std::int32_t enemyMiners = Alive(run.enemy(), UnitType::MINER);

    run.Skip();
    run.Seconds(0.1f);
    EXPECT_EQ(run.step(), "Finish2");
    EXPECT_GE(Alive(run.friendly(), UnitType::MINER), miners + 2);
    EXPECT_GE(Alive(run.friendly(), UnitType::ZAZEVOVARO), swords + 2);
    EXPECT_GE(Alive(run.enemy(), UnitType::ARCHER), enemyArchers + 1);
    EXPECT_GE(Alive(run.enemy(), UnitType::MINER), enemyMiners + 2);
    Hud& hud = run.hud();
    EXPECT_TRUE(AllBuildButtonsInteractable(hud));
    for (const HudStanceButton* b : {&hud.attackButton, &hud.defendButton, &hud.garrisonButton})
        EXPECT_TRUE(b->toggle->interactable);
    EXPECT_TRUE(UserInterface::instance->isUnitSelectionEnabled);
    EXPECT_FALSE(run.SkipShown());
    EXPECT_TRUE(run.level()->tutorialMessage.empty());
    EXPECT_TRUE(run.level()->isInRailsTutorial) << "no stance tips for the rest of a skipped battle";
    for (const Statue* s : {run.friendly().statue, run.enemy().statue})
        if (s) {
            EXPECT_TRUE(s->isPassiveIncomeEnabled);
        }
    // Every friendly miner digs on its own again (a skip from the mining step included).
    for (Unit* u : run.friendly().units)
        if (auto* ai = u ? dynamic_cast<MinerAi*>(u->ai.get()) : nullptr) {
            EXPECT_TRUE(ai->isAbleToMine);
        }
    for (Unit* u : run.friendly().units)
        if (auto* miner = dynamic_cast<Miner*>(u); miner && miner == run.level()->minerSelected.get()) {
            EXPECT_EQ(miner->amountMinedPerHit, run.level()->originalAmountMinedPerHit);
        }
}

INSTANTIATE_TEST_SUITE_P(EveryStep, TutorialSkip,
                         ::testing::Values("BuildMiner", "SelectMiner", "MineGold", "DeselectMiner",
                                           "BuildTwoZazevovaro", "Attack", "SwipeToMoveScreenAndLookAtEnemyCastle",
                                           "KillTheStatue", "WaitToShowTipForBuildingUnits", "HideBolsterArmyMessage",
                                           "TipDefend", "HideDefend"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace ardenfall
