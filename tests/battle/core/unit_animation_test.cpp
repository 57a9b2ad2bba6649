// A unit's body animation, facing, block overlay and drag: the stop and start tests, the
// stand transition, idles, the mirroring of every track-0/1 animation on the timeline in
// a match, and which source the animation queries read.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint2.h"
#include "battle/core/match/match_state_hash.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/structures/castle_archers.h"
#include "battle/core/units/ai.h"
#include "battle/kinds/archer/archer.h"
#include "engine/physics/rigidbody_2d.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using namespace ardenfall::testing_support;

namespace {

using FixedPoint::VInt2;

// Match time is held in 1/4096 s, so 40960 / 4096 gives the 10 s of kNowSeconds. The two constants
// must change together, because tests set times through either one and compare them with each
// other.
constexpr std::int32_t kNow = 40960;  // 10 s of match time
constexpr float kNowSeconds = 10.0f;

// Gives null when nothing plays on the track, so callers that read the entry assert on it first.
// An entry fading to nothing is not null: it is an empty animation, which the blocking tests tell
// apart from a cleared track.
platform::TrackEntry* Track(Unit& u, int track) { return u.skeletonAnimation->state().getCurrent(track); }
// An empty track reads as "", so a name comparison fails with a readable message instead of
// dereferencing null.
std::string TrackName(Unit& u, int track) {
    const platform::TrackEntry* e = Track(u, track);
    return e ? e->name() : "";
}

// Seconds that are exact in 1/4096, so the fixed-point differences are the ones written.
float Ago(std::int32_t q12) { return static_cast<float>(kNow - q12) / 4096.0f; }

// Fixture for a unit in a match, with the match clock set by hand to kNow. The tests call single
// unit steps directly, so time stands still unless a test moves frameTime itself. What the rules
// know is read from the unit's timeline (Layer), what the figure shows from its tracks (Track).
class MatchAnimation : public ::testing::Test {
protected:
    // Runs after the battle member has been built, so nothing done while setting up the battle can
    // overwrite the chosen time.
    void SetUp() override { mm.frameTime = kNow; }
    Unit& Sword(float x = -10.0f) { return battle.SpawnFriendly(UnitType::ZAZEVOVARO, {x, -3.5f, 0.0f}); }
    // A unit under the base drag rule (the sword fighters have a drag rule of their own): a
    // kind without a class of its own, on the sword figure.
    Unit& Plain(float x = -10.0f) { return battle.SpawnFriendly(UnitType::SELUVARI, {x, -3.5f, 0.0f}); }
    // Velocity is in whole 1/4096 units per second: 4096 is one unit per second.
    void Speed(Unit& u, std::int32_t vx, std::int32_t vy = 0) { u.analogPhysics->velocity = VInt2(vx, vy); }
    UnitStateList* Layer(Unit& u, int layer) { return u.unitStatus->GetUnitState(layer); }

    UnitBattle battle{BattleMode::Match};
    MatchManager& mm = MatchManager::instance();
};

// Counterpart of MatchAnimation for play outside a match, where speed comes from the engine's
// rigid body, times from the engine clock and animation state from the figure's own tracks.
class OfflineAnimation : public UnitFixture {
protected:
    Unit& Sword(float x = -10.0f) {
        Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {x, -3.5f, 0.0f});
        // The timeline is created if the unit has none, so that a test can write to it and show
        // that offline code neither reads nor changes it.
        if (!u.unitStatus) u.unitStatus = std::make_unique<UnitStatus>(u.type, u.id);
        return u;
    }
    // A unit under the base drag rule, as in MatchAnimation.
    Unit& Plain(float x = -10.0f) {
        Unit& u = battle.SpawnFriendly(UnitType::SELUVARI, {x, -3.5f, 0.0f});
        if (!u.unitStatus) u.unitStatus = std::make_unique<UnitStatus>(u.type, u.id);
        return u;
    }
    // The engine clock is at 0 until the world steps, so times are set before it.
    void RunOrderedAgo(Unit& u, float seconds) { u.lastRunCommand = -seconds; }
    // Reuses the object's body if it has one, so a test can call this repeatedly to change the
    // speed. The unit's own pointer is set as well, since the unit reads its velocity and drag
    // through it.
    engine::Rigidbody2D& Body(Unit& u, engine::Vec2 velocity) {
        auto* body = u.gameObject().getComponent<engine::Rigidbody2D>();
        if (!body) body = &u.gameObject().addComponent<engine::Rigidbody2D>();
        u.rigidbody2d = body;
        body->setVelocity(velocity);
        return *body;
    }
};

// ---------------------------------------------------------------- stop and start tests

struct StopCase {
    const char* name;
    std::int32_t speed;      // 1/4096 units per second
    std::int32_t sinceRun;   // 1/4096 s since the last run order
    bool stops;
};

// Two rules make a running unit stop: it is slower than 0.1 whatever its orders, or slower than
// 0.3 with more than 0.6 s since the last run order. The limits are cut to whole 1/4096 steps:
// 409, 1228 and 2457.
class StopTest : public MatchAnimation, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, StopsWhenSlowOrCoastingLongAfterTheLastOrder) {
    const StopCase& c = GetParam();
    Unit& u = Sword();
    Speed(u, c.speed);
    u.lastRunCommand = Ago(c.sinceRun);
    EXPECT_EQ(u.ShouldBeStandingButIsCurrentlyRunning(), c.stops);
}

