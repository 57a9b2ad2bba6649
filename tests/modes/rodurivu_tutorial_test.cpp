// The archer lesson of the campaign's third level in the real game, headless: the enemy's
// strategy from its tuning text, the lesson's own archer for a unit team without one, the
// miners' bags given back however the shooting step ends, the slow-down that never freezes
// the game, and when the skip button shows in the shooting step.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_unit_button.h"
#include "battle/control/hud/start_of_game_scroll.h"
#include "battle/control/user_interface.h"
#include "battle/core/team/team.h"
#include "battle/kinds/miner/miner.h"
#include "battle/ports/online_port.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "modes/rodurivu_tutorial.h"
#include "progress/global_record.h"
#include "progress/tuning.h"
#include "tests/battle/control/play_fixture.h"

namespace ardenfall {
namespace {

using Lesson = ZazevovaroLevelRodurivuTutorial;
using Strategy = Lesson::Strategy;
// Frames in a second of play; a wait given in seconds is multiplied by it to get its limit in
// frames.
constexpr int kSecond = 60;

// --- the strategy text

struct StrategyCase {
    const char* text;
    Strategy expect;
};

// Needs no running game: the parser is static and is given the text directly.
class LessonStrategyText : public ::testing::TestWithParam<StrategyCase> {};

// An unknown text yields no value, which value_or turns into Standard, so "Standard" and an
// unknown name look the same here. The match is exact: "lessmilitary" and "LessMilitary " with a
// trailing space both fall back.
TEST_P(LessonStrategyText, NamesAMemberExactlyOrLeavesStandard) {
    const auto named = Lesson::StrategyNamed(GetParam().text);
    EXPECT_EQ(named.value_or(Strategy::Standard), GetParam().expect);
}

INSTANTIATE_TEST_SUITE_P(Texts, LessonStrategyText,
                         ::testing::Values(StrategyCase{"LessMilitary", Strategy::LessMilitary},
                                           StrategyCase{"Standard", Strategy::Standard},
                                           StrategyCase{"NeverAttacks", Strategy::NeverAttacks},
                                           StrategyCase{"LessMilitaryAndNeverAttacks",
                                                        Strategy::LessMilitaryAndNeverAttacks},
                                           StrategyCase{"lessmilitary", Strategy::Standard},
                                           StrategyCase{"LessMilitary ", Strategy::Standard},
                                           StrategyCase{"", Strategy::Standard},
                                           StrategyCase{"Aggressive", Strategy::Standard}));

// --- the lesson in the game

// Replaces the game's unit-team answer for as long as it lives: a team that is not classic.
class UnitTeamWithout : public OnlinePort {
public:
    // Fills the list of kinds and switches the classic team off in one statement. Installing the
    // port is left to the test.
    explicit UnitTeamWithout(std::vector<UnitType> kinds) { team_.types = std::move(kinds), team_.useClassic = false; }
    // Uninstalls the port, so the game is not left with a pointer to a destroyed object.
    ~UnitTeamWithout() override { InstallOnlinePort(nullptr); }
    // The pointer leads into this object, so it is valid only while the port lives.
    HudUnitTeam* CurUnitTeam() override { return &team_; }

private:
    HudUnitTeam team_;
};

class ArcherLessonRun {
public:
    // An ASSERT leaves only this function, not the test that called it, which is why callers wrap
    // it in ASSERT_NO_FATAL_FAILURE.
    void Start() {
        play.Start("Level3RodurivuTutorial");
        ASSERT_TRUE(play.RunUntilLoaded([] { return GameController::Instance && GameController::Instance->inited(); },
                                        3000));
        ASSERT_NE(lesson(), nullptr) << "the template carries the archer lesson";
        for (int i = 0; i < kSecond; ++i) play.Frame();
        Hud& h = *Hud::Instance;
        // The scroll is clicked away only when it is showing; without one, Start is finished here.
        if (h.startOfGameScroll && h.startOfGameScroll->activeInHierarchy()) {
            const auto* scroll = h.startOfGameScroll->getComponent<StartOfGameScroll>();
            ASSERT_TRUE(scroll && scroll->title && scroll->title->parent());
            // The Fight button is reached through the parent of the scroll's title, so it depends
            // on how the scroll's widgets are nested.
            play.Clicked(*scroll->title->parent()->find("Fight"));
        }
    }
    // Null when the current level is another kind or there is none; step() then gives an empty
    // name instead of failing.
    Lesson* lesson() const { return dynamic_cast<Lesson*>(Level::Instance); }
    Team& friendly() const { return *GameController::Instance->FriendlyTeam; }
    Team& enemy() const { return *GameController::Instance->EnemyTeam; }
    std::string step() const { return lesson() ? lesson()->StepName() : ""; }
    // The step is looked at between frames, so a step that is entered and left within one frame
    // would be missed. The limit is in seconds: 15 allows 900 frames.
    bool RunUntilStep(const std::string& name, int seconds) {
        return play.RunUntil([&] { return step() == name; }, seconds * kSecond);
    }
    bool SkipShown() const {
        return Hud::Instance->skipTutorialButton && Hud::Instance->skipTutorialButton->activeInHierarchy();
    }
    // The player trains the archer and takes control of it: up to the shooting step.
    void ToShootingStep() {
        ASSERT_TRUE(RunUntilStep("LetsBuildAnRodurivu", 15));
        // The archer is expected in the third slot, so a change in the order of the build buttons
        // breaks this helper.
        HudUnitButton* archer = Hud::Instance->unitBuildButtons[2];
        ASSERT_TRUE(archer && archer->button);
        // The button has to be open before the click, so the helper waits up to two seconds for
        // it.
        ASSERT_TRUE(play.RunUntil([&] { return archer->button->interactable; }, 2 * kSecond));
        play.Clicked(*archer->button);
        ASSERT_TRUE(RunUntilStep("FocusOnRodurivu", 30)) << step();
        ASSERT_TRUE(RunUntilStep("SelectTheRodurivu", 10));
        // The archer is selected through the interface's own call, not by a tap on the screen, and
        // only once the lesson asks for it.
        UserInterface::instance->UnitSelected(lesson()->_rodurivu.get());
        ASSERT_TRUE(RunUntilStep("WaitUntilEnemyIsKilled", 2));
    }
    // Collected anew on each call, so miners trained since the last one are included; other units
    // and null entries fail the cast and drop out.
    std::vector<Miner*> Miners() const {
        std::vector<Miner*> out;
        for (Unit* u : friendly().units)
            if (auto* m = dynamic_cast<Miner*>(u)) out.push_back(m);
        return out;
    }

