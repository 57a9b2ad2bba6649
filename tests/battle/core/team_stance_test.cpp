// Stance orders and the formation layout of a side: goal lines, the tower rule, columns of
// four rows with their slant, the gap behind a group, team player 2's half step.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "battle/control/user_interface.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/level/level_settings.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/tower.h"
#include "battle/core/team/formation.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

using namespace ardenfall;

namespace {

using FixedPoint::Q64;

// Defend line of a side whose castle stands at x 10: 16.5 units forward.
constexpr std::int64_t kDefendLine = 10 * 4096 + 67584;
// The generals' group leaves a 0.9 gap even when it is empty, so the sword group (behind
// the ghouls and the generals) starts this far behind the goal line.
constexpr std::int64_t kGeneralsGap = 3686;

class StanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        MatchManager::instance().Reply(true);
        castle.transform().setPosition({10.0f, 0.0f, 0.0f});
        enemyCastle.transform().setPosition({60.0f, 0.0f, 0.0f});
        wall.transform().setPosition({12.0f, 0.0f, 0.0f});
        enemyWall.transform().setPosition({40.0f, 0.0f, 0.0f});
        side = std::make_unique<Team>(&castle, &wall, 1, nullptr, &vars, nullptr);
        enemy = std::make_unique<Team>(&enemyCastle, &enemyWall, -1, nullptr, &vars, nullptr);
        side->enemyTeam = enemy.get();
        enemy->enemyTeam = side.get();
    }
    void TearDown() override { MatchManager::instance().Reply(true); }

    Unit& Add(UnitType type, Formation::Group group, std::int32_t id = 1) {
        Team& t = *side;
        auto& u = world.createObject("u").addComponent<Unit>();
        u.type = type;
        u.formationGroup = group;
        u.team = &t;
        u.teamPlayerId = id;
        u.stance = t.stance;
        u.lastPosition(id == 1 ? t.lastPosition : t.lastPosition2);
        u.ai = std::make_unique<Ai>(&u);
        t.units.push_back(&u);
        (id == 1 ? t.unitsTeam1 : t.unitsTeam2).push_back(&u);
        t.formations[group]->Add(&u);
        (id == 1 ? t.formations1 : t.formations2)[group]->Add(&u);
        return u;
    }
    static std::int64_t WaypointX(const Unit& u) { return Q64(u.ai->waypointX); }
    static std::int64_t WaypointY(const Unit& u) { return Q64(u.ai->waypointY); }

    engine::World world;
    TeamVariables vars;
    engine::Object& castle = world.createObject("castle");
    engine::Object& enemyCastle = world.createObject("enemyCastle");
    engine::Object& wall = world.createObject("wall");
    engine::Object& enemyWall = world.createObject("enemyWall");
    std::unique_ptr<Team> side;
    std::unique_ptr<Team> enemy;
};

// Place of the k-th unit of a six-unit group: column, row, rows in its column, and the
// waypoint relative to the defend line (in 1/4096 units): the column leans back toward the
// bottom of the field, and the second column stands one unit further back.
struct PlaceCase {
    int k;
    int col, row, unitsInColumn;
    std::int64_t y;
    std::int64_t dx;
};

class SixUnitPlaceTest : public StanceTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(SixUnitPlaceTest, ColumnsOfFourRowsAcrossTheDepth) {
    std::vector<Unit*> sword;
    for (int i = 0; i < 6; ++i) sword.push_back(&Add(UnitType::ZAZEVOVARO, Formation::Group::MEELEE));
    side->UpdateFormation(false, 1);
    const PlaceCase& c = GetParam();
    const Unit& u = *side->formations1[Formation::Group::MEELEE]->units[static_cast<std::size_t>(c.k)];
    EXPECT_EQ(u.ai->colInFormation, c.col);
    EXPECT_EQ(u.ai->rowInFormation, c.row);
    EXPECT_EQ(u.ai->unitsInColumn, c.unitsInColumn);
    EXPECT_EQ(WaypointY(u), c.y);
    EXPECT_EQ(Q64(u.ai->formationY), c.y);
    EXPECT_FLOAT_EQ(u.ai->formationY, Team::GetYPositionFromRow(c.row, c.unitsInColumn));
    EXPECT_EQ(WaypointX(u), kDefendLine - kGeneralsGap + c.dx);
    EXPECT_EQ(u.ai->isAtFrontOfFormation, c.col == 0);
    const Unit* follow = c.col > 0 ? side->formations1[Formation::Group::MEELEE]->units[static_cast<std::size_t>(c.k - 4)]
                                   : nullptr;
    EXPECT_EQ(u.ai->unitToFollowInFormation, follow);
}

