// A unit's entry points and upkeep: which units the match loop drives (the garrison line
// 2.5 units behind the wall), the garrison heal, the player-controlled regeneration, the
// heal itself, the frozen and burning garrison, the command timer, petrification, the
// frame sequence of dead units and the end of the battle.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/control/user_interface.h"
#include "battle/core/battle.h"
#include "battle/core/battle_setup.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint2.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using FixedPoint::VInt2;

namespace {

// Records the frame steps it is asked to run.
class Probe : public Unit {
public:
    // Null until Spawn sets it, and Note then drops the call, so a probe can run before it has a
    // list. Probes of one test share one list, so it shows the order of steps across units but not
    // which unit made them.
    std::vector<std::string>* log = nullptr;
    // The four overrides replace the real steps and do not call the base, so a frame here leaves a
    // trace of names instead of drawing, turning or animating.
    void UpdateHealthBar() override { Note("healthBar"); }
    void DirectionFacingUpdate() override { Note("facing"); }
    void UpdateRunStandIdleAnimations() override { Note("runStand"); }
    void SetRenderLayer() override { Note("depth"); }

private:
    void Note(const char* step) {
        if (log) log->push_back(step);
    }
};

// A set-up battle (sandbox level: no statues needed) with the player's wall at -30.4 and
// the enemy wall at 30.4.
class FrameTest : public ::testing::Test {
protected:
    // Runs before each test body. Match time is not started here: a test that needs it calls
    // MatchAt itself, and must do so before it spawns units.
    void SetUp() override {
        MatchManager::instance().Reply(true);
        friendlyWall.transform().setPosition({-30.4f, 0, 0});
        enemyWall.transform().setPosition({30.4f, 0, 0});
        friendly.SetEnemy(&enemy);
        enemy.SetEnemy(&friendly);
        gc.FriendlyTeam = &friendly;
        gc.EnemyTeam = &enemy;
        // FixedUpdateLogic does nothing while this is false, so without it the fixed-step tests
        // would see no heal, force or timer change.
        gc.hasSetup = true;
        level.levelType = Level::LEVEL_TYPE::SANDBOX;
        // The timer belongs to no single unit. A value left above the new test's clock would hold
        // back the regeneration.
        Unit::lastHealthRegenTime() = 0.0f;
    }
    void TearDown() override {
        MatchManager::instance().Reply(true);
        // The manager outlives the test, so entries left in this list would still be there when
        // the next test starts.
        MatchManager::instance().invokMatches.clear();
        Unit::lastHealthRegenTime() = 0.0f;
    }

    // Sets the match clock outright without running a logic frame, so units change only through
    // the calls a test makes itself. Time is held in Q12, 4096 to the second: 10 s is stored as
    // 40960.
    static void MatchAt(float seconds) {
        auto& mm = MatchManager::instance();
        mm.isOnMatch = true;
        mm.frameTime = FixedPoint::FloatToQ12(seconds);
    }

    // Makes a bare probe without the pool and without Init, so health, timers and flags that a
    // test does not set keep their class defaults.
    Probe& Spawn(Team& side, float x, Team::Stance stance = Team::Stance::ATTACK) {
        engine::Object& o = world.createObject("unit");
        o.transform().setPosition({x, -3.0f, 0});
        Probe& u = o.addComponent<Probe>();
        u.team = &side;
        u.stance = stance;
        u.log = &steps;
        // Physics is added only when the match is already on. A test that reads analogPhysics must
        // therefore call MatchAt before Spawn.
        if (MatchManager::instance().isOnMatch) {
            u.analogPhysics = &o.addComponent<AnalogPhysics>();
            u.analogPhysics->unit = &u;
            // Copies the transform's position into the physics part, which would otherwise not
            // know the x given above. It has to follow setPosition.
            u.analogPhysics->SyncPositionToPhysics();
        }
        side.units.push_back(&u);
        return u;
    }

