// The base unit AI on a headless battle: target choice, the aggression and attack tests,
// the barricade between a unit and its target, the leash and its hysteresis, and that a
// match decision draws only from the match's own random source.
#include "battle/ai/unit_ai.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/battle.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/physics/rigidbody_2d.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::UnitBattle;

namespace {

// Every unit stands on this row unless a test adds an offset, so the height difference is zero and
// the cases can be read along x alone. Height matters a lot to the AI: 0.3 is enough to refuse an
// attack on a unit.
constexpr float kGround = -3.5f;

// Gives a spawned unit the base AI, measuring from its own row. Attacking, so it has no
// leash unless a test gives it another stance.
UnitAi& GiveBaseAi(Unit& u) {
    u.stance = Team::Stance::ATTACK;
    auto* made = new UnitAi(&u);
    // The unit takes ownership here and drops any AI it had before. The returned reference is good
    // only while the unit keeps this AI.
    u.ai = std::unique_ptr<Ai>(made);
    UnitAi& ref = *made;
    ref.formationY = u.Position().y;
    // The waypoint is where the unit stands at the moment of the call. It does not follow later
    // moves, so a test that moves the unit and cares about its post has to call SetWaypoint
    // itself.
    ref.waypointX = u.Position().x;
    ref.waypointY = u.Position().y;
    return ref;
}

// Leaves the unit on its side but out of the side's unit list, so it is never a candidate.
void Unlist(Unit& u) { std::erase(u.team->units, &u); }

// Googletest builds a new fixture for each test and each parameter, so units, stances and stored
// AI state never carry over from one case to the next.
class UnitAiTest : public ::testing::Test {
protected:
    UnitBattle battle;
};

// --- retargeting: a target in aggression range is kept unless a candidate is 1.2 times nearer ---

struct RetargetCase {
    std::string name;
    // Both enemies are ahead of a unit at x 0 on its own row, so these positions are also their
    // distances.
    float currentX, candidateX;
    bool switches;
};
// Googletest finds this overload through the namespace of the argument type and prints the case by
// name when it fails, so it must stay beside the struct.
void PrintTo(const RetargetCase& c, std::ostream* os) { *os << c.name; }

class Retarget : public UnitAiTest, public ::testing::WithParamInterface<RetargetCase> {};

// The old target is set by hand and taken out of the enemy list, which leaves the candidate as the
// enemy on offer. The result then depends on the two distances and not on which listed enemy the
// AI happens to consider.
TEST_P(Retarget, CandidateReplacesTargetOnlyWhenNearEnough) {
    const RetargetCase& c = GetParam();
    Unit& self = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    UnitAi& ai = GiveBaseAi(self);
    Unit& current = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {c.currentX, kGround, 0.0f});
    Unlist(current);
    Unit& candidate = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {c.candidateX, kGround, 0.0f});
    ai.target = &current;
    ai.UpdateTarget();
    EXPECT_EQ(ai.target, c.switches ? &candidate : &current);
}

INSTANTIATE_TEST_SUITE_P(Factor, Retarget,
                         ::testing::Values(
                             // 4 is in range (ahead by less than 5): the candidate must beat 4 / 1.2.
                             RetargetCase{"InRangeCandidateNotNearEnough", 4.0f, 3.4f, false},
                             RetargetCase{"InRangeCandidateMoreThanFactorNearer", 4.0f, 3.3f, true},
                             // 6 is out of range: any nearer candidate wins, a farther one does not.
                             RetargetCase{"OutOfRangeAnyNearerCandidate", 6.0f, 5.9f, true},
                             RetargetCase{"OutOfRangeFartherCandidate", 6.0f, 6.1f, false}),
                         [](const ::testing::TestParamInfo<RetargetCase>& info) { return info.param.name; });

TEST_F(UnitAiTest, WithoutTargetAnyAcceptableEnemyIsTaken) {
    Unit& self = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    UnitAi& ai = GiveBaseAi(self);
    // 30 is far beyond the aggression range of 5. Range decides how firmly a target is held, not
    // whether a first one may be taken.
    Unit& far = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {30.0f, kGround, 0.0f});
    ai.UpdateTarget();
    EXPECT_EQ(ai.target, &far);
}

TEST_F(UnitAiTest, UnacceptableCandidatesAreNotTaken) {
    Unit& self = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    UnitAi& ai = GiveBaseAi(self);
    Unit& enemy = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {3.0f, kGround, 0.0f});
    // One obstacle is set at a time: stealth is cleared before the flyer flag goes up, so each
    // refusal has a single cause. The same enemy is taken at the end, which shows that nothing
    // else about it was in the way.
    enemy.isInStealth = true;
    ai.UpdateTarget();
    EXPECT_EQ(ai.target, nullptr);
    enemy.isInStealth = false;
    enemy.isFlyer = true;
    ai.UpdateTarget();
    EXPECT_EQ(ai.target, nullptr);
    self.canAttackFlyer = true;
    ai.UpdateTarget();
    EXPECT_EQ(ai.target, &enemy);
}

