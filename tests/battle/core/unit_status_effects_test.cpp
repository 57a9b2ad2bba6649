// Status effects: burn ticks and restarts, poison period, slow and freeze durations and
// time scales (a match stops a frozen figure at once, offline it slows down), stun with
// its fall and knock-down, stone, electrified marks and the voltaic chain lightning.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/health_bar.h"
#include "battle/core/units/voltaic_charge.h"
#include "battle/kinds/charge_indicator.h"
#include "engine/render/animation.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "platform/skeleton/skeleton_json.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "progress/skin_shop_controller.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;

namespace {

// A minimal skeleton with one bone and just the clips these tests look up. The durations are in
// seconds and feed expected values further down: Knock at 1.5 s gives a timeline of 1.5 * 4096 =
// 6144, and both falls last 2 s so a random pick between them does not change the expected length.
constexpr const char* kFigure = R"({
  "bones": [{"name": "root"}],
  "slots": [{"name": "root", "bone": "root"}],
  "animations": {
    "Run": {"duration": 1}, "Block": {"duration": 1},
    "Fall1": {"duration": 2}, "Fall2": {"duration": 2}, "Knock": {"duration": 1.5}
  }
})";

// Just under a twentieth of a second (4096 / 20 = 204.8, cut to 204). Effects are checked on this
// grid, so a tick due after 16385 units is seen at frame 81, at 81 * 204 = 16524.
constexpr std::int32_t kStep = 204;  // one logic frame of a match, 1/4096 s

// Fixture that drives the status code by hand. The match clock stands still unless a test moves
// it, and each update method runs when a test calls it, so boundaries can be checked to a single
// 1/4096 s. The clock and the match flag live in the MatchManager singleton, which is why SetUp
// and TearDown set and reset the same fields.
class StatusTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& mm = MatchManager::instance();
        mm.isOnMatch = true;
        // Starting at 10 s lets the tests write absolute times: a slow of 1 s must end at 11, a
        // stone of 2 s at 12.
        mm.frameTime = 10 * 4096;
        mm.shouldUseAudio = false;
        gc.FriendlyTeam = &friendly;
        gc.EnemyTeam = &enemy;
        auto parsed = platform::parseSkeletonJson(kFigure, "figure");
        // A fatal failure here makes GoogleTest skip the test body, so no test runs with a null
        // figure.
        ASSERT_TRUE(parsed) << parsed.error();
        figure = *parsed;
    }
    void TearDown() override {
        auto& mm = MatchManager::instance();
        // Also undoes the tests that switched to offline mode themselves, so the next fixture does
        // not inherit their state.
        mm.isOnMatch = false;
        mm.frameTime = 0;
        mm.shouldUseAudio = true;
        // The teams are members of the fixture and are destroyed before the world that owns the
        // controller, so the controller must let go of them first.
        gc.FriendlyTeam = gc.EnemyTeam = nullptr;
    }

    static void At(std::int32_t q12) { MatchManager::instance().frameTime = q12; }
    static std::int32_t Now() { return MatchManager::instance().frameTime; }

    // A unit of the side with a skeleton on a child object and a match timeline.
    Unit& Spawn(Team& side, float x) {
        engine::Object& o = world.createObject("unit" + std::to_string(++count));
        o.transform().setPosition({x, -3, 0});
        auto& u = o.addComponent<Unit>();
        u.team = &side;
        u.type = u.prefabType = Unit::Type::ZAZEVOVARO;
        // Far before the 10 s start of the clock, because a recent hurricane makes IsSlowed report
        // false.
        u.lastHurricanTime = -100.0f;
        u.currentSkin = &none;
        u.fallAnimations = {"Fall1", "Fall2"};
        u.knockdownAnimations = {"Knock"};
        // Deliberately not a whole number, so the stun table can see the fraction being cut off to
        // 7.
        u.runningDrag = 7.9f;
        engine::Object& body = world.createObject("skeleton");
        body.transform().setParent(&o.transform(), false);
        auto& skeleton = body.addComponent<platform::SkeletonRenderer>();
        skeleton.setSkeletonData(figure);
        u.skeletonAnimation = &skeleton;
        u.skeletonRenderer = &skeleton;
        u.unitStatus = std::make_unique<UnitStatus>(u.type, count);
        u.unitStatus->SetState(UnitStatus::RUN, "Run", 4096, 0, true);
        u.unitStatus->SetState(UnitStatus::ATTACK, "Attack", 4096, 1);
        side.units.push_back(&u);
        return u;
    }
    static platform::AnimationState& State(Unit& u) { return u.skeletonAnimation->state(); }

    // Declared first, so it is built before the members that create objects in it and destroyed
    // after them.
    engine::World world;
    int count = 0;
    std::shared_ptr<const platform::SkeletonData> figure;
    Level::TeamVariables vars;
    GameController& gc = world.createObject("gc").addComponent<GameController>();
    Team friendly{nullptr, nullptr, 1, nullptr, &vars, nullptr};
    Team enemy{nullptr, nullptr, -1, nullptr, &vars, nullptr};
    Skin& none = world.createObject("None").addComponent<Skin>();
};