    // Must stay the first member: the references below are bound to objects made in this world
    // while the fixture is being constructed, and the walls in turn must exist before the teams
    // that take their addresses.
    engine::World world;
    // Both sides point at this one set of variables, so a change made through one team is seen by
    // the other.
    Level::TeamVariables vars;
    engine::Object& friendlyWall = world.createObject("wall1");
    engine::Object& enemyWall = world.createObject("wall2");
    GameController& gc = world.createObject("gc").addComponent<GameController>();
    Level& level = world.createObject("level").addComponent<Level>();
    UserInterface& ui = world.createObject("ui").addComponent<UserInterface>();
    Team friendly{nullptr, &friendlyWall, 1, nullptr, &vars, nullptr};
    Team enemy{nullptr, &enemyWall, -1, nullptr, &vars, nullptr};
    std::vector<std::string> steps;
};

// ---------------------------------------------------------------- the garrison line

struct LineCase {
    std::string name;
    float wallX;
    // 1 for a side going right, -1 for one going left. It decides on which side of the wall
    // "behind" lies.
    std::int32_t direction;
    float x;
    Team::Stance stance;
    // The answer expected from IsMatchController: true when the match loop runs the unit's full
    // logic.
    bool driven;
};

class GarrisonLineTest : public FrameTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(GarrisonLineTest, GarrisonedUnitsDeepBehindTheirWallAreNotDriven) {
    const LineCase& c = GetParam();
    engine::Object& wall = world.createObject("wall");
    wall.transform().setPosition({c.wallX, 0, 0});
    // A team of its own rather than the fixture's, so each case can choose wall and direction
    // freely.
    Team side{nullptr, &wall, c.direction, nullptr, &vars, nullptr};
    Probe& u = Spawn(side, c.x, c.stance);
    // Standing exactly on the line counts as behind it. For the truncation case, -30.9 becomes -30
    // and the line is -27.5, so a unit at -27.6 is still driven; rounding down to -31 would move
    // the line to -28.5 and leave the unit undriven.
    EXPECT_EQ(u.IsMatchController(), c.driven);
}

// The wall counts in whole units (10.9 → 10, -30.4 → -30); the line lies 2.5 units
// behind it: 7.5 for the side going right, -27.5 for the side going left.
INSTANTIATE_TEST_SUITE_P(
    Cases, GarrisonLineTest,
    ::testing::Values(LineCase{"JustInside", 10.9f, 1, 7.51f, Team::Stance::GARRISON, true},
                      LineCase{"AtTheLine", 10.9f, 1, 7.5f, Team::Stance::GARRISON, false},
                      LineCase{"JustBeyond", 10.9f, 1, 7.49f, Team::Stance::GARRISON, false},
                      LineCase{"TwoBehind", 10.0f, 1, 8.0f, Team::Stance::GARRISON, true},
                      LineCase{"ThreeBehind", 10.0f, 1, 7.0f, Team::Stance::GARRISON, false},
                      LineCase{"NotGarrisoned", 10.0f, 1, 0.0f, Team::Stance::DEFEND, true},
                      LineCase{"NegativeJustInside", -30.4f, -1, -27.51f, Team::Stance::GARRISON, true},
                      LineCase{"NegativeAtTheLine", -30.4f, -1, -27.5f, Team::Stance::GARRISON, false},
                      LineCase{"NegativeJustBeyond", -30.4f, -1, -27.49f, Team::Stance::GARRISON, false},
                      LineCase{"NegativeWallTruncatesTowardZero", -30.9f, -1, -27.6f, Team::Stance::GARRISON,
                               true}),
    [](const auto& info) { return info.param.name; });

TEST_F(FrameTest, TheMatchLoopGivesUndrivenGarrisonOnlyItsHealAndPoison) {
    MatchAt(10.0f);
    // The player's wall is at -30.4 → -30: 3 units behind is -33, 2 units behind -32.
    Probe& deep = Spawn(friendly, -33.0f, Team::Stance::GARRISON);
    // The line for this wall is -30 - 2.5 = -32.5, so -32 is still driven while -33 is not.
    Probe& near = Spawn(friendly, -32.0f, Team::Stance::GARRISON);
    deep.health = near.health = 50.0f;
    // 2.1 s before the clock, just over the 2 s between garrison heals, so one heal is due for
    // both units.
    deep.lastGarrisonHealthTime = near.lastGarrisonHealthTime = 7.9f;
    deep.poisonPerPeriod = 3;
    deep.hasBeenSlowed = true;  // the cure belongs to the full fixed step

    // Both probes write to the same list, so four entries instead of eight show that a single unit
    // ran its frame.
    MatchHandle::RenderFrame();
    EXPECT_EQ(steps, (std::vector<std::string>{"healthBar", "facing", "depth", "runStand"}));  // near only

    MatchHandle::FixedRenderFrame();
    // 50 plus the heal of 8: the poison took nothing in this step, although the unit was poisoned
    // when the step began.
    EXPECT_FLOAT_EQ(deep.health, 58.0f);
    EXPECT_FLOAT_EQ(near.health, 58.0f);
    EXPECT_EQ(deep.poisonPerPeriod, 0);  // cured by the heal
    EXPECT_TRUE(deep.hasBeenSlowed);
    EXPECT_FALSE(near.hasBeenSlowed);
}

TEST(GarrisonLineBattleTest, BuiltGarrisonDeepInsideStandsStillYetHeals) {
    testing_support::UnitBattle battle(testing_support::BattleMode::Match);
    battle.controller->hasSetup = true;
    battle.level->levelType = Level::LEVEL_TYPE::SANDBOX;
    // The player's wall stands at -34: 3 units behind it is -37, 2 units behind -36.
    Unit& deep = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {-37.0f, -3.5f, 0.0f});
    Unit& near = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {-36.0f, -3.5f, 0.0f});
    // Spawn gave both units their side's stance and ran Init, so the garrison stance and the
    // figures below have to be set afterwards.
    for (Unit* u : {&deep, &near}) {
        u->stance = Team::Stance::GARRISON;
        u->health = 50.0f;
        // The match has only just begun, so a time before zero is needed to make the last heal
        // more than 2 s old.
        u->lastGarrisonHealthTime = -3.0f;
        // Clears whatever state the set-up left, so that any state found later was set by the
        // unit's own frame logic.
        u->unitStatus->SetState(UnitStatus::NONE, "", 0, 0);
    }
    // With the wall at -34 the line is -36.5. Checked first, because the comparison below means
    // nothing unless exactly one of the two is driven.
    ASSERT_FALSE(deep.IsMatchController());
    ASSERT_TRUE(near.IsMatchController());
    // Two logic frames are 408/4096 s, about 0.1 s: enough for the overdue heal, far too short for
    // a second one.
    battle.LogicFrames(2);
    EXPECT_FLOAT_EQ(deep.health, 58.0f);
    EXPECT_FLOAT_EQ(near.health, 58.0f);
    // Only the driven unit ran its frame logic and took up a stand.
    EXPECT_EQ(deep.unitStatus->GetState(0), UnitStatus::NONE);
    EXPECT_NE(near.unitStatus->GetState(0), UnitStatus::NONE);
}

