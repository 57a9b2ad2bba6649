// A side's data model: defaults, gold and population events, counts and cost factors.
#include "battle/core/team/team.h"

#include <vector>

#include <gtest/gtest.h>

#include <filesystem>

#include "battle/control/level.h"
#include "battle/core/structures/statue.h"
#include "platform/prefs/prefs_database.h"
#include "platform/prefs/preferences_store.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

using namespace ardenfall;

namespace {

// Each test gets a fresh world and settings. The side takes a pointer to vars, so tests that need
// overrides or flags fill vars in before they construct the Team. The Team is a local of the test
// body and is therefore destroyed before both members.
class TeamTest : public ::testing::Test {
protected:
    engine::World world;
    TeamVariables vars;
};

TEST_F(TeamTest, NewSideDefaults) {
    Team t(nullptr, nullptr, 1, nullptr, &vars, nullptr);
    EXPECT_EQ(t.Gold(), 500);
    EXPECT_EQ(t.Gold2(), 0);
    EXPECT_EQ(t.Population(), 0);
    EXPECT_EQ(t.Population2(), 0);
    EXPECT_EQ(t.stance, Team::Stance::DEFEND);
    EXPECT_EQ(t.stance2, Team::Stance::DEFEND);
    EXPECT_EQ(t.lastTeamDamagedTime, -524288.0f);
    EXPECT_EQ(t.numberOfUnitsInBuildQueues.size(), 70u);  // every kind, 0..67, NONE and CASTLE_ARCHER
    for (const auto& [kind, count] : t.numberOfUnitsInBuildQueues) EXPECT_EQ(count, 0);
    // The second player's map starts without entries, so the lookup on the next line has to give 0
    // for a kind that has no key.
    EXPECT_TRUE(t.numberOfUnitsInBuildQueues2.empty());
    EXPECT_EQ(t.NumberOfUnitsInBuildQueue(UnitType::GIANT, 2), 0);
    EXPECT_EQ(t.formations.size(), 8u);
    EXPECT_EQ(t.formations2.size(), 8u);
    EXPECT_EQ(t.castleArchers, nullptr);
    EXPECT_EQ(t.createNewMineByMatchGoldRushGold[3], 1600);
    // Without a castle the defend line is 16.5 units in front of x 0.
    EXPECT_FLOAT_EQ(t.lastPosition, 67584.0f / 4096.0f);
    Team enemy(nullptr, nullptr, -1, nullptr, &vars, nullptr);
    // Direction -1 mirrors the line: 67584 / 4096 = 16.5, so this side defends at -16.5.
    EXPECT_FLOAT_EQ(enemy.lastPosition2, -67584.0f / 4096.0f);
}

TEST_F(TeamTest, PlayerIdOneSelectsTheFirstFieldAnyOtherTheSecond) {
    Team t(nullptr, nullptr, 1, nullptr, &vars, nullptr);
    // The two fields get different values so that each result shows which one was read. Ids are
    // not range-checked here: 0 and 3 both read the second player's 3.
    t.population = 7;
    t.population2 = 3;
    EXPECT_EQ(t.GetPopulation(1), 7);
    EXPECT_EQ(t.GetPopulation(0), 3);
    EXPECT_EQ(t.GetPopulation(2), 3);
    EXPECT_EQ(t.GetPopulation(3), 3);
}

TEST_F(TeamTest, GoldSettersRaiseEventsAndOnlyGainsCountInAllGold) {
    Team t(nullptr, nullptr, 1, nullptr, &vars, nullptr);
    std::vector<int> seen, seen2;
    t.GoldChanged.add([&](int v) { seen.push_back(v); });
    t.GoldChanged2.add([&](int v) { seen2.push_back(v); });
    // Gold starts at 500, so this is a drop of 400 and adds nothing to allGold. The later rise
    // from 100 to 250 adds 150.
    t.Gold(100);
    const int afterDrop = t.allGold;
    EXPECT_EQ(afterDrop, 0);
    t.Gold(250);
    EXPECT_EQ(t.allGold, 150);
    t.Gold(100);
    EXPECT_EQ(t.allGold, 150);
    // Setting the same amount again still raises the event, which is why 100 appears twice at the
    // end of the list.
    t.Gold(100);
    EXPECT_EQ(seen, (std::vector<int>{100, 250, 100, 100}));
    t.Gold2(40);
    EXPECT_EQ(t.allGold, 190);  // both players add to the same total
    EXPECT_EQ(seen2, (std::vector<int>{40}));
    // Direct writes (the build queues) raise nothing.
    t.gold = 5;
    EXPECT_EQ(seen.size(), 4u);

    std::vector<int> pop;
    t.PopulationChanged.add([&](int v) { pop.push_back(v); });
    t.Population(3);
    t.Population2(9);
    // The second player's 9 must not reach this listener, which belongs to the first player's
    // event.
    EXPECT_EQ(pop, (std::vector<int>{3}));
    EXPECT_EQ(t.population2, 9);
}

TEST_F(TeamTest, CostModifiersFromLevelOverrides) {
    UnitOverrides zero;
    zero.unit = UnitType::ARCHER;
    zero.costModifier = 0.0f;
    UnitOverrides giant;
    giant.unit = UnitType::GIANT;
    giant.costModifier = 0.5f;
    // Two entries for one kind do not multiply; the result is this second one. 0.3 * 4096 = 1228.8
    // is cut to 1228, hence the expected 1228 / 4096, slightly under 0.3.
    UnitOverrides giantAgain;
    giantAgain.unit = UnitType::GIANT;
    giantAgain.costModifier = 0.3f;
    UnitOverrides tiny;
    tiny.unit = UnitType::MINER;
    tiny.costModifier = 0.0001f;  // cut to 0, which reads as 1
    vars.customUnits = {zero, giant, giantAgain, tiny};
    Team t(nullptr, nullptr, 1, nullptr, &vars, nullptr);
    // A factor of 0 reads as 1, the same as for a kind with no override.
    EXPECT_EQ(t.CostModifierForUnit(UnitType::ARCHER), 1.0f);
    EXPECT_EQ(t.CostModifierForUnit(UnitType::GIANT), 1228.0f / 4096.0f);
    EXPECT_EQ(t.CostModifierForUnit(UnitType::MINER), 1.0f);
    EXPECT_EQ(t.CostModifierForUnit(UnitType::ZAZEVOVARO), 1.0f);
}

TEST_F(TeamTest, StatueJoinsTheSideButNoPlayerList) {
    engine::Object& o = world.createObject("statue");
    o.transform().setPosition({-20.0f, -3.0f, 0.0f});
    auto& statue = o.addComponent<Statue>();
    vars.hasCastleArchers = true;
    // The position and the archer flag are set before this line because the constructor uses both:
    // mostArrowPosX comes out as the statue's x, and castleArchers is created.
    Team t(nullptr, nullptr, 1, &statue, &vars, nullptr);
    EXPECT_EQ(t.statue, &statue);
    EXPECT_EQ(statue.team, &t);
    ASSERT_EQ(t.units.size(), 1u);
    EXPECT_TRUE(t.unitsTeam1.empty());
    EXPECT_FLOAT_EQ(t.mostArrowPosX, -20.0f);
    EXPECT_NE(t.castleArchers, nullptr);
}

TEST_F(TeamTest, CountsOnlyLivingUnitsOfThePlayersList) {
    Team t(nullptr, nullptr, 1, nullptr, &vars, nullptr);
    auto& a = world.createObject("a").addComponent<Unit>();
    auto& b = world.createObject("b").addComponent<Unit>();
    auto& c = world.createObject("c").addComponent<Unit>();
    a.type = b.type = c.type = UnitType::ARCHER;
    b.health = 0.0001f;  // below 1/4096: dead
    // Only the per-player lists are filled, not t.units, so the counts must come from them. Of the
    // two archers here, just the first is alive.
    t.unitsTeam1 = {&a, &b};
    t.unitsTeam2 = {&c};
    EXPECT_EQ(t.NumberOfUnitsOfType(UnitType::ARCHER, 1), 1);
    EXPECT_EQ(t.NumberOfUnitsOfType(UnitType::ARCHER, 2), 1);
    EXPECT_EQ(t.NumberOfUnitsOfType(UnitType::GIANT, 1), 0);
}

TEST_F(TeamTest, BarricadeWindowOpenOnlyAtMatchTimeZero) {
    Team t(nullptr, nullptr, 1, nullptr, &vars, nullptr);
    EXPECT_TRUE(t.CanCrossBarricades());
    world.step(0.5f);
    EXPECT_FALSE(t.CanCrossBarricades());
}

TEST_F(TeamTest, SharedFirstSkillButton) {
    Team t(nullptr, nullptr, 1, nullptr, &vars, nullptr);
    // The second player's setter writes the flag that the first getter reads, and leaves its own
    // field false.
    t.SkillButtonIsDownp2(true);
    EXPECT_TRUE(t.SkillButtonIsDown());
    EXPECT_FALSE(t._skillButtonIsDownp2);
}

TEST_F(TeamTest, TipShowsOnceThenStaysQuiet) {
    // The process id in the name keeps test processes running at the same time from sharing a
    // database.
    const auto file = std::filesystem::temp_directory_path() / ("tips_" + std::to_string(::getpid()) + ".db");
    // A leftover file could already hold the tip's 1, and the first call would then return false.
    std::filesystem::remove(file);
    {
    // The inner block ends the store's life before the files are deleted below.
    platform::PreferencesStore store(platform::PrefsDatabase::open(file));
    InGameTips::store = &store;
    auto& level = world.createObject("level").addComponent<Level>();
    EXPECT_TRUE(InGameTips::ShowTipOnce("tip_poison"));
    EXPECT_EQ(level.tutorialMessage, "tip_poison");
    EXPECT_FALSE(InGameTips::ShowTipOnce("tip_poison"));
    EXPECT_EQ(store.getInt("tip_poison"), 1);
    // 20 steps of 0.25 s make 5 s, enough to pass the 4 s mark.
    for (int i = 0; i < 20; ++i) world.step(0.25f);  // hidden 4 s later
    EXPECT_EQ(level.tutorialMessage, "");
    // The pointer is static and would outlive the local store, so it is cleared before the block
    // ends.
    InGameTips::store = nullptr;
    }
    // SQLite can keep -wal and -shm files beside the database. Removing a file that does not exist
    // is not an error.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}

}  // namespace