TEST_F(UnitAiTest, CommandedTargetHoldsWhileAliveThenTheRandomChoiceResumes) {
    Unit& self = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    UnitAi& ai = GiveBaseAi(self);
    Unit& near = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {2.0f, kGround, 0.0f});
    Unit& commanded = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {25.0f, kGround, 0.0f});
    // Off the list, this enemy can become the target only through the command, although another
    // one stands much nearer. Once it is dead, only the near one is left to choose.
    Unlist(commanded);
    self.isInCommandSelectTarget = true;
    self.commandSelectTarget = &commanded;
    ai.UpdateTarget();
    EXPECT_EQ(ai.target, &commanded);
    EXPECT_TRUE(ai.ShouldRunToTarget());  // far outside aggression range
    // Health is set to zero directly, with no battle step in between, so it is UpdateTarget itself
    // that notices the death, clears the command and picks again in the same call.
    commanded.health = 0.0f;
    ai.UpdateTarget();
    EXPECT_EQ(self.commandSelectTarget, nullptr);
    EXPECT_EQ(ai.target, &near);
}

// --- in a match the candidate is frame id mod n, and nothing draws from any other source ---

struct CandidateCase {
    int enemies, frameId, expectedIndex;
};

// Worked through: 23 mod 7 is 2, 10 mod 5 is 0 and 4 mod 3 is 1. The fixture class is not used
// because the battle mode has to be given when the battle is built, and each case needs its own
// enemy count.
TEST(UnitAiMatch, CandidateIsFrameIdModuloEnemyCount) {
    for (const CandidateCase c : {CandidateCase{7, 23, 2}, CandidateCase{5, 10, 0}, CandidateCase{3, 4, 1}}) {
        SCOPED_TRACE(std::to_string(c.enemies) + " enemies, frame " + std::to_string(c.frameId));
        UnitBattle battle(BattleMode::Match);
        Unit& self = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
        UnitAi& ai = GiveBaseAi(self);
        // The enemies stand at 3, 4, 5 and so on, so index 0 is the nearest. With 7 enemies on
        // frame 23 the expected one is index 2 at x 5, which shows that the first choice goes by
        // index and not by distance.
        for (int i = 0; i < c.enemies; ++i) battle.SpawnEnemy(UnitType::ZAZEVOVARO, {3.0f + i, kGround, 0.0f});
        battle.battle().frameid = c.frameId;
        // Read after GiveBaseAi, because building a UnitAi in a match draws three values of its
        // own. Only the difference across UpdateTarget counts.
        const int drawsBefore = MatchHandle::RandomTimes();
        ai.UpdateTarget();
        EXPECT_EQ(ai.target, battle.enemy->units[static_cast<std::size_t>(c.expectedIndex)]);
        EXPECT_EQ(MatchHandle::RandomTimes(), drawsBefore) << "target choice drew from the random source";
    }
}

// The number of draws is part of the contract: one draw more or fewer would shift every later
// value taken from the same sequence. The AI is built directly, between the two readings of the
// counter, so nothing else can add to the difference.
TEST(UnitAiMatch, ConstructionDrawsThreeMatchValuesInOrder) {
    UnitBattle battle(BattleMode::Match);
    Unit& self = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    const int before = MatchHandle::RandomTimes();
    UnitAi ai(&self);
    EXPECT_EQ(MatchHandle::RandomTimes(), before + 3);
    // The ranges are half open: the lower end may be drawn, the upper end may not.
    EXPECT_GE(ai.safetyOffset, 0.0f);
    EXPECT_LT(ai.safetyOffset, 3.0f);
    EXPECT_GE(ai.middleOffsetX, -1.0f);
    EXPECT_LT(ai.middleOffsetX, 1.0f);
    // A new AI counts as standing at its waypoint until SetWaypoint gives it another one, but it
    // does not yet count as having reached its formation.
    EXPECT_TRUE(ai.hasReachedWaypoint);
    EXPECT_FALSE(ai.hasReachedFormation);
}

