// A general's command: cooldown and length, the led units it takes along, the deferred
// camera follow, the formation places of its led units and recruiting after a delay.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/control/user_interface.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/formation.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

using namespace ardenfall;

namespace {

// Two teams face each other across walls at x -30 and 30, with the match clock at 0. The match
// manager is a singleton that outlives each test, so both SetUp and TearDown empty its queue of
// delayed calls.
class GeneralTest : public ::testing::Test {
protected:
    void SetUp() override {
        MatchManager::instance().Reply(true);
        MatchManager::instance().invokMatches.clear();
        friendlyWall.transform().setPosition({-30.0f, 0, 0});
        enemyWall.transform().setPosition({30.0f, 0, 0});
        friendly.SetEnemy(&enemy);
        enemy.SetEnemy(&friendly);
        gc.FriendlyTeam = &friendly;
        gc.EnemyTeam = &enemy;
        MatchAt(0);
    }
    void TearDown() override {
        MatchManager::instance().Reply(true);
        MatchManager::instance().invokMatches.clear();
    }

    // Match time counts 4096 to the second, so MatchAt(15 * 4096) puts the clock at 15 s. Only the
    // clock moves; no queued call is run.
    static void MatchAt(std::int32_t frameTime) {
        auto& mm = MatchManager::instance();
        mm.isOnMatch = true;
        mm.frameTime = frameTime;
    }

    // The world owns the unit, while the side's two lists hold bare pointers to it. Both lists are
    // filled by hand here, in spawn order.
    Unit& Spawn(Team& side, UnitType type, float x = 0.0f) {
        engine::Object& o = world.createObject("unit");
        o.transform().setPosition({x, -3.0f, 0});
        Unit& u = o.addComponent<Unit>();
        u.type = type;
        u.team = &side;
        u.stance = Team::Stance::ATTACK;
        side.units.push_back(&u);
        side.unitsTeam1.push_back(&u);
        return u;
    }

    // A friendly general that leads ZAZEVOVARO only, whatever its own type is. Set up an enemy
    // general by hand, since this one always joins the friendly side.
    Unit& General(UnitType type = UnitType::ZOZODO) {
        Unit& g = Spawn(friendly, type);
        g.isGeneral = true;
        g.generalType = {UnitType::ZAZEVOVARO};
        return g;
    }

    // Returns the live formation, so a test can lay out its places directly. at() throws if the
    // team has no such group.
    Formation& Meelee() { return *friendly.formations1.at(Formation::Group::MEELEE); }

