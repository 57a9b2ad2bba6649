// The DERAROV's rally (stand in) on a headless battle: who joins, the block of columns of four
// with held spears in front, the general kept on its line 1.5 units ahead, no stun during the
// rally, its clock, and the steered general's skill button in a match.
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/team.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/raruzeze/raruzeze.h"
#include "tests/battle/core/recording_hooks.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::BothModesName;
using testing_support::kBothModes;
using testing_support::UnitBattle;
using testing_support::UpgradeLevelHooks;

namespace {

// Spawns DERAROV generals and spear fighters, calls StandIn on a general and reads what that
// leaves on the units: leader, column and place, status layer and lastStandInTime. The fighters
// are held with their AI disabled, so they do not act on their own during a check. The attack
// range, the general's line and the clock are updated by logic steps, so those checks first run
// frames or call FixedUpdateLogic. Spawn order matters, because fighters join and take their
// places in the side's list order.
constexpr float kGround = -3.5f;

// Generals and the plain, golden and elite fighters share this class. Throwing ends the test with
// a clear message instead of a null dereference later.
Raruzeze& AsSpear(Unit& u) {
    auto* r = dynamic_cast<Raruzeze*>(&u);
    if (!r) throw std::runtime_error("not a spear fighter");
    return *r;
}

void Hold(Unit& u) {
    u.IsAiDisabled(true);
    u.stance = Team::Stance::ATTACK;
}


// A battle a little into its clock, so the first rally is ready.
void Advance(UnitBattle& b, int steps) {
    // The same number of steps covers different times: a match frame is about 1/20 s (301 make
    // about 15 s below), an offline step 1/50 s. Two steps are thus about 0.1 s or 0.04 s, and
    // either is enough, since a first rally needs just a clock past zero.
    if (b.onMatch()) {
        b.LogicFrames(steps);
    } else {
        b.Frames(steps, 1.0f / 50.0f);
    }
}

// Throws through AsSpear if the kind is not a spear fighter. The unit comes back already held.
Raruzeze& SpawnSpear(UnitBattle& b, UnitType kind, Team& side, float x) {
    Raruzeze& r = AsSpear(b.Spawn(kind, side, {x, kGround, 0.0f}));
    Hold(r);
    return r;
}

// --- the block: 6 free fighters make columns 4 + 2, held spears in front ---

struct Place {
    bool thrown;
    // Column 0 is the front. The index counts within one column, so each column starts again at 0.
    std::int32_t col, index;
};

class RallyBlock : public ::testing::TestWithParam<BattleMode> {};

// With fighters 1 and 4 (from 0) having thrown, the held ones 0, 2, 3 and 5 fill column 0 at
// places 0 to 3, and the two without spears take column 1 at places 0 and 1.
TEST_P(RallyBlock, SixFightersMakeColumnsOfFourAndTwoWithHeldSpearsInFront) {
    UpgradeLevelHooks hooks;
    hooks.levels = {{"derarov_command", 2}};  // leads 4 + 2
    UnitBattle battle(GetParam());
    // Both sides' players get the same levels, and this comes before the general is spawned,
    // because its command is checked straight after the spawn.
    for (std::int32_t side : {1, -1}) MatchManager::instance().players.Slot(side, 1).upgrades = hooks.levels;
    Advance(battle, 2);
    Raruzeze& g = SpawnSpear(battle, UnitType::DERAROV, *battle.friendly, -10.0f);
    ASSERT_EQ(g.generalLeadNums, 6);
    // Spawning the general is enough to turn this on; no rally has been called yet.
    EXPECT_TRUE(battle.friendly->enableDerarovTrainRaruzeze);

    // In the side's list order; the second and fifth have thrown their spears.
    const std::vector<Place> expected = {{false, 0, 0}, {true, 1, 0}, {false, 0, 1},
                                         {false, 0, 2}, {true, 1, 1}, {false, 0, 3}};
    std::vector<Raruzeze*> led;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        led.push_back(&SpawnSpear(battle, UnitType::RARUZEZE, *battle.friendly, -12.0f - static_cast<float>(i)));
        // Must be set before StandIn, which sorts the fighters into columns by it.
        led.back()->hasThrownSpear = expected[i].thrown;
    }
    ASSERT_TRUE(g.CanStandIn());
    g.StandIn();
    EXPECT_TRUE(g.IsInStandIn());
    EXPECT_TRUE(g.IsInDerarovStandIn());
    EXPECT_FALSE(g.CanRun()) << "the general stands while it calls the rally";
    // The rally just called has restarted the clock, so a second one is refused.
    EXPECT_FALSE(g.CanStandIn());
    ASSERT_EQ(g.generalLeadList.size(), expected.size());
    // The rally point is compared as fixed-point integers, so the fighters' copies must match
    // exactly and not just nearly.
    const FixedPoint::VInt3 point(g.Position());
    for (std::size_t i = 0; i < led.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(led[i]->leader, &g);
        EXPECT_TRUE(led[i]->IsInStandIn());
        EXPECT_EQ(led[i]->standinCol, expected[i].col);
        EXPECT_EQ(led[i]->indexInCol, expected[i].index);
        EXPECT_EQ(led[i]->StandInPoint.x, point.x);
        // Deeper columns reach over the front row.
        led[i]->FixedUpdateLogic();
        // Column 0 keeps its own range (× 1) and column 1 gets twice that (× 2). The range changes
        // in the logic step above, not in StandIn itself.
        EXPECT_FLOAT_EQ(led[i]->attackRange, led[i]->originalAttackRage * static_cast<float>(expected[i].col + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, RallyBlock, ::testing::ValuesIn(kBothModes),
                         BothModesName);

// --- who joins ---

TEST(RallyJoin, OnlyTheFirstFreePlainFightersJoinUpToTheGeneralsCommand) {
    UnitBattle battle(BattleMode::Match);
    battle.LogicFrames(2);
    // Both generals first: a general spawned later would take the fighters already there.
    Raruzeze& g = SpawnSpear(battle, UnitType::DERAROV, *battle.friendly, -10.0f);
    // Four is the command without upgrades, and the expected list below depends on it.
    ASSERT_EQ(g.generalLeadNums, 4);
    Raruzeze& other = SpawnSpear(battle, UnitType::DERAROV, *battle.friendly, -20.0f);
    Raruzeze& gold = SpawnSpear(battle, UnitType::RARUZEZE_GOLD, *battle.friendly, -11.0f);
    Raruzeze& elite = SpawnSpear(battle, UnitType::RARUZEZE_ELITE, *battle.friendly, -11.5f);
    std::vector<Raruzeze*> plain;
    for (int i = 0; i < 5; ++i) plain.push_back(&SpawnSpear(battle, UnitType::RARUZEZE, *battle.friendly, -12.0f - i));
    // One is led already, by the other general: it still joins.
    plain[1]->leader = &other;
    // Leadership is kept in two places, the fighter's leader and the general's list, so the setup
    // fills in both.
    other.generalLeadList.push_back(plain[1]);
    // One is this general's already: it keeps its place and does not count twice.
    g.generalLeadList.push_back(plain[3]);
    plain[3]->leader = &g;

    // The list already holds plain[3], which leaves three of the four places. Going through the
    // side in order gives them to plain[0], plain[1] and plain[2], and plain[4] finds the list
    // full.
    g.StandIn();
    const std::vector<Unit*> expected = {plain[3], plain[0], plain[1], plain[2]};
    EXPECT_EQ(g.generalLeadList, expected);
    EXPECT_EQ(plain[1]->leader, &g);
    EXPECT_EQ(plain[4]->leader, nullptr) << "the list never grows past the general's command";
    EXPECT_FALSE(plain[4]->IsInStandIn());
    EXPECT_EQ(gold.leader, nullptr) << "golden fighters never join";
    EXPECT_EQ(elite.leader, nullptr);
    // The led units of the block, in order: plain[3], plain[0], plain[1], plain[2].
    EXPECT_EQ(plain[3]->indexInCol, 0);
    EXPECT_EQ(plain[2]->indexInCol, 3);
}

// An empty list is no reason to refuse: the general still enters the rally state on layer 0.
TEST(RallyJoin, AGeneralWithNoFreeFightersStillRalliesAlone) {
    UnitBattle battle(BattleMode::Match);
    battle.LogicFrames(2);
    Raruzeze& g = SpawnSpear(battle, UnitType::DERAROV, *battle.friendly, -10.0f);
    g.StandIn();
    EXPECT_TRUE(g.generalLeadList.empty());
    EXPECT_TRUE(g.IsInStandIn());
    EXPECT_EQ(g.unitStatus->GetState(0), UnitStatus::DERAROV_STAND_IN);
}

// --- the general's line: 1.5 units ahead of the rally point, on either side of the field ---

struct LineCase {
    std::string name;
    BattleMode mode;
    bool enemySide;
    float walkTo;  // ahead of the rally point, in the side's direction
    float expected;
};
// Found by GoogleTest through overload lookup, so a failing case is printed by its name and not as
// raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class RallyLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(RallyLine, TheGeneralIsSetBackOntoItsLine) {
    const LineCase& c = GetParam();
    UnitBattle battle(c.mode);
    Advance(battle, 2);
    Team& side = c.enemySide ? *battle.enemy : *battle.friendly;
    // Either 1 or -1, so one set of distances serves both sides: an enemy general walked to -2.0
    // must come back to -1.5.
    const float dir = static_cast<float>(side.direction);
    // Spawned at x 0, so the rally point is 0 and the distances in the cases are plain positions.
    Raruzeze& g = SpawnSpear(battle, UnitType::DERAROV, side, 0.0f);
    g.StandIn();
    g.transform().setPosition({dir * c.walkTo, kGround, 0.0f});
    // The general was moved through its transform, so its physics body, where it has one, is
    // brought along before the step.
    if (g.analogPhysics) g.analogPhysics->SyncPositionToPhysics();
    g.FixedUpdateLogic();
    // The tolerance is one Q12 step, the finest position the fixed-point numbers can hold.
    EXPECT_NEAR(g.Position().x, dir * c.expected, 1.0f / 4096.0f);
}

// The line limits one direction only: 2.0 is cut to 1.5, 1.2 stays as it is, and -3.0 behind the
// point is not pulled forward.
INSTANTIATE_TEST_SUITE_P(
    Sides, RallyLine,
    ::testing::Values(LineCase{"MatchFriendlyPast", BattleMode::Match, false, 2.0f, 1.5f},
                      LineCase{"MatchEnemyPast", BattleMode::Match, true, 2.0f, 1.5f},
                      LineCase{"MatchFriendlyShort", BattleMode::Match, false, 1.2f, 1.2f},
                      LineCase{"MatchBackwardsIsFree", BattleMode::Match, false, -3.0f, -3.0f},
                      LineCase{"OfflineFriendlyPast", BattleMode::Offline, false, 2.0f, 1.5f},
                      LineCase{"OfflineEnemyPast", BattleMode::Offline, true, 2.0f, 1.5f}),
    [](const auto& info) { return info.param.name; });

// --- no stun in a rally; its clock ---

TEST(RallyStun, NoRalliedUnitIsStunnedUntilTheRallyIsOver) {
    UnitBattle battle(BattleMode::Match);
    battle.LogicFrames(2);
    Raruzeze& g = SpawnSpear(battle, UnitType::DERAROV, *battle.friendly, -10.0f);
    Raruzeze& led = SpawnSpear(battle, UnitType::RARUZEZE, *battle.friendly, -12.0f);
    // A golden fighter does not join, which makes it the unit outside the rally.
    Raruzeze& outside = SpawnSpear(battle, UnitType::RARUZEZE_GOLD, *battle.friendly, -13.0f);
    g.StandIn();
    for (Raruzeze* u : {&g, &led}) {
        u->Stun(2.0f, false);
        EXPECT_FALSE(u->IsStunned());
        // While rallied, the force of blows on a unit is scaled to a tenth; after the rally the
        // scale is 1.0 again.
        EXPECT_FLOAT_EQ(u->AttackAddForceScale(), 0.1f);
    }
    outside.Stun(2.0f, false);
    EXPECT_TRUE(outside.IsStunned()) << "a unit outside the rally is stunned as ever";

    battle.LogicFrames(302);  // past 15 s
    for (Raruzeze* u : {&g, &led}) {
        EXPECT_FALSE(u->IsInStandIn());
        u->Stun(2.0f, false);
        EXPECT_TRUE(u->IsStunned()) << "after the rally a stun works again";
        EXPECT_FLOAT_EQ(u->AttackAddForceScale(), 1.0f);
    }
    EXPECT_FLOAT_EQ(led.attackRange, led.originalAttackRage);
    // The links outlast the rally, so led units have to be looked for in the list and not assumed
    // free.
    EXPECT_NE(std::find(g.generalLeadList.begin(), g.generalLeadList.end(), &led), g.generalLeadList.end())
        << "led units stay with the general after the rally";
}

TEST(RallyClock, ReadyOnceTheClockPassesZeroThenThirtySecondsApart) {
    UnitBattle battle(BattleMode::Match);
    Raruzeze& g = SpawnSpear(battle, UnitType::DERAROV, *battle.friendly, -10.0f);
    Raruzeze& plain = SpawnSpear(battle, UnitType::RARUZEZE, *battle.friendly, -12.0f);
    EXPECT_FALSE(plain.CanStandIn()) << "only a DERAROV rallies";
    battle.LogicFrames(1);
    ASSERT_TRUE(g.CanStandIn());
    // The value runs from 0 just after a rally to 1 when ready, so a general that has never
    // rallied shows 1.
    EXPECT_FLOAT_EQ(g.StandInCoolDown(), 1.0f);
    g.StandIn();
    const float at = g.lastStandInTime;
    EXPECT_FLOAT_EQ(g.StandInCoolDown(), 0.0f);
    battle.LogicFrames(301);  // about 15 s
    // About 15 of the 30 seconds have passed, so the value is near 0.5. The small tolerance leaves
    // room for fixed-point rounding.
    EXPECT_NEAR(g.StandInCoolDown(), (MatchHandle::time() - at) / 30.0f, 1.0f / 1024.0f);
    g.StandIn();
    // Compared exactly: a refused call that moved the time even slightly would put off the next
    // rally.
    EXPECT_EQ(g.lastStandInTime, at) << "a refused rally does nothing";
    while (MatchHandle::time() - at <= 30.0f) battle.LogicFrames(1);
    EXPECT_TRUE(g.CanStandIn());
}

// The closing animation from 13.5 s; the rally is over at 15 s.
TEST(RallyClose, TheCancelAnimationPlaysFromThirteenAndAHalfSeconds) {
    UnitBattle battle(BattleMode::Match);
    battle.LogicFrames(1);
    Raruzeze& g = SpawnSpear(battle, UnitType::DERAROV, *battle.friendly, -10.0f);
    g.StandIn();
    const float at = g.lastStandInTime;
    bool closing = false;
    float closedAt = -1.0f;
    // Runs past 15 s, so the last check sees the rally already over.
    while (MatchHandle::time() - at < 15.5f) {
        battle.LogicFrames(1);
        const float since = MatchHandle::time() - at;
        const UnitStateList* layer = g.unitStatus->GetUnitState(0);
        // The opening animation uses the same state on the same layer, so the first 1.5 s are
        // skipped. The layer can be null, so it is tested before it is read.
        if (!closing && since > 1.5f && layer && layer->unitState == UnitStatus::DERAROV_STAND_IN) {
            closing = true;
            closedAt = since;
        }
    }
    ASSERT_TRUE(closing);
    EXPECT_GE(closedAt, 13.5f);
    // The window of 0.1 s is about two logic frames, enough for the frame after 13.5 s.
    EXPECT_LT(closedAt, 13.6f);
    EXPECT_FALSE(g.IsInStandIn());
}

// --- the steered general's skill button ---

TEST(RallyButton, TheSteeredGeneralRalliesOnItsSidesSkillButtonInAMatch) {
    UnitBattle battle(BattleMode::Match);
    battle.LogicFrames(2);
    Raruzeze& g = SpawnSpear(battle, UnitType::DERAROV, *battle.friendly, -10.0f);
    Raruzeze& led = SpawnSpear(battle, UnitType::RARUZEZE, *battle.friendly, -12.0f);
    ASSERT_TRUE(Kinds::Of(UnitType::DERAROV).actions.firstSkill);
    battle.friendly->unitSelected = &g;
    g.shouldTeamController(false);
    // The button is set on the side and StandIn is not called here, so the rally must come from
    // the frames that follow.
    battle.friendly->_skillButtonIsDown = true;
    battle.LogicFrames(2);
    EXPECT_TRUE(g.IsInStandIn());
    EXPECT_EQ(led.leader, &g);
    // The button is released and the general deselected, so the side does not point at it while
    // the battle is taken down.
    battle.friendly->_skillButtonIsDown = false;
    battle.friendly->unitSelected = nullptr;
}

// The counterpart of spawning, which turns the flag on. This is the side's one general, so none is
// left to keep it on.
TEST(RallyRemove, RemovingTheGeneralStopsItsSidesRallyTraining) {
    UnitBattle battle(BattleMode::Offline);
    Raruzeze& g = SpawnSpear(battle, UnitType::DERAROV, *battle.friendly, -10.0f);
    EXPECT_TRUE(battle.friendly->enableDerarovTrainRaruzeze);
    g.Remove();
    EXPECT_FALSE(battle.friendly->enableDerarovTrainRaruzeze);
}

}  // namespace
