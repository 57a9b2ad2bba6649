// The battle's hooks into the layers above it: with the inert ones a battle runs as if no
// interface, HUD or saved progress existed; installed ones are all the battle reaches.
#include "battle/core/battle_hooks.h"

#include <vector>

#include <gtest/gtest.h>

#include "app/root/game_battle_hooks.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/team/stance_memory.h"
#include "tests/battle/core/battle_harness.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using namespace ardenfall::testing_support;

namespace {

// Installs hooks for the life of the object; the ones before come back after.
class HooksScope {
public:
    explicit HooksScope(BattleHooks* hooks) : previous_(&Hooks()) { InstallBattleHooks(hooks); }
    ~HooksScope() { InstallBattleHooks(previous_); }
    HooksScope(const HooksScope&) = delete;
    HooksScope& operator=(const HooksScope&) = delete;

private:
    BattleHooks* previous_;
};

// A battle interface that is nothing but a record: no UserInterface behind it.
class InterfaceRecord : public BattleHooks {
public:
    bool HasInterface() const override { return true; }
    bool ShowsUnitController() const override { return true; }
    Unit* SteeredUnit() const override { return steered.empty() ? nullptr : steered.back(); }
    void SteerUnit(Unit* unit) override { steered.push_back(unit); }
    StanceMemory* Stances() override { return &memory; }

    std::vector<Unit*> steered;
    StanceMemory memory;
};

BattleOutcome RunMatch() {
    HeadlessBattle b(BattleMode::Match, 7, 4);
    EXPECT_NE(b.ui, nullptr);
    // Twelve minutes: without an interface's steps (walls, ties) the fight lasts longer.
    return b.Run(20 * 60 * 12);
}

// The headless battle makes an interface object, but the battle sees only what the hooks
// show: with the inert ones its units skip the interface's steps, and the match still runs
// to a fallen statue, the same frame by frame.
TEST(BattleHooksTest, TheInertHooksLeaveAMatchRunningWithoutAnInterface) {
    GameBattleHooks game;
    BattleOutcome withInterface;
    {
        HooksScope installed(&game);
        withInterface = RunMatch();
    }
    HooksScope inert(nullptr);
    const BattleOutcome first = RunMatch();
    const BattleOutcome second = RunMatch();
    ASSERT_NE(first.loserDirection, 0) << "no statue fell in " << first.frames << " logic frames";
    EXPECT_EQ(first.hashes, second.hashes);
    EXPECT_NE(first.hashes, withInterface.hashes);
}

// The local player's commands steer through the hooks: choosing a unit selects it there,
// another device's choice does not, and the whole army's order lets the steered unit go
// and clears the per-kind stance memory that a kind's order wrote.
TEST(BattleHooksTest, FrameCommandsAndStanceOrdersReachTheInstalledInterface) {
    InterfaceRecord record;
    HooksScope installed(&record);
    UnitBattle battle(BattleMode::Match);
    battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    Unit& chosen = battle.SpawnFriendly(UnitType::ARCHER, {-12.0f, -3.5f, 0.0f});
    battle.SpawnEnemy(UnitType::ZAZEVOVARO);

    MatchHandle::GameHandle(R"({"HandType":4,"Role":1})");
    EXPECT_EQ(record.steered, (std::vector<Unit*>{&chosen}));
    MatchHandle::GameHandle(R"({"HandType":4,"Role":0,"Team":-1,"teamPlayerId":1})");
    EXPECT_EQ(record.steered, (std::vector<Unit*>{&chosen}));

    EXPECT_TRUE(battle.friendly->Attack(1, {UnitType::ARCHER}, false));
    EXPECT_EQ(record.memory.lastUnitStanceType, UnitType::ARCHER);
    EXPECT_EQ(record.memory.lastUnitStance, Team::Stance::ATTACK);
    // The other side's orders are not this device's stance controls.
    EXPECT_TRUE(battle.enemy->Garrison(1, {UnitType::ZAZEVOVARO}, false));
    EXPECT_EQ(record.memory.lastUnitStanceType, UnitType::ARCHER);

    MatchHandle::GameHandle(R"({"HandType":3,"State":1})");
    EXPECT_EQ(record.steered, (std::vector<Unit*>{&chosen, nullptr}));
    EXPECT_EQ(record.memory.lastUnitStanceType, UnitType::NONE);
}

}  // namespace