TEST(UnitAiMatch, AStepDrawsOnlyFromTheMatchSource) {
    UnitBattle battle(BattleMode::Match);
    Unit& self = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    UnitAi& ai = GiveBaseAi(self);
    ai.SetWaypoint(-5.0f, kGround);
    for (int i = 0; i < 4; ++i) battle.SpawnEnemy(UnitType::ZAZEVOVARO, {6.0f + i, kGround, 0.0f});
    const int before = MatchHandle::RandomTimes();
    for (int f = 0; f < 5; ++f) {
        // The test calls the AI directly, so it sets the frame id by hand. Frames 0 to 4 over four
        // enemies give the indexes 0, 1, 2, 3 and 0, so each enemy comes up as a candidate at
        // least once.
        battle.battle().frameid = f;
        ai.Update();
    }
    EXPECT_EQ(MatchHandle::RandomTimes(), before);
    // Guards against an empty success: with a target chosen, the unchanged counter belongs to
    // steps that really made a decision.
    EXPECT_NE(ai.target, nullptr);
}

// --- aggression range: 5 units ahead of the unit, everything level with or behind it ---

struct AgroCase {
    std::string name;
    bool enemySide;  // the unit belongs to the side of direction -1
    float targetX;
    bool inRange;
};
void PrintTo(const AgroCase& c, std::ostream* os) { *os << c.name; }

class AgroRange : public UnitAiTest, public ::testing::WithParamInterface<AgroCase> {};

// Ahead is measured along the direction of the unit's side. For the side that runs to the left, a
// target at -4.99 is 4.99 ahead and one at 25 is 25 behind, so the table mirrors the signs and the
// roles of the two units are swapped.
TEST_P(AgroRange, IsOneSided) {
    const AgroCase& c = GetParam();
    Unit& self = c.enemySide ? battle.SpawnEnemy(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f})
                             : battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    UnitAi& ai = GiveBaseAi(self);
    Unit& other = c.enemySide ? battle.SpawnFriendly(UnitType::ZAZEVOVARO, {c.targetX, kGround, 0.0f})
                              : battle.SpawnEnemy(UnitType::ZAZEVOVARO, {c.targetX, kGround, 0.0f});
    EXPECT_EQ(ai.InAgroRange(&other, &self), c.inRange);
}

// The edge itself is outside: 4.99 ahead counts and 5.0 does not. Behind the unit there is no
// limit, as the cases at 25 show.
INSTANTIATE_TEST_SUITE_P(
    Sides, AgroRange,
    ::testing::Values(AgroCase{"AheadWithin", false, 4.99f, true}, AgroCase{"AheadAtEdge", false, 5.0f, false},
                      AgroCase{"FarBehind", false, -25.0f, true}, AgroCase{"Level", false, 0.0f, true},
                      AgroCase{"EnemyAheadWithin", true, -4.99f, true},
                      AgroCase{"EnemyAheadAtEdge", true, -5.0f, false}, AgroCase{"EnemyFarBehind", true, 25.0f, true}),
    [](const ::testing::TestParamInfo<AgroCase>& info) { return info.param.name; });

TEST_F(UnitAiTest, NoTargetAndFallingBackAreNeverInRange) {
    Unit& self = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    UnitAi& ai = GiveBaseAi(self);
    // Two units ahead is well inside the range of 5, so the refusal for this enemy below comes
    // from the stance alone.
    Unit& other = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {2.0f, kGround, 0.0f});
    EXPECT_FALSE(ai.InAgroRange(nullptr, &self));
    self.stance = Team::Stance::GARRISON;  // every garrisoned non-giant falls back
    EXPECT_FALSE(ai.InAgroRange(&other, &self));
    EXPECT_FALSE(ai.CanAttack(&other, &self));
}

// --- the nearest barricade between the unit and its target ---

struct BarricadeCase {
    std::string name;
    Team::Stance stance;
    bool hasTarget;
    std::vector<float> barricadeXs;
    int expected;  // index into barricadeXs, -1 = the enemy target, -2 = none
};
void PrintTo(const BarricadeCase& c, std::ostream* os) { *os << c.name; }

class BarricadeChoice : public UnitAiTest, public ::testing::WithParamInterface<BarricadeCase> {};