INSTANTIATE_TEST_SUITE_P(Layout, SixUnitPlaceTest,
                         ::testing::Values(PlaceCase{0, 0, 0, 4, -10617, 7168}, PlaceCase{1, 0, 1, 4, -13169, 5120},
                                           PlaceCase{2, 0, 2, 4, -15721, 3072}, PlaceCase{3, 0, 3, 4, -18273, 1024},
                                           PlaceCase{4, 1, 0, 2, -11893, -4096 + 6144},
                                           PlaceCase{5, 1, 1, 2, -16997, -4096 + 2048}));

// Columns per group: ceil(count / 4); the last column holds the rest (4 when it divides).
struct ColumnCase {
    int count;
    int cols;
    int lastColumnRows;
};

class ColumnCountTest : public StanceTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(ColumnCountTest, LastColumnHoldsTheRest) {
    const ColumnCase& c = GetParam();
    for (int i = 0; i < c.count; ++i) Add(UnitType::RARUZEZE, Formation::Group::MEELEE);
    Unit& caster = Add(UnitType::DORURURU, Formation::Group::CASTERS);
    side->UpdateFormation(false, 1);
    const auto& list = side->formations1[Formation::Group::MEELEE]->units;
    EXPECT_EQ(side->formations1[Formation::Group::MEELEE]->FormationCols(), c.cols);
    EXPECT_EQ(list.back()->ai->unitsInColumn, c.lastColumnRows);
    EXPECT_EQ(list.back()->ai->colInFormation, c.cols - 1);
    // The next group's column numbers continue after this group's.
    EXPECT_EQ(caster.ai->colInFormation, c.cols);
    // ...and it starts cols x 0.9 units further back (a lone unit mid-field leans 1 unit forward).
    EXPECT_EQ(WaypointX(caster), kDefendLine - kGeneralsGap - Q64(static_cast<float>(c.cols) * 0.9f) + 4096);
    EXPECT_EQ(caster.ai->unitToStayBehind, list.back());
}

INSTANTIATE_TEST_SUITE_P(Layout, ColumnCountTest,
                         ::testing::Values(ColumnCase{1, 1, 1}, ColumnCase{3, 1, 3}, ColumnCase{4, 1, 4},
                                           ColumnCase{5, 2, 1}, ColumnCase{8, 2, 4}, ColumnCase{9, 3, 1}));

TEST_F(StanceTest, GroupsGoFrontToBackInFormationOrderWithTheGeneralsGap) {
    Unit& miner = Add(UnitType::MINER, Formation::Group::MINERS);
    Unit& giant = Add(UnitType::GIANT, Formation::Group::GIANTS);
    Unit& ghoul = Add(UnitType::ZOMBIE, Formation::Group::GHOULS);
    side->UpdateFormation(false, 1);
    // GHOULS, then the (empty) GENERALS group's 0.9 gap plus the ghoul column, then GIANTS.
    EXPECT_EQ(WaypointX(ghoul), kDefendLine + 4096);
    EXPECT_EQ(WaypointX(giant), kDefendLine + 4096 - 3686 - 3686);
    EXPECT_EQ(giant.ai->colInFormation, 1);
    EXPECT_EQ(WaypointX(miner), kDefendLine + 4096 - 3 * 3686);
    // Only the group right in front counts: the empty archers' group leaves none.
    EXPECT_EQ(miner.ai->unitToStayBehind, nullptr);
    EXPECT_EQ(giant.ai->unitToStayBehind, nullptr);
}

TEST_F(StanceTest, AfterAnArcherGeneralLaterGroupsStandTwoUnitsBack) {
    Unit& before = Add(UnitType::ZAZEVOVARO, Formation::Group::MEELEE);
    side->UpdateFormation(false, 1);
    const std::int64_t without = WaypointX(before);

    Unit& general = Add(UnitType::ZOZODO, Formation::Group::GENERALS);
    side->UpdateFormation(false, 1);
    // The general itself stands one unit back at mid-depth.
    EXPECT_EQ(WaypointX(general), kDefendLine + 4096 - 4096);
    EXPECT_EQ(WaypointY(general), BattlefieldPresenter::top + (BattlefieldPresenter::bot - BattlefieldPresenter::top) / 2);
    // The sword group: one general column further back, and 2 units more.
    EXPECT_EQ(WaypointX(before), without - 3686 - 8192);
}