// The rows come in pairs around each limit. At speed 1024 an order 2457 steps old keeps the unit
// running and one 2458 old stops it; with an old order 1227 stops and 1228 does not; with a fresh
// order 408 stops and 409 does not.
INSTANTIATE_TEST_SUITE_P(
    Table, StopTest,
    ::testing::Values(StopCase{"coasting_0_25_ordered_0_7s_ago", 1024, 2867, true},
                      StopCase{"coasting_0_25_ordered_0_5s_ago", 1024, 2048, false},
                      StopCase{"coasting_0_25_ordered_0_25s_ago", 1024, 1024, false},
                      StopCase{"just_past_0_6s", 1024, 2458, true},
                      StopCase{"exactly_0_6s", 1024, 2457, false},
                      StopCase{"fast_long_after_order", 1228, 8192, false},
                      StopCase{"just_below_0_3_long_after_order", 1227, 8192, true},
                      StopCase{"below_0_1_just_ordered", 408, 0, true},
                      StopCase{"at_0_1_just_ordered", 409, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchAnimation, SpeedIsTheMagnitudeOfBothComponents) {
    Unit& u = Sword();
    u.lastRunCommand = Ago(8192);
    // sqrt(900² + 900²) is about 1272, over the 1228 limit, so the unit still counts as moving
    // although the order is 2 s old. Testing each axis alone would stop it, as 900 is under the
    // limit.
    Speed(u, 900, 900);  // each below 0.3, together 1272
    EXPECT_FALSE(u.ShouldBeStandingButIsCurrentlyRunning());
}

struct StartCase {
    const char* name;
    float speed;       // units per second
    float sinceRun;    // seconds
    bool starts;
};

// A standing unit starts to run only above speed 0.15 and with an order less than 0.5 s old. Its
// speed limit lies above the 0.1 at which any runner stops, and its time limit is shorter than the
// stop test's 0.6 s.
class StartTest : public MatchAnimation, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartTest, StartsWhenMovingAndOrderedWithinHalfASecond) {
    const StartCase& c = GetParam();
    Unit& u = Sword();
    // The cast cuts to the grid: 0.15 × 4096 = 614.4 becomes 614, which does not start the run,
    // while 0.16 becomes 655, which does.
    Speed(u, static_cast<std::int32_t>(c.speed * 4096.0f));
    u.lastRunCommand = kNowSeconds - c.sinceRun;
    EXPECT_EQ(u.ShouldRunButIsCurrentlyStanding(), c.starts);
}

INSTANTIATE_TEST_SUITE_P(Table, StartTest,
                         ::testing::Values(StartCase{"moving_just_ordered", 1.0f, 0.0f, true},
                                           StartCase{"moving_ordered_0_49s_ago", 1.0f, 0.49f, true},
                                           StartCase{"moving_ordered_0_5s_ago", 1.0f, 0.5f, false},
                                           StartCase{"at_0_15", 0.15f, 0.0f, false},
                                           StartCase{"above_0_15", 0.16f, 0.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Offline the same two limits apply to the body's floating-point velocity, again to its length:
// neither 0.1 nor 0.12 exceeds 0.15 alone, but together they do. The last case is fast enough and
// fails only because an age of exactly 0.5 s is already too old.
TEST_F(OfflineAnimation, StartTestOfflineReadsTheBodyInFloatingPoint) {
    Unit& u = Sword();
    RunOrderedAgo(u, 0.25f);
    Body(u, {0.1f, 0.12f});  // |v| = 0.156
    EXPECT_TRUE(u.ShouldRunButIsCurrentlyStanding());
    Body(u, {0.1f, 0.1f});  // 0.141
    EXPECT_FALSE(u.ShouldRunButIsCurrentlyStanding());
    Body(u, {1.0f, 0.0f});
    RunOrderedAgo(u, 0.5f);
    EXPECT_FALSE(u.ShouldRunButIsCurrentlyStanding());
}

// ---------------------------------------------------------------- mirroring in a match

TEST_F(MatchAnimation, StartingToRunPlaysTheRunAndRecordsItWithTheRunSpeed) {
    Unit& u = Sword();
    Speed(u, 4096);
    u.lastRunCommand = kNowSeconds;
    // RandomTimes counts the draws made so far, so only the difference across a step means
    // anything.
    const std::int32_t drawsBefore = MatchHandle::RandomTimes();
    u.UpdateRunStandIdleAnimations();

    // One pick of the run animation and the two random phases.
    EXPECT_EQ(MatchHandle::RandomTimes() - drawsBefore, 3);
    const platform::TrackEntry* body = Track(u, 0);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->name(), "Run");
    EXPECT_TRUE(body->loop);
    EXPECT_FLOAT_EQ(body->timeScale, u.GetRunModifier());
    EXPECT_GE(body->trackTime(), 0.0f);
    EXPECT_LT(body->trackTime(), 1.0f);

    const UnitStateList* layer = Layer(u, 0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->unitState, UnitStatus::RUN);
    EXPECT_EQ(layer->name, "Run");
    // 0.6 × 4096 = 2457.6, cut to 2457. The start phase below may lie anywhere in the first
    // second, so it can be beyond this end time; the layer is recorded as a long state.
    EXPECT_EQ(layer->endTime, 2457);  // fix(0.6)
    EXPECT_TRUE(layer->longState);
    EXPECT_FLOAT_EQ(layer->timeScale, u.GetRunModifier());
    EXPECT_GE(layer->currentTime, 0);
    EXPECT_LT(layer->currentTime, 4096);
    EXPECT_TRUE(u.IsRunning());

    // Keeping up the run records it at time scale 1 and leaves the runtime's entry alone.
    u.RunUpdate();
    EXPECT_EQ(Track(u, 0), body);
    EXPECT_EQ(Layer(u, 0)->unitState, UnitStatus::RUN);
    EXPECT_FLOAT_EQ(Layer(u, 0)->timeScale, 1.0f);
}

TEST_F(MatchAnimation, StoppingFacingBackwardStandsAtOnce) {
    Unit& u = Sword();
    u.stance = Team::Stance::DEFEND;
    // Facing is the only condition that fails here. The stance is DEFEND and both damage times lie
    // far back, so with a facing of +1 the unit would play the transition instead of standing at
    // once.
    u.directionFacing = -1.0f;  // the friendly side faces +1
    // Timeline and figure are both put into the run, as a real run would leave them. In a match
    // the stop is decided from the timeline, and the figure's entry is there to be replaced by the
    // stand.
    u.unitStatus->SetState(UnitStatus::RUN, "Run", 2457, 0, true);
    u.skeletonAnimation->state().setAnimation(0, "Run", true);
    Speed(u, 0);
    u.lastDamagedTime = u._lastTimeDamagedATarget = -100.0f;
    u.UpdateRunStandIdleAnimations();

    EXPECT_FLOAT_EQ(u._timeTransitionedToStanding, kNowSeconds);
    EXPECT_EQ(TrackName(u, 0), "Stand");
    EXPECT_TRUE(Track(u, 0)->loop);
    EXPECT_EQ(Layer(u, 0)->unitState, UnitStatus::STAND);
    EXPECT_EQ(Layer(u, 0)->name, "Stand");
    EXPECT_EQ(Layer(u, 0)->endTime, 8192);
    EXPECT_TRUE(Layer(u, 0)->longState);
    EXPECT_FALSE(u.IsRunning());
}

struct TransitionCase {
    const char* name;
    Team::Stance stance;
    float facing;
    std::int32_t sinceDamaged;    // 1/4096 s
    std::int32_t sinceDamaging;
    bool transitions;
};

// The transition needs all of these: a defending stance, facing the side's forward direction, and
// at least 3 s (12288 steps) since the unit was last damaged and since it last damaged a target.
// Each negative row breaks exactly one condition, and the two time rows do so by a single step,
// 12287.
class TransitionTest : public MatchAnimation, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(TransitionTest, DefendersAtRestFacingForwardPlayTheTransitionFirst) {
    const TransitionCase& c = GetParam();
    Unit& u = Sword();
    u.stance = c.stance;
    u.directionFacing = c.facing;
    u.lastDamagedTime = Ago(c.sinceDamaged);
    u._lastTimeDamagedATarget = Ago(c.sinceDamaging);
    u.StandAfterWasPreviouslyRunning();

    const platform::TrackEntry* body = Track(u, 0);
    ASSERT_NE(body, nullptr);
    const UnitStateList* layer = Layer(u, 0);
    ASSERT_NE(layer, nullptr);
    if (!c.transitions) {
        EXPECT_EQ(body->name(), "Stand");
        EXPECT_EQ(layer->unitState, UnitStatus::STAND);
        EXPECT_EQ(layer->next, nullptr);
        return;
    }
    EXPECT_EQ(body->name(), "Transition-To-Stand");
    EXPECT_FALSE(body->loop);
    // The figure queues nothing in a match: it would hand over by its own clock, at another
    // logic frame on every device. The timeline queues the stand.
    EXPECT_EQ(body->next(), nullptr);
    EXPECT_EQ(layer->unitState, UnitStatus::TRANSITION_TO_STAND);
    // During the transition the layer already carries the name of the stand, so the state, not the
    // name, tells the two apart.
    EXPECT_EQ(layer->name, "Stand");
    // 0.4 × 4096 = 1638.4, cut to 1638.
    EXPECT_EQ(layer->endTime, 1638);  // the transition's 0.4 s
    EXPECT_FALSE(layer->longState);
    ASSERT_NE(layer->next, nullptr);
    EXPECT_EQ(layer->next->unitState, UnitStatus::STAND);
    EXPECT_TRUE(layer->next->longState);

    // The queued stand is left to start by itself, not replaced by the stand upkeep; once
    // the timeline has handed over, the upkeep plays it on the figure.
    u.StandAndIdleUpdate();
    EXPECT_EQ(TrackName(u, 0), "Transition-To-Stand");
    // A single UpdateState call takes layer 0 to the queued stand. The figure is untouched by it
    // and keeps showing the transition until the next StandAndIdleUpdate, so the rules lead and
    // the picture follows.
    u.unitStatus->UpdateState(204);
    EXPECT_EQ(u.unitStatus->GetState(0), UnitStatus::STAND);
    u.StandAndIdleUpdate();
    EXPECT_EQ(TrackName(u, 0), "Stand");
    EXPECT_TRUE(Track(u, 0)->loop);
}

// Offline the figure's own queue does the hand-over, since no timeline has to agree between
// devices. The clock reads 0, so times of -3 are exactly 3 s ago and just satisfy the quiet
// period.
TEST_F(OfflineAnimation, OfflineTheFigureQueuesTheStandBehindTheTransition) {
    Unit& u = Sword();
    u.stance = Team::Stance::DEFEND;
    u.directionFacing = 1.0f;
    u.lastDamagedTime = -3.0f;
    u._lastTimeDamagedATarget = -3.0f;
    u.StandAfterWasPreviouslyRunning();
    const platform::TrackEntry* body = Track(u, 0);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->name(), "Transition-To-Stand");
    ASSERT_NE(body->next(), nullptr);
    EXPECT_EQ(body->next()->name(), "Stand");
    EXPECT_TRUE(body->next()->loop);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TransitionTest,
    ::testing::Values(TransitionCase{"defending_forward_quiet_3s", Team::Stance::DEFEND, 1.0f, 12288, 12288, true},
                      TransitionCase{"facing_backward", Team::Stance::DEFEND, -1.0f, 12288, 12288, false},
                      TransitionCase{"damaged_just_under_3s_ago", Team::Stance::DEFEND, 1.0f, 12287, 12288, false},
                      TransitionCase{"hit_something_just_under_3s_ago", Team::Stance::DEFEND, 1.0f, 12288, 12287,
                                     false},
                      TransitionCase{"attacking_stance", Team::Stance::ATTACK, 1.0f, 12288, 12288, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchAnimation, StandUpkeepReplacesAFinishedBodyButNotAnIdle) {
    Unit& u = Sword();
    // With no idles to choose from, the upkeep cannot start a new one, so a state still reading
    // IDLE afterwards is the one recorded on the next line.
    u.idleAnimations.clear();
    u.unitStatus->SetState(UnitStatus::IDLE, "Idle", 9338, 0, false);
    u.StandAndIdleUpdate();
    EXPECT_EQ(u.unitStatus->GetState(0), UnitStatus::IDLE);

    u.unitStatus->SetState(UnitStatus::NONE, "", 0, 0);
    u.StandAndIdleUpdate();
    EXPECT_EQ(u.unitStatus->GetState(0), UnitStatus::STAND);
    EXPECT_EQ(TrackName(u, 0), "Stand");
}

// ---------------------------------------------------------------- idles

class IdleTest : public MatchAnimation {
protected:
    // Prepares a unit for which every idle condition holds, so that a test can break one at a
    // time. The unit stands at -10 and enemyFrontX sets the distance to the enemy's front: 3.0
    // gives 13 units. The side's mostForwardUnit is set by hand because no side update runs here.
    Unit& ReadyToIdle(float enemyFrontX) {
        Unit& u = Sword(-10.0f);
        Unit& front = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {enemyFrontX, -3.5f, 0.0f});
        battle.enemy->mostForwardUnit = &front;
        u.idleAnimationChance = 1.0f;
        u._nextIdleAnimationGapTime = 8.0f;
        // The wait after stopping is 5 s (20480 steps) plus the 8 s gap (32768), and the wait
        // after the last idle is the gap alone. Both tests are strict, so the extra step is what
        // makes them pass.
        u._timeTransitionedToStanding = Ago(20480 + 32768 + 1);  // past 5 s plus the gap
        u._lastIdleAnimationPlayTime = Ago(32768 + 1);
        u.unitStatus->SetState(UnitStatus::STAND, "Stand", 8192, 0, true);
        return u;
    }
};

TEST_F(IdleTest, IdlePlaysAndTheNextGapIsBetweenOneAndOneAndAHalfGaps) {
    Unit& u = ReadyToIdle(3.0f);  // 13 units away
    const std::int32_t drawsBefore = MatchHandle::RandomTimes();
    u.StandAndIdleUpdate();
    // The chance, the idle, its recorded name and the next gap.
    EXPECT_EQ(MatchHandle::RandomTimes() - drawsBefore, 4);
    EXPECT_EQ(TrackName(u, 0), "Idle");
    EXPECT_FALSE(Track(u, 0)->loop);
    const UnitStateList* layer = Layer(u, 0);
    EXPECT_EQ(layer->unitState, UnitStatus::IDLE);
    // An idle counts as over at 95 % of its length: 2.4 s is 9830 steps, and in whole numbers 9830
    // × 95 / 100 = 9338. Multiplying first keeps the precision that dividing 9830 by 100 first
    // would lose.
    EXPECT_EQ(layer->endTime, 9830 * 95 / 100);  // fix(2.4) × 95 / 100
    EXPECT_FALSE(layer->longState);
    EXPECT_GE(u._nextIdleAnimationGapTime, 8.0f);
    EXPECT_LT(u._nextIdleAnimationGapTime, 12.0f);
    EXPECT_FLOAT_EQ(u._lastIdleAnimationPlayTime, kNowSeconds);
    EXPECT_TRUE(u.IsInIdle());
}

// Checks the bounds and also that the range is really used: a gap stuck at 8 or confined to the
// middle would pass the limits alone. Over 64 idles at least one gap must fall under 9 and one
// over 11.
TEST_F(IdleTest, TheGapSpreadsOverItsWholeRange) {
    Unit& u = ReadyToIdle(5.0f);
    float lowest = 100.0f, highest = 0.0f;
    for (int i = 0; i < 64; ++i) {
        mm.frameid = i * 7;
        mm.frameTime = kNow + i * 4096 * 20;
        u._nextIdleAnimationGapTime = 8.0f;
        // Both times are put far back and the gap is reset to 8, because the previous round stored
        // a new gap and a new play time that would otherwise carry over. With the chance still at
        // 1, every round must then end in an idle.
        u._timeTransitionedToStanding = u._lastIdleAnimationPlayTime = -100.0f;
        u.unitStatus->SetState(UnitStatus::STAND, "Stand", 8192, 0, true);
        u.StandAndIdleUpdate();
        ASSERT_EQ(u.unitStatus->GetState(0), UnitStatus::IDLE);
        lowest = std::min(lowest, u._nextIdleAnimationGapTime);
        highest = std::max(highest, u._nextIdleAnimationGapTime);
    }
    EXPECT_GE(lowest, 8.0f);
    EXPECT_LT(highest, 12.0f);
    EXPECT_LT(lowest, 9.0f);
    EXPECT_GT(highest, 11.0f);
}

TEST_F(IdleTest, NoIdleNearTheEnemyFrontOrTooSoonAfterStopping) {
    {
        // 11.9 units is too near the front, while the 13 units of the test above are enough.
        Unit& u = ReadyToIdle(1.9f);  // 11.9 units away
        u.StandAndIdleUpdate();
        EXPECT_EQ(u.unitStatus->GetState(0), UnitStatus::STAND);
    }
    {
        Unit& u = ReadyToIdle(5.0f);
        // Here the enemy is far enough away and the times alone decide. First the wait after
        // stopping is one step short; then that wait is met and the gap since the last idle is one
        // step short instead.
        u._timeTransitionedToStanding = Ago(20480 + 32768);  // exactly 5 s plus the gap
        EXPECT_FALSE(u.ShouldPlayAnIdleAnimation());
        u._timeTransitionedToStanding = Ago(20480 + 32768 + 1);
        u._lastIdleAnimationPlayTime = Ago(32768);
        EXPECT_FALSE(u.ShouldPlayAnIdleAnimation());
    }
}

TEST_F(IdleTest, TheChanceIsOnlyDrawnOnceBothTimeTestsPass) {
    Unit& u = ReadyToIdle(5.0f);
    u._lastIdleAnimationPlayTime = kNowSeconds;
    const std::int32_t drawsBefore = MatchHandle::RandomTimes();
    EXPECT_FALSE(u.ShouldPlayAnIdleAnimation());
    // No draw may happen while a time test fails. Otherwise the number of draws would depend on
    // how often a waiting unit asks.
    EXPECT_EQ(MatchHandle::RandomTimes(), drawsBefore);
    u.idleAnimationChance = 0.0f;
    u._lastIdleAnimationPlayTime = Ago(32768 + 1);
    EXPECT_FALSE(u.ShouldPlayAnIdleAnimation());
    // Counted from the start of the test, so the single draw belongs to the second call. A chance
    // of 0 still costs that draw: the value is drawn and then compared.
    EXPECT_EQ(MatchHandle::RandomTimes() - drawsBefore, 1);
}

// ---------------------------------------------------------------- fallback

TEST_F(MatchAnimation, ABodyWithNothingRecordedGetsAStand) {
    Unit& u = Sword();
    u.unitStatus->SetState(UnitStatus::NONE, "", 0, 0);
    u.skeletonAnimation->state().setAnimation(0, "Run", true);  // the runtime is not asked in a match
    u.SetAnAnimationIfNoneSet();
    EXPECT_EQ(u.unitStatus->GetState(0), UnitStatus::STAND);
    EXPECT_EQ(Layer(u, 0)->endTime, 8192);
    EXPECT_EQ(TrackName(u, 0), "Stand");

    u.unitStatus->SetState(UnitStatus::RUN, "Run", 2457, 0, true);
    u.SetAnAnimationIfNoneSet();
    EXPECT_EQ(u.unitStatus->GetState(0), UnitStatus::RUN);
}

// Offline the empty track itself calls for the stand, and a track that plays anything, here the
// run, is left alone. This mirrors the match case above, where the timeline's NONE decides even
// though the figure is running.
TEST_F(OfflineAnimation, ABodyWithAnEmptyTrackGetsAStand) {
    Unit& u = Sword();
    u.skeletonAnimation->state().clearTrack(0);
    u.SetAnAnimationIfNoneSet();
    EXPECT_EQ(TrackName(u, 0), "Stand");
    EXPECT_TRUE(Track(u, 0)->loop);
    u.skeletonAnimation->state().setAnimation(0, "Run", true);
    u.SetAnAnimationIfNoneSet();
    EXPECT_EQ(TrackName(u, 0), "Run");
}

// ---------------------------------------------------------------- queries: timeline vs runtime

struct QueryCase {
    const char* name;
    // A pointer to a const member function, so one test body can ask five different queries of the
    // unit.
    bool (Unit::*query)() const;
    int layer;
    UnitStatus::UnitState state;
    std::string animation;  // what the runtime plays on the same track
};

class QuerySourceTest : public ::testing::TestWithParam<QueryCase> {};

// In a match only the timeline counts; offline only the runtime.
TEST_P(QuerySourceTest, MatchReadsTheTimelineOfflineTheRuntime) {
    const QueryCase& c = GetParam();
    for (const BattleMode mode : {BattleMode::Match, BattleMode::Offline}) {
        UnitBattle battle(mode);
        Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
        auto& state = u.skeletonAnimation->state();
        // Whatever the spawn put on the tracks is removed, and the timeline is replaced by a fresh
        // one below. Each half of the test then has exactly one source that can answer yes.
        state.clearTracks();
        u.unitStatus = std::make_unique<UnitStatus>(u.type, u.id);

        // Only the timeline says yes.
        u.unitStatus->SetState(c.state, c.animation, 8192, c.layer, true);
        EXPECT_EQ((u.*c.query)(), mode == BattleMode::Match) << (mode == BattleMode::Match ? "match" : "offline");

        // Only the runtime says yes.
        u.unitStatus->SetState(UnitStatus::NONE, "", 0, c.layer);
        // Played as a loop, so the offline query does not depend on how far the animation has got;
        // the end limits have a test of their own below.
        state.setAnimation(c.layer, c.animation, true);
        EXPECT_EQ((u.*c.query)(), mode == BattleMode::Offline) << (mode == BattleMode::Match ? "match" : "offline");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuerySourceTest,
    ::testing::Values(QueryCase{"running", &Unit::IsRunning, 0, UnitStatus::RUN, "Run"},
                      QueryCase{"idle", &Unit::IsInIdle, 0, UnitStatus::IDLE, "Idle"},
                      QueryCase{"unit_select", &Unit::IsInUnitSelectAnimation, 0, UnitStatus::UNIT_SELECT,
                                "Control-Unit1"},
                      QueryCase{"block", &Unit::IsInBlockAnimation, 1, UnitStatus::BLOCK, "Block"},
                      QueryCase{"block_transition", &Unit::IsInBlockTransition, 1, UnitStatus::BLOCK_TRANSITION,
                                "Block-Neutral"}),
    [](const auto& info) { return std::string(info.param.name); });

// Offline a played-once animation stops counting before its real end: block and unit select at 90
// %, the idle at 95 %, which is 2.28 s of its 2.4 s. At exactly 0.9 the query is already false. A
// looping idle counts at any time, as the last two lines show with the same 2.29 s.
TEST_F(OfflineAnimation, OverlayQueriesEndAtNineTenthsOfTheAnimation) {
    Unit& u = Sword();
    auto& state = u.skeletonAnimation->state();
    platform::TrackEntry* block = state.setAnimation(1, "Block", false);  // 1 s
    block->setTrackTime(0.89f);
    EXPECT_TRUE(u.IsInBlockAnimation());
    block->setTrackTime(0.9f);
    EXPECT_FALSE(u.IsInBlockAnimation());

    platform::TrackEntry* select = state.setAnimation(0, "Control-Unit1", false);
    select->setTrackTime(0.89f);
    EXPECT_TRUE(u.IsInUnitSelectAnimation());
    select->setTrackTime(0.9f);
    EXPECT_FALSE(u.IsInUnitSelectAnimation());

    platform::TrackEntry* idle = state.setAnimation(0, "Idle", false);  // 2.4 s, ends at 95 %
    idle->setTrackTime(2.27f);
    EXPECT_TRUE(u.IsInIdle());
    idle->setTrackTime(2.29f);
    EXPECT_FALSE(u.IsInIdle());
    idle->loop = true;
    EXPECT_TRUE(u.IsInIdle());
}

// ---------------------------------------------------------------- facing

struct FacingCase {
    const char* name;
    std::int32_t speed;
    std::int32_t sinceRun;
    bool turns;
};

// The unit turns to its intended direction only when faster than 0.2 (819 steps) and with an order
// less than 0.5 s old (2048 steps). Speed 819 keeps the facing and 820 changes it; an age of 2047
// changes it and 2048 does not.
class FacingTest : public MatchAnimation, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(FacingTest, FollowsTheRunOrderOnlyWhenMovingAndRecentlyOrdered) {
    const FacingCase& c = GetParam();
    Unit& u = Sword();
    u.directionFacing = 1.0f;
    u.intendedRunDirection = -1.0f;
    Speed(u, c.speed);
    u.lastRunCommand = Ago(c.sinceRun);
    u.DirectionFacingUpdate();
    EXPECT_EQ(u.directionFacing, c.turns ? -1.0f : 1.0f);
    EXPECT_EQ(u.skeletonAnimation->skeleton().scaleX, u.directionFacing);  // the picture follows
}

INSTANTIATE_TEST_SUITE_P(Table, FacingTest,
                         ::testing::Values(FacingCase{"moving_ordered", 4096, 0, true},
                                           FacingCase{"at_0_2", 820, 0, true},
                                           FacingCase{"below_0_2", 819, 0, false},
                                           FacingCase{"ordered_0_5s_ago", 4096, 2048, false},
                                           FacingCase{"ordered_just_under_0_5s_ago", 4096, 2047, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchAnimation, AnAttackingUnitKeepsItsFacing) {
    Unit& u = Sword();
    u.directionFacing = 1.0f;
    u.intendedRunDirection = -1.0f;
    Speed(u, 4096);
    u.lastRunCommand = kNowSeconds;
    // Speed and order both call for a turn, so only the ATTACK state on layer 0 can hold the
    // facing.
    u.unitStatus->SetState(UnitStatus::ATTACK, "Zazevovaro-Attack1", 4587, 0);
    u.DirectionFacingUpdate();
    EXPECT_EQ(u.directionFacing, 1.0f);
}

// The facing is rounded to a whole number and compared with the side on which the point lies. Thus
// -0.6 becomes -1 and works as a normal left facing, while 0.5 becomes 0 and 1.5 becomes 2, which
// match neither side. Rounding halves away from zero would turn 0.5 into 1 and make the unit face
// right.
TEST_F(OfflineAnimation, IsFacingRoundsTheFacingHalvesToEven) {
    Unit& u = Sword(0.0f);
    u.directionFacing = 1.0f;
    EXPECT_TRUE(u.IsFacing({0.0f, 0.0f, 0.0f}));  // right at the unit counts as in front
    EXPECT_FALSE(u.IsFacing({-0.1f, 0.0f, 0.0f}));
    u.directionFacing = -0.6f;
    EXPECT_TRUE(u.IsFacing({-2.0f, 0.0f, 0.0f}));
    u.directionFacing = 0.5f;  // rounds to 0: faces nothing
    EXPECT_FALSE(u.IsFacing({2.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(u.IsFacing({-2.0f, 0.0f, 0.0f}));
    u.directionFacing = 1.5f;  // rounds to 2
    EXPECT_FALSE(u.IsFacing({2.0f, 0.0f, 0.0f}));
}

// ---------------------------------------------------------------- blocking

struct BlockTimeCase {
    const char* name;
    std::int32_t sinceBlock;
    bool attacking;
    bool blocking;
};

class BlockTimeTest : public MatchAnimation, public ::testing::WithParamInterface<BlockTimeCase> {};

// The block lasts while less than 2048 steps have passed since blockTime, so the order itself
// needs no end event. An attack on layer 0 overrides even a block ordered this instant.
TEST_P(BlockTimeTest, ABlockLastsHalfASecondFromTheOrderAndNotThroughAnAttack) {
    const BlockTimeCase& c = GetParam();
    Unit& u = Sword();
    u.blockTime = Ago(c.sinceBlock);
    if (c.attacking) u.unitStatus->SetState(UnitStatus::ATTACK, "Zazevovaro-Attack1", 4587, 0);
    EXPECT_EQ(u.IsBlocking(), c.blocking);
}

INSTANTIATE_TEST_SUITE_P(Table, BlockTimeTest,
                         ::testing::Values(BlockTimeCase{"just_ordered", 0, false, true},
                                           BlockTimeCase{"just_under_cooldown", 2047, false, true},
                                           BlockTimeCase{"at_cooldown", 2048, false, false},
                                           BlockTimeCase{"attacking", 0, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchAnimation, BlockOverlayIsMirroredOnLayerOneAndDroppedAfterTheCooldown) {
    Unit& u = Sword();
    auto& state = u.skeletonAnimation->state();
    state.setAnimation(0, "Stand", true);
    u.unitStatus->SetState(UnitStatus::STAND, "Stand", 8192, 0, true);
    // An odd time well inside the stand's 8192 steps, so that the copy onto layer 1 can be told
    // from a layer that starts at 0.
    u.unitStatus->GetUnitState(0)->currentTime = 1000;
    Speed(u, 0);
    u.Block();

    // The body's animation is copied onto the block track in the same pose.
    EXPECT_FLOAT_EQ(u.blockTime, kNowSeconds);
    ASSERT_NE(Track(u, 1), nullptr);
    EXPECT_EQ(TrackName(u, 1), "Stand");
    EXPECT_FALSE(Track(u, 1)->loop);
    EXPECT_FLOAT_EQ(Track(u, 1)->trackTime(), Track(u, 0)->animationTime());
    // Layer 1 keeps the state it had (none yet) but starts at the body's time.
    ASSERT_NE(Layer(u, 1), nullptr);
    EXPECT_EQ(Layer(u, 1)->unitState, UnitStatus::NONE);
    EXPECT_EQ(Layer(u, 1)->currentTime, 1000);
    EXPECT_TRUE(u.IsBlocking());

    // The blocking upkeep then holds the block pose of the unit's formation line.
    u.ai->colInFormation = 1;
    u.InBlockUpdate();
    EXPECT_EQ(TrackName(u, 1), "Block2");
    EXPECT_TRUE(Track(u, 1)->loop);
    EXPECT_EQ(Layer(u, 1)->unitState, UnitStatus::BLOCK);
    EXPECT_EQ(Layer(u, 1)->name, "Block2");
    // In whole numbers 8192 × 9 / 10 = 7372. The length comes from the body's animation on layer
    // 0, not from the block pose.
    EXPECT_EQ(Layer(u, 1)->endTime, 8192 * 9 / 10);  // 9/10 of the body's 2 s
    EXPECT_TRUE(u.IsInBlockAnimation());

    // After the cooldown the overlay fades out and the layer is cleared.
    mm.frameTime = kNow + 2048;
    EXPECT_FALSE(u.IsBlocking());
    u.NotBlockingUpdate();
    EXPECT_EQ(u.unitStatus->GetState(1), UnitStatus::NONE);
    ASSERT_NE(Track(u, 1), nullptr);
    EXPECT_TRUE(Track(u, 1)->isEmptyAnimation());
}

// Columns 0 and -1 (no place in the formation) take the first pose, and 1 and 5 the second. A unit
// steered by the player takes the first pose even in column 1.
TEST_F(MatchAnimation, BlockPoseByFormationColumnAndForTheSteeredUnit) {
    Unit& u = Sword();
    u.unitStatus->SetState(UnitStatus::BLOCK, "Block", 7372, 1, true);
    struct Case {
        std::int32_t col;
        bool steered;
        const char* pose;
    };
    for (const Case c : {Case{0, false, "Block"}, Case{1, false, "Block2"}, Case{5, false, "Block2"},
                         Case{-1, false, "Block"}, Case{1, true, "Block"}}) {
        u.ai->colInFormation = c.col;
        battle.friendly->unitSelected = c.steered ? &u : nullptr;
        // Being selected is not enough to count as steered: the unit must also not be handed back
        // to its side, so both values change together.
        u._shouldTeamController = !c.steered;
        u.InBlockUpdate();
        EXPECT_EQ(TrackName(u, 1), c.pose) << "column " << c.col << (c.steered ? " steered" : "");
    }
}

TEST_F(MatchAnimation, WithoutAnOverlayTheBlockUpkeepPlaysTheNeutralPose) {
    Unit& u = Sword();
    u.unitStatus = std::make_unique<UnitStatus>(u.type, u.id);  // no layer 1 yet
    u.skeletonAnimation->state().setAnimation(0, "Stand", true);
    u.InBlockUpdate();
    EXPECT_EQ(TrackName(u, 1), "Block-Neutral");
    EXPECT_FALSE(Track(u, 1)->loop);
    EXPECT_EQ(Layer(u, 1)->unitState, UnitStatus::NEUTRAL_AFTER_BLOCK);
    EXPECT_FALSE(Layer(u, 1)->longState);

    // The neutral pose is let go once it has played 0.98 s.
    mm.frameTime = kNow + 4096;
    // 0.98 × 4096 = 4014.08, cut to 4014. The test is strict, so 4014 keeps the pose and 4015 lets
    // it go. The layer's time is written directly, as nothing advances the timeline between the
    // calls.
    Layer(u, 1)->currentTime = 4014;
    u.NotBlockingUpdate();
    EXPECT_EQ(u.unitStatus->GetState(1), UnitStatus::NEUTRAL_AFTER_BLOCK);
    Layer(u, 1)->currentTime = 4015;
    u.NotBlockingUpdate();
    EXPECT_EQ(u.unitStatus->GetState(1), UnitStatus::NONE);
    EXPECT_TRUE(Track(u, 1)->isEmptyAnimation());
}

// An attack removes the overlay without a fade: track 1 becomes null, not an empty animation. A
// fading block pose would otherwise still cover the attack on the body track.
TEST_F(MatchAnimation, AnAttackClearsTheOverlayAtOnceWhenNotBlocking) {
    Unit& u = Sword();
    u.skeletonAnimation->state().setAnimation(1, "Block-Neutral", false);
    u.unitStatus->SetState(UnitStatus::NEUTRAL_AFTER_BLOCK, "Block-Neutral", 7372, 1);
    u.unitStatus->SetState(UnitStatus::ATTACK, "Zazevovaro-Attack1", 4587, 0);
    u.NotBlockingUpdate();
    EXPECT_EQ(Track(u, 1), nullptr);
    EXPECT_EQ(u.unitStatus->GetState(1), UnitStatus::NONE);
}

TEST_F(MatchAnimation, ARepeatedFadeDoesNotRestartIt) {
    Unit& u = Sword();
    u.skeletonAnimation->state().setAnimation(1, "Block", true);
    u.unitStatus->SetState(UnitStatus::ATTACK, "Zazevovaro-Attack1", 4587, 0);
    u.blockTime = kNowSeconds;
    // The block was ordered this instant, but the attack on layer 0 makes the upkeep fade the
    // overlay out. The upkeep can run again while the fade is under way, and it must then keep the
    // same entry: a new one per call would start the fade over and the overlay would not go away.
    u.InBlockUpdate();
    const platform::TrackEntry* fade = Track(u, 1);
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(fade->isEmptyAnimation());
    u.InBlockUpdate();
    EXPECT_EQ(Track(u, 1), fade);
}

// Offline the limit is the same 0.98 s, read from the figure's track time and again strict. The
// timeline still says NEUTRAL_AFTER_BLOCK at the end, because offline the fade touches only the
// figure.
TEST_F(OfflineAnimation, NeutralPoseOfflineFadesAfter098sAndLeavesTheTimeline) {
    Unit& u = Sword();
    platform::TrackEntry* neutral = u.skeletonAnimation->state().setAnimation(1, "Block-Neutral", false);
    u.unitStatus->SetState(UnitStatus::NEUTRAL_AFTER_BLOCK, "Block-Neutral", 7372, 1);
    neutral->setTrackTime(0.98f);
    u.NotBlockingUpdate();
    EXPECT_EQ(Track(u, 1), neutral);
    neutral->setTrackTime(0.99f);
    u.NotBlockingUpdate();
    EXPECT_TRUE(Track(u, 1)->isEmptyAnimation());
    EXPECT_EQ(u.unitStatus->GetState(1), UnitStatus::NEUTRAL_AFTER_BLOCK);
}

// ---------------------------------------------------------------- drag

struct DragCase {
    const char* name;
    float runningDrag;
    bool slowed;
    bool stealth;
    std::int32_t sinceRun;
    float expected;
};

class MatchDragTest : public MatchAnimation, public ::testing::WithParamInterface<DragCase> {};

// The match body's drag is a whole number, so every result is cut. The old blockTime keeps the
// blocking drag out, and the four drags differ, so the result shows which rule was chosen.
TEST_P(MatchDragTest, TheMatchBodyGetsAWholeDrag) {
    const DragCase& c = GetParam();
    Unit& u = Plain();
    u.runningDrag = c.runningDrag;
    u.stoppingDrag = 8.0f;
    u.blockingDrag = 6.0f;
    u.staticDrag = 10.0f;
    u.hasBeenSlowed = c.slowed;
    u.isInStealth = c.stealth;
    u.lastRunCommand = Ago(c.sinceRun);
    u.blockTime = -100.0f;
    u.UpdateDrag();
    EXPECT_EQ(u.analogPhysics->linearDrag, static_cast<std::int32_t>(c.expected));
}

// The slowing factor is 6553 / 4096, just under 1.6, so 5 gives 7.999 and is cut to 7, where an
// exact 1.6 would give 8. Stealth multiplies by 1.5 (3 gives 4.5, cut to 4) and applies although
// the last order is 2 s old. An order 409 steps old already counts as stopping, and stopping lasts
// up to and including 4096; from 4097 the unit is at rest.
INSTANTIATE_TEST_SUITE_P(Table, MatchDragTest,
                         ::testing::Values(DragCase{"running", 2.0f, false, false, 0, 2.0f},
                                           DragCase{"running_slowed_2", 2.0f, true, false, 0, 3.0f},
                                           DragCase{"running_slowed_4", 4.0f, true, false, 0, 6.0f},
                                           DragCase{"running_slowed_5", 5.0f, true, false, 0, 7.0f},
                                           DragCase{"fractional_running_drag_is_cut", 2.9f, false, false, 0, 2.0f},
                                           DragCase{"stealth_whole_three_halves", 3.0f, false, true, 8192, 4.0f},
                                           DragCase{"stopping", 2.0f, false, false, 409, 8.0f},
                                           DragCase{"stopping_at_one_second", 2.0f, false, false, 4096, 8.0f},
                                           DragCase{"at_rest", 2.0f, false, false, 4097, 10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchAnimation, BlockingDragWhileRunningAndBlockingUnlessZero) {
    Unit& u = Plain();
    u.runningDrag = 2.0f;
    u.lastRunCommand = kNowSeconds;
    u.blockTime = kNowSeconds;
    u.blockingDrag = 6.0f;
    u.UpdateDrag();
    EXPECT_EQ(u.analogPhysics->linearDrag, 6);
    // A blocking drag of 0 means the kind has none, so the running drag applies. Taken as a real
    // value it would let the blocking unit glide without resistance.
    u.blockingDrag = 0.0f;
    u.UpdateDrag();
    EXPECT_EQ(u.analogPhysics->linearDrag, 2);
}

// Both states override the age of the run order. The stunned unit has an old order and would be at
// rest with 10, yet gets the running drag of 2. The dead general has a fresh order and would run
// with 2, yet gets the static drag of 10.
TEST_F(MatchAnimation, StunnedAndDeadGeneralDrags) {
    Unit& u = Plain();
    u.runningDrag = 2.0f;
    u.staticDrag = 10.0f;
    u.lastRunCommand = -100.0f;
    u.timeStunnedTill = kNowSeconds + 1.0f;
    u.UpdateDrag();
    EXPECT_EQ(u.analogPhysics->linearDrag, 2);
    u.timeStunnedTill = 0.0f;
    u.health = 0.0f;
    u.isGeneral = true;
    u.lastRunCommand = kNowSeconds;
    u.UpdateDrag();
    EXPECT_EQ(u.analogPhysics->linearDrag, 10);
}

TEST_F(MatchAnimation, FallingDragByTheTimelineLayer) {
    Unit& u = Plain();
    u.unitStatus->SetState(UnitStatus::FALL, "Fall", 4915, 0);
    u.skeletonAnimation->state().timeScale = 0.5f;
    Layer(u, 0)->currentTime = 3275;
    u.UpdateDrag();
    EXPECT_EQ(u.analogPhysics->linearDrag, 2);
    EXPECT_FLOAT_EQ(u.skeletonAnimation->state().timeScale, 1.0f);
    Layer(u, 0)->currentTime = 3276;
    u.UpdateDrag();
    EXPECT_EQ(u.analogPhysics->linearDrag, 4);
}

TEST_F(OfflineAnimation, OfflineDragIsOnTheQuarterMillisecondGrid) {
    Unit& u = Plain();
    engine::Rigidbody2D& body = Body(u, {0.0f, 0.0f});
    u.runningDrag = 2.3f;
    u.lastRunCommand = 0.0f;
    u.blockTime = -100.0f;
    u.UpdateDrag();
    EXPECT_FLOAT_EQ(body.drag(), 9420.0f / 4096.0f);  // trunc(2.3 × 4096) / 4096
    u.hasBeenSlowed = true;
    u.UpdateDrag();
    // The factor is the same cut 1.6 as in a match, and both numbers are whole steps, hence the
    // division by 4096² = 16777216. The result is about 3.679; multiplying 2.3 by 1.6 directly
    // would give 3.68.
    EXPECT_FLOAT_EQ(body.drag(), static_cast<float>(9420.0 * 6553.0 / 16777216.0));
    u.hasBeenSlowed = false;
    u.isInStealth = true;
    u.runningDrag = 3.0f;
    u.UpdateDrag();
    // The fraction is kept offline: the same stealth unit has 4.5 here and 4 in a match.
    EXPECT_FLOAT_EQ(body.drag(), 4.5f);
}

// Offline the first part of a fall has no drag at all, where a match uses 2; both use 4
// afterwards. The limit is 0.8 s of the figure's track time, not 80 % of the 1.2 s animation.
TEST_F(OfflineAnimation, AFallingUnitHasNoDragForItsFirstEightTenths) {
    Unit& u = Plain();
    engine::Rigidbody2D& body = Body(u, {0.0f, 0.0f});
    platform::TrackEntry* fall = u.skeletonAnimation->state().setAnimation(0, "Fall", false);  // 1.2 s
    ASSERT_TRUE(u.IsFalling());
    fall->setTrackTime(0.79f);
    u.UpdateDrag();
    EXPECT_FLOAT_EQ(body.drag(), 0.0f);
    fall->setTrackTime(0.81f);
    u.UpdateDrag();
    EXPECT_FLOAT_EQ(body.drag(), 4.0f);
}

// ---------------------------------------------------------------- random draws

// Every draw advances the match's random source on every device, so each step's count
// is part of the lockstep behaviour.
struct DrawCase {
    const char* name;
    UnitType kind;
    bool blocking;
    bool transition;
    // The lambdas in the table capture nothing, so they convert to this plain function pointer. A
    // step must therefore work from the unit alone.
    void (*step)(Unit&);
    int draws;
};

class DrawCountTest : public MatchAnimation, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawCountTest, EachStepDrawsAFixedNumberOfTimes) {
    const DrawCase& c = GetParam();
    Unit& u = battle.SpawnFriendly(c.kind, {-10.0f, -3.5f, 0.0f});
    u.blockTime = c.blocking ? kNowSeconds : -100.0f;
    u.stance = Team::Stance::DEFEND;
    u.directionFacing = c.transition ? 1.0f : -1.0f;
    u.lastDamagedTime = u._lastTimeDamagedATarget = -100.0f;
    // Layer 0 is cleared so that each step starts from the same point: the fallback only acts on a
    // body with nothing recorded, and the upkeep then has a stand to start.
    u.unitStatus->SetState(UnitStatus::NONE, "", 0, 0);
    const std::int32_t before = MatchHandle::RandomTimes();
    c.step(u);
    EXPECT_EQ(MatchHandle::RandomTimes() - before, c.draws);
}

// Blocking adds one draw to running, starting and the stand upkeep for the kind that has block
// stands. The kind without them draws no more than usual: stopping while blocking stays at 1.
// Adding, removing or merging a random pick in any of these steps changes a number here, and all
// devices must change with it.
INSTANTIATE_TEST_SUITE_P(
    Table, DrawCountTest,
    ::testing::Values(
        DrawCase{"stop", UnitType::ZAZEVOVARO, false, false, [](Unit& u) { u.StandAfterWasPreviouslyRunning(); }, 1},
        DrawCase{"stop_into_transition", UnitType::ZAZEVOVARO, false, true,
                 [](Unit& u) { u.StandAfterWasPreviouslyRunning(); }, 2},
        DrawCase{"stop_blocking", UnitType::RARUZEZE, true, true, [](Unit& u) { u.StandAfterWasPreviouslyRunning(); },
                 2},
        DrawCase{"stop_blocking_without_block_stands", UnitType::ZAZEVOVARO, true, false,
                 [](Unit& u) { u.StandAfterWasPreviouslyRunning(); }, 1},
        DrawCase{"keep_running", UnitType::ZAZEVOVARO, false, false, [](Unit& u) { u.RunUpdate(); }, 1},
        DrawCase{"keep_running_blocking", UnitType::RARUZEZE, true, false, [](Unit& u) { u.RunUpdate(); }, 2},
        DrawCase{"start_running", UnitType::ZAZEVOVARO, false, false,
                 [](Unit& u) { u.RunUpdateWhenPreviouslyWasStanding(); }, 3},
        DrawCase{"start_running_blocking", UnitType::RARUZEZE, true, false,
                 [](Unit& u) { u.RunUpdateWhenPreviouslyWasStanding(); }, 4},
        DrawCase{"fallback_stand", UnitType::ZAZEVOVARO, false, false, [](Unit& u) { u.SetAnAnimationIfNoneSet(); },
                 2},
        DrawCase{"stand_upkeep", UnitType::ZAZEVOVARO, false, false, [](Unit& u) { u.StandAndIdleUpdate(); }, 1},
        DrawCase{"stand_upkeep_blocking", UnitType::RARUZEZE, true, false, [](Unit& u) { u.StandAndIdleUpdate(); },
                 2}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty list must be tested before the pick, since there is nothing to choose and a draw would
// still move the random source. Track 0 stays null because none of the three steps finds anything
// to play.
TEST_F(MatchAnimation, AUnitWithoutStandOrRunAnimationsNeitherCrashesNorDraws) {
    Unit& u = Sword();
    u.standAnimations.clear();
    u.transitionToStandAnimations.clear();
    u.runAnimations.clear();
    const std::int32_t before = MatchHandle::RandomTimes();
    u.StandAfterWasPreviouslyRunning();
    u.RunUpdate();
    u.SetAnAnimationIfNoneSet();
    EXPECT_EQ(MatchHandle::RandomTimes(), before);
    EXPECT_EQ(Track(u, 0), nullptr);
}

// A body without skeleton, side, AI or timeline: queries are false and every step is
// harmless, in a match and offline.
TEST(UnitWithoutParts, QueriesAreFalseAndStepsDoNothingHarmful) {
    for (const BattleMode mode : {BattleMode::Match, BattleMode::Offline}) {
        UnitBattle battle(mode);
        engine::Object& o = battle.world.createObject("bare");
        Unit& u = o.addComponent<Unit>();
        u.blockAnimations = {"Block"};
        u.standAnimations = {"Stand"};
        u.formationGroup = Formation::Group::GIANTS;  // past the stance test without a side
        EXPECT_FALSE(u.IsRunning());
        EXPECT_FALSE(u.IsInIdle());
        EXPECT_FALSE(u.IsInUnitSelectAnimation());
        EXPECT_FALSE(u.IsInBlockAnimation());
        EXPECT_FALSE(u.IsInBlockTransition());
        EXPECT_FALSE(u.CanBlockAttack());
        EXPECT_FALSE(u.ShouldPlayTransitionToStandAnimation());
        u.UpdateRunStandIdleAnimations();
        u.StandAndIdleUpdate();
        u.SetAnAnimationIfNoneSet();
        u.InBlockUpdate();
        u.NotBlockingUpdate();
        u.Block();
        u.DirectionFacingUpdate();
        u.SetRenderLayer();
        u.UpdateDrag();
        u.Attack();
        u.Hit();
        u.SplashDamage({0.0f, 0.0f, 0.0f}, 5.0f, nullptr);
        EXPECT_EQ(u.FindTargetHit(u.attackRange, u.attackRangeSecondLine), nullptr);
        EXPECT_TRUE(u.targetsToHitWithSplash.empty());
    }
}

// ---------------------------------------------------------------- whole frames

TEST(UnitAnimationFrames, ARunningUnitInAMatchStandsOnceItStopsAndTheTimelineFollows) {
    UnitBattle battle(BattleMode::Match);
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    u.stance = Team::Stance::ATTACK;
    battle.LogicFrames(1);
    u.analogPhysics->velocity = VInt2(4096, 0);
    // The order is given once and not renewed. The unit can therefore stop in two ways: its speed
    // falls under 0.1, or it falls under 0.3 once the order is more than 0.6 s old.
    u.lastRunCommand = MatchHandle::time();
    u.UpdateRunStandIdleAnimations();
    ASSERT_EQ(u.unitStatus->GetState(0), UnitStatus::RUN);

    // Nothing pushes it any more: the body slows and the unit stands within a second.
    bool stood = false;
    // With 204 / 4096 s to a logic frame, 30 frames are about 1.5 s. The loop ends at the first
    // stand, so a later change of state cannot hide it.
    for (int i = 0; i < 30 && !stood; ++i) {
        battle.LogicFrames(1);
        stood = u.unitStatus->GetState(0) == UnitStatus::STAND;
    }
    EXPECT_TRUE(stood);
    EXPECT_EQ(TrackName(u, 0), "Stand");
}

// ---------------------------------------------------------------- the match's animation pass

// The rotation the pass gives the bow bone for an aim: the aim on the 1/4096 grid, less 4.
float Bone3For(float aim) {
    return static_cast<float>(FixedPoint::TruncToInt64(static_cast<double>(aim) * 4096.0) - 16384) / 4096.0f;
}

const platform::Bone& Bone3(Unit& u) {
    const platform::Bone* bone = u.skeletonAnimation->skeleton().findBone("bone3");
    // ASSERT macros return without a value and cannot be used in a function that returns a
    // reference. The check is therefore non-fatal, and a default bone stands in so that the
    // caller's comparison goes on without reading null.
    EXPECT_NE(bone, nullptr);
    static const platform::Bone none;
    return bone ? *bone : none;
}

// In a match the engine's clock stands still: only the match loop, once per rendered frame
// and by that frame's real time, moves the figures.
TEST(MatchAnimationPass, AWalkingFigureMovesByEachRenderedFramesRealTime) {
    UnitBattle battle(BattleMode::Match);
    battle.world.time().setTimeScale(0.0f);
    auto& mm = MatchManager::instance();
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    battle.world.step(0.0f);
    // The frame times used below add up to 0.047 s, under the 0.05 s to the next logic frame. No
    // rule can then change the animation, and the cached run entry stays the current one.
    mm.Update(0.0f);  // logic frame 0 runs at once; the next one is due 0.05 s later
    ASSERT_EQ(mm.frameid, 1);
    u.analogPhysics->velocity = VInt2(4096, 0);
    u.lastRunCommand = MatchHandle::time();
    u.RunUpdateWhenPreviouslyWasStanding();
    platform::TrackEntry* run = Track(u, 0);
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(u.IsRunning());
    // This has to be a copy: the skeleton changes its bones in place, so a reference would compare
    // the new pose with itself.
    const std::vector<platform::Bone> before = u.skeletonAnimation->skeleton().bones();

    float expected = run->trackTime();
    for (float dt : {0.016f, 0.011f, 0.02f}) {
        battle.world.step(dt);  // the engine's own frame moves nothing at time scale 0
        mm.Update(dt);
        // The figure advances by real time multiplied by the run's own time scale, so the run
        // modifier also sets the speed of the picture.
        expected += dt * run->timeScale;
        ASSERT_EQ(mm.frameid, 1) << "no logic frame was due";
        EXPECT_FLOAT_EQ(run->trackTime(), expected);
    }
    const std::vector<platform::Bone>& after = u.skeletonAnimation->skeleton().bones();
    ASSERT_EQ(after.size(), before.size());
    bool posed = false;
    for (std::size_t i = 0; i < after.size(); ++i) {
        posed = posed || after[i].rotation != before[i].rotation || after[i].worldX != before[i].worldX;
    }
    EXPECT_TRUE(posed) << "the figure's pose follows its animation";

    // A frame longer than 0.1 s is dropped whole, the figure with it.
    mm.Update(0.25f);
    EXPECT_FLOAT_EQ(run->trackTime(), expected);
}

// Stands in for an archer kind: counts its draw-pose updates. Its logic and late steps stay
// still, so the aim the animation pass poses is the one the test set.
class DrawCountingArcher : public Archer {
public:
    void UpdateDrawBack() override { ++drawBacks; }
    void UpdateLogic() override {}
    void LateUpdateLogic() override {}
    int drawBacks = 0;
};

struct AimCase {
    const char* name;
    UnitType kind;
    // Bow kinds hold the shot on layer 1, above the body, while ASHEN_GIANT throws with its body
    // on layer 0. An ATTACK on the other layer does not draw.
    int attackLayer;  // the timeline layer in ATTACK, -1 for none
    bool released;
    int drawBacks;    // per rendered frame
    bool aims;        // the bow bone follows the aim
};

class AimPassTest : public ::testing::TestWithParam<AimCase> {};

// The draw-pose update runs once per rendered frame while the kind's attack layer is in ATTACK and
// the shot has not been released. The bow bone takes the current aim in every case for these
// kinds, even with no attack at all.
TEST_P(AimPassTest, DrawsWhileTheShotIsHeldAndPosesTheBowFromTheAim) {
    const AimCase& c = GetParam();
    UnitBattle battle(BattleMode::Match);
    engine::Object& o = battle.world.createObject("archer");
    auto& a = o.addComponent<DrawCountingArcher>();
    engine::Object& figureObject = battle.world.createObject("Skeleton");
    figureObject.transform().setParent(&o.transform());
    auto& figure = figureObject.addComponent<platform::SkeletonRenderer>();
    figure.setSkeletonAddress("Assets/Skeletons/archer.skeleton.json");
    ASSERT_TRUE(figure.hasSkeleton());
    a.skeletonAnimation = &figure;
    // The pass goes by this type value, not by the C++ class: the object is an Archer in every
    // row, yet as ARCHIS it neither draws nor has its bow posed.
    a.type = c.kind;
    a.health = 80.0f;
    a.team = battle.friendly.get();
    a.unitStatus = std::make_unique<UnitStatus>(c.kind, 0);
    if (c.attackLayer >= 0) a.unitStatus->SetState(UnitStatus::ATTACK, "attack1", 4096, c.attackLayer, true);
    a.hasReleased = c.released;
    a.currentAim = 17.3f;
    a.targetAim = 40.0f;  // the aim eases there in the kind's logic; the bow shows where it is now
    // The match loop reaches the figure through the side's unit list. The archer was built by
    // hand, so it has to be added here.
    battle.friendly->units.push_back(&a);
    // Read from the skeleton's data, not its live bones: this is the rest rotation the bone must
    // still have when the kind does not aim.
    const float rest = figure.skeleton().data().bones[static_cast<std::size_t>(
        figure.skeleton().data().findBone("bone3"))].rotation;

    auto& mm = MatchManager::instance();
    for (int frame = 1; frame <= 3; ++frame) {
        mm.Update(0.01f);
        // Checked after each frame, so the count must grow by one per rendered frame. The three
        // frames cover only 0.03 s, which shows that the update does not wait for logic frames.
        EXPECT_EQ(a.drawBacks, c.drawBacks * frame);
    }
    EXPECT_FLOAT_EQ(Bone3(a).rotation, c.aims ? Bone3For(17.3f) : rest);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AimPassTest,
    ::testing::Values(AimCase{"archer_drawing", UnitType::ARCHER, 1, false, 1, true},
                      AimCase{"archer_released", UnitType::ARCHER, 1, true, 0, true},
                      AimCase{"archer_not_attacking", UnitType::ARCHER, -1, false, 0, true},
                      AimCase{"archer_body_attacking", UnitType::ARCHER, 0, false, 0, true},
                      AimCase{"zozodo_drawing", UnitType::ZOZODO, 1, false, 1, true},
                      AimCase{"noktaris_drawing", UnitType::NOKTARIS, 1, false, 1, true},
                      AimCase{"ashen_giant_throwing", UnitType::ASHEN_GIANT, 0, false, 1, true},
                      AimCase{"ashen_giant_upper_layer", UnitType::ASHEN_GIANT, 1, false, 0, true},
                      AimCase{"archis_is_no_bow_kind_here", UnitType::ARCHIS, 1, false, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The bow of a side's archer and of its castle archers follows the aim from one rendered
// frame to the next, with the figure's world placement worked out again.
TEST(MatchAnimationPass, TheBowFollowsTheAimFrameByFrame) {
    UnitBattle battle(BattleMode::Match);
    auto& archer = static_cast<Archer&>(battle.SpawnFriendly(UnitType::ARCHER));
    battle.friendly->castleArchers = std::make_unique<CastleArchers>(battle.friendly.get());
    ASSERT_FALSE(battle.friendly->castleArchers->archers.empty());
    // Castle archers are kept apart from the side's units, so the animation pass has to visit them
    // separately. Leaving them out would freeze the bows on the wall.
    auto& wall = static_cast<Archer&>(*battle.friendly->castleArchers->archers.front());
    auto& mm = MatchManager::instance();
    // Gets logic frame 0 out of the way. The four frames after it last 0.04 s together, so no
    // logic frame comes due that could ease the aims away from the values set here.
    mm.Update(0.0f);
    float lastWorld = 0.0f;
    bool first = true;
    for (float aim : {5.0f, 12.5f, -8.25f, 33.3f}) {
        archer.currentAim = aim;
        wall.currentAim = aim;
        mm.Update(0.01f);
        EXPECT_FLOAT_EQ(Bone3(archer).rotation, Bone3For(aim)) << aim;
        EXPECT_FLOAT_EQ(Bone3(wall).rotation, Bone3For(aim)) << aim;
        const float world = Bone3(archer).worldRotation();
        if (!first) {
            // Checking the bone's own rotation is not enough: if the world transforms were not
            // worked out after the aim was set, the bone would hold the new value while the bow
            // was still drawn at the old angle.
            EXPECT_NE(world, lastWorld) << "the world placement follows the bone";
        }
        lastWorld = world;
        first = false;
    }
}

// What the rules decide must not hang on how far the figure has been drawn: each case runs
// twice, with the figure held still and drawn well ahead, and ends in the same match state.
struct DrawnAheadCase {
    const char* name;
    // First half of a case, which leaves an animation under way on the figure. The second half
    // then runs the rule that might wrongly look at how far that animation has got.
    void (*before)(Unit&, MatchManager&);
    void (*after)(Unit&, MatchManager&);
};

class DrawnAheadTest : public ::testing::TestWithParam<DrawnAheadCase> {};

TEST_P(DrawnAheadTest, TheMatchStateIsTheSame) {
    const DrawnAheadCase& c = GetParam();
    const auto run = [&](bool drawn) {
        // Each run builds a battle of its own and sets the shared match manager's time again, so
        // both start from the same state and drawing is the only difference.
        UnitBattle battle(BattleMode::Match);
        auto& mm = MatchManager::instance();
        mm.frameTime = kNow;
        Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
        c.before(u, mm);
        // Six frames of 0.09 s draw 0.54 s, enough to finish the 0.4 s fade or transition. One
        // long frame would not do, as frames over 0.1 s are dropped. Match time does not move
        // here, and without drawing the loop does not run at all.
        for (int frame = 0; drawn && frame < 6; ++frame) MatchHandle::AnimationRenderFrame(0.09f);
        c.after(u, mm);
        return MatchStateHash();
    };
    EXPECT_EQ(run(false), run(true));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawnAheadTest,
    ::testing::Values(
        // The overlay's fade takes 0.4 s of drawing; a block right after it starts the same.
        DrawnAheadCase{"block_again_after_the_overlay_faded",
                       [](Unit& u, MatchManager& mm) {
                           u.skeletonAnimation->state().setAnimation(0, "Stand", true);
                           u.unitStatus->SetState(UnitStatus::STAND, "Stand", 8192, 0, true);
                           u.unitStatus->GetUnitState(0)->currentTime = 1000;
                           u.Block();
                           u.InBlockUpdate();
                           // Half a second later the block is over, so the next line starts the
                           // fade. In the drawn run the fade then finishes before the second half;
                           // in the other it has not moved.
                           mm.frameTime += 2048;
                           u.NotBlockingUpdate();
                       },
                       [](Unit& u, MatchManager& mm) {
                           // One logic frame later. The new block must take its pose and time from
                           // the timeline, since track 1 holds a finished fade in one run and an
                           // unfinished one in the other.
                           mm.frameTime += 204;
                           u.Block();
                       }},
        // The stop transition lasts 0.4 s of drawing; blocking after it holds for the
        // length of the body the rules started, not of what the figure shows by then.
        DrawnAheadCase{"block_after_the_stop_transition",
                       [](Unit& u, MatchManager&) {
                           u.stance = Team::Stance::DEFEND;
                           u.directionFacing = 1.0f;
                           // Exactly 3 s of quiet, the least that lets a defender facing forward
                           // play the transition. Without it the unit would stand at once and the
                           // figure would have no transition to run ahead in.
                           u.lastDamagedTime = Ago(12288);
                           u._lastTimeDamagedATarget = Ago(12288);
                           u.StandAfterWasPreviouslyRunning();
                       },
                       [](Unit& u, MatchManager&) {
                           u.Block();
                           // The block's end time is worked out from the body's animation. Read
                           // from the figure, it would be the transition's length in the still run
                           // and the stand's in the other, and the two hashes would differ.
                           u.InBlockUpdate();
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