// Each case runs twice over the same barricades: first with no crossing period, when the expected
// barricade or enemy must be chosen, then with one running, when the barricades must be ignored
// and the target left as it was.
TEST_P(BarricadeChoice, TakesTheNearestQualifyingBarricade) {
    const BarricadeCase& c = GetParam();
    Unit& self = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    UnitAi& ai = GiveBaseAi(self);
    self.stance = c.stance;
    Unit& enemy = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f, kGround, 0.0f});
    // Without a target the enemy also has to leave the list, or UpdateTarget would take it and the
    // case would no longer be about having no target.
    if (c.hasTarget) ai.target = &enemy;
    else Unlist(enemy);

    Barricades holder;
    std::vector<Barricade*> made;
    for (float x : c.barricadeXs) {
        Barricade& b = battle.world.createObject("barricade").addComponent<Barricade>();
        b.transform().setPosition({x, kGround, 0.0f});
        holder.barricades.push_back(&b);
        made.push_back(&b);
    }
    Barricades* saved = battle.battle().barricades;
    // The battle borrows a list that lives on this test's stack. The old pointer must be put back
    // before the function returns, or the battle would keep a pointer to a destroyed object.
    battle.battle().barricades = &holder;
    battle.friendly->LastCrossBarricadesTime = -(1 << 20);  // no crossing period running
    ai.UpdateTarget();
    const Unit* chosen = ai.target;
    // While the side may cross barricades none is ever chosen.
    battle.friendly->LastCrossBarricadesTime = 0;
    // A period of 1048576 counted from time 0 cannot run out within this short test, so the
    // crossing is active for the whole second pass.
    battle.friendly->CrossBarricadesTime = 1 << 20;
    // The first pass may have left a barricade as the target, so the starting state is restored
    // before the second one.
    ai.target = c.hasTarget ? &enemy : nullptr;
    ai.UpdateTarget();
    const Unit* whileCrossing = ai.target;
    battle.battle().barricades = saved;

    // The vector holds the barricades in the order of barricadeXs: in the first case index 3 is
    // the one at x 4. The comparison is by address, which works because a barricade is itself a
    // Unit and can be a target.
    const Unit* want = c.expected == -1   ? static_cast<Unit*>(&enemy)
                       : c.expected == -2 ? nullptr
                                          : made[static_cast<std::size_t>(c.expected)];
    EXPECT_EQ(chosen, want);
    EXPECT_EQ(whileCrossing, c.hasTarget ? &enemy : nullptr);
}

// The post itself still qualifies for a defender: a barricade at 0 with the waypoint at 0 is
// taken, one at 4 is not. In the last case 9 is taken first, 3 replaces it as nearer, and 6 then
// loses to 3, which gives index 1.
INSTANTIATE_TEST_SUITE_P(
    Walk, BarricadeChoice,
    ::testing::Values(
        // Attacking toward a target at 10: the barricades at 8 and 4 are between, 4 nearest;
        // the one behind the unit and the one past the target do not count.
        BarricadeCase{"AttackNearestBetween", Team::Stance::ATTACK, true, {12.0f, 8.0f, -2.0f, 4.0f}, 3},
        BarricadeCase{"AttackNoneBetween", Team::Stance::ATTACK, true, {12.0f, -2.0f}, -1},
        // Defending at waypoint 0: barricades beyond the post are left alone.
        BarricadeCase{"DefendBeyondPost", Team::Stance::DEFEND, true, {4.0f}, -1},
        BarricadeCase{"NoTargetDefendBeyondPost", Team::Stance::DEFEND, false, {4.0f}, -2},
        BarricadeCase{"NoTargetDefendAtPost", Team::Stance::DEFEND, false, {0.0f}, 0},
        // Without a target the first qualifying one is taken and later ones compete with it.
        BarricadeCase{"NoTargetAttackNearest", Team::Stance::ATTACK, false, {9.0f, 3.0f, 6.0f}, 1}),
    [](const ::testing::TestParamInfo<BarricadeCase>& info) { return info.param.name; });

// --- the attack test: a fleeing target within half the range, a standing one within 0.8 ---

struct AttackCase {
    std::string name;
    float rangeShare;  // target distance as a share of the attack range
    float velocityX;   // the target's x speed (world units per second)
    float heightDiff;  // target y − unit y
    bool barricade;
    bool attacks;
};
void PrintTo(const AttackCase& c, std::ostream* os) { *os << c.name; }

class AttackTest : public UnitAiTest, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(AttackTest, RangeDependsOnWhetherTheTargetFlees) {
    const AttackCase& c = GetParam();
    Unit& self = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    UnitAi& ai = GiveBaseAi(self);
    // With a range of 2 the limits are 1.6 for a standing target and 1.0 for a fleeing one. Shares
    // of 0.75 and 0.85 give distances of 1.5 and 1.7; shares of 0.45 and 0.55 give 0.9 and 1.1.
    self.attackRange = 2.0f;
    self.attackRangeMultiplier = 1.0f;
    self.directionFacing = 1.0f;
    Unit* target = nullptr;
    if (c.barricade) {
        // At a share of 0.5 the barricade stands at 1.8 and is measured as 1.0, inside the limit
        // of 1.6. Measured at its true 1.8 it would be refused.
        Barricade& b = battle.world.createObject("barricade").addComponent<Barricade>();
        // The attack test measures a barricade 0.8 units nearer the unit.
        b.transform().setPosition({2.0f * c.rangeShare + 0.8f, kGround + c.heightDiff, 0.0f});
        target = &b;
    } else {
        target = &battle.SpawnEnemy(UnitType::ZAZEVOVARO, {2.0f * c.rangeShare, kGround + c.heightDiff, 0.0f});
        ASSERT_NE(target->rigidbody2d, nullptr);
        // The attack test reads this speed from the body. No step runs in between, so the target
        // is still exactly at the distance the case asks for.
        target->rigidbody2d->setVelocity({c.velocityX, 0.0f});
    }
    EXPECT_EQ(ai.CanAttack(target, &self), c.attacks);
}