TEST(OfflineEntryTest, TheEngineRunsTheFixedStepOnlyWhileTimeRuns) {
    testing_support::UnitBattle battle(testing_support::BattleMode::Offline);
    battle.controller->hasSetup = true;
    battle.level->levelType = Level::LEVEL_TYPE::SANDBOX;
    // On the player's side because offline the enemy's garrison gets no such heal.
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {-36.0f, -3.5f, 0.0f});
    u.stance = Team::Stance::GARRISON;
    u.health = 50.0f;
    u.lastGarrisonHealthTime = 0.0f;
    battle.world.time().setTimeScale(0.0f);  // paused: no fixed steps
    // As many frames as the running stretch below, so the unchanged health comes from the stopped
    // clock and not from too short a wait.
    battle.Frames(150);
    EXPECT_FLOAT_EQ(u.health, 50.0f);
    battle.world.time().setTimeScale(1.0f);
    battle.Frames(150);  // 2.5 s: one garrison heal
    EXPECT_FLOAT_EQ(u.health, 58.0f);
}

TEST(EndOfBattleTest, InAMatchTheTimelineSaysWhenTheRunHomeHasStarted) {
    testing_support::UnitBattle battle(testing_support::BattleMode::Match);
    battle.level->levelType = Level::LEVEL_TYPE::DEFENCE;
    Unit& u = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {5.0f, -3.5f, 0.0f});
    // Guards the read of runAnimations[0] further down.
    ASSERT_FALSE(u.runAnimations.empty());
    battle.controller->WinningTeam = battle.friendly.get();
    // Only the difference from this count is tested, so draws made while the unit was built do not
    // matter.
    const std::int32_t draws = MatchHandle::RandomTimes();
    EXPECT_TRUE(u.EndOfGameAnimationUpdate());
    EXPECT_EQ(MatchHandle::RandomTimes(), draws + 1);  // the run's starting phase
    EXPECT_EQ(u.unitStatus->GetState(0), UnitStatus::RUN);
    EXPECT_EQ(u.unitStatus->GetUnitState(0)->name, u.runAnimations[0]);
    // The enemy side goes left and has its castle at the right, so scale 1, facing right, is the
    // way home.
    EXPECT_EQ(u.skeletonAnimation->skeleton().scaleX, 1.0f);  // faces its own base
    EXPECT_TRUE(u.EndOfGameAnimationUpdate());
    EXPECT_EQ(MatchHandle::RandomTimes(), draws + 1);  // already running home: no new draw
    // The controller lives in the world, which is destroyed after the teams, and the fixture's
    // destructor does not clear this pointer.
    battle.controller->WinningTeam = nullptr;
}

