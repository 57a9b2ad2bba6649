// The king's AI on a tower in a loop-back match: its place behind the tower, how many guards
// the side's strength calls for, recruiting up to four spear fighters and letting the extra go
// at the next step, the guards' places around the king, and every guard going back to the
// army once the king no longer holds the tower.
#include "battle/kinds/king/king_ai.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/level.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/structures/tower.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::UnitBattle;

namespace {

constexpr float kGround = -3.5f;
// The friendly side faces towards larger x, so "behind" the tower is a smaller x and "beyond" it a
// larger one.
constexpr float kTowerX = 4.0f;

class TowerKing : public ::testing::Test {
protected:
    TowerKing() : battle(BattleMode::Match) {
        battle.controller->hasSetup = true;
        battle.level->levelType = LevelType::SANDBOX;
        battle.LogicFrames(2);
        tower = &battle.world.createObject("tower").addComponent<Tower>();
        tower->transform().setPosition({kTowerX, kGround, 0.0f});
        // Set before the king is spawned: the first test expects the king to hold this tower
        // without taking a step of its own, so a tower given later would come too late for it.
        battle.friendly->tower = tower;
        king = &battle.SpawnFriendly(UnitType::KING, {kTowerX - 3.0f, kGround, 0.0f});
        // Null if the king has any other AI, which the first test asserts is not so.
        ai = dynamic_cast<KingAi*>(king->ai.get());
    }
    // Own line beyond the tower, the given military strengths on both sides.
    void Strength(std::int32_t own, std::int32_t enemy, bool lineBeyond = true) {
        battle.friendly->lastPosition = lineBeyond ? kTowerX + 2.0f : kTowerX - 2.0f;
        battle.friendly->militaryPopulation = own;
        battle.enemy->militaryPopulation = enemy;
    }
    // Searches only the group the unit itself names; a recruited guard is taken out of that list
    // and a released one is put back.
    bool InFormation(Unit* u) {
        const auto& f = battle.friendly->formations1.at(u->formationGroup)->units;
        return std::find(f.begin(), f.end(), u) != f.end();
    }

    UnitBattle battle;
    Tower* tower = nullptr;
    Unit* king = nullptr;
    KingAi* ai = nullptr;
};

TEST_F(TowerKing, TheKingOfATowerCapturesItAndStandsThreeUnitsBehindIt) {
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->tower, tower);
    EXPECT_TRUE(king->isCapture);
    const AiPoint p = ai->KingWaypoint();
    // The place comes from the tower, not from where the king stands: 4 - 3 = 1, and a quarter
    // unit below the tower's height.
    EXPECT_FLOAT_EQ(p.x, kTowerX - 3.0f);
    EXPECT_FLOAT_EQ(p.y, kGround - 0.25f);
}

struct WantCase {
    std::string name;
    std::int32_t own, enemy;
    bool lineBeyond;
    std::int32_t wanted;
};
void PrintTo(const WantCase& c, std::ostream* os) { *os << c.name; }

class GuardsWanted : public TowerKing, public ::testing::WithParamInterface<WantCase> {};

TEST_P(GuardsWanted, TheStrongerTheSideThePastTheTowerTheFewerGuards) {
    const WantCase& c = GetParam();
    Strength(c.own, c.enemy, c.lineBeyond);
    EXPECT_EQ(ai->WantedGuards(), c.wanted);
}

// While the line is past the tower, the count grows with own / enemy: 14 / 10 gives 1, 15 / 10 and
// 17 / 10 give 2, 18 / 10 and 20 / 10 give 3, and 21 / 10 gives 4. Being weaker than the enemy
// still gives 1, not 0. An enemy strength of 0 leaves no ratio to form and expects the full 4, as
// does a line short of the tower.
INSTANTIATE_TEST_SUITE_P(Cases, GuardsWanted,
                         ::testing::Values(WantCase{"RatioOnePointFour", 14, 10, true, 1},
                                           WantCase{"RatioOnePointFive", 15, 10, true, 2},
                                           WantCase{"RatioOnePointSeven", 17, 10, true, 2},
                                           WantCase{"RatioOnePointEight", 18, 10, true, 3},
                                           WantCase{"RatioTwo", 20, 10, true, 3},
                                           WantCase{"RatioAboveTwo", 21, 10, true, 4},
                                           WantCase{"Weaker", 5, 10, true, 1},
                                           WantCase{"LineBehindTheTower", 30, 10, false, 4},
                                           WantCase{"NoEnemyArmy", 30, 0, true, 4}),
                         [](const ::testing::TestParamInfo<WantCase>& info) { return info.param.name; });