// Speed matters as well as direction: moving away at 0.9 still gets the longer standing range,
// moving away at 2 gets the shorter one. The height limit holds for units only, since a barricade
// 1.5 higher is still attacked.
INSTANTIATE_TEST_SUITE_P(Cases, AttackTest,
                         ::testing::Values(AttackCase{"StandingWithin08", 0.75f, 0.0f, 0.0f, false, true},
                                           AttackCase{"StandingBeyond08", 0.85f, 0.0f, 0.0f, false, false},
                                           AttackCase{"FleeingWithinHalf", 0.45f, 2.0f, 0.0f, false, true},
                                           AttackCase{"FleeingBeyondHalf", 0.55f, 2.0f, 0.0f, false, false},
                                           // Coming toward the unit is not fleeing.
                                           AttackCase{"ApproachingBeyondHalf", 0.55f, -2.0f, 0.0f, false, true},
                                           // A slow retreat is not fleeing either.
                                           AttackCase{"SlowRetreatBeyondHalf", 0.55f, 0.9f, 0.0f, false, true},
                                           AttackCase{"TooHigh", 0.5f, 0.0f, 0.3f, false, false},
                                           AttackCase{"BarricadeAtAnyHeight", 0.5f, 0.0f, 1.5f, true, true}),
                         [](const ::testing::TestParamInfo<AttackCase>& info) { return info.param.name; });

TEST_F(UnitAiTest, NoAttackWhenNotFacingTheTarget) {
    Unit& self = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    UnitAi& ai = GiveBaseAi(self);
    self.attackRange = 2.0f;
    // One unit away is within the range of 2, so it is the facing that refuses the attack.
    Unit& behind = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {-1.0f, kGround, 0.0f});
    self.directionFacing = 1.0f;
    EXPECT_FALSE(ai.CanAttack(&behind, &self));
}

// --- the leash: 21.5 out for player 1 (21 for player 2), back in only within 18 ---

TEST_F(UnitAiTest, LeashHasHysteresis) {
    Unit& self = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    UnitAi& ai = GiveBaseAi(self);
    self.stance = Team::Stance::DEFEND;
    const float castleX = -38.0f;  // the fixture's friendly castle
    struct Step {
        float offset;
        bool fallsBack;
    };
    // Walking out past 21.5, then back: falling back lasts until within 21.5 − 3.5 = 18.
    for (const Step s : {Step{21.4f, false}, Step{21.6f, true}, Step{19.0f, true}, Step{18.1f, true},
                         Step{17.9f, false}, Step{21.0f, false}}) {
        self.transform().setPosition({castleX + s.offset, kGround, 0.0f});
        EXPECT_EQ(ai.NeedsToRunAway(), s.fallsBack) << "at castle + " << s.offset;
        // This field is the memory behind the hysteresis. It must follow every answer, or the next
        // call would apply the wrong one of the two limits.
        EXPECT_EQ(ai.neededToRunAway, s.fallsBack);
    }
}

TEST_F(UnitAiTest, LeashOfTheSecondPlayerIsShorter) {
    // An offset of 21.2 lies between the two outer limits, 21 and 21.5, so the same spot is too
    // far for player 2 and still allowed for player 1. Both AIs are new and not yet falling back,
    // so it is the outer limit that applies.
    Unit& second = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {-38.0f + 21.2f, kGround, 0.0f}, 2);
    Unit& first = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {-38.0f + 21.2f, kGround, 0.0f}, 1);
    UnitAi& ai2 = GiveBaseAi(second);
    UnitAi& ai1 = GiveBaseAi(first);
    second.stance = first.stance = Team::Stance::DEFEND;
    EXPECT_TRUE(ai2.NeedsToRunAway());
    EXPECT_FALSE(ai1.NeedsToRunAway());
}

struct StanceLeashCase {
    std::string name;
    Team::Stance stance;
    Formation::Group group;
    bool alwaysAttacks;
    float offset;
    bool fallsBack;
};
void PrintTo(const StanceLeashCase& c, std::ostream* os) { *os << c.name; }

