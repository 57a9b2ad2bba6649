// The giant boss level in the real game, headless: the statue's break at the 5 % line, the
// staged arrival of the giant, the shock wave, who cheers, the closing scene's tap game and
// its fade to the victory, and the whole level won by the computer on the player's side up to
// the end-of-campaign screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/control/user_interface.h"
#include "battle/core/units/unit.h"
#include "engine/core/transform.h"
#include "frontend/interface_animation.h"
#include "tests/modes/giant_boss_level_fixture.h"

namespace ardenfall {
namespace {

using giant_test::GiantRun;
using giant_test::kSecond;

// A match anywhere in the recorded list is enough, so a request that later ones followed still
// counts.
bool Asked(const GiantRun& run, const std::string& scene) {
    const auto& asked = run.play.scenes.asked;
    return std::find(asked.begin(), asked.end(), scene) != asked.end();
}

// The unit is placed after it is built, with z at 0. When the team builds none, null is passed on
// for the caller to handle.
Unit* Build(Team& side, UnitType kind, float x, float y) {
    Unit* u = side.BuildUnit(kind, false, nullptr, nullptr, 1);
    if (u) u->SetPosition({x, y, 0.0f});
    return u;
}

// The activeInHierarchy check makes the number mean giants that have stepped out: one that is
// present below the statue but switched off is not counted. The statue is a Unit too, so the loop
// leaves it out.
int StandingGiantsInStatue(const Statue& statue) {
    int n = 0;
    for (Unit* u : statue.gameObject().getComponentsInChildren<Unit>(true))
        if (u != &statue && u->type == UnitType::GIANT && u->gameObject().activeInHierarchy()) ++n;
    return n;
}

// --- the battle part

TEST(GiantBossStatue, BreaksOnlyBelowFivePercentAndTakesTheEnemyArmyWithIt) {
    GiantRun run;
    ASSERT_TRUE(run.Start()) << run.error;
    run.Seconds(3.0f);
    // Exactly 0.05 comes first and 0.0499 after it, so the two calls pin a strict "below": a test
    // with "at most 5 %" in the level would already break the statue here.
    run.StatueAt(0.05f);
    EXPECT_FALSE(run.level()->hasSpawnedSuperGiant) << "5 % is not below 5 %";
    // Something has to be waiting in the queue before the break, or the empty queue checked
    // afterwards would prove nothing.
    run.enemy().QueueUnit(UnitType::ZAZEVOVARO, false, 1);
    run.StatueAt(0.0499f);
    ASSERT_TRUE(run.level()->hasSpawnedSuperGiant);
    EXPECT_TRUE(run.enemy().buildQueue.empty());
    // The list may hold null entries, and the statue is left out because only the army is expected
    // to be dead.
    for (const Unit* u : run.enemy().units)
        if (u && u->type != UnitType::STATUE) {
            EXPECT_TRUE(u->IsDead()) << u->gameObject().name();
        }
    // A second of play passes before the gold is read, so 0 also means that no income has built up
    // again since the break.
    run.Seconds(1.0f);
    EXPECT_EQ(run.enemy().gold, 0);
}

TEST(GiantBossStatue, TheGiantArrivesOnItsTimesAndThePlayerWaitsForIt) {
    GiantRun run;
    ASSERT_TRUE(run.Start()) << run.error;
    run.Seconds(2.0f);
    Unit* soldier = Build(run.friendly(), UnitType::ZAZEVOVARO, 0.0f, 0.0f);
    ASSERT_NE(soldier, nullptr);
    // This is the state before the break, so the standing still checked later can be put down to
    // the break itself.
    EXPECT_FALSE(run.level()->ShouldUnitStandStill(soldier));
    run.StatueAt(0.01f);
    ASSERT_TRUE(run.level()->hasSpawnedSuperGiant);
    // All times below count from this moment.
    const float broke = run.now();
    const Statue& statue = *run.enemy().statue;
    const float wallX = run.enemy().wall->transform().position().x;

    // Each wait runs to an offset from the break, not for a length of time, so waits do not add
    // up: until(6.4f) after until(6.2f) plays only about 0.2 s more.
    auto until = [&](float t) { run.play.RunUntil([&] { return run.now() - broke >= t; }, 20 * kSecond); };
    // The checks come in pairs around an event. No giant at 6.2 s and two at 6.4 s place the
    // stepping out between them; 14.7 s and 14.85 s do the same for the boss.
    until(6.2f);
    EXPECT_EQ(StandingGiantsInStatue(statue), 0);
    EXPECT_TRUE(run.level()->ShouldUnitStandStill(soldier));
    until(6.4f);
    EXPECT_EQ(StandingGiantsInStatue(statue), 2) << "the stone giants step out of the statue";
    until(14.7f);
    EXPECT_EQ(run.level()->giant.get(), nullptr);
    until(14.85f);
    Unit* giant = run.level()->giant.get();
    ASSERT_NE(giant, nullptr);
    EXPECT_EQ(giant->type, UnitType::GIANT_BOSS);
    EXPECT_NEAR(giant->Position().x, wallX + 10.0f, 0.5f) << "first hidden behind the wall";
    EXPECT_TRUE(run.level()->isGiantAlive);
    until(14.95f);
    // From wall + 10 to wall + 2 the giant covers 8 units between checks a tenth of a second
    // apart, so both positions depend on tight timing; moving either check may catch the giant at
    // the other spot.
    EXPECT_NEAR(giant->Position().x, wallX + 2.0f, 0.5f);
    EXPECT_FALSE(run.level()->ShouldUnitStandStill(soldier)) << "the player fights the giant";
}

TEST(GiantBossStatue, ThePlayerStillLosesWhenTheirStatueFallsWhileTheGiantComes) {
    GiantRun run;
    ASSERT_TRUE(run.Start()) << run.error;
    run.StatueAt(0.01f);
    ASSERT_TRUE(run.level()->hasSpawnedSuperGiant);
    run.Seconds(2.0f);
    run.friendly().statue->health = 0.0f;  // what the last blow leaves
    run.friendly().statue->Kill(false, 1.0f, false, nullptr);
    run.Seconds(0.5f);
    // The enemy statue broke first, yet the winner is the enemy: the break alone must not decide
    // the battle for the player.
    EXPECT_EQ(GameController::Instance->WinningTeam, &run.enemy());
}

// One unit of the player's, placed at an offset from the enemy statue, where a negative dx is to
// its left, and whether the wave should hurt it.
struct ShockCase {
    const char* name;
    float dx, dy;  // from the enemy statue
    bool hit;
};

TEST(GiantBossShockWave, HitsOnlyThePlayersUnitsCloseOnTheStatuesLeft) {
    // The distances bracket a reach of about 5: (-3, 3.9) is 4.92 away and hit, (-4, 3.2) is 5.12
    // away and spared. The unit at dx 2 is well within that distance, so only its side of the
    // statue spares it.
    const std::vector<ShockCase> cases = {
        {"close left", -3.0f, 0.0f, true},   {"at the edge", -4.9f, 0.0f, true},
        {"diagonal in", -3.0f, 3.9f, true},  {"right of it", 2.0f, 0.0f, false},
        {"too far", -6.0f, 0.0f, false},     {"diagonal out", -4.0f, 3.2f, false},
    };
    GiantRun run;
    ASSERT_TRUE(run.Start()) << run.error;
    run.Seconds(1.0f);
    const engine::Vec3 at = run.enemy().statue->Position();
    // `cases`, `units` and `before` are matched by index, so each must be filled in the order of
    // the table, with an entry even for a unit that was not built.
    std::vector<Unit*> units;
    for (const ShockCase& c : cases) units.push_back(Build(run.friendly(), UnitType::GIANT, at.x + c.dx, at.y + c.dy));
    // This one stands nearer to the statue than the units expected to be hit, so its team is what
    // must spare it.
    Unit* enemyNear = Build(run.enemy(), UnitType::ZAZEVOVARO, at.x - 2.0f, at.y);
    std::vector<float> before;
    // A missing unit gets 0 here so that the assertion in the loop below can report it with the
    // name of its case.
    for (Unit* u : units) before.push_back(u ? u->health : 0.0f);
    const float enemyBefore = enemyNear->health;
    // The wave is called directly and no frame is run between reading the health and comparing it,
    // so any loss comes from this call.
    run.level()->FindTargetsToHit(20.0f);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ASSERT_NE(units[i], nullptr) << cases[i].name;
        // Comparing "lost health" with the expected flag checks both directions: a spared unit
        // that is hurt fails just as a hit one that is not.
        EXPECT_EQ(units[i]->health < before[i], cases[i].hit) << cases[i].name;
    }
    EXPECT_EQ(enemyNear->health, enemyBefore) << "the enemy's own are spared";
}

TEST(GiantBossCheer, GiantsNeverCheerWhoeverWins) {
    struct Case {
        UnitType kind;
        bool friendlySide;
        bool cheers;  // when the player's side has won
    };
    const std::vector<Case> cases = {
        {UnitType::GIANT, true, false},       {UnitType::GIANT_BOSS, false, false},
        {UnitType::GIANT_LEADER, true, false}, {UnitType::ZAZEVOVARO, true, true},
        {UnitType::ZAZEVOVARO, false, false},
    };
    GiantRun run;
    ASSERT_TRUE(run.Start()) << run.error;
    for (const Case& c : cases) {
        Unit* u = Build(c.friendlySide ? run.friendly() : run.enemy(), c.kind, 0.0f, 0.0f);
        ASSERT_NE(u, nullptr);
        // The winner is set by hand and no frame follows, so only the level's rule is asked, not a
        // battle that really ended.
        GameController::Instance->WinningTeam = &run.friendly();
        EXPECT_EQ(run.level()->ShouldUnitCheer(u), c.cheers) << static_cast<int>(c.kind) << " " << c.friendlySide;
        GameController::Instance->WinningTeam = &run.enemy();
        // With the enemy as winner, only the enemy's ZAZEVOVARO should cheer. The last row gives
        // !false && !false && true, so true; the player's ZAZEVOVARO fails on its side and the
        // GIANT_BOSS row on its kind.
        EXPECT_EQ(run.level()->ShouldUnitCheer(u), !c.cheers && !c.friendlySide && c.kind == UnitType::ZAZEVOVARO);
        // The battle is undecided again before the next row builds its unit.
        GameController::Instance->WinningTeam = nullptr;
    }
}

TEST(GiantBossClosingScene, ADestroyedGiantAlsoStartsItAndEndsInTheWin) {
    GiantRun run;
    ASSERT_TRUE(run.Start()) << run.error;
    GiantBossLevel& l = *run.level();
    // Setting the flag and calling SpawnGiant skips the statue's break and the staged arrival, so
    // the giant is there at once.
    l.hasSpawnedSuperGiant = true;
    l.SpawnGiant();
    ASSERT_NE(l.giant.get(), nullptr);
    run.play.Frame();
    // Gone from the field without dying: out of its side's lists, its object destroyed.
    run.enemy().RemoveUnit(l.giant.get());
    // The unit leaves its team's list before its object is destroyed, so that the list is not left
    // pointing at a destroyed unit.
    engine::Object::destroy(&l.giant->gameObject());
    run.Seconds(0.5f);
    EXPECT_TRUE(l.hasStartedWinSequence);
    EXPECT_TRUE(Hud::Instance->disablePauseMenu);
    // With no giant to grab the spear fighter, the scene goes straight to the fade and the win.
    EXPECT_TRUE(run.RunUntilStep("FadeOut", 5)) << run.step();
    EXPECT_TRUE(run.RunUntilStep("Finish", 8)) << run.step();
}

// --- the closing scene's tap game

struct TapCase {
    // It also becomes the end of the test's name, so it must be unique and hold only letters,
    // digits or underscores, as GoogleTest demands.
    const char* name;
    // Presses after the tap game has begun: (start frame, frames held).
    std::vector<std::pair<int, int>> presses;
    // Taps are small whole numbers, which a float holds exactly, so the test can compare them with
    // EXPECT_EQ.
    float taps;
    // 2 the laugh, 3 "EndSequence2", 4 "EndSequence3", 6 on to "EndSequence4" and the death
    std::int32_t soundStage;
    bool stalls;  // still short of 4.5 s ten seconds on, else on to the fade
};

class GiantBossTapGame : public ::testing::TestWithParam<TapCase> {};

TEST_P(GiantBossTapGame, CountsPressesAndPlaysItsStings) {
    const TapCase& c = GetParam();
    GiantRun run;
    ASSERT_TRUE(run.Start()) << run.error;
    ASSERT_TRUE(run.ToTheLift()) << run.error;
    GiantBossLevel& l = *run.level();
    // Both animations are looked up on track 0 and their names compared letter by letter, so the
    // spelling must stay that of the skeleton data.
    EXPECT_EQ(l.raruzeze->skeletonAnimation->state().getCurrent(0)->animation().name, "Raruzeze-Lifted");
    EXPECT_EQ(l.giant->skeletonAnimation->state().getCurrent(0)->animation().name, "Giant-Grabbng-Raruzeze");
    ASSERT_TRUE(run.play.RunUntil([&] { return run.elapsed() > 2.5f; }, 4 * kSecond));
    // One more frame keeps the presses clear of the frame in which 2.5 s was passed.
    run.play.Frame();
    for (const auto& [start, held] : c.presses) run.Press(start, held);
    // Ten seconds on, or the first frame of the fade (the level goes with the battle later).
    run.play.RunUntil([&] { return run.step() != "WaitForAnimationToPlayOut"; }, 14 * kSecond);
    // A press held for five seconds counts once, and so do two presses starting at frames 1 and
    // 12; starts at frames 1 and 60 count as two. A new press therefore needs some distance from
    // the last one.
    EXPECT_EQ(l.totalTaps, c.taps);
    EXPECT_EQ(l.endSequenceAudio, c.soundStage);
    if (c.stalls) {
        EXPECT_EQ(run.step(), "WaitForAnimationToPlayOut");
        EXPECT_GT(run.elapsed(), 2.5f);
        EXPECT_LT(run.elapsed(), 4.5f);
        // The scene stalls because game time has almost stopped: after all those frames its clock
        // is still between 2.5 s and 4.5 s.
        EXPECT_LT(run.play.world.time().timeScale(), 0.01f);
        EXPECT_TRUE(Hud::Instance->tapPrompt->active) << "the prompt asks for taps";
    } else {
        EXPECT_FALSE(Hud::Instance->tapPrompt->active);
        EXPECT_EQ(run.step(), "FadeOut");
    }
}

// Holding, not the number of taps, carries the scene on to the fade: one held press gets there
// with a single tap, while four short ones stall at stage 4 until the last is held.
INSTANTIATE_TEST_SUITE_P(
    Presses, GiantBossTapGame,
    ::testing::Values(TapCase{"NoTaps", {}, 0.0f, 2, true},
                      TapCase{"OneHeldPress", {{1, 5 * kSecond}}, 1.0f, 2, false},
                      TapCase{"TwoPressesCloseTogether", {{1, 5}, {12, 5}}, 1.0f, 2, true},
                      TapCase{"TwoTaps", {{1, 5}, {60, 5}}, 2.0f, 3, true},
                      TapCase{"FourTaps", {{1, 5}, {60, 5}, {120, 5}, {180, 5}}, 4.0f, 4, true},
                      TapCase{"FourTapsThenHeld", {{1, 5}, {60, 5}, {120, 5}, {180, 5 * kSecond}}, 4.0f, 6, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GiantBossClosingScene, TheVictoryComesFiveSecondsAfterTheOnlyOverlay) {
    GiantRun run;
    ASSERT_TRUE(run.Start()) << run.error;
    ASSERT_TRUE(run.ToTheLift()) << run.error;
    GiantBossLevel& l = *run.level();
    // The hold outlasts the 20 * kSecond wait for the overlay, so a release cannot stall the scene
    // on the way.
    run.Press(1, 30 * kSecond);  // the player holds on
    ASSERT_TRUE(run.play.RunUntil([&] { return l.fadeOverlaysCreated > 0; }, 20 * kSecond)) << run.step();
    const float overlayAt = run.now();
    // The overlay may not come before the recorded state change; the thousandth only allows for
    // float rounding.
    EXPECT_GT(overlayAt - l.timeOfStateChange, -0.001f);
    ASSERT_TRUE(run.RunUntilStep("Finish", 10));
    // Both moments are seen only between frames, hence the small slack around five seconds.
    EXPECT_NEAR(run.now() - overlayAt, 5.0f, 2.0f / kSecond);
    // Counted once the scene has reached its end, so an overlay made anew on later frames would
    // show up here.
    EXPECT_EQ(l.fadeOverlaysCreated, 1);
    const auto fades = run.play.world.findObjectsOfType<FadeOutIn>();
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_GT(fades.front()->Alpha(), 0.0f) << "the overlay fades in over the last two seconds";
    // The win leaves the battle (and this level) for the campaign's end.
    run.Seconds(1.0f);
    EXPECT_TRUE(Asked(run, "EndOfGame")) << "the campaign's last level leads to its end";
}

// --- the whole level, the computer on the player's side

TEST(GiantBossLevelWon, ByTheComputerOnThePlayersSideUpToTheEndOfTheCampaign) {
    GiantRun run;
    // The switch is static and is set before Start, so it already holds while the level is being
    // set up.
    Level::computerPlaysBothSides = true;
    ASSERT_TRUE(run.Start()) << run.error;
    GiantBossLevel* l = run.level();
    // The two long waits have limits and messages of their own, so a failure tells whether the
    // statue or the giant held out.
    ASSERT_TRUE(run.play.RunUntil([&] { return l->hasSpawnedSuperGiant; }, 8 * 60 * kSecond))
        << "the statue did not break; its health " << run.enemy().statue->health;
    ASSERT_TRUE(run.play.RunUntil([&] { return l->hasStartedWinSequence; }, 6 * 60 * kSecond))
        << "the giant was not beaten: its health " << (l->giant.get() ? l->giant->health : -1.0f) << ", the player's army "
        << run.friendly().militaryPopulation << " in stance " << static_cast<int>(run.friendly().stance);
    ASSERT_TRUE(run.RunUntilStep("WaitForAnimationToPlayOut", 30));
    // The computer's side of the play ends with the battle; the closing scene still needs a held
    // press to go on.
    run.Press(1, 30 * kSecond);
    // The wait looks at the requested scenes and not at `l`, because the win takes the level away
    // with the battle.
    ASSERT_TRUE(run.play.RunUntil([&] { return Asked(run, "EndOfGame"); }, 40 * kSecond)) << run.step();
}

}  // namespace
}  // namespace ardenfall