// ---------------------------------------------------------------- heals

struct GarrisonHealCase {
    std::string name;
    bool match;
    bool enemySide;
    Team::Stance stance;
    float health;
    // Seconds between the last heal and the moment of the call.
    float sinceLastHeal;
    // Health expected after the call, not the amount gained; equal to health where no heal is due.
    float healed;
};

class GarrisonHealTest : public FrameTest, public ::testing::WithParamInterface<GarrisonHealCase> {};

TEST_P(GarrisonHealTest, HealsEightEveryTwoSecondsWhereverItStands) {
    const GarrisonHealCase& c = GetParam();
    if (c.match) MatchAt(10.0f);
    // x = 0 is far in front of both walls: this heal asks for the stance, not for a place behind
    // the wall.
    Probe& u = Spawn(c.enemySide ? enemy : friendly, 0.0f, c.stance);
    u.health = c.health;
    const float now = MatchHandle::time();
    // Counted back from the current clock so the same row works on match time and on engine time.
    // Offline the result may lie below zero, which does no harm.
    u.lastGarrisonHealthTime = now - c.sinceLastHeal;
    u.HealWhenGarrisonedFixedUpdate();
    EXPECT_FLOAT_EQ(u.health, c.healed);
    // The timer restarts only when health was really given. A unit at full health keeps its old
    // time even though 3 s have passed.
    EXPECT_EQ(u.lastGarrisonHealthTime, c.healed != c.health ? now : now - c.sinceLastHeal);
}

// The interval must be exceeded, not just reached: 2.0 s gives nothing, 2.05 s turns 50 into 58.
// The cap cuts 95 + 8 = 103 to 100. In a match the enemy side heals too, offline only the player's
// side does.
INSTANTIATE_TEST_SUITE_P(
    Cases, GarrisonHealTest,
    ::testing::Values(
        GarrisonHealCase{"MatchAfterTwoSeconds", true, true, Team::Stance::GARRISON, 50.0f, 2.05f, 58.0f},
        GarrisonHealCase{"MatchAtTwoSeconds", true, false, Team::Stance::GARRISON, 50.0f, 2.0f, 50.0f},
        GarrisonHealCase{"MatchNotGarrisoned", true, false, Team::Stance::DEFEND, 50.0f, 3.0f, 50.0f},
        GarrisonHealCase{"CappedAtMaximum", true, false, Team::Stance::GARRISON, 95.0f, 3.0f, 100.0f},
        GarrisonHealCase{"FullHealth", true, false, Team::Stance::GARRISON, 100.0f, 3.0f, 100.0f},
        GarrisonHealCase{"OfflinePlayersSide", false, false, Team::Stance::GARRISON, 50.0f, 3.0f, 58.0f},
        GarrisonHealCase{"OfflineEnemySide", false, true, Team::Stance::GARRISON, 50.0f, 3.0f, 50.0f}),
    [](const auto& info) { return info.param.name; });

TEST_F(FrameTest, HealOfNothingChangesNothingAndCuringStopsPoison) {
    MatchAt(4.0f);
    Probe& u = Spawn(friendly, 0.0f);
    u.health = 40.0f;
    u.poisonPerPeriod = 5;
    u.lastHealthChange = 1.0f;
    // Curing is asked for, yet a heal of zero leaves the poison and the time of the last change
    // alone.
    u.Heal(0, true, false);
    EXPECT_EQ(u.health, 40.0f);
    EXPECT_EQ(u.poisonPerPeriod, 5);
    EXPECT_EQ(u.lastHealthChange, 1.0f);
    u.Heal(7, false, false);
    EXPECT_EQ(u.health, 47.0f);
    EXPECT_EQ(u.poisonPerPeriod, 5);
    EXPECT_EQ(u.lastHealthChange, 4.0f);
    // Far more than is missing: health stops at the maximum, and the cure flag now clears the
    // poison.
    u.Heal(500, true, false);
    EXPECT_EQ(u.health, u.MaxHealth());
    EXPECT_EQ(u.poisonPerPeriod, 0);
}