class StanceLeash : public UnitAiTest, public ::testing::WithParamInterface<StanceLeashCase> {};

// An offset of 2 is close to the castle and 40 is far past the leash. A garrisoned melee unit
// falls back even at 2, so in that stance distance plays no part, while the exempt cases stay out
// even at 40.
TEST_P(StanceLeash, ByStanceAndGroup) {
    const StanceLeashCase& c = GetParam();
    Unit& self = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {-38.0f + c.offset, kGround, 0.0f});
    UnitAi& ai = GiveBaseAi(self);
    self.stance = c.stance;
    // The exemption for giants goes by formation group and not by unit type: the unit here is a
    // ZAZEVOVARO that is merely placed in the group.
    self.formationGroup = c.group;
    // Called with an argument this sets the flag, although the name reads like a question.
    self.doesAlwaysAttack(c.alwaysAttacks);
    EXPECT_EQ(ai.NeedsToRunAway(), c.fallsBack);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StanceLeash,
    ::testing::Values(
        StanceLeashCase{"GarrisonMeleeNearHome", Team::Stance::GARRISON, Formation::Group::MEELEE, false, 2.0f, true},
        StanceLeashCase{"GarrisonGiantFarOut", Team::Stance::GARRISON, Formation::Group::GIANTS, false, 40.0f, false},
        StanceLeashCase{"AttackFarOut", Team::Stance::ATTACK, Formation::Group::MEELEE, false, 40.0f, false},
        StanceLeashCase{"DefendAlwaysAttacksFarOut", Team::Stance::DEFEND, Formation::Group::MEELEE, true, 40.0f,
                        false},
        StanceLeashCase{"GarrisonAlwaysAttacks", Team::Stance::GARRISON, Formation::Group::MEELEE, true, 2.0f, false}),
    [](const ::testing::TestParamInfo<StanceLeashCase>& info) { return info.param.name; });

TEST_F(UnitAiTest, SelectedUnitHasNoLeash) {
    Unit& self = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {-38.0f + 30.0f, kGround, 0.0f});
    UnitAi& ai = GiveBaseAi(self);
    self.stance = Team::Stance::DEFEND;
    // The unit stands 30 from its castle, past the leash of 21.5. Only the selection changes
    // between the two checks, so it alone holds the unit free, and the leash is back as soon as it
    // ends.
    battle.friendly->unitSelected = &self;
    self.shouldTeamController(false);
    self.isInCommandSelectTarget = false;
    EXPECT_FALSE(ai.NeedsToRunAway());
    battle.friendly->unitSelected = nullptr;
    EXPECT_TRUE(ai.NeedsToRunAway());
}

// --- distances, spots and turning ---

TEST_F(UnitAiTest, WeightedDistanceFavoursSoldiersOverWorkersAndStatues) {
    Unit& self = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    UnitAi& ai = GiveBaseAi(self);
    Unit& soldier = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {2.0f, kGround, 0.0f});
    Unit& miner = battle.SpawnEnemy(UnitType::MINER, {2.0f, kGround, 0.0f});
    EXPECT_NEAR(ai.AiDistance(&soldier, &self), 2.0f, 1e-3f);
    // A miner counts three times its real distance: 2 becomes 6. By this measure a soldier at 5 is
    // nearer than a miner at 2.
    EXPECT_NEAR(ai.AiDistance(&miner, &self), 6.0f, 1e-3f);
    // Straight above the unit, so x adds nothing and the result is 0.5 x 10 = 5.
    Unit& high = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {0.0f, kGround + 0.5f, 0.0f});
    EXPECT_NEAR(ai.AiDistance(&high, &self), 5.0f, 1e-3f);  // height weighs 10
}

TEST_F(UnitAiTest, AttackSpotIsAboutSeventyPercentOfTheRangeFromTheTarget) {
    Unit& self = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    UnitAi& ai = GiveBaseAi(self);
    self.attackRange = 2.0f;
    self.attackRangeMultiplier = 1.0f;
    // 2 x 179 / 256 is about 1.4. That is inside the 1.6 at which a standing target can be
    // attacked, so a unit that arrives at its spot is already in reach.
    EXPECT_FLOAT_EQ(ai.AttackFromRange(), 2.0f * 179.0f / 256.0f);
    Unit& enemy = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f, kGround + 0.5f, 0.0f});
    ai.target = &enemy;
    const AiPoint spot = ai.GetTargetAttackSpot();
    // The spot lies on the unit's own side of the target, at about 10 - 1.4 = 8.6, and on the
    // target's row.
    EXPECT_NEAR(spot.x, 10.0f - 2.0f * 179.0f / 256.0f, 1e-3f);
    EXPECT_FLOAT_EQ(spot.y, kGround + 0.5f);
    // Already nearer than the spot: stay where it is.
    self.transform().setPosition({9.5f, kGround, 0.0f});
    // At 9.5 the unit is 0.5 from the target, already nearer than 1.4. Sending it to 8.6 would
    // make it back away from an enemy it can reach.
    EXPECT_NEAR(ai.GetTargetAttackSpot().x, 9.5f, 1e-3f);
}