// ---------------------------------------------------------------- burn

// Runs the burn upkeep every logic frame from now for `frames` frames; returns the frame
// times of the ticks.
std::vector<std::int32_t> BurnFor(Unit& u, std::int32_t frames) {
    std::vector<std::int32_t> ticks;
    for (std::int32_t i = 0; i < frames; ++i) {
        const float before = u.health;
        u.UpdateBurn();
        if (u.health != before) ticks.push_back(MatchManager::instance().frameTime);
        MatchManager::instance().frameTime += kStep;
    }
    return ticks;
}

// On the 204 grid the ticks fall at 0, 16524, 33048 and 49572 after the start. The next would come
// at 66096, past the 13 s limit of 53248, which leaves four ticks of 8 and a health of 68.
TEST_F(StatusTest, FreshBurnTicksAtOnceThenEveryFourSecondsForThirteenSeconds) {
    Unit& u = Spawn(enemy, 0);
    u.Burn(8);
    const std::int32_t start = Now();
    const auto ticks = BurnFor(u, 20 * 4096 / kStep);
    ASSERT_EQ(ticks.size(), 4u);
    EXPECT_EQ(ticks[0], start);
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        // The period counts as over once more than 4 s (16384 units) have passed, and the frame
        // grid can delay the tick by less than one step.
        EXPECT_GE(ticks[i] - ticks[i - 1], 16385);
        EXPECT_LT(ticks[i] - ticks[i - 1], 16385 + kStep);
    }
    EXPECT_FLOAT_EQ(u.health, 100 - 4 * 8);
    EXPECT_LT(ticks.back() - start, 53248);
    EXPECT_FALSE(u.IsBurnt());
}

TEST_F(StatusTest, SecondBurnRestartsTheThirteenSecondsAndKeepsTheTickRhythm) {
    Unit& u = Spawn(enemy, 0);
    u.Burn(8);
    const std::int32_t start = Now();
    // 5 * 4096 / 204 gives 100 frames, so the restart comes at 20400, after the ticks at 0 and
    // 16524.
    auto ticks = BurnFor(u, 5 * 4096 / kStep);
    u.Burn(4);
    const std::int32_t restart = Now();
    // The old rhythm continues with ticks at 33048, 49572 and 66096. The restarted burn ends at
    // 20400 + 53248 = 73648, before the next one at 82620. These three ticks deal the new amount
    // of 4, the two earlier ones dealt 8.
    const auto more = BurnFor(u, 20 * 4096 / kStep);
    ticks.insert(ticks.end(), more.begin(), more.end());
    ASSERT_EQ(ticks.size(), 5u);  // ~0, 4, 8, then 12 and 16 within 13 s of the restart
    EXPECT_EQ(ticks[0], start);
    EXPECT_LT(ticks[2] - ticks[1], 16385 + kStep);  // the restart does not tick at once
    EXPECT_LT(ticks.back() - restart, 53248);
    EXPECT_FLOAT_EQ(u.health, 100 - 2 * 8 - 3 * 4);
}

TEST_F(StatusTest, BurnEndsAtThirteenSecondsExactly) {
    Unit& u = Spawn(enemy, 0);
    u.Burn(8);
    // The end is exclusive: one unit before 13 s (53248) the unit still burns, at 13 s it does
    // not.
    At(Now() + 53247);
    EXPECT_TRUE(u.IsBurnt());
    At(Now() + 1);
    EXPECT_FALSE(u.IsBurnt());
}

TEST_F(StatusTest, BurnTicksAreFireWithoutInflictor) {
    Unit& u = Spawn(enemy, 0);
    u.Burn(8);
    // A fresh burn ticks on its first update, so this one call already deals damage whose side
    // effects can be read.
    u.UpdateBurn();
    EXPECT_EQ(u.lastInflictor, nullptr);
    EXPECT_FLOAT_EQ(u._lastTimePainSound, 0);  // fire makes no damage sound
    // A burn tick is not a new burn: it does not restart the 13 s.
    EXPECT_FLOAT_EQ(u.burnStartTime, 10);
}

// ---------------------------------------------------------------- poison

struct PoisonCase {
    std::int32_t sinceLastTick;  // 1/4096 s
    bool ticks;
};

class PoisonPeriod : public StatusTest, public ::testing::WithParamInterface<PoisonCase> {};

