// The charging knight on a headless battle, offline and in a loop-back match: the charge and
// its clock, the enemies it runs through (each contact stunned and 2 s off the charge, so
// three in one step end it), the same charge length whatever the frame rate offline, an
// attack ending the charge, the knight's drag rule, the steered knight's skill button, and a
// match of the special fighters run twice.
#include "battle/kinds/brammokan/brammokan.h"

#include <cmath>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "battle/kinds/brammokan/brammokan_ai.h"
#include "battle/control/level.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_state_hash.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit_tracks.h"
#include "battle/kinds/units/body_drag.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::ModeName;
using testing_support::BothModesName;
using testing_support::kBothModes;
using testing_support::UnitBattle;

namespace {

// Drives a charging knight through a headless battle and checks its charge, contacts and drag
// against worked numbers. A shared fixture owns the battle, spawns units with their AI off and
// turns seconds into logic frames in a match or rendered frames offline, so one test body can
// serve both modes. The parameterised fixtures hand their mode to it, while the drag cases are
// fixed to a match. The closing tests build battles of their own; the lockstep one leaves the AI
// on and compares two series of state hashes.
constexpr float kGround = -3.5f;
// 204/4096 is about 0.0498 s, so a second is a little over 20 logic frames and whole seconds never
// fall exactly on a frame.
constexpr std::int32_t kFrame = 204;  // one logic frame, 1/4096 s


// Throws rather than returning null, so a template of the wrong class fails the test with its kind
// number and callers can use the reference unchecked.
Brammokan& AsKnight(Unit& u) {
    auto* k = dynamic_cast<Brammokan*>(&u);
    if (!k) throw std::runtime_error("kind " + std::to_string(static_cast<int>(u.type)) + " is not a charging knight");
    return *k;
}

// With the AI off, a charge or an attack in a test comes from the test's own call and not from the
// unit's decision. Returns the same unit, so it can wrap a spawn call.
Unit& Hold(Unit& u) {
    u.IsAiDisabled(true);
    u.stance = Team::Stance::ATTACK;
    return u;
}

class KnightBattle : public ::testing::Test {
protected:
    // Plain TEST_F tests take the offline default; parameterised fixtures pass their mode. Setup
    // flag and level type are set before the first frames run, so those frames already see them.
    explicit KnightBattle(BattleMode mode = BattleMode::Offline) : battle(mode) {
        battle.controller->hasSetup = true;
        battle.level->levelType = LevelType::SANDBOX;
        Run(0.2f);
    }
    Brammokan& Knight(float x = 0.0f) { return AsKnight(Hold(battle.SpawnFriendly(UnitType::BRAMMOKAN, {x, kGround, 0.0f}))); }
    Unit& Enemy(float x, float y = kGround) { return Hold(battle.SpawnEnemy(UnitType::ZAZEVOVARO, {x, y, 0.0f})); }
    // Cuts to whole frames and adds one, so it runs at least one frame and slightly overshoots:
    // Run(1.0f) in a match is 20.08, cut to 20, plus 1, which makes 21 frames or 1.046 s. Time
    // limits in the tests need room for this.
    void Run(float seconds) {
        if (battle.onMatch()) {
            battle.LogicFrames(static_cast<int>(seconds * 4096.0f / kFrame) + 1);
        } else {
            battle.Frames(static_cast<int>(seconds * 60.0f) + 1);
        }
    }
    // One step of the contact rule: the logic frame's step in a match, a physics step offline.
    void ContactStep(Brammokan& k) {
        // Called directly, with no battle frame before it, so the distances are still the ones the
        // test spawned and the cost is that of a single step.
        if (battle.onMatch()) {
            k.UpdateLogic();
        } else {
            k.FixedUpdateLogic();
        }
    }