TEST_F(StanceTest, TeamPlayerTwoStandsHalfAUnitAhead) {
    Unit& one = Add(UnitType::ARCHER, Formation::Group::ARCHERS, 1);
    Unit& two = Add(UnitType::ARCHER, Formation::Group::ARCHERS, 2);
    side->UpdateFormation(false, 1);
    side->UpdateFormation(false, 2);
    EXPECT_EQ(WaypointX(two) - WaypointX(one), 2048);
    EXPECT_EQ(WaypointY(two), WaypointY(one));
}

TEST_F(StanceTest, GoalLinesByEachUnitsOwnStance) {
    Unit& defender = Add(UnitType::ZAZEVOVARO, Formation::Group::MEELEE);
    Unit& garrisoned = Add(UnitType::ARCHER, Formation::Group::ARCHERS);
    garrisoned.stance = Team::Stance::GARRISON;
    side->UpdateFormation(false, 1);
    EXPECT_EQ(WaypointX(defender), kDefendLine - kGeneralsGap + 4096);
    // Five units behind the own wall (x 12), after the first group's columns.
    EXPECT_EQ(WaypointX(garrisoned), 12 * 4096 - 20480 - 3686 - 3686 + 4096);
}

// The attack goal: the enemy army's mean position, unless it stands less than 8 units in
// front of its wall; then 4 units in front of the wall.
struct AttackGoalCase {
    float enemyAverage;
    float goal;
};

class AttackGoalTest : public StanceTest, public ::testing::WithParamInterface<AttackGoalCase> {};

TEST_P(AttackGoalTest, EnemyAverageOrFourInFrontOfTheWall) {
    side->stance = Team::Stance::ATTACK;
    enemy->averageMilitaryPositionX = GetParam().enemyAverage;
    Unit& u = Add(UnitType::ZAZEVOVARO, Formation::Group::MEELEE);
    u.stance = Team::Stance::ATTACK;
    EXPECT_FLOAT_EQ(side->GetFormationPositionX(1, &u), GetParam().goal);
    // Not attacking (unit and player): the defend line.
    side->stance = Team::Stance::DEFEND;
    u.stance = Team::Stance::DEFEND;
    EXPECT_FLOAT_EQ(side->GetFormationPositionX(1, &u), 26.5f);
}

INSTANTIATE_TEST_SUITE_P(Goals, AttackGoalTest,
                         ::testing::Values(AttackGoalCase{20.0f, 20.0f}, AttackGoalCase{32.0f, 32.0f},
                                           AttackGoalCase{32.5f, 36.0f}, AttackGoalCase{39.0f, 36.0f}));

TEST_F(StanceTest, WholeArmyOrderMovesEveryUnitOfThatPlayerAndTheSide) {
    Unit& a = Add(UnitType::ZAZEVOVARO, Formation::Group::MEELEE, 1);
    Unit& b = Add(UnitType::ARCHER, Formation::Group::ARCHERS, 1);
    Unit& other = Add(UnitType::ARCHER, Formation::Group::ARCHERS, 2);
    a.isAlone = true;
    int raised = 0;
    side->OnStanceChanged.add([&] { ++raised; });
    world.step(0.5f);

    EXPECT_TRUE(side->Attack(1, {}, true));
    EXPECT_EQ(side->stance, Team::Stance::ATTACK);
    EXPECT_EQ(side->stance2, Team::Stance::DEFEND);
    EXPECT_EQ(raised, 1);
    EXPECT_GT(side->timeOfStanceChange, 0.0f);
    EXPECT_FLOAT_EQ(side->lastPosition, 60.0f);  // the enemy castle
    EXPECT_FLOAT_EQ(side->lastAttackX, 60.0f);
    for (Unit* u : {&a, &b}) {
        EXPECT_EQ(u->stance, Team::Stance::ATTACK);
        EXPECT_FALSE(u->isAlone);
        EXPECT_FLOAT_EQ(u->lastPosition(), 60.0f);
    }
    EXPECT_EQ(other.stance, Team::Stance::DEFEND);

    // Team player 2's order changes the side's stance too, but only that player's units.
    EXPECT_TRUE(side->Garrison(2, {}, true));
    EXPECT_EQ(side->stance, Team::Stance::GARRISON);
    EXPECT_EQ(other.stance, Team::Stance::GARRISON);
    EXPECT_FLOAT_EQ(other.lastPosition(), 10.0f);  // the own castle
    EXPECT_FLOAT_EQ(side->lastPosition2, 10.0f);
    EXPECT_EQ(a.stance, Team::Stance::ATTACK);
    EXPECT_EQ(raised, 2);

    EXPECT_TRUE(side->Defend(1, {}, true));
    EXPECT_FLOAT_EQ(a.lastPosition(), 26.5f);
    EXPECT_EQ(WaypointX(a), kDefendLine - kGeneralsGap + 4096);
}