    play_test::PlayedBattle play;
};

// The enemy's two rules by strategy: whether it may attack, and whether it may build while
// its army is as big as the player's.
struct RuleCase {
    // Doubles as the test's name, so the text may hold only letters, digits or underscores.
    const char* strategy;
    bool attacks;
    bool buildsWhenEven;
};

class LessonEnemyRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(LessonEnemyRules, FollowTheTuningText) {
    ArcherLessonRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    RemoteConfig::init();
    // The text is replaced after the level has started, so the setup has to be called again below
    // for it to count.
    RemoteConfig::Instance()->level3AiStrategy = GetParam().strategy;
    // Starting from Standard keeps the choice made during Start from showing through, which
    // matters for "NoSuchStrategy", where Standard's rules are expected.
    run.lesson()->_strategy = Strategy::Standard;
    run.lesson()->SetupLevel3Strategy();
    EXPECT_EQ(run.lesson()->EnemyAllowedToAttack(), GetParam().attacks);
    // The populations are written directly and the rule is asked without a frame in between, so
    // the game cannot recount them first.
    run.enemy().militaryPopulation = run.friendly().militaryPopulation;
    EXPECT_EQ(run.lesson()->ShouldEnemyAiBuildUnits(), GetParam().buildsWhenEven);
    // One unit fewer is enough to turn the rule: LessMilitary says no at equal sizes and yes here.
    run.enemy().militaryPopulation = run.friendly().militaryPopulation - 1;
    EXPECT_TRUE(run.lesson()->ShouldEnemyAiBuildUnits()) << "a smaller enemy army always builds";
}

INSTANTIATE_TEST_SUITE_P(Strategies, LessonEnemyRules,
                         ::testing::Values(RuleCase{"Standard", true, true}, RuleCase{"LessMilitary", true, false},
                                           RuleCase{"NeverAttacks", false, true},
                                           RuleCase{"LessMilitaryAndNeverAttacks", false, false},
                                           RuleCase{"NoSuchStrategy", true, true}),
                         [](const auto& info) { return std::string(info.param.strategy); });

TEST(ArcherLesson, AUnitTeamWithoutAnArcherGetsOneQueuedByTheLesson) {
    ArcherLessonRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    // Declared after `run`, so it is destroyed first and uninstalls itself while the game still
    // exists.
    UnitTeamWithout team({UnitType::MINER, UnitType::ZAZEVOVARO});
    // Installed before the building step is reached, so the lesson finds a team of miners and
    // ZAZEVOVARO, without an archer, when it gets there.
    InstallOnlinePort(&team);
    ASSERT_TRUE(run.RunUntilStep("LetsBuildAnRodurivu", 15));
    // No button is clicked here; the lesson has to leave the step on its own within two seconds.
    ASSERT_TRUE(run.play.RunUntil([&] { return run.step() != "LetsBuildAnRodurivu"; }, 2 * kSecond));
    EXPECT_EQ(run.step(), "WaitWhileBuildingRodurivu");
    // The queue and the field are added up because the archer may have moved from one to the other
    // by now; a second one in either place would make the sum 2.
    EXPECT_EQ(run.friendly().NumberOfUnitsInBuildQueue(UnitType::ARCHER, 1)
                  + run.friendly().NumberOfUnitsOfType(UnitType::ARCHER, 1), 1)
        << "one archer, not one per step";
}

// However the shooting step ends, every miner has the bag it had before.
struct BagCase {
    const char* name;
    bool skip;
};

class LessonMinersBag : public ::testing::TestWithParam<BagCase> {};

// Both ways out of the shooting step, the skip and the enemy's death, must restore the same bags,
// so only the ending differs between the cases.
TEST_P(LessonMinersBag, IsGivenBackWhenTheShootingStepEnds) {
    ArcherLessonRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    std::map<Miner*, std::int32_t> before;
    for (Miner* m : run.Miners()) {
        // With an argument OriginalBagSize sets the value, without one it reads it. The 120 is set
        // before the shooting step, since it is what the lesson has to remember.
        m->OriginalBagSize(120);  // as an upgraded bag would be
        before[m] = 120;
    }
    // Without miners the closing loop would check nothing and the test would pass for no reason.
    ASSERT_FALSE(before.empty());
    ASSERT_NO_FATAL_FAILURE(run.ToShootingStep());
    for (int i = 0; i < 6; ++i) run.play.Frame();  // a frame may hold no fixed step
    for (Miner* m : run.Miners()) EXPECT_EQ(m->OriginalBagSize(), 0) << "the lesson's miners bring nothing home";

    if (GetParam().skip) {
        run.lesson()->SkipTutorial();
    } else {
        // The enemy is killed by a direct call, so the result does not hang on the archer's aim.
        run.lesson()->_enemy1->Kill(false, 1.0f, false, nullptr);
        ASSERT_TRUE(run.RunUntilStep("DeselectRodurivu", 3));
    }
    // As before the first check, a few frames make sure that a fixed step has run since the
    // ending.
    for (int i = 0; i < 6; ++i) run.play.Frame();
    // Only miners known before the lesson are checked, as later ones have no recorded bag; those
    // that died meanwhile are passed over.
    for (const auto& [miner, bag] : before)
        if (!miner->IsDead()) {
            EXPECT_EQ(miner->OriginalBagSize(), bag);
        }
}

INSTANTIATE_TEST_SUITE_P(Ends, LessonMinersBag,
                         ::testing::Values(BagCase{"Skipped", true}, BagCase{"EnemyShot", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArcherLesson, TheSlowDownHasAFloorAndEndsTheFrameTheArcherIsQueued) {
    ArcherLessonRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    ASSERT_TRUE(run.RunUntilStep("LetsBuildAnRodurivu", 15));
    engine::Time& time = run.play.world.time();
    // Up to 3600 frames pass with nobody acting. The loop also ends when the step changes, so the
    // assertion after it proves that waiting alone does not move the lesson on.
    for (int i = 0; i < 60 * kSecond && run.step() == "LetsBuildAnRodurivu"; ++i) run.play.Frame();
    ASSERT_EQ(run.step(), "LetsBuildAnRodurivu");
    EXPECT_LT(time.timeScale(), 0.2f) << "the game slows while the player waits";
    EXPECT_GE(time.timeScale(), Lesson::kSlowestTimeScale);
    // A pause holds the game still; the slow-down does not wake it.
    const float slowed = time.timeScale();
    time.setTimeScale(0.0f);
    for (int i = 0; i < kSecond; ++i) run.play.Frame();
    // A floor applied to any time scale would lift 0 to kSlowestTimeScale and so end the pause;
    // the slow-down must leave 0 alone.
    EXPECT_EQ(time.timeScale(), 0.0f);
    // The slowed value is put back, so that the return to 1 below comes from the queued archer and
    // not from the pause.
    time.setTimeScale(slowed);
    ASSERT_TRUE(run.friendly().QueueUnit(UnitType::ARCHER, false, 1));
    // Just one frame is run, so a gradual return to full speed would fail the exact comparison
    // with 1.
    run.play.Frame();
    EXPECT_EQ(time.timeScale(), 1.0f);
    EXPECT_EQ(run.step(), "WaitWhileBuildingRodurivu");
}

// The skip button in the shooting step: after 10 s for a first lesson, after 1 s once won.
struct SkipCase {
    const char* name;
    bool wonBefore;
    // Times in the step on either side of the moment the button appears: 9.5 and 10.2 around 10 s,
    // 0.5 and 1.2 around 1 s.
    float hiddenAt, shownAt;
};

class LessonSkipButton : public ::testing::TestWithParam<SkipCase> {};

TEST_P(LessonSkipButton, ShowsInTheShootingStepAfterItsWait) {
    ArcherLessonRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    // The record is global, so it is set before the shooting step is entered and cleared again at
    // the end for the tests that follow.
    GlobalData::GD().hasRodurivuTutorial = GetParam().wonBefore;
    ASSERT_NO_FATAL_FAILURE(run.ToShootingStep());
    EXPECT_FALSE(run.SkipShown());
    while (run.lesson()->_timeInState < GetParam().hiddenAt) run.play.Frame();
    // The loop stops at the first frame at or past hiddenAt; the half second up to the button's
    // moment leaves room for that overshoot.
    EXPECT_FALSE(run.SkipShown());
    while (run.lesson()->_timeInState < GetParam().shownAt) run.play.Frame();
    EXPECT_TRUE(run.SkipShown());

    // The skip gives every control back and ends the lesson.
    auto* button = dynamic_cast<engine::ui::Button*>(Hud::Instance->skipTutorialButton->find("Skip"));
    ASSERT_NE(button, nullptr);
    run.play.Clicked(*button);
    EXPECT_EQ(run.step(), "Finished");
    // The lesson had taken these controls over, so each is checked by itself: the enemy's AI, the
    // rails flag, unit selection and the first build button.
    EXPECT_FALSE(run.enemy().IsAiDisabled());
    EXPECT_FALSE(run.lesson()->isInRailsTutorial);
    EXPECT_TRUE(UserInterface::instance->isUnitSelectionEnabled);
    EXPECT_TRUE(Hud::Instance->unitBuildButtons[0]->button->interactable);
    GlobalData::GD().hasRodurivuTutorial = false;
}

INSTANTIATE_TEST_SUITE_P(Players, LessonSkipButton,
                         ::testing::Values(SkipCase{"FirstLesson", false, 9.5f, 10.2f},
                                           SkipCase{"WonBefore", true, 0.5f, 1.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ardenfall