    UnitBattle battle;
};

class KnightInMode : public KnightBattle, public ::testing::WithParamInterface<BattleMode> {
protected:
    // GetParam is static, so it may be used here although the parameter base is constructed after
    // KnightBattle.
    KnightInMode() : KnightBattle(GetParam()) {}
};

TEST_F(KnightBattle, TemplateMakesAMountedKnightUnderItsOwnAiWithTheChargeOnItsFigure) {
    Brammokan& k = Knight();
    EXPECT_EQ(k.type, UnitType::BRAMMOKAN);
    EXPECT_NE(dynamic_cast<BrammokanAi*>(k.ai.get()), nullptr);
    ASSERT_TRUE(k.skeletonAnimation && k.skeletonAnimation->hasSkeleton());
    const auto& data = k.skeletonAnimation->skeleton().data();
    for (const char* name : {"Bramm-Into-Charge", "Bramm-Run-Into-Charge", "Bramm-Run-Charge", "Bramm-Stand1", "Bramm-Run"})
        EXPECT_NE(data.findAnimation(name), nullptr) << name;
    ASSERT_EQ(k.attackAnimations.size(), 3u);
    for (const std::string& name : k.attackAnimations) {
        SCOPED_TRACE(name);
        const auto anim = data.findAnimation(name);
        ASSERT_NE(anim, nullptr);
        int hits = 0;
        for (const auto& e : anim->events) {
            if (e.name != "Hit") continue;
            ++hits;
            // The match looks the hit time up in whole 1/4096 s, cut down: an event at 0.3 s must
            // be listed as 1228. A changed animation has to bring its listed time along.
            EXPECT_EQ(UnitStatus::AnimationEventTime(name, k.type), static_cast<int>(e.time * 4096.0f));
            EXPECT_LT(e.time, anim->duration * 0.8f);
        }
        // Exactly one hit per attack animation; none would make an attack harmless and two would
        // strike twice.
        EXPECT_EQ(hits, 1);
    }
    // The charge drag is below the running drag, so a charging knight runs faster.
    EXPECT_GT(k.runningDrag, Brammokan::kChargeDrag);
}

// No enemy is spawned, because contacts would shorten the charge. The waits add up, overshoot
// included, and each check sits close to one side of the 5 s or 30 s limit.
TEST_P(KnightInMode, ChargeIsReadyAtOnceThenEveryThirtySecondsAndLastsFive) {
    Brammokan& k = Knight();
    ASSERT_TRUE(k.CanCharge());
    k.Charge();
    EXPECT_TRUE(k.IsInCharge());
    EXPECT_FALSE(k.CanCharge());
    // The cooldown is a share that grows from 0 at the charge to 1 when the next one is ready.
    EXPECT_FLOAT_EQ(k.ChargeCooldown(), 0.0f);
    ASSERT_NE(unit_tracks::Current(k, 0), nullptr);
    EXPECT_EQ(unit_tracks::Current(k, 0)->name(), "Bramm-Into-Charge");
    if (battle.onMatch()) {
        EXPECT_EQ(k.unitStatus->GetState(0), UnitStatus::INTO_CHARGE);
    }
    Run(1.0f);
    EXPECT_EQ(unit_tracks::Current(k, 0)->name(), "Bramm-Run-Charge") << "the loop follows the start";
    if (battle.onMatch()) {
        EXPECT_EQ(k.unitStatus->GetState(0), UnitStatus::CHARGE);
    }
    // In a match 21 + 77 = 98 frames have now run, 4.88 s, still inside the five seconds; the next
    // wait brings it to 107 frames, 5.33 s.
    Run(3.8f);
    EXPECT_TRUE(k.IsInCharge());
    Run(0.4f);
    EXPECT_FALSE(k.IsInCharge());
    // 589 frames in a match, 29.3 s since the charge began, so it is not ready yet. The thirty
    // seconds count from the start of the charge, not from its end; the last wait reaches 30.4 s.
    Run(24.0f);
    EXPECT_FALSE(k.CanCharge());
    Run(1.0f);
    EXPECT_TRUE(k.CanCharge());
    EXPECT_FLOAT_EQ(k.ChargeCooldown(), 1.0f);
}

struct ContactCase {
    std::string name;
    // A negative distance puts the enemy behind the knight; contacts count on both sides.
    std::vector<float> enemyX;   // enemies at these distances ahead of the knight
    // One entry per enemy, in the order of enemyX; the test indexes both lists together, so they
    // must be equally long.
    std::vector<bool> stunned;
    std::int32_t cut;            // 1/4096 s taken off the charge
    bool stillCharging;
};
void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }

class Contacts : public KnightBattle, public ::testing::WithParamInterface<std::tuple<BattleMode, ContactCase>> {
protected:
    Contacts() : KnightBattle(std::get<0>(GetParam())) {}
};

TEST_P(Contacts, EveryEnemyWithinOneUnitIsStunnedAndCostsTwoSeconds) {
    const ContactCase& c = std::get<1>(GetParam());
    Brammokan& k = Knight(0.0f);
    // A friend well within reach shows that the knight's own side is neither stunned nor charged
    // to the clock.
    Unit& friendNear = Hold(battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.3f, kGround, 0.0f}));
    std::vector<Unit*> enemies;
    for (float x : c.enemyX) enemies.push_back(&Enemy(x));
    k.Charge();
    ContactStep(k);
    for (std::size_t i = 0; i < enemies.size(); ++i) EXPECT_EQ(enemies[i]->IsStunned(), c.stunned[i]) << "enemy " << i;
    EXPECT_FALSE(friendNear.IsStunned());
    EXPECT_EQ(k.shouldReduceTime, c.cut);
    // IsInCharge also weighs the time taken off, so it can turn false while the flag checked next
    // is still set.
    EXPECT_EQ(k.IsInCharge(), c.stillCharging);
    EXPECT_EQ(k.isInCharge, true) << "only an attack clears the flag";
}

// Each contact takes 2 s, 8192 units, from a charge of 20480. Two leave 20480 - 16384 = 4096, one
// second; three take 24576, more than the whole charge, and end it within the step. The enemy at
// 1.0 is hit and the one at 1.2 is not, which places the edge of the reach.
INSTANTIATE_TEST_SUITE_P(
    Cases, Contacts,
    ::testing::Combine(::testing::ValuesIn(kBothModes),
                       ::testing::Values(ContactCase{"NobodyNear", {1.2f}, {false}, 0, true},
                                         ContactCase{"OneAtOneUnit", {1.0f, 1.3f}, {true, false}, 8192, true},
                                         ContactCase{"TwoLeaveOneSecond", {0.2f, -0.6f}, {true, true}, 16384, true},
                                         ContactCase{"ThreeEndTheCharge", {0.2f, 0.6f, -0.9f}, {true, true, true}, 24576, false})),
    [](const auto& info) { return std::string(ModeName(std::get<0>(info.param))) + std::get<1>(info.param).name; });

TEST_P(KnightInMode, AnAttackEndsTheChargeAtOnce) {
    Brammokan& k = Knight(0.0f);
    // At 1.5 the enemy is beyond contact reach, so no contact can shorten the charge and its end
    // comes from the attack.
    Enemy(1.5f);
    k.Charge();
    ASSERT_TRUE(k.IsInCharge());
    k.Attack();
    EXPECT_FALSE(k.isInCharge);
    EXPECT_FALSE(k.IsInCharge());
}

TEST_P(KnightInMode, NoContactsWhileTurnedToStoneOrDead) {
    Brammokan& k = Knight(0.0f);
    // At 0.5 this enemy would be stunned by a normal contact step, so the stone alone has to
    // prevent it.
    Unit& foe = Enemy(0.5f);
    k.Charge();
    k.isInStone = true;
    // The end time must lie ahead of the clock, or the stone would already have run out when the
    // step looks at it.
    k.stoneEndTime = MatchHandle::time() + 5.0f;
    ContactStep(k);
    EXPECT_FALSE(foe.IsStunned());
    EXPECT_EQ(k.shouldReduceTime, 0);
}