TEST_F(StanceTest, ChosenKindsLeaveTheSideStanceAndTheOthersAlone) {
    Unit& sword = Add(UnitType::ZAZEVOVARO, Formation::Group::MEELEE);
    Unit& archer = Add(UnitType::ARCHER, Formation::Group::ARCHERS);
    auto& ui = world.createObject("ui").addComponent<UserInterface>();
    int raised = 0;
    side->OnStanceChanged.add([&] { ++raised; });

    EXPECT_TRUE(side->Attack(1, {UnitType::ARCHER}, false));
    EXPECT_EQ(archer.stance, Team::Stance::ATTACK);
    EXPECT_FLOAT_EQ(archer.lastPosition(), 60.0f);
    EXPECT_EQ(sword.stance, Team::Stance::DEFEND);
    EXPECT_EQ(side->stance, Team::Stance::DEFEND);
    EXPECT_EQ(raised, 0);
    EXPECT_FLOAT_EQ(side->timeOfStanceChange, 0.0f);
    // The own side's interface remembers the last unit so changed.
    EXPECT_EQ(ui.lastUnitStanceType, UnitType::ARCHER);
    EXPECT_EQ(ui.lastUnitStance, Team::Stance::ATTACK);

    EXPECT_TRUE(side->Garrison(1, {UnitType::ZAZEVOVARO}, false));
    EXPECT_EQ(sword.stance, Team::Stance::GARRISON);
    EXPECT_FLOAT_EQ(sword.lastPosition(), 10.0f);
    EXPECT_EQ(ui.lastUnitStanceType, UnitType::ZAZEVOVARO);
    EXPECT_EQ(side->stance, Team::Stance::DEFEND);

    // The whole-army order resets the interface's per-kind memory.
    side->Defend(1, {}, true);
    EXPECT_EQ(ui.lastUnitStanceType, UnitType::NONE);
}

TEST_F(StanceTest, NoKindsOnlyLaysTheFormationOutAgain) {
    Unit& u = Add(UnitType::ZAZEVOVARO, Formation::Group::MEELEE);
    int raised = 0;
    side->OnStanceChanged.add([&] { ++raised; });
    world.step(0.5f);
    EXPECT_TRUE(side->Attack(1, {}, false));
    EXPECT_EQ(side->stance, Team::Stance::DEFEND);
    EXPECT_EQ(u.stance, Team::Stance::DEFEND);
    EXPECT_EQ(raised, 0);
    EXPECT_GT(side->lastFormationUpdate, 0.0f);
    EXPECT_EQ(WaypointX(u), kDefendLine - kGeneralsGap + 4096);
}

TEST_F(StanceTest, TowerRuleHoldsTheArmyAtTheCentreTower) {
    auto& tower = world.createObject("tower").addComponent<Tower>();
    tower.transform().setPosition({35.0f, -3.5f, 0.0f});
    side->tower = &tower;
    Unit& u = Add(UnitType::ZAZEVOVARO, Formation::Group::MEELEE);

    // Not yet past the tower and not attacking: the attack goes to the tower first.
    side->Attack(1, {}, true);
    EXPECT_TRUE(u.isCenter);
    EXPECT_FLOAT_EQ(side->lastPosition, 35.0f);
    EXPECT_FLOAT_EQ(u.lastPosition(), 35.0f);
    EXPECT_EQ(WaypointX(u), Q64(35.0f) - 6144 - kGeneralsGap + 4096);
    // Already attacking: on to the enemy.
    side->Attack(1, {}, true);
    EXPECT_FALSE(u.isCenter);
    EXPECT_FLOAT_EQ(side->lastPosition, 60.0f);
    // Defending from beyond the tower while attacking: hold at the tower.
    side->Defend(1, {}, true);
    EXPECT_TRUE(u.isCenter);
    EXPECT_FLOAT_EQ(side->lastPosition, 35.0f);
    // Defending again (no longer attacking): back to the defend line.
    side->Defend(1, {}, true);
    EXPECT_FALSE(u.isCenter);
    EXPECT_FLOAT_EQ(u.lastPosition(), 26.5f);
    // Garrison never uses the tower.
    side->stance = Team::Stance::ATTACK;
    side->Garrison(1, {}, true);
    EXPECT_FALSE(u.isCenter);
}