TEST_F(UnitAiTest, TurnsAtMostEveryHalfSecond) {
    Unit& self = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    UnitAi& ai = GiveBaseAi(self);
    battle.Frames(120);  // a clock well past the first half second
    self.directionFacing = 1.0f;
    const float now = MatchHandle::time();
    // The stamp is moved instead of the clock: 0.4 s and 0.6 s ago lie on either side of the half
    // second.
    ai.lastDirectionChangeTime = now - 0.4f;
    ai.FaceDirection(-1);
    EXPECT_FLOAT_EQ(self.directionFacing, 1.0f);
    ai.lastDirectionChangeTime = now - 0.6f;
    ai.FaceDirection(-1);
    EXPECT_FLOAT_EQ(self.directionFacing, -1.0f);
    // A turn that goes through stamps the current time, which starts the next half second of
    // waiting.
    EXPECT_FLOAT_EQ(ai.lastDirectionChangeTime, now);
}

// Under threat a standing unit blocks, but not within a second of its last attack.
TEST_F(UnitAiTest, BlocksUnderThreatOnlyAfterTheAttackCooldown) {
    Unit& self = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    UnitAi& ai = GiveBaseAi(self);
    // The unit must have a block animation and, below, must not be running. Both are checked
    // first, so that a block that fails to start can be put down to the cooldown.
    ASSERT_FALSE(self.blockAnimations.empty());
    Unit& front = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f, kGround, 0.0f});
    battle.Frames(120);
    ASSERT_FALSE(self.IsRunning());
    const float now = MatchHandle::time();
    battle.enemy->mostForwardUnit = &front;  // 10 < 13 + safety margin: a threat
    ASSERT_TRUE(ai.IsUnderThreat());
    const float before = self.blockTime;
    ai.timeLastWasAttacking = now - 0.9f;
    ai.UpdateBlock();
    EXPECT_EQ(self.blockTime, before);
    ai.timeLastWasAttacking = now - 1.1f;
    ai.UpdateBlock();
    // No frame runs between the calls, so the clock still reads the same value and an exact
    // comparison holds.
    EXPECT_EQ(self.blockTime, now);
    // No threat: the enemy's front is beyond 13 + safety margin.
    front.transform().setPosition({16.5f, kGround, 0.0f});
    // With a margin from 0 up to 3, the range the construction test checks for safetyOffset, the
    // threat line lies between 13 and 16. An enemy at 10 is a threat and one at 16.5 is not,
    // whatever value was drawn.
    EXPECT_FALSE(ai.IsUnderThreat());
}

// --- running: flat first toward a far spot, across at once toward the waypoint ---

struct ClimbCase {
    std::string name;
    float dx;
    bool adjustYEarly;
    bool climbs;
};
void PrintTo(const ClimbCase& c, std::ostream* os) { *os << c.name; }

class Climb : public UnitAiTest, public ::testing::WithParamInterface<ClimbCase> {};

// The goal is 1 higher than the unit, so the expected speed is RunPower / 4096 times a gap of 1.
// The tolerance is a thousandth of that speed, so it scales with the unit, while a flat run must
// give exactly zero.
TEST_P(Climb, VerticalSpeedFollowsTheHeightGapOnceCloseEnough) {
    const ClimbCase& c = GetParam();
    Unit& self = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    UnitAi& ai = GiveBaseAi(self);
    const AiPoint goal{c.dx, kGround + 1.0f};
    const float vy = ai.DetermineYComponentWhenRunningToTarget(&self, goal, c.adjustYEarly, false);
    if (c.climbs) {
        const float expected = static_cast<float>(self.RunPower()) / 4096.0f * 1.0f;
        EXPECT_NEAR(vy, expected, expected * 1e-3f);
    } else {
        EXPECT_EQ(vy, 0.0f);
    }
}

// The limit of 7 is strict: 6.9 climbs, 7.0 does not. With adjustYEarly the distance is ignored,
// so even a goal 10 away is climbed toward from the start.
INSTANTIATE_TEST_SUITE_P(Cases, Climb,
                         ::testing::Values(ClimbCase{"FarSpotRunsFlat", 10.0f, false, false},
                                           ClimbCase{"NearSpotClimbs", 6.9f, false, true},
                                           ClimbCase{"AtSevenStillFlat", 7.0f, false, false},
                                           ClimbCase{"WaypointClimbsAtOnce", 10.0f, true, true}),
                         [](const ::testing::TestParamInfo<ClimbCase>& info) { return info.param.name; });

