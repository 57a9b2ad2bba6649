// Formation order of a side's units, and the controller's side update order.
#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/root/game_wiring.h"
#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/formation.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/archer/archer.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "online/match_config.h"

using namespace ardenfall;

namespace {

// The world owns the units and f holds plain pointers to them. Members are destroyed in reverse
// order, so f goes before the world its pointers lead into.
class FormationTest : public ::testing::Test {
protected:
    Unit& Make(UnitType type) {
        auto& u = world.createObject("u").addComponent<Unit>();
        u.type = type;
        return u;
    }
    engine::World world;
    Formation f;
};

// Places fill columns of four from the front, so index i and index i + 4 share a row. The giant
// takes index 0 and miners[0] moves from 0 to 4. Then miners[4], which stood there, would have to
// go to 8, past the end, so it is appended at 5.
TEST_F(FormationTest, AddKeepsFormationOrderMovingDisplacedUnitsBackByColumns) {
    std::vector<Unit*> miners;
    for (int i = 0; i < 5; ++i) {
        miners.push_back(&Make(UnitType::MINER));
        f.Add(miners.back());
    }
    Unit& giant = Make(UnitType::GIANT);  // comes before MINER in the order
    f.Add(&giant);
    f.Add(&giant);  // already present
    f.Add(nullptr);
    // Eight Add calls leave six units, because the repeated giant and the null add nothing.
    ASSERT_EQ(f.units.size(), 6u);
    EXPECT_EQ(f.units[0], &giant);
    EXPECT_EQ(f.units[4], miners[0]);  // one column back, same row
    EXPECT_EQ(f.units[5], miners[4]);  // the last displaced one goes to the end
    EXPECT_EQ(f.FormationCols(), 2);
}

// With indexes 0 to 8, removing index 1 pulls u[5] forward from 5 to 1. Index 5 has nobody behind
// it, since 9 is past the end, so that place is erased and u[6] slides into it.
TEST_F(FormationTest, RemoveMovesTheRowForward) {
    std::vector<Unit*> u;
    for (int i = 0; i < 9; ++i) {
        u.push_back(&Make(UnitType::ZAZEVOVARO));
        f.Add(u.back());
    }
    f.Remove(u[1]);
    ASSERT_EQ(f.units.size(), 8u);
    EXPECT_EQ(f.units[1], u[5]);
    EXPECT_EQ(f.units[5], u[6]);  // the emptied place at the row's end closes up
    f.Remove(&Make(UnitType::GIANT));  // absent: nothing
    EXPECT_EQ(f.units.size(), 8u);
    EXPECT_EQ(f.FormationCols(), 2);
}

// A formation built from a list of kinds; cases name its units by their index in that list.
struct FormationCase {
    const char* name;
    std::vector<UnitType> kinds;
    UnitType added;                  // for insertion cases
    // An index into kinds. The insertion cases pass 0 here and never read it, just as the removal
    // cases never read added.
    std::size_t removed;             // for removal cases
    std::vector<int> expected;       // indices into kinds; -1 is the added unit
};

void PrintTo(const FormationCase& c, std::ostream* os) { *os << c.name; }

class FormationTableTest : public FormationTest, public ::testing::WithParamInterface<FormationCase> {
protected:
    // Writes f.units directly instead of calling Add, so a case can start from any layout and a
    // fault in Add cannot spoil a removal case. The returned copy keeps the starting order after
    // f.units changes.
    std::vector<Unit*> Fill(const std::vector<UnitType>& kinds) {
        std::vector<Unit*> made;
        for (UnitType k : kinds) made.push_back(&Make(k));
        f.units = made;  // laid out as given, the order each case starts from
        return made;
    }
    // Turns the formation back into positions of the starting list, so a mismatch prints readable
    // numbers. -2 marks a unit that is neither in the list nor the added one. When added is null,
    // a null place in the formation comes out as -1, which no removal case expects.
    std::vector<int> Indices(const std::vector<Unit*>& made, const Unit* added) const {
        std::vector<int> out;
        for (const Unit* u : f.units) {
            auto it = std::find(made.begin(), made.end(), u);
            out.push_back(u == added ? -1 : it == made.end() ? -2 : static_cast<int>(it - made.begin()));
        }
        return out;
    }
};

using FormationAddTest = FormationTableTest;
using FormationRemoveTest = FormationTableTest;

TEST_P(FormationAddTest, TakesTheFirstLaterKindsPlaceAndPushesTheChainBack) {
    const FormationCase& c = GetParam();
    const std::vector<Unit*> made = Fill(c.kinds);
    Unit& added = Make(c.added);
    f.Add(&added);
    EXPECT_EQ(Indices(made, &added), c.expected);
    f.Add(&added);  // a second time: nothing
    EXPECT_EQ(Indices(made, &added), c.expected);
}

constexpr UnitType Z = UnitType::ZAZEVOVARO, A = UnitType::ARCHER, R = UnitType::RARUZEZE, G = UnitType::GIANT,
                   M = UnitType::MINER, B = UnitType::BOMBER;  // BOMBER has no place in the kind order

// In ChainRunsDownTheRow the giant takes 0, unit 0 moves to 4, unit 4 to 8, and unit 8 would need
// 12, so it is appended at 9. Columns 1 to 3 of each other row stay as they were. A kind without a
// place in the order sorts before the listed ones but behind others like itself, so B lands at 1
// in {B, G}.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FormationAddTest,
    ::testing::Values(FormationCase{"EarlierKindDisplacesToTheEnd", {Z, Z, A}, R, 0, {-1, 1, 2, 0}},
                      FormationCase{"UnlistedKindGoesFirst", {G, Z, M}, B, 0, {-1, 1, 2, 0}},
                      FormationCase{"UnlistedKindAfterUnlistedOnes", {B, G}, B, 0, {0, -1, 1}},
                      FormationCase{"LastKindIsAppended", {G, Z}, M, 0, {0, 1, -1}},
                      FormationCase{"SameKindIsAppended", {Z, Z}, Z, 0, {0, 1, -1}},
                      FormationCase{"IntoAnEmptyFormation", {}, M, 0, {-1}},
                      FormationCase{"ChainRunsDownTheRow", {M, M, M, M, M, M, M, M, M}, G, 0,
                                    {-1, 1, 2, 3, 0, 5, 6, 7, 4, 8}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(FormationRemoveTest, TheRowBehindMovesOneColumnForward) {
    const FormationCase& c = GetParam();
    const std::vector<Unit*> made = Fill(c.kinds);
    f.Remove(made[c.removed]);
    EXPECT_EQ(Indices(made, nullptr), c.expected);
    // Moving a unit forward leaves a hole at its old place; the hole has to be erased, not kept as
    // a null entry.
    EXPECT_EQ(std::count(f.units.begin(), f.units.end(), nullptr), 0);
}

// SecondOfTen traces the chain: 5 moves to 1, 9 moves to 5, and the hole left at 9 is the last
// place, so nothing else shifts. In ThirdOfSeven one move, 6 to 2, is enough. FrontOfThree has no
// index 4 to draw from, so the list simply closes up.
INSTANTIATE_TEST_SUITE_P(
    Places, FormationRemoveTest,
    ::testing::Values(FormationCase{"SecondOfTen", std::vector<UnitType>(10, Z), Z, 1, {0, 5, 2, 3, 4, 9, 6, 7, 8}},
                      FormationCase{"LastOfTen", std::vector<UnitType>(10, Z), Z, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
                      FormationCase{"FrontOfThree", {G, Z, M}, Z, 0, {1, 2}},
                      FormationCase{"ThirdOfSeven", std::vector<UnitType>(7, Z), Z, 2, {0, 1, 6, 3, 4, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the number of entries matters for the columns, so null places will do: 5 / 4 rounds up to 2
// and 9 / 4 to 3. Update then runs with the nine nulls of the last size still in the list.
TEST_F(FormationTest, ColumnsRoundUpAndUpdateClearsTheGeneralsCount) {
    const std::pair<int, int> sizes[] = {{0, 0}, {1, 1}, {4, 1}, {5, 2}, {9, 3}};
    for (auto [n, cols] : sizes) {
        f.units.assign(static_cast<std::size_t>(n), nullptr);
        EXPECT_EQ(f.FormationCols(), cols) << n << " units";
    }
    f.generalUpdateTimes = 3;
    f.Update();
    EXPECT_EQ(f.generalUpdateTimes, 0);
}

// The same archer is measured twice, so the flag alone accounts for the change from 2.0 to 1.0.
TEST(FormationOffsetTest, CastleArchersStandCloser) {
    engine::World world;
    auto& a = world.createObject("a").addComponent<Archer>();
    EXPECT_EQ(Formation::GetFormationXOffset(&a), 2.0f);
    a.isCastleArcher = true;
    EXPECT_EQ(Formation::GetFormationXOffset(&a), 1.0f);
}

TEST(GameControllerTest, InitedNeedsTheStatuesTheLevelKindNeeds) {
    engine::World world;
    auto& gc = world.createObject("gc").addComponent<GameController>();
    Level::TeamVariables vars;
    auto& statue = world.createObject("s").addComponent<Statue>();
    // The friendly side has no statue and the enemy side has one. That is enough for ATTACK and
    // too little for DEFENCE and the standard level, while SANDBOX asks for neither.
    Team friendly(nullptr, nullptr, 1, nullptr, &vars, nullptr);
    Team enemy(nullptr, nullptr, -1, &statue, &vars, nullptr);
    gc.FriendlyTeam = &friendly;
    gc.EnemyTeam = &enemy;
    gc.hasSetup = true;
    EXPECT_FALSE(gc.inited());  // no level
    auto& level = world.createObject("level").addComponent<Level>();
    EXPECT_FALSE(gc.inited());  // a standard level needs both statues
    level.levelType = Level::LEVEL_TYPE::ATTACK;
    EXPECT_TRUE(gc.inited());
    level.levelType = Level::LEVEL_TYPE::DEFENCE;
    EXPECT_FALSE(gc.inited());
    level.levelType = Level::LEVEL_TYPE::SANDBOX;
    EXPECT_TRUE(gc.inited());

    auto& mm = MatchManager::instance();
    mm.isOnMatch = true;
    InstallGameWiring();  // the rule set comes from MatchConfig through the game's match transport
    MatchConfig::instance().levelMode = LevelMode::GOLD_RUSH;
    gc.canStart = true;
    // UpdateLogic and FixedUpdateLogic run in this order, as in a frame of the match; afterwards
    // both sides carry the gold rush goal of 14.
    gc.UpdateLogic();
    gc.FixedUpdateLogic();
    EXPECT_EQ(friendly.maxWincondition, 14);
    EXPECT_EQ(enemy.maxWincondition, 14);
    // The match manager and the match config are shared by the whole process, so both are put back
    // for the tests that follow. The checks above are EXPECTs, which do not leave the test, so
    // this runs even when one fails.
    mm.isOnMatch = false;
    MatchConfig::instance().levelMode = LevelMode::NORMAL;
}

// Notes the side of each unit whose AI steps, in the order they step.
class OrderAi : public Ai {
public:
    OrderAi(Unit* u, std::vector<int>* steps) : Ai(u), steps_(steps) {}
    // Replaces the whole AI step by one entry, 1 for the friendly side and -1 for the enemy. The
    // unit must have its team set before the first step.
    void Update() override { steps_->push_back(unit->team->direction); }

private:
    std::vector<int>* steps_;
};

// Neither side may always act first: on odd frames the enemy side steps first, on even
// frames the friendly side, the same on every device.
TEST(GameControllerTest, SidesStepInAnOrderThatAlternatesWithTheFrame) {
    engine::World world;
    auto& gc = world.createObject("gc").addComponent<GameController>();
    auto& level = world.createObject("level").addComponent<Level>();
    level.levelType = Level::LEVEL_TYPE::SANDBOX;
    Level::TeamVariables vars;
    Team friendly(nullptr, nullptr, 1, nullptr, &vars, nullptr);
    Team enemy(nullptr, nullptr, -1, nullptr, &vars, nullptr);
    friendly.enemyTeam = &enemy;
    enemy.enemyTeam = &friendly;
    gc.FriendlyTeam = &friendly;
    gc.EnemyTeam = &enemy;
    gc.hasSetup = true;
    gc.canStart = true;
    gc.frameid = 0;  // the process's battle may keep a count from a test before
    std::vector<int> steps;
    // One unit per side is enough: every frame then yields exactly two entries, and their order is
    // the order of the sides.
    for (Team* side : {&friendly, &enemy}) {
        side->stance = side->stance2 = Team::Stance::GARRISON;
        auto& u = world.createObject("u").addComponent<Unit>();
        u.team = side;
        u.ai = std::unique_ptr<Ai>(std::make_unique<OrderAi>(&u, &steps));
        side->units.push_back(&u);
    }
    for (int frame = 1; frame <= 4; ++frame) {
        gc.UpdateLogic();
        ASSERT_EQ(gc.frameid, frame);
        // Cleared after UpdateLogic, so that only steps taken inside FixedUpdateLogic are
        // compared.
        steps.clear();
        gc.FixedUpdateLogic();
        // Frames 1 and 3 expect {-1, 1}, enemy first; frames 2 and 4 expect {1, -1}.
        const std::vector<int> expected = frame % 2 ? std::vector<int>{-1, 1} : std::vector<int>{1, -1};
        EXPECT_EQ(steps, expected) << "frame " << frame;
    }
    // The teams are locals declared after the world and die before it, so the controller must not
    // keep pointers to them.
    gc.FriendlyTeam = gc.EnemyTeam = nullptr;
}

}  // namespace
