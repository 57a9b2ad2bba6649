// Pooled effects: blood and splashes, ground cracks, clouds, tethers, followers, and
// timed give-back offline (engine time) and in a match (match time).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "battle/control/game_controller.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/shape_renderer.h"
#include "startup/cache/memory_manager.h"
#include "startup/effects/blood.h"
#include "startup/effects/earthquake_effect.h"
#include "startup/effects/effect_markers.h"
#include "engine/render/particle_system.h"
#include "startup/effects/effects_registry.h"
#include "startup/effects/scene_effects.h"
#include "startup/effects/set_inactive_after_time.h"

namespace ardenfall {
namespace {

// What counts is created minus active. Of 20 splashes, 11 free give 5 s, 8 and 5 free give 3 s, 4
// and 3 free give 15 s, and 2 free give 0.1 s. With only 9 or 5 created the answer is 15 s whether
// they are in use or not. The steps do not simply fall, so a changed limit should be checked
// against each row.
TEST(DirectionalBlood, LivesShorterWhileFewSplashesAreFree) {
    struct Case {
        int created, active;
        float ttl;
    } cases[] = {{20, 9, 5.0f}, {20, 12, 3.0f}, {20, 15, 3.0f}, {20, 17, 15.0f}, {20, 16, 15.0f},
                 {20, 18, 0.1f}, {9, 9, 15.0f},  {5, 0, 15.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(DirectionalBloodTimeToLive(c.created, c.active), c.ttl) << c.created << "/" << c.active;
}

TEST(SetInActiveAfterTime, OfflineTheObjectGoesBackAfterItsWaitEachTimeItIsEnabled) {
    engine::World world;
    world.makeCurrent();
    engine::Object& effect = world.createObject("Blood");
    effect.setActive(false);  // fields first, as a template sets them
    auto& timer = effect.addComponent<SetInActiveAfterTime>();
    timer.secondsToWait = 0.5f;
    timer.effect = "Blood";
    effect.setActive(true);
    // 20 frames are 0.33 s, inside the wait of 0.5 s; with the next 15 it is 0.58 s and the object
    // has gone.
    for (int i = 0; i < 20; ++i) world.step(1.0f / 60);
    EXPECT_TRUE(effect.activeSelf());
    for (int i = 0; i < 15; ++i) world.step(1.0f / 60);
    EXPECT_FALSE(effect.activeSelf());
    // A second showing must wait its full time again, as a pooled object is shown many times.
    effect.setActive(true);
    for (int i = 0; i < 35; ++i) world.step(1.0f / 60);
    EXPECT_FALSE(effect.activeSelf());
}

TEST(SetInActiveAfterTimeOnDemand, CountsOnlyAfterStartTimer) {
    engine::World world;
    world.makeCurrent();
    engine::Object& arrow = world.createObject("Arrow");
    auto& timer = arrow.addComponent<SetInActiveAfterTimeOnDemand>();
    timer.secondsToWait = 0.25f;
    // A whole second passes, four times the wait, and the object must stay because the timer was
    // not started.
    for (int i = 0; i < 60; ++i) world.step(1.0f / 60);
    EXPECT_TRUE(arrow.activeSelf());
    timer.StartTimer();
    EXPECT_TRUE(timer.isStart);
    for (int i = 0; i < 20; ++i) world.step(1.0f / 60);
    EXPECT_FALSE(arrow.activeSelf());
}

// A battle controller (with its memory manager) for the effects that count themselves.
struct Battle {
    // Has to be made before the effects that should count themselves, and lies in the given world,
    // so it must go before that world does.
    explicit Battle(engine::World& world) : object(world.createObject("GameController")) {
        controller = &object.addComponent<GameController>();
    }
    // Destroyed at once and not at the next frame, so that no controller is left behind when the
    // test ends.
    ~Battle() { engine::Object::destroyImmediate(&object); }
    MemoryManager& counters() { return *controller->memoryManager; }
    engine::Object& object;
    GameController* controller = nullptr;
};

// An online match on a clock the test moves by hand.
struct OnlineMatch {
    // The manager is a single instance shared by all tests, so this puts it into a known state and
    // the destructor undoes it.
    OnlineMatch() {
        auto& m = MatchManager::instance();
        m.isOnMatch = true;
        m.frameTime = 0;
    }
    ~OnlineMatch() {
        auto& m = MatchManager::instance();
        m.isOnMatch = false;
        m.frameTime = 0;
        // Actions still queued may refer to effects of this test's world, so they must not reach
        // the next test.
        m.invokMatches.clear();
    }
    // Match time counts 4096 to the second. 0.75 adds 3072 and 0.25 adds 1024, exactly one second
    // together; quarters lose nothing in the cast.
    void advance(float seconds) { MatchManager::instance().frameTime += std::int32_t(seconds * 4096); }
};

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerEffectComponents();
        world.makeCurrent();
    }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    // Builds a splash in code with one small and one big shape. With a single entry in each list
    // the random pick is certain, and the radius, 0.05 or 0.2, tells which list was used.
    DirectionalBlood& splash() {
        engine::Object& o = world.createObject("DirectionalBlood");
        auto& shapes = o.addComponent<engine::ShapeRenderer>();
        auto& blood = o.addComponent<DirectionalBlood>();
        blood.blood = &shapes;
        engine::ShapeSpec small;
        small.kind = engine::ShapeSpec::Kind::Circle;
        small.radius = 0.05f;
        engine::ShapeSpec big = small;
        big.radius = 0.2f;
        blood.bloodSprites = {{small}};
        blood.bigBloodSprites = {{big}};
        blood.timeToAnimateOverSmallBlood = 0.1f;
        blood.xOffsetDueToHeight = 0.5f;
        // Called by hand once the fields are filled, because the component was added to an object
        // that was already active.
        blood.awake();
        return blood;
    }
    engine::World world;
};

TEST_F(EffectsTest, ASplashHitAtGroundLevelLandsAtOnceWhereItWasPlaced) {
    DirectionalBlood& blood = splash();
    blood.transform().setPosition({3, -3, 0});
    // A height of 0 leaves nothing to fall and no sideways push, so the landing starts at t = 0 on
    // the spot.
    blood.Setup(false, engine::Color{1, 0, 0, 1}, 0.0f, 1);
    EXPECT_EQ(blood.t, 0.0f);
    EXPECT_EQ(blood.transform().position(), (engine::Vec3{3, -3, 0}));
    EXPECT_FLOAT_EQ(*blood.b->getFloat(DirectionalBlood::T), 0.0f);
    // 12 frames are 0.2 s, twice the landing time.
    frames(12);  // past the 0.1 s landing animation: fully grown
    EXPECT_FLOAT_EQ(*blood.b->getFloat(DirectionalBlood::T), 1.0f);
}

TEST_F(EffectsTest, AHighSplashFallsBeforeLandingAndIsPushedInTheHitDirection) {
    DirectionalBlood& blood = splash();
    blood.Setup(true, engine::Color{1, 0, 0, 1}, 1.0f, -1);
    // sqrt(|2 x 1 / -5|) x 0.18 before it reaches the ground.
    EXPECT_NEAR(blood.t, -std::sqrt(0.4f) * 0.18f, 1e-6f);
    // The push is direction times height times xOffsetDueToHeight: -1 x 1 x 0.5.
    EXPECT_FLOAT_EQ(blood.transform().position().x, -0.5f);
    EXPECT_FLOAT_EQ(blood._timeToAnimateOver, blood.timeToAnimateOverBigBlood);
    EXPECT_FLOAT_EQ(blood.blood->shapes().at(0).radius, 0.2f);
    // While t is below zero the splash is in the air and its growth is held at 0; landing begins
    // when t reaches zero.
    EXPECT_FLOAT_EQ(*blood.b->getFloat(DirectionalBlood::T), 0.0f);  // still falling
    // The push is clamped to one unit.
    DirectionalBlood& high = splash();
    // 0.5 x 5 would push it 2.5 to the right, which the limit cuts to 1.
    high.Setup(false, engine::Color{1, 0, 0, 1}, 5.0f, 1);
    EXPECT_FLOAT_EQ(high.transform().position().x, 1.0f);
}

TEST_F(EffectsTest, SplashesCountThemselvesAndLiveByTheBattlesFreeSlots) {
    // The battle comes before the splash, because the splash adds itself to the counters when it
    // is enabled.
    Battle battle(world);
    battle.counters().directionalBloods = 20;
    battle.counters().directionalBloodActives = 17;
    DirectionalBlood& blood = splash();
    EXPECT_EQ(battle.counters().directionalBloodActives, 18);  // enabled when added
    EXPECT_FLOAT_EQ(blood.AdjustedTimeToLive(), 0.1f);         // 2 free
    blood.Setup(false, engine::Color{1, 0, 0, 1}, 0.0f, 1);
    // 8 frames are 0.13 s, past the 0.1 s this splash may live with 2 free. Giving itself back
    // must also take it off the count, from 18 to 17.
    frames(8);
    EXPECT_FALSE(blood.gameObject().activeSelf());
    EXPECT_EQ(battle.counters().directionalBloodActives, 17);
}

TEST_F(EffectsTest, OutsideABattleASplashFadesOverItsLastSecondOfFifteen) {
    // No battle exists here, so there are no counters to go by and the splash gets 15 s.
    DirectionalBlood& blood = splash();
    blood.Setup(false, engine::Color{1, 0, 0, 1}, 0.0f, 1);
    frames(14 * 10, 0.1f);  // 14 s
    EXPECT_TRUE(blood.gameObject().activeSelf());
    EXPECT_NEAR(blood.blood->color.a, 1.0f, 1e-3f);
    // 14.5 s, halfway through the last second, where alpha must have dropped visibly.
    frames(5, 0.1f);
    EXPECT_LT(blood.blood->color.a, 0.9f);
    EXPECT_FLOAT_EQ(blood.blood->color.r, 1.0f);  // only alpha fades
    // 15.2 s, past the end of its life.
    frames(7, 0.1f);
    EXPECT_FALSE(blood.gameObject().activeSelf());
}

TEST_F(EffectsTest, BloodPlaysFromARandomMomentThenFadesToNothingAfterItsWait) {
    engine::Object& o = world.createObject("Blood");
    // Kept inactive until the animator has its clip and state, since the blood starts the
    // animation when it is enabled.
    o.setActive(false);
    auto& shapes = o.addComponent<engine::ShapeRenderer>();
    auto& animator = o.addComponent<engine::Animator>();
    engine::AnimationClip clip;
    clip.name = "Blood";
    clip.length = 1;
    animator.clips = {clip};
    animator.states = {{"Blood", "Blood", 1, ""}};
    auto& blood = o.addComponent<Blood>();
    o.setActive(true);
    EXPECT_EQ(blood.spriteRenderer, &shapes);
    EXPECT_EQ(animator.currentState(), "Blood");
    // With the time scale at 0 scaled time stands still, so any fading seen below comes from
    // unscaled time.
    world.time().setTimeScale(0);  // blood runs on unscaled time
    // After 8 s it is untouched, at 8.5 s it is fading, and at 9.5 s it has been given back.
    frames(80, 0.1f);
    EXPECT_EQ(shapes.color, engine::Color::white());
    frames(5, 0.1f);
    EXPECT_LT(shapes.color.a, 1.0f);
    EXPECT_TRUE(o.activeSelf());
    frames(10, 0.1f);
    EXPECT_FALSE(o.activeSelf());
    o.setActive(true);  // every enable starts over
    EXPECT_EQ(shapes.color, engine::Color::white());
    // Without this reset a reused splash would carry on from its old time and vanish at once.
    EXPECT_EQ(blood.t, 0.0f);
}

TEST_F(EffectsTest, TimedGiveBackInAMatchFollowsMatchTimeNotEngineFrames) {
    // The match is running before the object is shown, so the wait is measured in match time from
    // the start.
    OnlineMatch match;
    Battle battle(world);
    battle.counters().healthTickActives = 3;
    engine::Object& tick = world.createObject("HealthTick");
    tick.setActive(false);
    auto& timer = tick.addComponent<SetInActiveAfterTime>();
    timer.secondsToWait = 1.0f;
    // This name selects the counter that goes down on give-back, here the health ticks.
    timer.effect = "HealthTick";
    tick.setActive(true);
    frames(200);  // engine time passes; match time does not
    EXPECT_TRUE(tick.activeSelf());
    // 3072 of the 4096 units of match time, so it stays; the next quarter reaches the wait
    // exactly, and reaching it is enough. A frame follows each advance, because the timer looks at
    // the clock only when it is updated.
    match.advance(0.75f);
    frames(1);
    EXPECT_TRUE(tick.activeSelf());
    match.advance(0.25f);
    frames(1);
    EXPECT_FALSE(tick.activeSelf());
    EXPECT_EQ(battle.counters().healthTickActives, 2);
}

TEST_F(EffectsTest, OnDemandGiveBackInAMatchStartsWithTheTimer) {
    OnlineMatch match;
    engine::Object& arrow = world.createObject("Arrow");
    auto& timer = arrow.addComponent<SetInActiveAfterTimeOnDemand>();
    timer.secondsToWait = 0.5f;
    // Six times the wait passes before the timer starts and must not count toward it.
    match.advance(3.0f);
    frames(1);
    EXPECT_TRUE(arrow.activeSelf());
    timer.StartTimer();
    match.advance(0.5f);
    frames(1);
    EXPECT_FALSE(arrow.activeSelf());
    // Cleared on give-back, so that an object shown again does not count until it is asked to.
    EXPECT_FALSE(timer.isStart);
}

class EarthquakeTest : public EffectsTest {
protected:
    // A main line on the root and four children with lines of their own. The lines are there
    // before the effect is added, so it can collect them.
    EarthquakeEffect& crack() {
        engine::Object& o = world.createObject("GroundCrack");
        auto& main = o.addComponent<engine::LineRenderer>();
        for (int i = 0; i < 4; ++i) world.createObject("SubCrack").transform().setParent(&o.transform());
        for (engine::Transform* child : o.transform().children()) child->gameObject().addComponent<engine::LineRenderer>();
        auto& quake = o.addComponent<EarthquakeEffect>();
        quake.lineRenderer = &main;
        return quake;
    }
};

TEST_F(EarthquakeTest, TheCrackShowsEveryBuiltPointButTheLastAtItsShareOfTheTime) {
    // A fixed seed makes the random points the same on each run.
    world.random().setSeed(7);
    EarthquakeEffect& quake = crack();
    quake.Setup({0, 0, 0}, {4, 0, 0}, 1.0f);
    const auto n = int(quake.points.size());
    ASSERT_GE(n, 3);
    EXPECT_FLOAT_EQ(quake.points.front().x, 0.0f);
    // The points move steadily toward the end but stop short of it, and each strays up or down by
    // no more than upDownVariance.
    for (std::size_t i = 1; i < quake.points.size(); ++i) {
        EXPECT_GT(quake.points[i].x, quake.points[i - 1].x);
        EXPECT_LT(quake.points[i].x, 4.0f);
        EXPECT_LE(std::abs(quake.points[i].y), quake.upDownVariance + 1e-6f);
    }
    EXPECT_EQ(quake.lineRenderer->positionCount(), 0);
    // Four children and the root's own line. The main line is part of the list, so the loop below
    // has to skip it.
    EXPECT_EQ(quake.subCrackRenderers.size(), 5u);
    for (auto* sub : quake.subCrackRenderers) {
        if (sub == quake.lineRenderer) continue;
        EXPECT_FALSE(sub->gameObject().activeSelf());
    }
    EXPECT_EQ(quake.direction, 1.0f);
    // 70 frames are 1.17 s for a reveal of 1 s, yet the last point stays hidden: n points show n -
    // 1.
    frames(70);  // past the whole reveal time
    EXPECT_EQ(quake.lineRenderer->positionCount(), n - 1);
    // The main line is black; after 4 s the crack is transparent.
    EXPECT_EQ(quake.lineRenderer->startColor, engine::Color::black());
    // 270 frames in all are 4.5 s, past the 4 s after which the line is clear.
    frames(200);
    EXPECT_FLOAT_EQ(quake.lineRenderer->startColor.a, 0.0f);
}

TEST_F(EarthquakeTest, SubCracksBranchOffAfterTheLastShownPointOneAtATime) {
    world.random().setSeed(3);
    EarthquakeEffect& quake = crack();
    // This crack runs from right to left; the direction must still be -1 after the set-up, since
    // the branches lean by it.
    quake.direction = -1;
    quake.Setup({4, 0, 0}, {0, 0, 0}, 10.0f);
    EXPECT_EQ(quake.direction, -1.0f);
    world.time().setTimeScale(0);  // hold the reveals; drive them by hand
    // Two points shown are points[0] and points[1], so the branch must start at points[2], the
    // next one to appear.
    quake.lineRenderer->setPositionCount(2);
    int before = 0;
    // The main line is in this list too, so the test compares the counts before and after instead
    // of expecting a fixed number.
    for (auto* sub : quake.subCrackRenderers) before += sub->gameObject().activeSelf() ? 1 : 0;
    quake.AddSubCrack();
    int after = 0;
    engine::LineRenderer* opened = nullptr;
    for (auto* sub : quake.subCrackRenderers)
        if (sub->gameObject().activeSelf()) {
            ++after;
            if (sub != quake.lineRenderer) opened = sub;
        }
    ASSERT_EQ(after, before + 1);
    ASSERT_NE(opened, nullptr);
    EXPECT_FLOAT_EQ(opened->startWidth, 0.04f);
    EXPECT_FLOAT_EQ(opened->endWidth, 0.01f);
    EXPECT_FLOAT_EQ(opened->position(0).x, quake.points[2].x);
    EXPECT_LT(opened->position(1).x, opened->position(0).x);  // toward the crack's direction
    // With one point shown (or all) there is nowhere to branch from.
    quake.lineRenderer->setPositionCount(1);
    quake.AddSubCrack();
    // Counted again: the same number as before means that the call opened nothing.
    int still = 0;
    for (auto* sub : quake.subCrackRenderers) still += sub->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(still, after);
}

TEST_F(EarthquakeTest, InAMatchTheRevealsAreTimedActionsOfTheMatch) {
    OnlineMatch match;
    // Started at 2 s and not at 0, so that a start time left at its default would be noticed.
    match.advance(2.0f);
    EarthquakeEffect& quake = crack();
    quake.Setup({0, 0, 0}, {4, 0, 0}, 1.5f);
    // A reference to the live list: the second set-up below adds its actions behind these, and the
    // front stays one of the first set-up.
    auto& actions = MatchManager::instance().invokMatches;
    ASSERT_EQ(actions.size(), quake.points.size());
    for (const auto& a : actions) EXPECT_EQ(a.startTime, 2 * 4096);
    EXPECT_EQ(actions.front().delay, 0);
    for (std::size_t i = 1; i < actions.size(); ++i) EXPECT_GT(actions[i].delay, actions[i - 1].delay);
    frames(120);  // engine time alone reveals nothing
    EXPECT_EQ(quake.lineRenderer->positionCount(), 0);
    // Run by hand in place of the match, which nothing drives here; each reveal shows one more
    // point.
    actions.front().action();
    EXPECT_EQ(quake.lineRenderer->positionCount(), 1);
    // A crack set up again ignores the reveals of its earlier set-up.
    quake.Setup({0, 0, 0}, {4, 0, 0}, 1.5f);
    // This action belongs to the earlier set-up, so it must leave the new crack empty.
    actions.front().action();
    EXPECT_EQ(quake.lineRenderer->positionCount(), 0);
}

// Match delays are whole units, cut down at each step. For 1.5 and 0.3 that is 6144 x 1228 / 4096
// = 1842, where cutting only at the end would give 1843.
TEST(EarthquakeDelay, TruncatesEachFactorAndTheProduct) {
    struct Case {
        float time, f;
        std::int32_t delay;
    } cases[] = {{1.0f, 0.5f, 2048}, {1.5f, 0.3f, 1842}, {2.0f, 0.0f, 0}, {0.7f, 0.99f, 2838}};
    for (const auto& c : cases) {
        // Multiplied in 64 bits, because 128 s at a share of 1 would already be more than a signed
        // 32-bit number holds.
        const std::int64_t expected = std::int64_t(c.time * 4096) * std::int64_t(c.f * 4096) / 4096;
        EXPECT_EQ(EarthquakeEffect::MatchRevealDelay(c.time, c.f), expected);
        EXPECT_EQ(EarthquakeEffect::MatchRevealDelay(c.time, c.f), c.delay) << c.time << " " << c.f;
    }
}

TEST_F(EffectsTest, ACloudDriftsLeftAndWrapsToTheRightMarker) {
    engine::Object& right = world.createObject("Right");
    right.transform().setPosition({10, 0, 0});
    engine::Object& left = world.createObject("Left");
    left.transform().setPosition({-10, 0, 0});
    engine::Object& o = world.createObject("Cloud");
    // Only 0.01 to the right of the left marker, so the first moments of drift carry it across.
    o.transform().setPosition({-9.99f, 2, 1});
    auto& cloud = o.addComponent<Cloud>();
    cloud.left = &left;
    cloud.right = &right;
    frames(1);
    // The speed is picked by the cloud itself within its limits, so it is checked only after a
    // frame has run.
    EXPECT_GE(cloud.speed, cloud.minSpeed);
    EXPECT_LE(cloud.speed, cloud.maxSpeed);
    frames(60);
    // Having jumped to x = 10 it goes on drifting left, less than one unit in this time. Height
    // and depth must come through the jump unchanged.
    EXPECT_GT(o.transform().position().x, 9.0f);
    EXPECT_EQ(o.transform().position().y, 2.0f);
    EXPECT_EQ(o.transform().position().z, 1.0f);

    // Without a left marker it stays at the right marker.
    cloud.left = nullptr;
    frames(30);
    EXPECT_EQ(o.transform().position().x, 10.0f);
}

TEST_F(EffectsTest, FollowersKeepToTheirUnitAndTakeItsDepth) {
    engine::Object& u = world.createObject("Unit");
    Unit& unit = u.addComponent<Unit>();
    u.transform().setPosition({2, -3, 0});
    engine::Object& f = world.createObject("Fire");
    auto& follow = f.addComponent<FollowUnit>();
    follow.unit = &unit;
    follow.offset = {0.5f, 1.0f, -0.01f};
    engine::Object& d = world.createObject("Shadow");
    d.transform().setPosition({7, 1, 0});
    auto& depth = d.addComponent<CorrectDepth>();
    depth.target = &u;
    frames(1);
    // Depth is taken from the unit's y and not from its z: -3 plus the offset of -0.01 gives
    // -3.01, while x and y are simply the unit's plus the offset.
    EXPECT_EQ(f.transform().position(), (engine::Vec3{2.5f, -2.0f, -3.01f}));
    // Only the depth changes here; the object keeps its own x and y and takes the target's y of -3
    // as its z.
    EXPECT_EQ(d.transform().position(), (engine::Vec3{7, 1, -3}));
}

TEST_F(EffectsTest, ATetherRunsFromItsPointToTheUnitUntilItsMatchTime) {
    OnlineMatch match;
    engine::Object& u = world.createObject("Unit");
    Unit& unit = u.addComponent<Unit>();
    u.transform().setPosition({3, -2, 0});
    engine::Object& t = world.createObject("TeaTher");
    auto& line = t.addComponent<engine::LineRenderer>();
    // Two points are in place beforehand, for the tether to overwrite with its own end and the
    // unit's.
    line.setPositions({{0, 0}, {0, 0}});
    auto& tether = t.addComponent<TeaTher>();
    tether.line = &line;
    // Takes the unit, the time in match seconds and the fixed end, and moves the object to that
    // end at once.
    tether.Init(&unit, 2.0f, {1, 1, 0});
    EXPECT_EQ(t.transform().position(), (engine::Vec3{1, 1, 0}));
    frames(1);
    EXPECT_EQ(line.position(0), (engine::Vec2{1, 1}));
    EXPECT_EQ(line.position(1), (engine::Vec2{3, -2}));
    // 1.75 s of 2 leaves the tether standing; the last quarter reaches its time exactly and ends
    // it.
    match.advance(1.75f);
    frames(1);
    EXPECT_TRUE(t.activeSelf());
    match.advance(0.25f);
    frames(1);
    EXPECT_FALSE(t.activeSelf());
    EXPECT_FALSE(tether.shouldUpdate);
}

TEST_F(EffectsTest, SingleEmittersRegisterWhenTheyStartAndClearOnlyTheirOwnEntry) {
    engine::Object& a = world.createObject("Stones");
    auto& particles = a.addComponent<engine::ParticleSystem>();
    auto& stones = a.addComponent<StoneParticleSystem>();
    // The lowest float stands for "not hit yet", so any real time counts as later.
    EXPECT_EQ(stones.lastDamagedTime, std::numeric_limits<float>::lowest());
    engine::Object& slam = world.createObject("GroundSlam");
    slam.addComponent<engine::ParticleSystem>();
    auto& ground = slam.addComponent<GroundSlam>();
    engine::Object& scorch = world.createObject("Scorch");
    auto& mark = scorch.addComponent<ExplosionScorch>();
    // Registration happens when the components start, which takes a frame.
    frames(1);
    EXPECT_EQ(StoneParticleSystem::instance, &stones);
    EXPECT_EQ(stones.particleSystem, &particles);
    EXPECT_EQ(GroundSlam::instance, &ground);
    EXPECT_NE(ground.particleSystem, nullptr);
    EXPECT_EQ(ExplosionScorch::instance, &mark);
    // A newer one takes over; the older one's end leaves the newer registered.
    engine::Object& b = world.createObject("Stones2");
    auto& newer = b.addComponent<StoneParticleSystem>();
    frames(1);
    EXPECT_EQ(StoneParticleSystem::instance, &newer);
    // The older emitter is no longer the registered one, so its end must not clear the entry that
    // now belongs to the newer.
    engine::Object::destroyImmediate(&a);
    EXPECT_EQ(StoneParticleSystem::instance, &newer);
    // The entries are static and outlast the world, so each registered emitter has to clear its
    // own when it is destroyed.
    engine::Object::destroyImmediate(&b);
    engine::Object::destroyImmediate(&slam);
    engine::Object::destroyImmediate(&scorch);
    EXPECT_EQ(StoneParticleSystem::instance, nullptr);
    EXPECT_EQ(GroundSlam::instance, nullptr);
    EXPECT_EQ(ExplosionScorch::instance, nullptr);
}

TEST_F(EffectsTest, ParticlesFollowTheTimeScaleFromTwoSecondsAfterTheyStart) {
    engine::Object& o = world.createObject("Snow");
    auto& particles = o.addComponent<engine::ParticleSystem>();
    // Set to true first, so that the later change to scaled time can be seen.
    particles.settings.useUnscaledTime = true;
    o.addComponent<ParticleSystemToScaledTimeAfterLoad>();
    frames(100);  // 1.67 s
    EXPECT_TRUE(particles.settings.useUnscaledTime);
    // 125 frames are 2.08 s, just past the 2 s mark.
    frames(25);
    EXPECT_FALSE(particles.settings.useUnscaledTime);
}

// A match draws its random numbers in sequence, so one extra draw by an effect would shift all
// that come after it. Effects must use another source.
TEST_F(EffectsTest, EffectsInAMatchNeverDrawFromTheMatchsRandomSource) {
    OnlineMatch match;
    // Taken before the first effect is made, so that draws during creation and set-up are counted
    // as well.
    const std::int32_t draws = MatchHandle::RandomTimes();
    DirectionalBlood& blood = splash();
    blood.Setup(true, engine::Color{1, 0, 0, 1}, 0.7f, 1);
    engine::Object& c = world.createObject("Crack");
    auto& main = c.addComponent<engine::LineRenderer>();
    auto& quake = c.addComponent<EarthquakeEffect>();
    quake.lineRenderer = &main;
    quake.Setup({0, 0, 0}, {3, 0, 0}, 1.0f);
    // The reveals are run by hand, so that draws made while the crack opens are counted along with
    // those of its set-up.
    for (auto& a : MatchManager::instance().invokMatches) a.action();
    engine::Object& sky = world.createObject("Cloud");
    sky.addComponent<Cloud>();
    frames(5);
    EXPECT_EQ(MatchHandle::RandomTimes(), draws);
}

}  // namespace
}  // namespace ardenfall