TEST_P(PoisonPeriod, TicksOnlyAfterMoreThanThePeriod) {
    Unit& u = Spawn(enemy, 0);
    u.Poison(7);
    // Sets the last tick to the current 10 s, so the parameter alone decides the gap. This field
    // is in seconds, the clock in 1/4096 s.
    u.lastPoisonTime = 10;
    At(10 * 4096 + GetParam().sinceLastTick);
    u.PoisonFixedUpdate();
    EXPECT_FLOAT_EQ(u.health, GetParam().ticks ? 93 : 100);
}

// The period is 2 s (8192 units) and must be exceeded, so 8192 does nothing and 8193 ticks. The 10
// s gap spans five periods yet costs 7 health once: missed ticks are not made up.
INSTANTIATE_TEST_SUITE_P(Times, PoisonPeriod,
                         ::testing::Values(PoisonCase{8191, false}, PoisonCase{8192, false}, PoisonCase{8193, true},
                                           PoisonCase{40960, true}));

TEST_F(StatusTest, PoisonLastsUntilClearedAndANewOneReplacesTheAmount) {
    Unit& u = Spawn(enemy, 0);
    u.Poison(5);
    // The amounts do not add up: three ticks of 3 leave 91, whereas a sum of 8 would leave 76.
    u.Poison(3);
    EXPECT_TRUE(u.IsPoisoned());
    for (int i = 0; i < 3; ++i) {
        At(Now() + 8193);
        u.PoisonFixedUpdate();
    }
    EXPECT_FLOAT_EQ(u.health, 91);
    // Poison has no end time. An amount of zero is what makes IsPoisoned false and stops the
    // damage.
    u.poisonPerPeriod = 0;
    At(Now() + 8193);
    u.PoisonFixedUpdate();
    EXPECT_FLOAT_EQ(u.health, 91);
    EXPECT_FALSE(u.IsPoisoned());
}

TEST_F(StatusTest, PoisonResistantSkinIgnoresPoison) {
    Unit& u = Spawn(enemy, 0);
    Skin& resistant = world.createObject("Leaf").addComponent<Skin>();
    resistant.isResistantToPoison = true;
    u.currentSkin = &resistant;
    u.Poison(5);
    EXPECT_FALSE(u.IsPoisoned());
}

// ---------------------------------------------------------------- slow

TEST_F(StatusTest, SlowHalvesTheFigureUntilItsEndThenRestoresIt) {
    Unit& u = Spawn(enemy, 0);
    u.Slow(true, 1);
    EXPECT_FLOAT_EQ(u.timeSlowStops, 11);
    EXPECT_TRUE(u.IsSlowed());
    u.UpdateSlow();
    EXPECT_FLOAT_EQ(State(u).timeScale, 0.5f);
    // The end is inclusive here, unlike that of a burn: at 11 s the slow still holds, one unit
    // later it is over. The flag and the figure's speed change back in UpdateSlow, so that call
    // has to keep running until the end has passed.
    At(11 * 4096);
    u.UpdateSlow();
    EXPECT_TRUE(u.hasBeenSlowed);
    At(11 * 4096 + 1);
    u.UpdateSlow();
    EXPECT_FALSE(u.hasBeenSlowed);
    EXPECT_FLOAT_EQ(State(u).timeScale, 1);
}

TEST_F(StatusTest, SecondSlowMovesTheEndEitherWay) {
    Unit& u = Spawn(enemy, 0);
    u.Slow(false, 3);
    At(Now() + 4096);
    // The first slow would last until 13. This one, given at 11 for half a second, pulls the end
    // forward to 11.5 instead of keeping the later one, as a stone would.
    u.Slow(false, 0.5f);
    EXPECT_FLOAT_EQ(u.timeSlowStops, 11.5f);
    EXPECT_FLOAT_EQ(u.slowStartTime, 11);
}

TEST_F(StatusTest, FallingFigureKeepsItsSpeedWhileSlowed) {
    Unit& u = Spawn(enemy, 0);
    // The state on layer 0 decides this: during a fall the slow leaves the time scale at 1 instead
    // of 0.5.
    u.unitStatus->SetState(UnitStatus::FALL, "Fall1", 4096, 0);
    u.Slow(false, 1);
    u.UpdateSlow();
    EXPECT_FLOAT_EQ(State(u).timeScale, 1);
}

TEST_F(StatusTest, HurricaneHidesASlow) {
    Unit& u = Spawn(enemy, 0);
    u.Slow(false, 1);
    // One second before the current time. IsSlowed is then false although hasBeenSlowed stays set,
    // so the two must not be used interchangeably.
    u.lastHurricanTime = 9;
    EXPECT_FALSE(u.IsSlowed());
    EXPECT_TRUE(u.hasBeenSlowed);
}

// ---------------------------------------------------------------- freeze

TEST_F(StatusTest, BossCannotBeFrozen) {
    Unit& u = Spawn(enemy, 0);
    u.SetIsBoss(true);
    u.Freeze();
    EXPECT_FALSE(u.IsFrozen());
}