// Offline the contacts are counted once per physics step, not per rendered frame: with one
// enemy in contact the charge ends after three physics steps at any frame rate.
TEST_F(KnightBattle, OfflineTheChargeLastsAsLongAtThirtySixtyAndOneHundredTwentyFrames) {
    const float fixedStep = battle.world.time().fixedDeltaTime();
    for (float fps : {30.0f, 60.0f, 120.0f}) {
        SCOPED_TRACE(fps);
        // Each rate gets a fresh knight at its own spot, 3, 6 and 12, with its charge ready.
        Brammokan& k = Knight(static_cast<float>(fps) / 10.0f);
        Unit& foe = Enemy(k.Position().x + 0.5f);
        foe.canNotBeStunned = true;  // its stun should not matter to the count
        k.Charge();
        const float start = MatchHandle::time();
        // Stays negative if the charge has not ended after 200 frames, which then fails the lower
        // bound below.
        float ended = -1.0f;
        for (int i = 0; i < 200 && ended < 0.0f; ++i) {
            battle.Frame(1.0f / fps);
            if (!k.IsInCharge()) ended = MatchHandle::time() - start;
        }
        // An exact count: two contacts leave a second on the clock, the third ends the charge, and
        // no further step may add to it.
        EXPECT_EQ(k.shouldReduceTime, 3 * Brammokan::kContactCost);
        // The third physics step falls after two steps' time and at most a frame after three.
        EXPECT_GE(ended, 2.0f * fixedStep - 1e-4f);
        // The end is only noticed after a whole rendered frame, hence the extra 1/fps.
        EXPECT_LE(ended, 3.0f * fixedStep + 1.0f / fps + 1e-4f);
        // Both are moved far apart so that they cannot touch the pair of the next rate.
        foe.Position({500.0f, kGround, 0.0f});
        k.Position({-500.0f, kGround, 0.0f});
    }
}

// --- the drag rule ---