TEST_F(FrameTest, SteeredUnitsShareOneRegenerationTimer) {
    MatchAt(5.05f);
    Probe& one = Spawn(friendly, 0.0f);
    Probe& two = Spawn(enemy, 1.0f);
    for (Probe* u : {&one, &two}) {
        u->health = 50.0f;
        // One of two conditions for a steered unit; the other is being its own side's
        // unitSelected, set below.
        u->_shouldTeamController = false;
    }
    friendly.unitSelected = &one;
    enemy.unitSelected = &two;
    one.HealWhenUnitIsSelectedFixedUpdate();
    two.HealWhenUnitIsSelectedFixedUpdate();
    EXPECT_EQ(one.health, 60.0f);
    EXPECT_EQ(two.health, 50.0f);  // the first took the shared timer
    EXPECT_EQ(Unit::lastHealthRegenTime(), MatchHandle::time());

    // 5.95 s after the last regeneration, so the shared timer allows another one.
    MatchAt(11.0f);
    two.isInCommandSelectTarget = true;  // commanded: not steered by its player
    two.HealWhenUnitIsSelectedFixedUpdate();
    EXPECT_EQ(two.health, 50.0f);
    two.isInCommandSelectTarget = false;
    // Heals at the same clock time as the refused call, which shows that a refusal does not use up
    // the shared timer.
    two.HealWhenUnitIsSelectedFixedUpdate();
    EXPECT_EQ(two.health, 60.0f);
}

TEST_F(FrameTest, ANewBattleStartsTheSharedRegenerationTimerAgain) {
    // Well ahead of the 5.05 s used below: were it kept, the elapsed time would be negative and
    // the heal would not come.
    Unit::lastHealthRegenTime() = 300.0f;  // left by a long battle before
    const std::unique_ptr<Battle> next = BattleSetup{}.Build();
    BattleScope running(*next);
    engine::Object& scene = world.createObject("next battle");
    scene.addComponent<GameController>();
    EXPECT_EQ(Unit::lastHealthRegenTime(), 0.0f);
    MatchAt(5.05f);
    Probe& u = Spawn(friendly, 0.0f);
    u.health = 50.0f;
    u._shouldTeamController = false;
    friendly.unitSelected = &u;
    u.HealWhenUnitIsSelectedFixedUpdate();
    EXPECT_EQ(u.health, 60.0f);
    // The world is a fixture member and outlives the local battle, so the controller made under
    // that battle is removed before it ends.
    world.destroyImmediate(scene);
}

// ---------------------------------------------------------------- fixed step

TEST_F(FrameTest, FrozenUnitSkipsReapingWallsHealsPoisonAndTheCure) {
    MatchAt(20.0f);
    Probe& u = Spawn(friendly, -31.0f, Team::Stance::GARRISON);  // behind its wall
    u.hasBeenFrozen = true;
    // Equal to the clock: the freeze has only just begun and cannot run out in this step.
    u.freezeStartTime = 20.0f;
    u.isBeingReaped = true;
    u.health = 50.0f;
    // Heal and poison were both last given 20 s ago and are overdue, so unchanged values can only
    // mean that the frozen unit skipped them.
    u.lastGarrisonHealthTime = 0.0f;
    u.poisonPerPeriod = 4;
    u.lastPoisonTime = 0.0f;
    u.hasBeenSlowed = true;
    u.FixedUpdateLogic();
    // Reaping and standing behind its own wall would each push the unit, so a zero force rules out
    // both.
    EXPECT_EQ(u.analogPhysics->force, VInt2::zero);
    EXPECT_EQ(u.health, 50.0f);
    EXPECT_EQ(u.poisonPerPeriod, 4);
    EXPECT_EQ(u.lastGarrisonHealthTime, 0.0f);
}

