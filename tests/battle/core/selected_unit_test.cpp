// A general's target chooser: which enemy it goes for first, how up and down move the choice,
// how the list repairs itself when the target dies, and that ties never depend on the order
// the enemy side happens to list its units in.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/units/selected_unit.h"
#include "tests/battle/core/unit_fixture.h"

namespace ardenfall {
namespace {

using testing_support::UnitFixture;

class SelectedUnitTest : public UnitFixture {
protected:
    // A general of the friendly side whose command is never held back by its rate.
    Unit& General() {
        Unit& g = battle.SpawnFriendly(UnitType::KORUVES, {-20.0f, -3.5f, 0.0f});
        g.isGeneral = true;
        if (!g.selectedUnit) {
            g.selectedUnit.reset(new SelectedUnit());
            g.selectedUnit->genreralUnit = &g;
        }
        g.generalCommandSelectTagetRateTime = 0.0f;
        return g;
    }

    // An enemy unit that counts as `kind` in formation group `group`.
    Unit& Enemy(UnitType kind, Formation::Group group, float x) {
        Unit& u = battle.SpawnEnemy(kind, {x, -3.5f, 0.0f});
        u.type = kind;
        u.formationGroup = group;
        return u;
    }
    Unit& Statue(float x) { return Enemy(UnitType::STATUE, Formation::Group::MEELEE, x); }
    Unit& Miner(float x) { return Enemy(UnitType::MINER, Formation::Group::MINERS, x); }
    Unit& Sword(float x) { return Enemy(UnitType::ZAZEVOVARO, Formation::Group::MEELEE, x); }
    Unit& Archer(float x) { return Enemy(UnitType::ARCHER, Formation::Group::ARCHERS, x); }
    Unit& Mage(float x) { return Enemy(UnitType::DORURURU, Formation::Group::CASTERS, x); }
};

TEST_F(SelectedUnitTest, WeightsFollowTheFormationGroups) {
    const struct {
        Formation::Group group;
        std::int32_t weight;
    } cases[] = {
        {Formation::Group::GIANTS, 5},  {Formation::Group::MEELEE, 7},   {Formation::Group::CASTERS, 1},
        {Formation::Group::ARCHERS, 0}, {Formation::Group::MINERS, 3},   {Formation::Group::GENERALS, 8},
        {Formation::Group::HEALERS, 2}, {Formation::Group::GHOULS, 6},   {static_cast<Formation::Group>(42), 100},
    };
    for (const auto& c : cases) EXPECT_EQ(SelectedUnit::GetWeight(c.group), c.weight) << static_cast<int>(c.group);
}

TEST_F(SelectedUnitTest, OnlyMinersAndSwordsmenGiveTheFrontMostMinerEvenOverTheStatue) {
    Unit& general = General();
    Sword(3.0f);
    Miner(5.0f);
    Unit& front = Miner(12.0f);
    Miner(8.0f);
    Sword(20.0f);
    Unit& statue = Statue(30.0f);

    general.selectedUnit->Init();

    // The statue first, then the one kind of the rest that `prior` prefers.
    EXPECT_EQ(general.selectedUnit->GetUnits(&general), (std::vector<Unit*>{&statue, &front}));
    EXPECT_EQ(general.commandSelectTarget, &front);
    EXPECT_TRUE(general.isInCommandSelectTarget);
}

TEST_F(SelectedUnitTest, TheFrontMostArcherIsTheFirstChoice) {
    Unit& general = General();
    Statue(30.0f);
    Mage(18.0f);
    Archer(6.0f);
    Unit& front = Archer(15.0f);
    Sword(25.0f);

    general.selectedUnit->Init();

    EXPECT_EQ(general.commandSelectTarget, &front);
    // Free mode leaves the preferred one at the end of the list.
    ASSERT_EQ(general.selectedUnit->units.size(), 4u);
    EXPECT_EQ(general.selectedUnit->index, 3);
}

TEST_F(SelectedUnitTest, NoEnemiesCommandsNothing) {
    Unit& general = General();
    general.selectedUnit->Init();
    EXPECT_EQ(general.commandSelectTarget, nullptr);
    EXPECT_FALSE(general.isInCommandSelectTarget);
}

TEST_F(SelectedUnitTest, UpAfterAFreeStartDoesNothingAndDownThenUpComesBack) {
    Unit& general = General();
    Unit& statue = Statue(30.0f);
    Unit& mage = Mage(18.0f);
    Unit& archer = Archer(15.0f);
    SelectedUnit& chooser = *general.selectedUnit;
    chooser.Init();
    ASSERT_EQ(general.commandSelectTarget, &archer);

    const struct {
        const char* step;
        Unit* target;
    } steps[] = {{"up", &archer}, {"down", &mage}, {"down", &statue}, {"down", &statue}, {"up", &mage}, {"up", &archer}};
    for (const auto& s : steps) {
        std::string(s.step) == "up" ? chooser.up() : chooser.down();
        EXPECT_EQ(general.commandSelectTarget, s.target) << s.step;
    }
}

TEST_F(SelectedUnitTest, ADeadTargetRebuildsTheListUnsortedAndKeepsToItsKind) {
    Unit& general = General();
    Unit& statue = Statue(30.0f);
    Unit& front = Archer(15.0f);
    Unit& back = Archer(6.0f);
    Miner(9.0f);
    SelectedUnit& chooser = *general.selectedUnit;
    chooser.Init();
    ASSERT_EQ(general.commandSelectTarget, &front);

    front.Kill(false, 1, false, nullptr);
    chooser.Update();
    // Side order: the statue, the archer left, the miner; the general keeps to archers.
    ASSERT_EQ(chooser.units.size(), 3u);
    EXPECT_EQ(chooser.units.front(), &statue);
    EXPECT_EQ(general.commandSelectTarget, &back);
    EXPECT_EQ(chooser.index, 1);

    // No archer left: the first of the list, the statue.
    back.Kill(false, 1, false, nullptr);
    chooser.Update();
    EXPECT_EQ(general.commandSelectTarget, &statue);
    EXPECT_EQ(chooser.index, 0);
}

// Ties: archers at one x and two statues of one weight. Whatever order the enemy side lists
// them in, the general goes for the same unit.
TEST_F(SelectedUnitTest, TiesChooseTheSameTargetInEveryListOrder) {
    Unit& general = General();
    std::vector<Unit*> archers{&Archer(12.0f), &Archer(12.0f), &Archer(12.0f), &Archer(4.0f)};
    std::vector<Unit*> statues{&Statue(30.0f), &Statue(31.0f)};

    struct Case {
        const char* name;
        std::vector<Unit*> units;
    };
    const Case cases[] = {{"archers at one x", archers}, {"statues of one weight", statues}};
    for (const Case& c : cases) {
        std::vector<Unit*> order = c.units;
        std::sort(order.begin(), order.end());
        Unit* chosen = nullptr;
        int orders = 0;
        do {
            battle.enemy->units = order;
            general.GeneralCommandDeSelectTarget();
            general.selectedUnit->Init();
            ASSERT_NE(general.commandSelectTarget, nullptr) << c.name;
            if (!chosen) chosen = general.commandSelectTarget;
            EXPECT_EQ(general.commandSelectTarget, chosen) << c.name << " in order " << orders;
            ++orders;
        } while (std::next_permutation(order.begin(), order.end()));
        EXPECT_GE(orders, 2) << c.name;
    }
}

}  // namespace
}  // namespace ardenfall