TEST_F(StanceTest, ChosenKindsTowerRuleDecidedByTheFirstUnitNotAlone) {
    auto& tower = world.createObject("tower").addComponent<Tower>();
    tower.transform().setPosition({35.0f, -3.5f, 0.0f});
    side->tower = &tower;
    Unit& alone = Add(UnitType::ARCHER, Formation::Group::ARCHERS);
    Unit& second = Add(UnitType::ARCHER, Formation::Group::ARCHERS);
    alone.isAlone = true;
    alone.stance = Team::Stance::ATTACK;  // would say "no tower" on its own
    second.lastPosition(35.0f);            // exactly at the tower counts as not passed
    side->Attack(1, {UnitType::ARCHER}, false);
    EXPECT_TRUE(alone.isCenter);
    EXPECT_TRUE(second.isCenter);
    EXPECT_FALSE(alone.isAlone);
    EXPECT_FLOAT_EQ(alone.lastPosition(), 35.0f);
}

TEST_F(StanceTest, OrderLetsGoOfTheSteeredUnitWhenTheControllerShows) {
    auto& gc = world.createObject("gc").addComponent<GameController>();
    gc.FriendlyTeam = side.get();
    gc.EnemyTeam = enemy.get();
    world.createObject("ui").addComponent<UserInterface>();
    Unit& u = Add(UnitType::ZAZEVOVARO, Formation::Group::MEELEE);
    Unit& v = Add(UnitType::ARCHER, Formation::Group::ARCHERS, 2);

    // Offline on a plain early campaign level the controller is hidden: the unit stays.
    side->UnitSelected(&u);
    side->Attack(1, {}, true);
    EXPECT_EQ(side->UnitSelected(), &u);

    MatchManager::instance().isOnMatch = true;
    side->Defend(1, {}, true);
    EXPECT_EQ(side->UnitSelected(), nullptr);
    // Another team player's order lets go of that player's unit directly.
    side->UnitSelected2(&v);
    side->Garrison(2, {}, true);
    EXPECT_EQ(side->UnitSelected2(), nullptr);
    // Orders to chosen kinds keep the selection.
    side->UnitSelected(&u);
    side->Attack(1, {UnitType::ZAZEVOVARO}, false);
    EXPECT_EQ(side->UnitSelected(), &u);
    gc.FriendlyTeam = gc.EnemyTeam = nullptr;
}

TEST_F(StanceTest, UnknownTeamPlayerIsRefusedWithoutChange) {
    Unit& u = Add(UnitType::ZAZEVOVARO, Formation::Group::MEELEE);
    for (std::int32_t id : {0, 3, -1}) {
        EXPECT_FALSE(side->Attack(id, {}, true));
        EXPECT_FALSE(side->Garrison(id, {UnitType::ZAZEVOVARO}, false));
    }
    EXPECT_EQ(side->stance, Team::Stance::DEFEND);
    EXPECT_EQ(u.stance, Team::Stance::DEFEND);
    EXPECT_FLOAT_EQ(side->lastPosition2, 26.5f);
}

TEST_F(StanceTest, GarrisonPointAndRowHelpers) {
    const engine::Vec3 g = side->GetGarrisonPosition();
    EXPECT_FLOAT_EQ(g.x, 9.0f);
    EXPECT_FLOAT_EQ(enemy->GetGarrisonPosition().x, 61.0f);
    EXPECT_EQ(Team::GetYPositionFromRow(2, 0), 0.0f);
    EXPECT_FLOAT_EQ(Team::GapIfGeneral(true), 0.9f);
    EXPECT_EQ(Team::GapIfGeneral(false), 0.0f);
    Unit& u = Add(UnitType::ZAZEVOVARO, Formation::Group::MEELEE);
    // At the bottom edge no slant; at the top edge the full 2 units, toward the front.
    EXPECT_NEAR(side->GetXOffsetFromY(0.0f, BattlefieldPresenter::BattlefieldBottom, &u), 0.0f, 1e-3f);
    EXPECT_NEAR(side->GetXOffsetFromY(0.0f, BattlefieldPresenter::BattlefieldTop, &u), 2.0f, 2e-3f);
    EXPECT_NEAR(enemy->GetXOffsetFromY(0.0f, BattlefieldPresenter::BattlefieldTop, &u), -2.0f, 2e-3f);
}

}  // namespace