TEST_F(FrameTest, GarrisonBehindTheWallCuresSlowAndPoisonAndRestartsTheBurn) {
    MatchAt(20.0f);
    Probe& u = Spawn(friendly, -31.0f, Team::Stance::GARRISON);
    u.burnStartTime = 19.0f;
    // This and the poison and heal times below equal the clock, so no periodic effect is due and
    // the changes come from standing behind the wall.
    u.burnLastBurn = 20.0f;
    u.hasBeenSlowed = true;
    u.slowStartTime = 20.0f;
    // Still 5 s ahead: the slowing would not end by itself in this step.
    u.timeSlowStops = 25.0f;
    u.poisonPerPeriod = 6;
    u.lastPoisonTime = 20.0f;
    // No garrison heal is due, so the poison cannot have been cured by one.
    u.lastGarrisonHealthTime = 20.0f;
    u.FixedUpdateLogic();
    EXPECT_FLOAT_EQ(u.burnStartTime, 16.0f);  // 4 s before now: the burn keeps running
    EXPECT_FALSE(u.hasBeenSlowed);
    EXPECT_EQ(u.poisonPerPeriod, 0);
}

TEST_F(FrameTest, CommandModeEndsAtItsEndTimeAndCountsUntilThen) {
    MatchAt(20.0f);
    Probe& u = Spawn(friendly, 0.0f);
    u.isInCommandSelectTarget = true;
    Probe& target = Spawn(enemy, 5.0f);
    u.commandSelectTarget = &target;
    u.generalCommandSelectTagetTime = 18.0f;
    u.generalCommandSelectTagetEndTime = 21.0f;
    u.FixedUpdateLogic();
    EXPECT_TRUE(u.isInCommandSelectTarget);
    // The counter grows by one logic frame of 204/4096 s from its own value of 18, to about 18.05;
    // it is not set from the clock, which stands at 20.
    EXPECT_FLOAT_EQ(u.generalCommandSelectTagetTime, (18 * 4096 + 204) / 4096.0f);
    // Reaching the end time exactly is enough to end the mode, and the target is dropped with it.
    MatchAt(21.0f);
    u.FixedUpdateLogic();
    EXPECT_FALSE(u.isInCommandSelectTarget);
    EXPECT_EQ(u.commandSelectTarget, nullptr);
}

TEST_F(FrameTest, NothingRunsBeforeTheBattleIsSetUp) {
    MatchAt(20.0f);
    gc.hasSetup = false;
    // Behind its wall but not garrisoned, so once the battle is set up the wall rule pushes it out
    // instead of sheltering it.
    Probe& u = Spawn(friendly, -31.0f, Team::Stance::DEFEND);
    u.z = 1.0f;
    u.dz = -1.0f;
    u.analogPhysics->velocity = {-4096, 0};
    u.FixedUpdateLogic();
    EXPECT_EQ(u.z, 1.0f);
    EXPECT_EQ(u.analogPhysics->force, VInt2::zero);
    gc.hasSetup = true;
    u.FixedUpdateLogic();
    EXPECT_LT(u.z, 1.0f);
    // 204800 is 50 × 4096, a force of 50 in Q12 to the right, the way this side goes.
    EXPECT_EQ(u.analogPhysics->force, (VInt2{204800, 0}));  // pushed out of its base
}

// ---------------------------------------------------------------- frame logic

TEST_F(FrameTest, DeadUnitsStopAfterTheEndOfBattleTestUnlessGenerals) {
    MatchAt(3.0f);
    Probe& soldier = Spawn(friendly, 0.0f);
    soldier.health = 0.0f;
    soldier.UpdateLogic();
    EXPECT_TRUE(steps.empty());

    Probe& general = Spawn(friendly, 1.0f);
    general.isGeneral = true;
    general.health = 0.0f;
    general.UpdateLogic();
    // The soldier left the list empty, so these entries are the general's. Being dead, it still
    // lacks the run and stand step that a living unit ends with.
    EXPECT_EQ(steps, (std::vector<std::string>{"healthBar", "facing", "depth"}));
}

TEST_F(FrameTest, WithoutTheBattleInterfaceTheFrameStopsEarly) {
    MatchAt(3.0f);
    Probe& u = Spawn(friendly, 0.0f);
    // Destroying the object also clears UserInterface::instance, checked next. The fixture's ui
    // reference must not be used after this.
    world.destroyImmediate(ui.gameObject());
    ASSERT_EQ(UserInterface::instance, nullptr);
    u.UpdateLogic();
    EXPECT_TRUE(steps.empty());
}