TEST_F(TowerKing, RecruitsFourSpearFightersAtOnceAndLetsTheExtraGoAtTheNextStep) {
    Strength(15, 10);  // wants 2
    // The three unfit units are spawned before the spear fighters, so they come first in the
    // side's list and would be recruited first if the AI did not pass over them: one that always
    // attacks, one of the wrong kind and one with no health.
    Unit& busy = battle.SpawnFriendly(UnitType::RARUZEZE, {0.0f, kGround, 0.0f});
    busy.doesAlwaysAttack(true);
    Unit& sword = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    Unit& fallen = battle.SpawnFriendly(UnitType::RARUZEZE, {0.0f, kGround, 0.0f});
    fallen.health = 0.0f;
    std::vector<Unit*> spears;
    // Five fit fighters for four places, so one must be left over even at the largest guard.
    for (int i = 0; i < 5; ++i) spears.push_back(&battle.SpawnFriendly(UnitType::RARUZEZE, {0.0f, kGround, 0.0f}));

    ai->Update();
    // Four are taken although two are wanted: one step recruits up to the full guard, and only the
    // next one compares it with the wanted number. An ASSERT, because the loop below indexes four
    // guards.
    ASSERT_EQ(ai->guards.size(), 4u);
    // In front of, below, above and behind the king, by place.
    struct Place {
        float dx, dy;
    };
    // Offsets from the king's waypoint in the order of the guard list. With the waypoint at (1,
    // -3.75), the first guard goes to (2, -3.75) and the second to (1, -4.75).
    const Place places[] = {{1, 0}, {0, -1}, {0, 1}, {-1, 0}};
    const AiPoint at = ai->KingWaypoint();
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Unit* g = ai->guards[i];
        EXPECT_EQ(g, spears[i]) << "the first free spear fighters in list order";
        // Places count from 1, because a guardPoint of 0 marks a unit that guards nobody.
        EXPECT_EQ(g->guardPoint, static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(g->ai->colInFormation, 10);
        EXPECT_FLOAT_EQ(g->ai->waypointX, at.x + places[i].dx);
        EXPECT_FLOAT_EQ(g->ai->waypointY, at.y + places[i].dy);
        EXPECT_FALSE(InFormation(g));
    }
    for (Unit* u : {&busy, &sword, &fallen, spears[4]}) EXPECT_EQ(u->guardPoint, 0);

    ai->Update();
    ASSERT_EQ(ai->guards.size(), 2u);
    // The extra guards go from the end of the list, so those who stay keep their places 1 and 2.
    EXPECT_EQ(ai->guards[0], spears[0]);
    EXPECT_EQ(ai->guards[1], spears[1]);
    for (Unit* u : {spears[2], spears[3]}) {
        EXPECT_EQ(u->guardPoint, 0);
        EXPECT_TRUE(InFormation(u)) << "a released guard is back in its formation";
    }
    // Two wanted, two held: nothing changes.
    ai->Update();
    EXPECT_EQ(ai->guards.size(), 2u);
}

TEST_F(TowerKing, AKingThatNoLongerHoldsTheTowerLetsEveryGuardGo) {
    // With four wanted and four held, the strength rule gives no reason to release anyone, so the
    // lost tower alone empties the guard.
    Strength(30, 10, false);  // wants 4
    std::vector<Unit*> spears;
    for (int i = 0; i < 4; ++i) spears.push_back(&battle.SpawnFriendly(UnitType::RARUZEZE, {0.0f, kGround, 0.0f}));
    ai->Update();
    ASSERT_EQ(ai->guards.size(), 4u);
    king->isCapture = false;
    ai->Update();
    EXPECT_TRUE(ai->guards.empty());
    // The AI's list is empty by now, so the units are checked through the test's own pointers.
    for (Unit* u : spears) {
        EXPECT_EQ(u->guardPoint, 0);
        EXPECT_TRUE(InFormation(u));
    }
}

TEST_F(TowerKing, NothingWhileTurnedToStoneOrWithItsAiOff) {
    Strength(30, 10, false);
    battle.SpawnFriendly(UnitType::RARUZEZE, {0.0f, kGround, 0.0f});
    // The king's Update() heeds this flag even when a test calls it directly.
    king->IsAiDisabled(true);
    ai->Update();
    EXPECT_TRUE(ai->guards.empty());
    king->IsAiDisabled(false);
    king->isInStone = true;
    // Far ahead of the match clock, so the stone cannot run out before the step below.
    king->stoneEndTime = 1000.0f;
    ai->Update();
    EXPECT_TRUE(ai->guards.empty());
    king->isInStone = false;
    ai->Update();
    // One guard although four are wanted: the side has a single spear fighter. It also shows that
    // the steps before recruited nobody because of the flags, not for lack of a candidate.
    EXPECT_EQ(ai->guards.size(), 1u);
}

}  // namespace