// Two updates are needed to stop everything. The first sets the figure and each timeline layer to
// 0 but leaves the body moving; the second finds the scale already low and clears the velocity.
TEST_F(StatusTest, InAMatchTheFrozenFigureStopsAtOnceAndTheTimelineWithIt) {
    Unit& u = Spawn(enemy, 0);
    auto& body = u.gameObject().addComponent<AnalogPhysics>();
    u.analogPhysics = &body;
    body.Velocity(FixedPoint::VInt2{4096, 0});
    u.Freeze();
    u.UpdateFreeze();
    EXPECT_FLOAT_EQ(State(u).timeScale, 0);
    EXPECT_FLOAT_EQ(u._freezeTimeScale, 0);
    for (auto& layer : u.unitStatus->states) EXPECT_FLOAT_EQ(layer->timeScale, 0);
    EXPECT_EQ(body.Velocity().x, 4096);
    u.UpdateFreeze();  // below 0.1 now: the body stops too
    EXPECT_EQ(body.Velocity().x, 0);
}

TEST_F(StatusTest, SecondFreezeRestartsTheTimeWithoutRestartingTheThaw) {
    Unit& u = Spawn(enemy, 0);
    u.Freeze();
    u.UpdateFreeze();
    At(Now() + 4096);
    // Given 1 s into the first freeze. The scale must stay at 0, since a jump back to 1 would let
    // the figure move again in the middle of being frozen.
    u.Freeze();
    EXPECT_FLOAT_EQ(u._freezeTimeScale, 0);
    // A freeze lasts 1.3 s, cut to 5324 units, with the end included. Counted from the second call
    // it still holds here, although the first alone would have run out 4096 units earlier; one
    // unit later it ends and the scales return to 1.
    At(Now() + 5324);
    u.UpdateFreeze();
    EXPECT_TRUE(u.IsFrozen());
    At(Now() + 1);
    u.UpdateFreeze();
    EXPECT_FALSE(u.IsFrozen());
    EXPECT_FLOAT_EQ(State(u).timeScale, 1);
    for (auto& layer : u.unitStatus->states) EXPECT_FLOAT_EQ(layer->timeScale, 1);
}

TEST_F(StatusTest, OfflineTheFrozenFigureSlowsDownOverFramesThenStops) {
    MatchManager::instance().isOnMatch = false;
    Unit& u = Spawn(enemy, 0);
    // Gives the world a frame length of 0.05 s before the first UpdateFreeze, which computes its
    // step from it.
    world.step(0.05f);
    u.Freeze();
    std::vector<float> scales;
    for (int i = 0; i < 12 && u.IsFrozen(); ++i) {
        u.UpdateFreeze();
        scales.push_back(State(u).timeScale);
        world.step(0.05f);
    }
    ASSERT_GE(scales.size(), 3u);
    // Each frame moves a fifth of the way (4 × 0.05 s in 1/4096 steps) toward 0.
    EXPECT_NEAR(scales[0], 1 - 816.0f / 4096, 1e-6);
    // After a scale below 0.1 the figure is stopped outright and later values may all be 0, so a
    // strict decrease is demanded only up to that point.
    for (std::size_t i = 1; i < scales.size() && scales[i - 1] >= 0.1f; ++i) EXPECT_LT(scales[i], scales[i - 1]);
    EXPECT_FLOAT_EQ(scales.back(), 0);
}

// ---------------------------------------------------------------- stun

struct StunCase {
    const char* name;
    float time;
    bool shouldFall;
    bool reductionSkin;
    bool boss;
    // Seconds from the start of the stun, after any reduction by the skin.
    float stunnedFor;
    UnitStatus::UnitState layer0;
    // Compared as a prefix, because a fall may pick Fall1 or Fall2.
    const char* track0;  // "" for none
};

class StunTable : public StatusTest, public ::testing::WithParamInterface<StunCase> {};

TEST_P(StunTable, DurationAndAnimation) {
    const StunCase& c = GetParam();
    Unit& u = Spawn(enemy, 0);
    if (c.reductionSkin) {
        Skin& tough = world.createObject("Savage").addComponent<Skin>();
        tough.hasStunReduction = true;
        u.currentSkin = &tough;
    }
    u.SetIsBoss(c.boss);
    auto& body = u.gameObject().addComponent<AnalogPhysics>();
    u.analogPhysics = &body;
    // A marker on the upper track: a fall or knock-down must clear it, while a stun without either
    // must leave it playing.
    State(u).setAnimation(1, "Block", true);
    u.Stun(c.time, c.shouldFall);
    EXPECT_FLOAT_EQ(u.timeStunnedTill - 10, c.stunnedFor);
    EXPECT_TRUE(u.IsStunned());
    EXPECT_EQ(body.linearDrag, 7);  // the running drag, cut to a whole number
    EXPECT_EQ(u.unitStatus->GetState(0), c.layer0);
    const platform::TrackEntry* body0 = State(u).getCurrent(0);
    if (std::string(c.track0).empty()) {
        EXPECT_EQ(body0, nullptr);
        EXPECT_NE(State(u).getCurrent(1), nullptr);
    } else {
        ASSERT_NE(body0, nullptr);
        EXPECT_EQ(body0->name().substr(0, std::string(c.track0).size()), c.track0);
        EXPECT_EQ(State(u).getCurrent(1), nullptr);
    }
}