    // Order matters: the members below create their objects in this world, and the teams take the
    // addresses of the walls and vars. Teams are destroyed first, the world last.
    engine::World world;
    Level::TeamVariables vars;
    engine::Object& friendlyWall = world.createObject("wall1");
    engine::Object& enemyWall = world.createObject("wall2");
    GameController& gc = world.createObject("gc").addComponent<GameController>();
    UserInterface& ui = world.createObject("ui").addComponent<UserInterface>();
    Team friendly{nullptr, &friendlyWall, 1, nullptr, &vars, nullptr};
    Team enemy{nullptr, &enemyWall, -1, nullptr, &vars, nullptr};
};

TEST_F(GeneralTest, NewGeneralCommandsAtOnceThenWaitsOutItsCooldown) {
    Unit& g = General();
    Unit& target = Spawn(enemy, UnitType::ARCHER, 10.0f);
    Unit& other = Spawn(enemy, UnitType::MINER, 12.0f);
    Unit& soldier = Spawn(friendly, UnitType::ZAZEVOVARO);
    EXPECT_FALSE(soldier.CanGeneralCommanSelectTarget());  // not a general
    ASSERT_TRUE(g.CanGeneralCommanSelectTarget());         // last command at -30 s, cooldown 30 s

    g.GeneralCommandSelectTarget(&target, true);
    EXPECT_TRUE(g.isInCommandSelectTarget);
    EXPECT_TRUE(g._shouldTeamController);
    EXPECT_EQ(g.commandSelectTarget, &target);
    // The command lasts 8 s, so one given at 0 s ends at 8.
    EXPECT_EQ(g.generalCommandSelectTagetEndTime, 8.0f);
    EXPECT_EQ(g.GetCommandSelectTargetTime(), 8.0f);

    MatchAt(15 * 4096);
    EXPECT_FALSE(g.CanGeneralCommanSelectTarget());
    // 15 s of the 30 s cooldown have passed, hence one half.
    EXPECT_FLOAT_EQ(g.GetCommandSelectTargetCooldown(), 0.5f);
    // The first command is dropped before the second try. Otherwise its leftover flag would hide
    // whether the new one was refused. Deselecting does not shorten the cooldown.
    g.GeneralCommandDeSelectTarget();
    g.GeneralCommandSelectTarget(&other, true);  // refused
    EXPECT_FALSE(g.isInCommandSelectTarget);
    EXPECT_EQ(g.commandSelectTarget, nullptr);

    // Exactly 30 s after the command the general is ready again, so the limit itself counts as
    // elapsed.
    MatchAt(30 * 4096);
    EXPECT_TRUE(g.CanGeneralCommanSelectTarget());
    EXPECT_FLOAT_EQ(g.GetCommandSelectTargetCooldown(), 1.0f);
}

TEST_F(GeneralTest, LedUnitsFollowTheCommandAndStayCommandedWhenTheGeneralIsDeselected) {
    // Starting at 4 s tells an end time counted from the clock, 4 + 8 = 12, from a fixed 8.
    MatchAt(4 * 4096);
    Unit& g = General();
    Unit& a = Spawn(friendly, UnitType::ZAZEVOVARO);
    Unit& b = Spawn(friendly, UnitType::ZAZEVOVARO);
    // The link between general and led units is made by hand in both directions, so no recruiting
    // is needed.
    g.generalLeadList = {&a, &b};
    a.leader = b.leader = &g;
    // Cleared first, so the true checked below can only come from the command.
    a._shouldTeamController = b._shouldTeamController = false;
    Unit& target = Spawn(enemy, UnitType::GIANT, 10.0f);
    g.GeneralCommandSelectTarget(&target, true);
    for (Unit* led : {&a, &b}) {
        EXPECT_TRUE(led->isInCommandSelectTarget);
        EXPECT_TRUE(led->_shouldTeamController);
        EXPECT_EQ(led->commandSelectTarget, &target);
        EXPECT_EQ(led->generalCommandSelectTagetEndTime, 12.0f);
    }
    // Deselecting touches the general alone; the led units keep their target and flag.
    g.GeneralCommandDeSelectTarget();
    EXPECT_FALSE(g.isInCommandSelectTarget);
    EXPECT_TRUE(a.isInCommandSelectTarget);
    EXPECT_EQ(b.commandSelectTarget, &target);
}

TEST_F(GeneralTest, LocalLeaderGeneralLetsTheCameraFollowTwoSecondsLater) {
    Unit& g = General(UnitType::KORUVES);
    Unit& target = Spawn(enemy, UnitType::GIANT, 10.0f);
    // Set beforehand so that the command can be seen clearing it. The queued action then sets it
    // again.
    g.generalShouldMoveScreen = true;
    g.GeneralCommandSelectTarget(&target, true);
    EXPECT_FALSE(ui.shouldMarkMove);
    EXPECT_FALSE(g.generalShouldMoveScreen);
    auto& actions = MatchManager::instance().invokMatches;
    // Stops the test here if nothing was queued, because the next lines index the first entry.
    ASSERT_EQ(actions.size(), 1u);
    // 8192 / 4096 = 2 s. The action is then called by hand instead of moving the clock forward.
    EXPECT_EQ(actions[0].delay, 8192);
    actions[0].action();
    EXPECT_TRUE(g.generalShouldMoveScreen);
}

TEST_F(GeneralTest, EnemyLeaderGeneralDoesNotMoveTheLocalCamera) {
    Unit& g = Spawn(enemy, UnitType::KORUVES);
    g.isGeneral = true;
    Unit& target = Spawn(friendly, UnitType::GIANT, -10.0f);
    g.GeneralCommandSelectTarget(&target, true);
    EXPECT_TRUE(MatchManager::instance().invokMatches.empty());
}

// ---------------------------------------------------------------- formation places

TEST_F(GeneralTest, LedUnitsTakeTheFirstPlacesAndASecondGeneralTheNextOnes) {
    Unit& first = General();
    Unit& second = General(UnitType::KORUVES);
    std::vector<Unit*> u;
    for (int i = 0; i < 4; ++i) u.push_back(&Spawn(friendly, UnitType::ZAZEVOVARO));
    Meelee().units = u;  // a b c d
    // The order of this list gives the order of places: c goes to place 0 and a to place 1.
    first.generalLeadList = {u[2], u[0]};
    second.generalLeadList = {u[3]};
    first.generalLeadNums = second.generalLeadNums = 1;  // no recruiting here

    first.GeneralUpdateFormation();
    EXPECT_EQ(Meelee().units, (std::vector<Unit*>{u[2], u[0], u[1], u[3]}));
    second.GeneralUpdateFormation();
    // The formation keeps the count of places already taken, 2 after the first general, so d goes
    // to place 2 and b moves back.
    EXPECT_EQ(Meelee().units, (std::vector<Unit*>{u[2], u[0], u[3], u[1]}));
    // Two places from the first general and one from the second.
    EXPECT_EQ(Meelee().generalUpdateTimes, 3);
}

TEST_F(GeneralTest, LedUnitAlreadyInPlaceStaysAndDeadOrFullFormationsEndTheWalk) {
    Unit& g = General();
    Unit& a = Spawn(friendly, UnitType::ZAZEVOVARO);
    Unit& b = Spawn(friendly, UnitType::ZAZEVOVARO);
    Unit& outside = Spawn(friendly, UnitType::ZAZEVOVARO);
    Meelee().units = {&a, &b};
    g.generalLeadList = {&a, &outside, &b};  // the third place lies past the formation
    g.generalLeadNums = 1;
    g.GeneralUpdateFormation();
    EXPECT_EQ(Meelee().units, (std::vector<Unit*>{&a, &b}));
    // Only the unit already standing at place 0 is counted. The outsider is not brought into the
    // formation.
    EXPECT_EQ(Meelee().generalUpdateTimes, 1);

    g.health = 0.0f;  // a dead general orders nothing
    // With the count back at 0, a living general would move b to place 0 and give b, a. The
    // unchanged order shows that the dead one did nothing.
    Meelee().generalUpdateTimes = 0;
    g.generalLeadList = {&b};
    g.GeneralUpdateFormation();
    EXPECT_EQ(Meelee().units, (std::vector<Unit*>{&a, &b}));
}

// ---------------------------------------------------------------- recruiting

TEST_F(GeneralTest, RecruitsOneCandidateTwentySecondsAfterItTurnsUpThenWaitsAgain) {
    Unit& g = General();
    g.generalLeadNums = 4;
    g.GeneralUpdateFormation();
    EXPECT_EQ(g.draft, 0.0f);  // nobody to recruit: no countdown
    Unit& a = Spawn(friendly, UnitType::ZAZEVOVARO);
    Unit& b = Spawn(friendly, UnitType::ZAZEVOVARO);
    Spawn(friendly, UnitType::GIANT);  // not a kind it leads

    // The first call that finds a candidate only starts the countdown; it takes no step off it.
    g.GeneralUpdateFormation();
    EXPECT_EQ(g.draft, 20.0f);
    int steps = 0;
    // The cap of 1000 ends the loop if recruiting never happens.
    while (g.generalLeadList.empty() && steps < 1000) {
        g.GeneralUpdateFormation();
        ++steps;
    }
    // 20 s of 204/4096 s steps, the step that goes below zero, then the recruit.
    EXPECT_EQ(steps, 403);
    // Only the first candidate in spawn order joins, although b was waiting just as long.
    ASSERT_EQ(g.generalLeadList, (std::vector<Unit*>{&a}));
    EXPECT_EQ(a.leader, &g);
    EXPECT_EQ(b.leader, nullptr);
    EXPECT_EQ(g.draft, 0.0f);
    g.GeneralUpdateFormation();
    EXPECT_EQ(g.draft, 20.0f);  // the next one waits again
}

TEST_F(GeneralTest, AlwaysAttackingUnitsAreNeverRecruited) {
    Unit& g = General();
    Unit& charger = Spawn(friendly, UnitType::ZAZEVOVARO);
    charger._doesAlwaysAttack = true;
    // A countdown below zero makes the next call try to recruit at once, without the 20 s wait.
    g.draft = -1.0f;
    g.GeneralUpdateFormation();
    EXPECT_TRUE(g.generalLeadList.empty());
    EXPECT_EQ(charger.leader, nullptr);
    // The countdown is reset even though nobody joined.
    EXPECT_EQ(g.draft, 0.0f);
}

TEST_F(GeneralTest, ADeadCommandTargetIsForgotten) {
    Unit& soldier = Spawn(friendly, UnitType::ZAZEVOVARO);
    Unit& target = Spawn(enemy, UnitType::ARCHER, 5.0f);
    soldier.commandSelectTarget = &target;
    // The soldier is no general, yet this call still checks its command target. It keeps a living
    // one and drops one whose health is 0.
    soldier.GeneralUpdateFormation();
    EXPECT_EQ(soldier.commandSelectTarget, &target);
    target.health = 0.0f;
    soldier.GeneralUpdateFormation();
    EXPECT_EQ(soldier.commandSelectTarget, nullptr);
}

}  // namespace