TEST_F(FrameTest, PetrifiedUnitOnlyUpdatesItsHealthBarUntilTheStoneEnds) {
    MatchAt(3.0f);
    Probe& u = Spawn(friendly, 0.0f);
    u.isInStone = true;
    u.stoneEndTime = 4.0f;
    u.UpdateLogic();
    EXPECT_EQ(steps, (std::vector<std::string>{"healthBar"}));
    MatchAt(4.0f);
    // IsInStone itself drops the flag once the end time is reached, with no frame in between, so
    // the query has to come before the check of the flag.
    EXPECT_FALSE(u.IsInStone());
    EXPECT_FALSE(u.isInStone);
}

TEST_F(FrameTest, OfflinePausedFrameOnlyKeepsUnitsInsideTheField) {
    world.time().setTimeScale(0.0f);
    Probe& u = Spawn(friendly, 0.0f);
    u.UpdateLogic();
    EXPECT_TRUE(steps.empty());
    // The same unit runs the full sequence as soon as time moves again, so nothing but the pause
    // held it back.
    world.time().setTimeScale(1.0f);
    u.UpdateLogic();
    EXPECT_EQ(steps, (std::vector<std::string>{"healthBar", "facing", "depth", "runStand"}));
}

TEST_F(FrameTest, PendingLifeStealHealsOnceAtTheEndOfTheFrame) {
    MatchAt(3.0f);
    Probe& u = Spawn(friendly, 0.0f);
    u.health = 30.0f;
    u.lifeStealed = 12;
    u.UpdateLogic();
    EXPECT_EQ(u.health, 42.0f);
    // 30 + 12 = 42 was paid out, and the zero keeps the next frame from paying it again.
    EXPECT_EQ(u.lifeStealed, 0);
}

// ---------------------------------------------------------------- end of the battle

TEST_F(FrameTest, EnemiesOfADefenceLevelRunHomeOnceThePlayerHasWon) {
    MatchAt(3.0f);
    level.levelType = Level::LEVEL_TYPE::DEFENCE;
    Probe& u = Spawn(enemy, 0.0f);
    // A fraction on purpose: the physics takes whole drag, so 3.7 arrives as 3.
    u.runningDrag = 3.7f;
    // The level type alone is not enough; without a winner the unit goes on with its normal frame.
    EXPECT_FALSE(u.EndOfGameAnimationUpdate());
    gc.WinningTeam = &friendly;
    u.UpdateLogic();
    EXPECT_TRUE(steps.empty());  // the end of the battle took the frame
    EXPECT_EQ(u.analogPhysics->force, (VInt2{204800, 0}));  // toward the enemy's own base (+x)
    EXPECT_EQ(u.analogPhysics->linearDrag, 3);
    gc.WinningTeam = nullptr;
}

TEST_F(FrameTest, ReapedUnitsAreDraggedTowardTheirSidesFrontUntilTheBattleIsDecided) {
    MatchAt(3.0f);
    Probe& u = Spawn(enemy, 0.0f);
    u.isBeingReaped = true;
    u.ReapFixedUpdate();
    // The enemy side goes left, so its front is at negative x: -50 × 4096.
    EXPECT_EQ(u.analogPhysics->force, (VInt2{-204800, 0}));
    // Cleared by hand so that the zero found below shows the second call added nothing, rather
    // than depending on what the first one left.
    u.analogPhysics->force = VInt2::zero;
    gc.WinningTeam = &enemy;
    u.ReapFixedUpdate();
    EXPECT_EQ(u.analogPhysics->force, VInt2::zero);
    gc.WinningTeam = nullptr;
}

TEST_F(FrameTest, GarrisonedMeansOwnStanceBehindTheWallAndNotSteered) {
    Probe& u = Spawn(friendly, -31.0f, Team::Stance::GARRISON);
    EXPECT_TRUE(u.IsGarrisoned());
    // Just in front of the wall at -30.4, so the stance alone does not make the unit garrisoned.
    u.transform().setPosition({-30.0f, -3.0f, 0});
    EXPECT_FALSE(u.IsGarrisoned());
    u.transform().setPosition({-31.0f, -3.0f, 0});
    // Back behind the wall with the stance unchanged: only the player's steering, which needs this
    // and the flag below, now makes the answer false.
    friendly.unitSelected = &u;
    u._shouldTeamController = false;
    EXPECT_FALSE(u.IsGarrisoned());
}

}  // namespace