struct StatueCase {
    std::string name;
    float destinationX, goalY, expectedY;
};
void PrintTo(const StatueCase& c, std::ostream* os) { *os << c.name; }

class AvoidStatue : public UnitAiTest, public ::testing::WithParamInterface<StatueCase> {};

// The unit at -20 walks left past a statue at -30. 2867 / 4096 is about 0.7, the clearance kept
// above or below it: a goal 0.3 off the statue's row is pushed out to 0.7 on the same side, one
// that is 1.0 off already clears it.
TEST_P(AvoidStatue, PassesAboveOrBelowTheOwnStatue) {
    const StatueCase& c = GetParam();
    Unit& self = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {-20.0f, kGround, 0.0f});
    UnitAi& ai = GiveBaseAi(self);
    Statue& statue = battle.world.createObject("statue").addComponent<Statue>();
    statue.transform().setPosition({-30.0f, kGround, 0.0f});
    battle.friendly->statue = &statue;
    EXPECT_NEAR(ai.DetermineGoalYToAvoidStatue(&self, {c.destinationX, c.goalY}, c.goalY), c.expectedY, 1e-4f);
    battle.friendly->statue = nullptr;
}

// The goal changes only when the way leads well past the statue. A destination at -36 does, one at
// -31 ends only 1 beyond it, and one at -25 is reached before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, AvoidStatue,
    ::testing::Values(StatueCase{"SlightlyAbovePassesAbove", -36.0f, kGround + 0.3f, kGround + 2867.0f / 4096.0f},
                      StatueCase{"SlightlyBelowPassesBelow", -36.0f, kGround - 0.3f, kGround - 2867.0f / 4096.0f},
                      StatueCase{"WellClearUnchanged", -36.0f, kGround + 1.0f, kGround + 1.0f},
                      StatueCase{"StopsAtTheStatueUnchanged", -31.0f, kGround + 0.3f, kGround + 0.3f},
                      StatueCase{"SameSideUnchanged", -25.0f, kGround + 0.3f, kGround + 0.3f}),
    [](const ::testing::TestParamInfo<StatueCase>& info) { return info.param.name; });

// --- the step ---

TEST_F(UnitAiTest, StepAttacksAnEnemyInReach) {
    Unit& self = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    UnitAi& ai = GiveBaseAi(self);
    self.attackRange = 2.0f;
    self.attackRangeMultiplier = 1.0f;
    self.directionFacing = 1.0f;
    // At a distance of 1, within 0.8 x 2 = 1.6, and in front of the unit, the enemy passes the
    // attack test where the unit stands.
    Unit& enemy = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {1.0f, kGround, 0.0f});
    battle.Frames(2);
    ai.Update();
    EXPECT_EQ(ai.target, &enemy);
    EXPECT_TRUE(self.IsAttacking(false));
    EXPECT_TRUE(ai.hasReachedFormation);
}

TEST_F(UnitAiTest, StepStandsAtItsWaypointFacingTheSidesDirection) {
    Unit& self = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    UnitAi& ai = GiveBaseAi(self);
    self.stance = Team::Stance::DEFEND;
    self.transform().setPosition({-30.0f, kGround, 0.0f});  // within the leash
    // The waypoint recorded by GiveBaseAi is still x 0, where the unit was spawned. Without this
    // call its post would be 30 units away and it would have no reason to stand still.
    ai.SetWaypoint(-30.0f, kGround);
    EXPECT_FALSE(ai.hasReachedWaypoint);
    battle.Frames(60);
    // Set after the frames have run, so the turn back to 1 is the work of the single Update that
    // follows.
    self.directionFacing = -1.0f;
    ai.Update();
    EXPECT_EQ(ai.target, nullptr);
    EXPECT_TRUE(ai.hasReachedFormation);
    EXPECT_FLOAT_EQ(self.directionFacing, 1.0f);
}

TEST_F(UnitAiTest, WaypointReachedWithinATenth) {
    Unit& self = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
    EXPECT_TRUE(UnitAi::AtWaypoint(&self, {0.09f, kGround}));
    // Each axis alone is under 0.1, but the straight distance is the root of 0.0049 + 0.0064,
    // about 0.106, so the unit has not arrived.
    EXPECT_FALSE(UnitAi::AtWaypoint(&self, {0.07f, kGround + 0.08f}));
    EXPECT_FALSE(UnitAi::AtWaypoint(nullptr, {0.0f, 0.0f}));
}

}  // namespace