struct DragCase {
    std::string name;
    bool charging;
    bool stunned;
    float sinceRun;  // seconds since the last run order
    bool slowed;
    float drag;      // in a match, the whole-number drag
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class KnightDrag : public KnightBattle, public ::testing::WithParamInterface<DragCase> {
protected:
    // Match only, since the expected values are the whole-number drags of the match body.
    KnightDrag() : KnightBattle(BattleMode::Match) {}
};

TEST_P(KnightDrag, ChargeDragsSevenAndTheRestFollowsTheRunOrders) {
    const DragCase& c = GetParam();
    Brammokan& k = Knight();
    // The table is worked out from these template values; if the template changes, the test stops
    // here instead of failing case by case.
    ASSERT_FLOAT_EQ(k.runningDrag, 9.0f);
    ASSERT_FLOAT_EQ(k.stoppingDrag, 14.0f);
    ASSERT_FLOAT_EQ(k.staticDrag, 20.0f);
    if (c.charging) k.Charge();
    // A stun overrides the charge drag: the case expects the running 9, not 7.
    if (c.stunned) k.timeStunnedTill = MatchHandle::time() + 1.0f;
    // Set after the charge and before UpdateDrag, so the age of the run order is exactly the one
    // in the case: 0 s gives the running drag, 0.5 s the stopping drag and 2 s the static one.
    k.lastRunCommand = MatchHandle::time() - c.sinceRun;
    k.hasBeenSlowed = c.slowed;
    k.UpdateDrag();
    EXPECT_FLOAT_EQ(BodyDrag(k), c.drag);
}

INSTANTIATE_TEST_SUITE_P(Cases, KnightDrag,
                         ::testing::Values(DragCase{"Charging", true, false, 0.0f, false, 7.0f},
                                           DragCase{"ChargingButStunned", true, true, 0.0f, false, 9.0f},
                                           DragCase{"Running", false, false, 0.0f, false, 9.0f},
                                           DragCase{"JustStopped", false, false, 0.5f, false, 14.0f},
                                           DragCase{"StandingLong", false, false, 2.0f, false, 20.0f},
                                           DragCase{"SlowedCharge", true, false, 0.0f, true, 11.0f},
                                           DragCase{"SlowedRunning", false, false, 0.0f, true, 14.0f}),
                         [](const ::testing::TestParamInfo<DragCase>& info) { return info.param.name; });

// The AI is off, so the charge can only come from the button, which is set before the single logic
// frame that has to act on it.
TEST(KnightMatch, SteeredKnightChargesOnTheSkillButton) {
    UnitBattle battle(BattleMode::Match);
    battle.controller->hasSetup = true;
    battle.level->levelType = LevelType::SANDBOX;
    battle.LogicFrames(4);
    Brammokan& k = AsKnight(Hold(battle.SpawnFriendly(UnitType::BRAMMOKAN, {0.0f, kGround, 0.0f})));
    battle.friendly->UnitSelected(&k);
    k.shouldTeamController(false);
    battle.friendly->_skillButtonIsDown = true;
    battle.LogicFrames(1);
    EXPECT_TRUE(k.IsInCharge());
}

// --- lockstep ---

// Knights charging into swordsmen and a king on both sides, one side's swordsman steered with
// its parry and stealth buttons: the whole match state, frame by frame.
std::vector<std::uint64_t> SpecialFightersMatchHashes(bool& charged) {
    UnitBattle battle(BattleMode::Match);
    battle.controller->hasSetup = true;
    battle.level->levelType = LevelType::SANDBOX;
    std::vector<Brammokan*> knights;
    for (Team* side : {battle.friendly.get(), battle.enemy.get()}) {
        // Offsets are scaled by the side's direction, so one set of numbers places both line-ups.
        const float d = static_cast<float>(side->direction);
        knights.push_back(&AsKnight(battle.Spawn(UnitType::BRAMMOKAN, *side, {-6.0f * d, kGround, 0.0f})));
        battle.Spawn(UnitType::VESPARO, *side, {-3.0f * d, kGround + 0.4f, 0.0f});
        battle.Spawn(UnitType::KING, *side, {-4.0f * d, kGround - 0.4f, 0.0f});
        battle.Spawn(UnitType::ZAZEVOVARO, *side, {-2.0f * d, kGround, 0.0f});
        for (Unit* u : side->units) u->stance = Team::Stance::ATTACK;
    }
    // Index 1 is the swordsman because it is spawned second; changing the spawn order changes who
    // is steered.
    Unit* steered = battle.friendly->units[1];
    battle.friendly->UnitSelected(steered);
    steered->shouldTeamController(false);
    std::vector<std::uint64_t> hashes;
    // Twelve rounds of 25 logic frames, about 15 s, with one hash after each round. The input
    // depends on the round number alone, so both runs get the same orders: skill in round 2,
    // secondary button in rounds 1, 4, 7 and 10, movement in the first six.
    for (int k = 0; k < 12; ++k) {
        battle.friendly->_skillButtonIsDown = k == 2;
        battle.friendly->_secondaryButtonIsDown = k % 3 == 1;
        battle.friendly->unitSelectedShouldMove = {k < 6 ? 60.0f : 0.0f, 0.0f, 0.0f};
        battle.LogicFrames(25);
        hashes.push_back(MatchStateHash());
    }
    // Reset on each call, so the caller has to read it before running the match again.
    charged = false;
    for (const Brammokan* k : knights) charged = charged || k->lastChargeTime > 0.0f;
    // Guards against an empty proof: two matches in which nobody fights would also hash alike.
    float wounds = 0.0f;
    for (Team* side : {battle.friendly.get(), battle.enemy.get()})
        for (Unit* u : side->units) wounds += u->MaxHealth() - u->health;
    EXPECT_GT(wounds, 0.0f) << "nobody fought";
    return hashes;
}

// Both matches run in one process, each with its own battle, so state left behind by the first
// would show up as a difference in the second.
TEST(SpecialFightersLockstep, AMatchOfKnightsSwordsmenAndKingsRunsTheSameTwice) {
    bool charged = false;
    const std::vector<std::uint64_t> first = SpecialFightersMatchHashes(charged);
    EXPECT_TRUE(charged) << "no knight charged";
    const std::vector<std::uint64_t> second = SpecialFightersMatchHashes(charged);
    EXPECT_EQ(first, second);
}

INSTANTIATE_TEST_SUITE_P(Modes, KnightInMode, ::testing::ValuesIn(kBothModes), BothModesName);

}  // namespace