// Without shouldFall, 0.5 s leaves the unit in its run state while 2 s knocks it down; with
// shouldFall even 0.5 s makes it fall. The reducing skin brings 0.5 s down to about 0.1 s in whole
// units, 409 / 4096. A boss is stunned for the full time but neither falls nor is knocked down.
INSTANTIATE_TEST_SUITE_P(
    Cases, StunTable,
    ::testing::Values(StunCase{"ShortWithoutFall", 0.5f, false, false, false, 0.5f, UnitStatus::RUN, ""},
                      StunCase{"ReducedBySkin", 0.5f, false, true, false, 409.0f / 4096, UnitStatus::RUN, ""},
                      StunCase{"KnockDown", 2, false, false, false, 2, UnitStatus::KNOCK_DOWN, "Knock"},
                      StunCase{"Fall", 0.5f, true, false, false, 0.5f, UnitStatus::FALL, "Fall"},
                      StunCase{"BossStandsFirm", 2, true, false, true, 2, UnitStatus::RUN, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatusTest, InAMatchAFallOrKnockDownDrawsTwiceAndAShortStunNever) {
    // Measures the change in the match's random counter, so draws made earlier do not matter.
    auto draws = [](auto&& stun) {
        const std::int32_t before = MatchHandle::RandomTimes();
        stun();
        return MatchHandle::RandomTimes() - before;
    };
    Unit& a = Spawn(enemy, 0);
    EXPECT_EQ(draws([&] { a.Stun(0.5f, false); }), 0);
    Unit& b = Spawn(enemy, 1);
    // Two draws are made although there is a single knock-down clip, so the number does not depend
    // on having a choice.
    EXPECT_EQ(draws([&] { b.Stun(2, false); }), 2);
    Unit& c = Spawn(enemy, 2);
    EXPECT_EQ(draws([&] { c.Stun(0.5f, true); }), 2);
    EXPECT_EQ(draws([&] { c.Stun(0.5f, true); }), 0);  // already stunned
}

// The clip sets the length, not the stun time: a knock-down covers all of its 1.5 s (6144), a fall
// nine tenths of its 2 s (8192 * 9 / 10 = 7372). The two also differ in the longState flag.
TEST_F(StatusTest, KnockDownAndFallTimelinesFollowTheAnimationLength) {
    Unit& a = Spawn(enemy, 0);
    a.Stun(2, false);
    EXPECT_EQ(a.unitStatus->GetUnitState(0)->endTime - a.unitStatus->GetUnitState(0)->statrTime, 6144);
    EXPECT_TRUE(a.unitStatus->GetUnitState(0)->longState);
    Unit& b = Spawn(enemy, 1);
    b.Stun(1, true);
    EXPECT_EQ(b.unitStatus->GetUnitState(0)->endTime - b.unitStatus->GetUnitState(0)->statrTime, 8192 * 9 / 10);
    EXPECT_FALSE(b.unitStatus->GetUnitState(0)->longState);
}

TEST_F(StatusTest, StunCannotBeExtendedAndNeverTakesAStatueOrAnImmuneUnit) {
    Unit& u = Spawn(enemy, 0);
    u.Stun(1, false);
    At(Now() + 2048);
    // Half a second into the first stun this would reach 15.5, but a unit that is already stunned
    // ignores it and keeps its end at 11. At exactly 11 the stun is over.
    u.Stun(5, false);
    EXPECT_FLOAT_EQ(u.timeStunnedTill, 11);
    At(11 * 4096);
    EXPECT_FALSE(u.IsStunned());

    Unit& stone = Spawn(enemy, 1);
    stone.Stone(3);
    stone.Stun(1, false);
    EXPECT_FALSE(stone.IsStunned());

    Unit& immune = Spawn(enemy, 2);
    immune.canNotBeStunned = true;
    immune.Stun(1, false);
    EXPECT_FALSE(immune.IsStunned());
}

TEST_F(StatusTest, FallNeedsFallAnimationsAndNoBoss) {
    Unit& u = Spawn(enemy, 0);
    EXPECT_TRUE(u.CanFall());
    u.SetIsBoss(true);
    EXPECT_FALSE(u.CanFall());
    // Lifted again so that the empty list alone explains the last refusal.
    u.SetIsBoss(false);
    u.fallAnimations.clear();
    EXPECT_FALSE(u.CanFall());
}

// ---------------------------------------------------------------- stone

TEST_F(StatusTest, StoneFreezesEveryTrackAndHandsTheUnitBackUntilItEnds) {
    Unit& u = Spawn(friendly, 0);
    State(u).setAnimation(0, "Run", true);
    // A scale other than 1 shows that each track gets its own value back rather than a common
    // default.
    State(u).setAnimation(1, "Block", true)->timeScale = 0.7f;
    u._shouldTeamController = false;
    u.Stone(2);
    EXPECT_TRUE(u.isInStone);
    EXPECT_FLOAT_EQ(u.stoneEndTime, 12);
    EXPECT_TRUE(u._shouldTeamController);
    EXPECT_FLOAT_EQ(State(u).getCurrent(0)->timeScale, 0);
    EXPECT_FLOAT_EQ(State(u).getCurrent(1)->timeScale, 0);
    // One saved scale per track, at the track's index, for the restore when the stone ends.
    ASSERT_EQ(u.originAniTimeScale.size(), 2u);
    EXPECT_FLOAT_EQ(u.originAniTimeScale[1], 0.7f);
    EXPECT_FALSE(u.CanApplyHitAnimation());
    auto grey = u.skeletonRenderer->properties.getColor("_ColorBlackIsReplacedWith");
    ASSERT_TRUE(grey);
    EXPECT_FLOAT_EQ(grey->r, 0.2264151f);

    At(12 * 4096 - 1);
    EXPECT_TRUE(u.IsInStone());
    // IsInStone is more than a query: the first call at or after the end also restores the track
    // scales and the side's colour. Until something calls it, the figure stays grey and still.
    At(12 * 4096);
    EXPECT_FALSE(u.IsInStone());
    EXPECT_FLOAT_EQ(State(u).getCurrent(0)->timeScale, 1);
    EXPECT_FLOAT_EQ(State(u).getCurrent(1)->timeScale, 0.7f);
    auto side = u.skeletonRenderer->properties.getColor("_ColorBlackIsReplacedWith");
    ASSERT_TRUE(side);
    EXPECT_FLOAT_EQ(side->r, u.friendlyColor.r);
}

TEST_F(StatusTest, ASecondStoneOnlyExtendsThePetrification) {
    Unit& u = Spawn(friendly, 0);
    State(u).setAnimation(0, "Run", true);
    State(u).setAnimation(1, "Block", true)->timeScale = 0.7f;
    auto scales = [&u] {
        return std::vector<float>{State(u).getCurrent(0)->timeScale, State(u).getCurrent(1)->timeScale};
    };
    const std::int32_t start = Now();
    u.Stone(2);
    At(start + 4096);
    // Saving the scales again here would store zeros, and the figure would stay still after the
    // stone. Just the end moves, from 12 to 13.
    u.Stone(2);  // the tracks stand at 0 now: their scales are not saved again
    EXPECT_FLOAT_EQ(u.stoneEndTime, 13);
    EXPECT_EQ(scales(), (std::vector<float>{0, 0}));
    At(start + 2 * 4096 + 410);  // past the first end
    EXPECT_TRUE(u.IsInStone());
    At(start + 3 * 4096 + 410);
    EXPECT_FALSE(u.IsInStone());
    EXPECT_EQ(scales(), (std::vector<float>{1, 0.7f}));

    // A shorter petrification within a longer one keeps the longer end.
    const std::int32_t longer = Now();
    u.Stone(3);
    At(longer + 4096);
    // Alone this would end 2 s after `longer`, earlier than the 3 s already set, so the later end
    // stands.
    u.Stone(1);
    EXPECT_FLOAT_EQ(u.stoneEndTime, static_cast<float>(longer + 3 * 4096) / 4096);

    // A petrification whose time is up but nobody asked yet ends before the next one starts,
    // so the next one saves the real scales.
    At(Now() + 5 * 4096);
    u.Stone(1);
    At(Now() + 4096 + 1);
    EXPECT_FALSE(u.IsInStone());
    EXPECT_EQ(scales(), (std::vector<float>{1, 0.7f}));
}

TEST_F(StatusTest, StoneEndsInTheOtherSidesColour) {
    Unit& u = Spawn(enemy, 0);
    u.Stone(1);
    // Ends the stone directly, without waiting for the clock, and brings back the colour of the
    // unit's side.
    u.SendStoneTimescale();
    auto side = u.skeletonRenderer->properties.getColor("_ColorBlackIsReplacedWith");
    ASSERT_TRUE(side);
    EXPECT_FLOAT_EQ(side->r, u.enemyColor.r);
}

// ---------------------------------------------------------------- electric

TEST_F(StatusTest, ElectricCountsHitsWithinEightSeconds) {
    Unit& u = Spawn(enemy, 0);
    u.lastElectricTime = -100;
    EXPECT_FALSE(u.IsInElectric());
    u.Electric();
    EXPECT_EQ(u.electricTimes, 1);
    // Within 8 s of the first hit, so the count rises to 2. The window then runs from this hit: 8
    // s later, 15 s after the first, the mark still holds, and one unit more ends it.
    At(Now() + 7 * 4096);
    u.Electric();
    EXPECT_EQ(u.electricTimes, 2);
    At(Now() + 32768);
    EXPECT_TRUE(u.IsInElectric());
    At(Now() + 1);
    EXPECT_FALSE(u.IsInElectric());
    // The old count has lapsed with the mark, so this hit starts again at 1 instead of making 3.
    u.Electric();
    EXPECT_EQ(u.electricTimes, 1);
}

// ---------------------------------------------------------------- voltaic chain lightning

class ChainLightning : public StatusTest {
protected:
    // The struck unit among 12 of its side: one far away first, then 11 within reach.
    void Line() {
        far = &Spawn(enemy, 10);
        struck = &Spawn(enemy, 0);
        for (int i = 0; i < 11; ++i) near.push_back(&Spawn(enemy, 1 + 0.1f * static_cast<float>(i)));
        attacker = &Spawn(friendly, -1);
        charge = &attacker->gameObject().addComponent<VoltaicCharge>();
        charge->_numCharges = 5;
    }
    Unit* far = nullptr;
    Unit* struck = nullptr;
    std::vector<Unit*> near;
    Unit* attacker = nullptr;
    VoltaicCharge* charge = nullptr;
};

// Five charges give a strike of 40 and ten arcs of 8. The struck unit takes one arc itself (100 -
// 40 - 8 = 52), which leaves nine for the near units. The far unit comes first in the list but
// uses up no arc, as it is out of reach.
TEST_F(ChainLightning, FiveChargesStrikeFortyAndArcEightToTenUnitsAround) {
    Line();
    charge->SummonChargedLightning(struck, attacker);
    EXPECT_EQ(charge->GetCharge(), 0);
    EXPECT_FLOAT_EQ(struck->health, 100 - 40 - 8);  // it stands in its own side's list
    for (std::size_t i = 0; i < near.size(); ++i) {
        EXPECT_FLOAT_EQ(near[i]->health, i < 9 ? 92 : 100) << i;
        if (i < 9) {
            // An arc counts as dealt by the struck unit, not by the attacker.
            EXPECT_EQ(near[i]->lastInflictor, struck);
        }
    }
    EXPECT_FLOAT_EQ(far->health, 100);
}

// A missing inflictor stops the call before anything is spent: the five charges remain and no
// damage is dealt.
TEST_F(ChainLightning, WithoutInflictorTheChargesStay) {
    Line();
    charge->SummonChargedLightning(struck, nullptr);
    EXPECT_EQ(charge->GetCharge(), 5);
    EXPECT_FLOAT_EQ(struck->health, 100);
}

// In a match the arcs land within the call. Offline the strike lands at once (100 - 40 = 60) and
// the arcs wait for a later world step, when the struck unit drops to 52 and its neighbours to 92.
TEST_F(ChainLightning, OfflineTheArcsFollowTheStrike) {
    MatchManager::instance().isOnMatch = false;
    Line();
    charge->SummonChargedLightning(struck, attacker);
    EXPECT_EQ(charge->GetCharge(), 0);
    EXPECT_FLOAT_EQ(struck->health, 60);
    EXPECT_FLOAT_EQ(near[0]->health, 100);
    world.step(0.1f);
    EXPECT_FLOAT_EQ(struck->health, 52);
    EXPECT_FLOAT_EQ(near[0]->health, 92);
}

TEST_F(ChainLightning, OfflineArcsAreDroppedWhenTheStruckUnitIsGoneMeanwhile) {
    MatchManager::instance().isOnMatch = false;
    Line();
    charge->SummonChargedLightning(struck, attacker);
    // Index 1 is the struck unit. It leaves the list before it is destroyed, so the team keeps no
    // dangling pointer while the waiting arcs run.
    enemy.units.erase(enemy.units.begin() + 1);
    engine::Object::destroyImmediate(&struck->gameObject());
    world.step(0.1f);
    EXPECT_FLOAT_EQ(near[0]->health, 100);
}

TEST_F(ChainLightning, ChargesStopAtTen) {
    Line();
    // Starting from 5, eight more would make 13; the count is held at 10.
    for (int i = 0; i < 8; ++i) charge->AddCharge();
    EXPECT_EQ(charge->GetCharge(), 10);
    EXPECT_EQ(charge->GetMaxCharge(), 10);
    charge->ResetCharge();
    EXPECT_EQ(charge->GetCharge(), 0);
}

TEST_F(ChainLightning, TheGaugeFollowsTheCharges) {
    Line();
    engine::Object& gauge = world.createObject("gauge");
    // The gauge sits under the attacker's own object, where the charge component can reach it.
    gauge.transform().setParent(&attacker->gameObject().transform(), false);
    auto& indicator = gauge.addComponent<ChargeIndicator>();
    indicator.bar = &gauge.addComponent<BarImage>();
    indicator.animator = &gauge.addComponent<engine::Animator>();
    engine::Object& panel = world.createObject("panel");
    panel.transform().setParent(&gauge.transform(), false);
    indicator.panel = &panel;
    gauge.setActive(false);  // a hidden gauge is found and refreshed too

    charge->AddCharge();
    // Six charges out of ten fill 0.6 of the bar. Discharging empties it, returns the animator to
    // speed 1 and hides the panel.
    EXPECT_FLOAT_EQ(indicator.bar->fillAmount, 0.6f);
    EXPECT_FLOAT_EQ(indicator.animator->speed, 4);
    EXPECT_TRUE(panel.activeSelf());
    charge->SummonChargedLightning(struck, attacker);
    EXPECT_FLOAT_EQ(indicator.bar->fillAmount, 0);
    EXPECT_FLOAT_EQ(indicator.animator->speed, 1);
    EXPECT_FALSE(panel.activeSelf());
}

// Each call must do nothing: no jumps left, a struck unit without a team and so without a list to
// search, and no struck unit at all. The last one has no expectation beyond returning normally.
TEST_F(ChainLightning, NoArcsWithoutJumpsOrSide) {
    Line();
    VoltaicCharge::HitUnitsAround(struck, 40, 0);
    EXPECT_FLOAT_EQ(near[0]->health, 100);
    struck->team = nullptr;
    VoltaicCharge::HitUnitsAround(struck, 40, 4);
    EXPECT_FLOAT_EQ(near[0]->health, 100);
    VoltaicCharge::MatchSummonLightning(nullptr, attacker, 40, 4);
}

}  // namespace

// ---------------------------------------------------------------- in a running battle

namespace battle_runs {

using testing_support::BattleMode;
using testing_support::BothModesName;
using testing_support::kBothModes;
using testing_support::UnitBattle;

// Repeats the main timings in a full battle, once per mode. Here the battle's own frames call the
// status updates, so these tests also notice an update that is no longer called.
class StatusInBattle : public ::testing::TestWithParam<BattleMode> {
protected:
    void SetUp() override {
        battle = std::make_unique<UnitBattle>(GetParam());
        battle->level->levelType = Level::LEVEL_TYPE::SANDBOX;  // no statues needed
        battle->controller->hasSetup = true;
        battle->Frame();
    }
    // Advances about `seconds` of battle time the mode's own way.
    void Run(float seconds) {
        if (battle->onMatch()) {
            battle->LogicFrames(static_cast<int>(seconds * 4096 / kStep) + 1);
        } else {
            battle->Frames(static_cast<int>(seconds * 50) + 1, 0.02f);
        }
    }
    std::unique_ptr<UnitBattle> battle;
};

TEST_P(StatusInBattle, FixedStepBurnsFourTicksOfEight) {
    Unit& u = battle->SpawnFriendly(UnitType::ZAZEVOVARO);
    // The damage is measured from the health at spawn, so the unit's real maximum does not matter.
    const float full = u.health;
    u.Burn(8);
    Run(14);
    EXPECT_FALSE(u.IsBurnt());
    EXPECT_FLOAT_EQ(full - u.health, 32);
}

TEST_P(StatusInBattle, FreezeStopsTheFigureAtOnceInAMatchAndGraduallyOffline) {
    Unit& u = battle->SpawnFriendly(UnitType::ZAZEVOVARO);
    ASSERT_NE(u.skeletonAnimation, nullptr);
    u.Freeze();
    // One logic frame in a match, enough to stop the figure. Offline it is three frames of 0.02 s,
    // each covering about 0.08 of the remaining way, so the scale is near 0.78.
    Run(0.04f);
    const float scale = u.skeletonAnimation->state().timeScale;
    if (battle->onMatch()) {
        EXPECT_FLOAT_EQ(scale, 0);
    } else {
        EXPECT_GT(scale, 0.5f);
        EXPECT_LT(scale, 1);
    }
    EXPECT_TRUE(u.IsFrozen());
    // Together with the first run this passes the 1.3 s of a freeze in both modes.
    Run(1.5f);
    EXPECT_FALSE(u.IsFrozen());
    EXPECT_FLOAT_EQ(u.skeletonAnimation->state().timeScale, 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, StatusInBattle, ::testing::ValuesIn(kBothModes),
                         BothModesName);

}  // namespace battle_runs
