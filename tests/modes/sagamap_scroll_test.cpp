// The saga map's tilted scroll: the ground seen from the slanted camera, the screen ratio of
// a ground point, the canvases switched off far from the screen, the decorations that pop in
// and out with a gap between the two bands, the posed figures, the decorations that wait for
// missions, and the path line through the guides. Headless: no window, default screen.
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "engine/render/line_renderer.h"
#include "engine/render/shape_renderer.h"
#include "engine/ui/canvas_component.h"
#include "modes/saga/missions_controller.h"
#include "modes/screens/saga/missions_line.h"
#include "modes/screens/saga/missions_popins.h"
#include "modes/screens/saga/missions_scroll.h"
#include "modes/screens/saga/register_saga_map.h"
#include "modes/screens/saga/saga_menu.h"
#include "modes/screens/saga/tilted_map_view.h"
#include "tests/battle/control/play_fixture.h"

namespace ardenfall {
namespace {

// Builds a small world with a tilted camera, a ground and a scroll, steps it so the components
// start, and then drives the map's parts by hand or frame by frame. Nearly everything turns on one
// number, the ratio of a ground point between the screen's far edge at 0 and its near edge at 1:
// tests place an object with MapFixture::ZAtRatio(), run its update, and look at which canvases or
// renderers are on. The path line and the camera's projection are tested on the same fixture. The
// last test instead loads the preview scene through the running game and checks the same culling
// rule on its 400 cards.
constexpr float kFrame = 1.0f / 60.0f;

// A map 200 long seen from a camera `height` above ground at `groundY`, pitched `pitch`.
struct MapFixture {
    // Owns the objects and their components, so the raw pointers below are good for as long as
    // this fixture lives.
    engine::World world;
    TiltedCamera* camera = nullptr;
    SagaMapGround* ground = nullptr;
    MissionsScroll* scroll = nullptr;

    // The height is measured from the ground, so moving groundY moves the camera with it and keeps
    // the view the same. Without a scroll the pointer stays null, and ZAtRatio(), which reads it,
    // must not be called.
    explicit MapFixture(float pitch = 45, float height = 8, float groundY = 0, bool withScroll = true) {
        world.makeCurrent();
        engine::Object& cam = world.createObject("MapCamera");
        cam.transform().setLocalPosition({0, groundY + height, 0});
        cam.transform().setLocalEulerAngles({pitch, 0, 0});
        camera = &cam.addComponent<TiltedCamera>();
        engine::Object& g = world.createObject("Ground");
        g.transform().setLocalPosition({0, groundY, 0});
        ground = &g.addComponent<SagaMapGround>();
        ground->minZ = 0;
        ground->maxZ = 200;
        if (withScroll) {
            engine::Object& s = world.createObject("MapScroll");
            scroll = &s.addComponent<MissionsScroll>();
            // Both links are set before the step below, as the offsets that tests read right after
            // construction are worked out from them.
            scroll->camera = camera;
            scroll->background = ground;
        }
        world.step(kFrame);
    }
    // The list of cards is static and outlives the world, so it is emptied here to keep pointers
    // to this map's cards from reaching the next one.
    ~MapFixture() { MissionCard::All().clear(); }

    // The world z at which a ground point shows at `ratio` down the screen now.
    float ZAtRatio(float ratio) const {
        // The inverse of GetRatioOfWorldZUpScreen(): 0 gives the far edge and 1 the near one. The
        // offsets are relative to the camera, so a z worked out before a scroll no longer has the
        // same ratio after it.
        return camera->Position().z + scroll->worldZBottomOfCameraOffset +
               ratio * (scroll->worldZTopOfCameraOffset - scroll->worldZBottomOfCameraOffset);
    }
    engine::Object& At(const char* name, float z) {
        engine::Object& o = world.createObject(name);
        o.transform().setLocalPosition({0, 0, z});
        return o;
    }
};

// The ratio of a z computed from a ratio is off by a rounding: the bands' ends are moved a
// hair outside their open bands so that the table means what it says.
float JustOutside(float ratio) {
    // Exact comparison of floats works because the tables hold these same literals. Each end moves
    // outwards by 0.0001, and other ratios pass through unchanged.
    if (ratio == -0.5f) return -0.5001f;
    if (ratio == 0.1f) return 0.0999f;
    if (ratio == 0.9f) return 0.9001f;
    if (ratio == 1.5f) return 1.5001f;
    return ratio;
}

TEST(SagaMapScroll, TheCameraLooksAtTheGroundItsOffsetNamesAndTheEdgesBoundTheRatio) {
    struct Case {
        float pitch, height, groundY;
    };
    // At 45 degrees and height 8 the offset is 8 / tan 45° = 8. The last two rows have the same
    // pitch and height over different grounds, so both must give 8 / tan 50° ≈ 6.71; a difference
    // would mean the ground's height leaks into the offset.
    for (const Case c : {Case{45, 8, 0}, Case{60, 10, 0}, Case{42, 7.5f, 0}, Case{50, 8, 2.5f}, Case{50, 8, -3}}) {
        MapFixture map(c.pitch, c.height, c.groundY);
        const std::string at = "pitch " + std::to_string(c.pitch) + " ground " + std::to_string(c.groundY);
        EXPECT_NEAR(map.scroll->backOffset, c.height / std::tan(c.pitch * 3.14159265f / 180), 1e-3f) << at;
        // The screen's centre shows the ground point the offset names, whatever the ground's height.
        auto centre = map.camera->GroundThrough({1280, 360}, c.groundY);
        // A ray may miss the ground, in which case the result is empty, so this is asserted before
        // the point is used.
        ASSERT_TRUE(centre) << at;
        EXPECT_NEAR(centre->z - map.camera->Position().z, map.scroll->backOffset, 1e-2f) << at;
        EXPECT_NEAR(centre->y, c.groundY, 1e-3f) << at;
        // The screen's edges see the ground at its own height (not mirrored below zero).
        auto bottomEdge = map.camera->GroundThrough({1280, 0}, c.groundY);
        auto topEdge = map.camera->GroundThrough({1280, 720}, c.groundY);
        ASSERT_TRUE(bottomEdge && topEdge) << at;
        // The names run against the picture: the "top" offset belongs to screen y = 0, the near
        // edge with ratio 1, and the "bottom" offset to y = 720, the far edge with ratio 0.
        EXPECT_NEAR(bottomEdge->z - map.camera->Position().z, map.scroll->worldZTopOfCameraOffset, 1e-3f) << at;
        EXPECT_NEAR(topEdge->z - map.camera->Position().z, map.scroll->worldZBottomOfCameraOffset, 1e-3f) << at;
        // Bottom edge 1, top edge 0, the centre between and nearer the top (the far half is longer).
        const float camZ = map.camera->Position().z;
        EXPECT_NEAR(map.scroll->GetRatioOfWorldZUpScreen(camZ + map.scroll->worldZTopOfCameraOffset), 1, 1e-5f) << at;
        EXPECT_NEAR(map.scroll->GetRatioOfWorldZUpScreen(camZ + map.scroll->worldZBottomOfCameraOffset), 0, 1e-5f)
            << at;
        // The ratio measures distance along the ground, not height in the picture. The far half of
        // the picture covers more ground, so its centre comes out above 0.5.
        const float mid = map.scroll->GetRatioOfWorldZUpScreen(centre->z);
        EXPECT_GT(mid, 0.5f) << at;
        EXPECT_LT(mid, 1.0f) << at;
        EXPECT_NEAR(map.scroll->mapLengthInWorldCoordinates, map.scroll->mapTop - map.scroll->mapBottom, 1e-4f);
    }
}

TEST(SagaMapScroll, ACameraLookingAboveTheGroundStillGivesAFiniteMap) {
    // (pitch) level, slightly up: the upper rays never meet the ground.
    for (const float pitch : {0.0f, 5.0f, -10.0f}) {
        MapFixture map(pitch);
        MissionsScroll& s = *map.scroll;
        for (const float v :
             {s.backOffset, s.mapTop, s.mapBottom, s.worldZTopOfCameraOffset, s.worldZBottomOfCameraOffset})
            EXPECT_TRUE(std::isfinite(v)) << pitch;
        for (const float p : {0.0f, 1.0f}) {
            // Both ends are tried because the camera's position is built from the map's ends and
            // the offset, and either could carry an infinity.
            s.SetNormalizedPosition(p);
            EXPECT_TRUE(std::isfinite(map.camera->Position().z)) << pitch;
            EXPECT_TRUE(std::isfinite(s.GetRatioOfWorldZUpScreen(50))) << pitch;
            EXPECT_TRUE(std::isfinite(s.GetNormalizedPositionForZ(50))) << pitch;
        }
    }
}

TEST(SagaMapScroll, TheScrollPositionMovesTheCameraAlongTheMap) {
    MapFixture map;
    MissionsScroll& s = *map.scroll;
    // (normalised position) -> camera z = bottom + p × length − offset
    for (const float p : {0.0f, 0.25f, 0.5f, 1.0f}) {
        s.SetNormalizedPosition(p);
        EXPECT_NEAR(map.camera->Position().z, s.mapBottom + p * (s.mapTop - s.mapBottom) - s.backOffset, 1e-3f) << p;
        // The way back: the ground point a position looks at must return that position, which is
        // what scrolling to a given card depends on.
        EXPECT_NEAR(s.GetNormalizedPositionForZ(s.mapBottom + p * (s.mapTop - s.mapBottom)), p, 1e-5f);
    }
    // (from, to, instant) -> new position
    struct Move {
        float from, to;
        bool instant;
        float expected;
    };
    // A move that is not instant covers 5% of the remaining distance per call: from 0.5 towards
    // 0.3 it goes 0.05 × 0.2 = 0.01, to 0.49. An instant one lands on the target.
    for (const Move m : {Move{0, 1, true, 1}, Move{0, 1, false, 0.05f}, Move{0.5f, 0.3f, false, 0.49f},
                         Move{0.8f, 0.2f, true, 0.2f}}) {
        s.SetNormalizedPosition(m.from);
        s.ScrollToNormalizedPosition(m.to, m.instant);
        EXPECT_NEAR(s.NormalizedPosition(), m.expected, 1e-5f) << m.from << " -> " << m.to;
    }
}

TEST(SagaMapScroll, CanvasesAreOnOnlyWithinHalfAScreenOfTheVisibleBand) {
    MapFixture map;
    engine::Object& label = map.At("Label", 0);
    auto& labelCanvas = label.addComponent<engine::ui::CanvasComponent>();
    auto& cull = label.addComponent<CullMissionModeCanvasIfOffScreen>();
    engine::Object& cardObject = map.At("Card", 0);
    auto& cardCanvas = cardObject.addComponent<engine::ui::CanvasComponent>();
    auto& card = cardObject.addComponent<MissionCard>();
    // The culler has found the scroll and the card its canvas without a step of the world. The
    // canvas is added to each object first, so it is there to be found.
    ASSERT_EQ(cull.missionsScroll, map.scroll);
    ASSERT_EQ(card.canvas, &cardCanvas);
    // (screen ratio, canvas on)
    struct Band {
        float ratio;
        bool on;
    };
    // The band is open at both ends: exactly -0.5 and 1.5 count as off, so those rows go through
    // JustOutside() to keep rounding from deciding them.
    for (const Band b : {Band{-2, false}, Band{-0.51f, false}, Band{-0.5f, false}, Band{-0.49f, true}, Band{0, true},
                         Band{0.5f, true}, Band{1, true}, Band{1.49f, true}, Band{1.5f, false}, Band{3, false}}) {
        const float r = JustOutside(b.ratio);
        label.transform().setLocalPosition({0, 0, map.ZAtRatio(r)});
        cardObject.transform().setLocalPosition({0, 0, map.ZAtRatio(r)});
        // Called directly in place of a world step. The label switches its canvas in update() and
        // the card in fixedUpdate(), so each needs its own call.
        cull.update();
        card.fixedUpdate();
        EXPECT_EQ(labelCanvas.enabled(), b.on) << "label at " << b.ratio;
        EXPECT_EQ(cardCanvas.enabled(), b.on) << "card at " << b.ratio;
    }
    // The function gets the ratio itself here, with no trip through a world z, so the exact ends
    // can be tested as they are.
    EXPECT_TRUE(WithinCullingBand(-0.4999f));
    EXPECT_FALSE(WithinCullingBand(-0.5f));
    EXPECT_FALSE(WithinCullingBand(1.5f));
}

TEST(SagaMapPopins, PopUpInsideTheInnerBandAndDownOnlyBeyondTheOuterOne) {
    // (ratio, popped up afterwards) in the order the map scrolls through them
    struct Step {
        float ratio;
        bool up;
    };
    // Up needs a ratio strictly inside 0.1 to 0.9, down one at or beyond -0.5 or 1.5, and in
    // between the state holds. That is why 0.95 gives false on the way in and true once popped up:
    // the gap keeps a decoration from flickering at an edge.
    const Step walk[] = {{2.0f, false}, {1.2f, false},  {0.95f, false}, {0.9f, false}, {0.89f, true}, {0.95f, true},
                         {1.2f, true},  {1.49f, true},  {1.5f, false},  {1.0f, false}, {0.5f, true},  {0.1f, true},
                         {-0.2f, true}, {-0.49f, true}, {-0.5f, false}, {0.1f, false}, {0.11f, true}};
    bool up = false;
    for (const Step s : walk) {
        // Positive asks to pop up, negative to go down, and 0 means leave it, so the caller has to
        // keep the state between calls.
        const int step = PopinStep(up, s.ratio);
        if (step > 0) up = true;
        if (step < 0) up = false;
        EXPECT_EQ(up, s.up) << "at " << s.ratio;
    }

    // The same walk on a decoration of the map: its renderers follow.
    MapFixture map;
    engine::Object& tree = map.At("Tree", 0);
    auto& shape = tree.addComponent<engine::ShapeRenderer>();
    auto& popin = tree.addComponent<PopinOnMissionsMap>();
    // The first step starts the component, which hides the renderer before any ratio is tried.
    map.world.step(kFrame);
    EXPECT_FALSE(shape.enabled()) << "down from the start";
    for (const Step s : walk) {
        const float r = JustOutside(s.ratio);
        tree.transform().setLocalPosition({0, 0, map.ZAtRatio(r)});
        popin.update();
        EXPECT_EQ(popin.isPoppedUp, s.up) << "at " << s.ratio;
        EXPECT_EQ(shape.enabled(), s.up) << "at " << s.ratio;
    }
}

TEST(SagaMapPopins, WithoutAMapScrollNothingEverChanges) {
    MapFixture map(45, 8, 0, /*withScroll=*/false);
    // The instance is global, so this also shows that the scroll of an earlier test's map is no
    // longer registered.
    ASSERT_EQ(MissionsScroll::instance, nullptr);
    engine::Object& tree = map.At("Tree", 20);
    auto& shape = tree.addComponent<engine::ShapeRenderer>();
    auto& popin = tree.addComponent<PopinOnMissionsMap>();
    auto& canvas = tree.addComponent<engine::ui::CanvasComponent>();
    auto& cull = tree.addComponent<CullMissionModeCanvasIfOffScreen>();
    auto& card = tree.addComponent<MissionCard>();
    map.world.step(kFrame);
    // Recorded instead of assumed: the point is that later updates change nothing, whichever state
    // the start left.
    const bool shownAfterStart = shape.enabled();
    // The positions lie far apart along the map, so with a scroll present at least some of them
    // would have switched something.
    for (const float z : {-100.0f, 0.0f, 10.0f, 500.0f}) {
        tree.transform().setLocalPosition({0, 0, z});
        popin.update();
        cull.update();
        card.fixedUpdate();
        EXPECT_EQ(shape.enabled(), shownAfterStart);
        EXPECT_FALSE(popin.isPoppedUp);
        EXPECT_TRUE(canvas.enabled());
    }
}

// Takes the place of a posed figure: it reports the goal a test sets and remembers the last time
// it was told to show. It is added to the figure's object as a component, and
// PopinSkeletalAnimation finds it there without being handed a pointer.
class FakePose : public engine::Component, public SkeletalAnimationPoseAnimator {
public:
    float goal = 0.1f;
    // Below any start time in the table, so it cannot be mistaken for a pose that was really set.
    float shown = -1;
    void SetAnimationPosition(float t) override { shown = t; }
    float GetGoalAnimationTime() const override { return goal; }
};

TEST(SagaMapPopins, APosedFigureWaitsBeforeItsGoalAndPlaysThereWhenItPopsUp) {
    // (goal, offset) -> start time: never before the animation's start
    struct Goal {
        float goal, offset, start;
    };
    // The start is goal minus offset, held at 0: 0.1 - 0.2 gives 0, and 1.0 - 0.2 gives 0.8.
    for (const Goal g : {Goal{0.1f, 0.2f, 0}, Goal{0.2f, 0.2f, 0}, Goal{1.0f, 0.2f, 0.8f}, Goal{1.0f, 0.5f, 0.5f}}) {
        MapFixture map;
        // Ratio 3 is well beyond the outer band, so the figure begins popped down and shows its
        // start pose after the first step.
        engine::Object& figure = map.At("Figure", map.ZAtRatio(3));
        auto& pose = figure.addComponent<FakePose>();
        pose.goal = g.goal;
        auto& popin = figure.addComponent<PopinSkeletalAnimation>();
        // Goal and offset are set before the first step, as the start and end times are taken from
        // them by then.
        popin.animateBeforeOffset = g.offset;
        map.world.step(kFrame);
        EXPECT_FLOAT_EQ(popin.startAnimationTime, g.start) << g.goal;
        EXPECT_FLOAT_EQ(popin.endAnimationTime, g.goal);
        EXPECT_FLOAT_EQ(pose.shown, g.start) << "held before its goal while away";

        figure.transform().setLocalPosition({0, 0, map.ZAtRatio(0.5f)});
        float last = pose.shown;
        for (int i = 0; i < 60; ++i) {
            map.world.step(kFrame);
            // Compared frame by frame with a small allowance for rounding, so a jump back would
            // show even if the final pose were right.
            EXPECT_GE(pose.shown, last - 1e-6f) << "moves only towards the goal";
            last = pose.shown;
        }
        EXPECT_TRUE(popin.isPoppedUp);
        EXPECT_LE(pose.shown, g.goal + 1e-6f);
        // 60 frames are one second, by which more than nine tenths of the way is done: from 0.5 to
        // 1.0 the pose must be past 0.95. The ease flattens near its end, so the goal itself need
        // not be reached yet.
        EXPECT_GT(pose.shown, g.start + 0.9f * (g.goal - g.start) - 1e-6f) << "close to the goal after a second";

        // Leaves through the far side this time, beyond -0.5. A single step is enough, since going
        // down resets the pose at once and is not eased.
        figure.transform().setLocalPosition({0, 0, map.ZAtRatio(-1)});
        map.world.step(kFrame);
        EXPECT_FALSE(popin.isPoppedUp);
        EXPECT_FLOAT_EQ(pose.shown, g.start) << "back before its goal once gone";
    }
    // The ease: a quarter circle from 0 to 1, steep at first.
    EXPECT_FLOAT_EQ(PopinSkeletalAnimation::Ease(0), 0);
    EXPECT_FLOAT_EQ(PopinSkeletalAnimation::Ease(1), 1);
    // A quarter circle is sqrt(1 - (1 - t)²), so t = 0.5 gives sqrt(0.75) ≈ 0.866.
    EXPECT_NEAR(PopinSkeletalAnimation::Ease(0.5f), std::sqrt(0.75f), 1e-6f);
    // Input past 1 is held at 1. The bare formula would fall back to 0 at t = 2, and a figure
    // popped up for long would return to its start.
    EXPECT_FLOAT_EQ(PopinSkeletalAnimation::Ease(2), 1);
}

TEST(SagaMapPopins, ADecorationForMissionsThreeAndFourWaitsForBothAndForTheCrown) {
    // (completed missions, mission just won) -> open at once, open 3 s later
    struct Case {
        std::set<int> completed;
        int crown;
        bool openAtStart, openLater;
    };
    // The wait applies when the mission just won is one the decoration depends on. With 3 and 4
    // done, crown 4 delays it and crown 7 does not; with 4 alone done it stays shut however long
    // the map runs.
    for (const Case& c : {Case{{}, -1, false, false}, Case{{3}, -1, false, false}, Case{{4}, 4, false, false},
                          Case{{3, 4}, -1, true, true}, Case{{3, 4}, 4, false, true}, Case{{3, 4}, 7, true, true}}) {
        MapFixture map;
        for (int lvl = 0; lvl < 8; ++lvl) {
            auto& card = map.At("Card", 10.0f + static_cast<float>(lvl)).addComponent<MissionCard>();
            // This number, not the order of creation or the position, is what a decoration's
            // mission list is matched against.
            card.lvl = lvl;
        }
        // The saga's record and session as a won battle leaves them.
        MissionsController::Reset();
        // No store is opened here. The test writes the record and the session directly in memory,
        // and does so before the gate's first step, when the gate reads them.
        MissionsController& missions = MissionsController::Instance();
        for (int m : c.completed) missions.saveData().sagaLevelsCompleted.push_back({m, 0});
        missions.SessionState().LvlJustUnlockedACrownAt = c.crown;
        engine::Object& gate = map.At("Gate", map.ZAtRatio(0.5f));
        auto& shape = gate.addComponent<engine::ShapeRenderer>();
        auto& popin = gate.addComponent<PopInWithDistanceToCamera>();
        popin.onlycompletedidx = {3, 4};
        // Two empty slots, filled during the first step with the cards whose lvl is 3 and 4, in
        // the order of onlycompletedidx.
        popin.onlyIfTheseMissionsHaveBeenCompleted = {nullptr, nullptr};
        map.world.step(kFrame);
        ASSERT_EQ(popin.onlyIfTheseMissionsHaveBeenCompleted.size(), 2u);
        ASSERT_NE(popin.onlyIfTheseMissionsHaveBeenCompleted[1], nullptr);
        EXPECT_EQ(popin.onlyIfTheseMissionsHaveBeenCompleted[0]->lvl, 3);
        EXPECT_EQ(popin.onlyIfTheseMissionsHaveBeenCompleted[1]->lvl, 4);
        EXPECT_EQ(popin.isUnlocked, c.openAtStart) << c.crown;
        EXPECT_EQ(shape.enabled(), c.openAtStart) << "in view: shown when open";
        // 150 frames are 2.5 s and the 40 that follow bring it to about 3.2 s, so the two checks
        // lie on either side of the 3 s wait.
        for (int i = 0; i < 150; ++i) map.world.step(kFrame);
        EXPECT_EQ(popin.isUnlocked, c.openAtStart) << "still waiting at 2.5 s";
        for (int i = 0; i < 40; ++i) map.world.step(kFrame);
        EXPECT_EQ(popin.isUnlocked, c.openLater) << c.crown;
        EXPECT_EQ(shape.enabled(), c.openLater);
        // The controller outlives the map, so the next row must not find this one's completed
        // missions or crown.
        MissionsController::Reset();
    }
}

TEST(SagaMapPopins, ADecorationPlaysItsPopUpStateInViewAndItsHideStateAway) {
    // (pop-up state set in the scene) -> state played when in view
    for (const std::string& chosen : {std::string("Bloom"), std::string()}) {
        MapFixture map;
        engine::Object& gate = map.At("Gate", map.ZAtRatio(3));
        auto& animator = gate.addComponent<engine::Animator>();
        for (const char* name : {"Rise", "Bloom", "Hide"}) {
            animator.clips.push_back({name, 0.5f, false, {}, {}});
            animator.states.push_back({name, name, 1, ""});
        }
        auto& shape = gate.addComponent<engine::ShapeRenderer>();
        auto& popin = gate.addComponent<PopInWithDistanceToCamera>();
        // "Hide" is left out of this list, so when no pop-up state is named, the automatic choice
        // cannot land on the hiding one.
        popin.animations = {"Rise", "Bloom"};
        popin.popupAnimation = chosen;
        popin.hideAnimation = "Hide";
        map.world.step(kFrame);
        EXPECT_EQ(animator.currentState(), "Hide");
        EXPECT_FALSE(shape.enabled());
        // Any of the listed clips will do; the test does not fix which, and below it compares
        // against whatever was picked.
        ASSERT_FALSE(popin.popupAnimation.empty()) << "picked from its clips when the scene names none";
        if (!chosen.empty()) {
            EXPECT_EQ(popin.popupAnimation, chosen);
        }

        gate.transform().setLocalPosition({0, 0, map.ZAtRatio(0.5f)});
        map.world.step(kFrame);
        EXPECT_EQ(animator.currentState(), popin.popupAnimation);
        EXPECT_TRUE(shape.enabled());
        gate.transform().setLocalPosition({0, 0, map.ZAtRatio(2)});
        map.world.step(kFrame);
        EXPECT_EQ(animator.currentState(), "Hide");
        EXPECT_FALSE(shape.enabled());
    }
}

TEST(SagaMapLine, TheCurveRunsFromTheFirstGuideToTheLastThroughEveryOne) {
    const std::vector<engine::Vec3> points{{0, 0, 0}, {2, 0, 3}, {-1, 0, 6}, {0, 0, 10}};
    // (fraction) -> point
    struct At {
        float u;
        engine::Vec3 p;
    };
    // The guides are spread evenly over the fraction, whatever their distance: four points make
    // three parts, so the second sits at 1/3. The curve has to pass through the inner guides, not
    // merely near them.
    for (const At a : {At{0, points[0]}, At{1.0f / 3, points[1]}, At{2.0f / 3, points[2]}, At{1, points[3]}}) {
        const engine::Vec3 p = PointOnPath(points, a.u);
        EXPECT_NEAR(p.x, a.p.x, 1e-4f) << a.u;
        EXPECT_NEAR(p.z, a.p.z, 1e-4f) << a.u;
    }
    // With no points the result is the zero vector, and with one it is that point for any
    // fraction, so a map with few guides does not divide by zero parts.
    EXPECT_EQ(PointOnPath({}, 0.5f), engine::Vec3{});
    EXPECT_EQ(PointOnPath({{1, 2, 3}}, 0.5f), (engine::Vec3{1, 2, 3}));

    MapFixture map;
    engine::Object& root = map.world.createObject("Guides");
    for (int i = 0; i < 5; ++i) {
        engine::Object& g = map.world.createObject("Guide");
        g.transform().setParent(&root.transform());
        // The parent stays at the origin, so these local positions are also the world positions
        // checked below.
        g.transform().setLocalPosition({static_cast<float>(i % 2), 0, 4.0f * static_cast<float>(i)});
        g.addComponent<MissionsLineGuide>();
        if (i == 2) g.setActive(false);  // a hidden guide is not on the path
    }
    engine::Object& lineObject = map.world.createObject("Line");
    auto& line = lineObject.addComponent<engine::LineRenderer>();
    auto& creator = lineObject.addComponent<MissionsLineCreater>();
    creator.line = &line;
    creator.missionCardsRoot = &root;
    map.world.step(kFrame);
    const auto guides = creator.GuidePoints();
    // Five guides less the hidden one. The rest close up, so guides[2] is the one made with i = 3,
    // at z = 4 × 3 = 12.
    ASSERT_EQ(guides.size(), 4u);
    EXPECT_FLOAT_EQ(guides[0].y, -0.1f) << "a little below the guide";
    EXPECT_FLOAT_EQ(guides[2].z, 12.0f);
    ASSERT_EQ(creator.curve.size(), 1000u);
    EXPECT_NEAR(creator.curve.front().z, 0, 1e-4f);
    // The last guide has i = 4, so z is 16 and x is 4 % 2 = 0. A curve sampled one step short of
    // fraction 1 would miss it.
    EXPECT_NEAR(creator.curve.back().z, 16, 1e-4f) << "the line reaches the last guide";
    EXPECT_NEAR(creator.curve.back().x, 0, 1e-4f);
    EXPECT_FALSE(line.positions().empty()) << "drawn through the tilted camera";
    // An upper bound and not an equality: the drawn line may hold fewer points than the curve's
    // 1000 samples.
    EXPECT_LE(line.positions().size(), 1000u);
}

TEST(SagaMapView, FarPointsDrawSmallerHigherAndBehindNearOnes) {
    MapFixture map;
    // Ratio 0.9 is close to the near edge and 0.1 close to the far one. A smaller depth means
    // nearer, which is what puts near objects in front.
    const MapProjection nearPoint = map.camera->Project({0, 0, map.ZAtRatio(0.9f)});
    const MapProjection farPoint = map.camera->Project({0, 0, map.ZAtRatio(0.1f)});
    EXPECT_GT(nearPoint.scale, farPoint.scale);
    EXPECT_LT(nearPoint.picture.y, farPoint.picture.y);
    EXPECT_LT(nearPoint.depth, farPoint.depth);
    // The screen's edges: the ratio's 1 and 0 land on the picture's bottom and top (5 high).
    EXPECT_NEAR(map.camera->Project({0, 0, map.ZAtRatio(1)}).picture.y, -5, 1e-2f);
    EXPECT_NEAR(map.camera->Project({0, 0, map.ZAtRatio(0)}).picture.y, 5, 1e-2f);
    // A scale of 0 marks a point that cannot be drawn, so callers can tell it from a distant one,
    // whose scale is small but positive.
    EXPECT_EQ(map.camera->Project({0, 0, map.camera->Position().z - 20}).scale, 0) << "behind the camera";
}

TEST(SagaMapWiring, TheGameOpensThePreviewMapWithItsScrollCulledCardsAndLine) {
    play_test::PlayedBattle play;
    play.Start("");
    ASSERT_TRUE(play.RunUntilLoaded([&] { return play.world.scenes().activeScene().name() == "MainMenu"; }, 3000));
    // Looked up by name before the map is loaded, so a missing registration is reported for its
    // type and not as a map that silently lacks a part.
    for (const char* type : {"MissionsScroll", "CullMissionModeCanvasIfOffScreen", "PopinOnMissionsMap",
                             "PopinSkeletalAnimation", "PopInWithDistanceToCamera", "MissionsLineCreater",
                             "MissionsLineGuide", "MissionModeFilm", "TiltedCamera", "SagaMapGround"})
        EXPECT_NE(engine::ComponentRegistry::instance().find(type), nullptr) << type;
    Frontend().LoadScene("SagaMapPreview");
    ASSERT_TRUE(
        play.RunUntilLoaded([&] { return play.world.scenes().activeScene().name() == "SagaMapPreview"; }, 3000));
    // Gives the components time to start, after which the scroll has set its instance and built
    // its scroll view.
    for (int i = 0; i < 10; ++i) play.Frame();
    MissionsScroll* scroll = MissionsScroll::instance;
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(scroll->scrollView, nullptr) << "the scroll view is made in the scroll's canvas";
    EXPECT_GT(scroll->mapLengthInWorldCoordinates, 1000);
    // The scene's cards stand where the game places mission cards.
    for (MissionCard* card : MissionCard::All()) {
        // Only x and z are compared, so the height at which the scene puts a card is left open.
        const engine::Vec3 at = card->transform().position(), expected = SagaMapCardPosition(card->lvl);
        EXPECT_NEAR(at.x, expected.x, 1e-3f) << card->lvl;
        EXPECT_NEAR(at.z, expected.z, 1e-3f) << card->lvl;
    }
    // (scroll position) -> the cards whose canvases are on lie near the camera
    for (const float p : {0.0f, 0.5f, 1.0f}) {
        scroll->SetNormalizedPosition(p);
        // Cards switch their canvases in fixedUpdate(), which need not run on every frame, so a
        // few frames pass before the state is compared with the moved camera.
        for (int i = 0; i < 3; ++i) play.Frame();
        int on = 0;
        for (MissionCard* card : MissionCard::All()) {
            ASSERT_NE(card->canvas, nullptr);
            if (card->canvas->enabled()) ++on;
            // Works out the ratio afresh from the camera's present position and expects exact
            // agreement for each card, on or off.
            EXPECT_EQ(card->canvas->enabled(),
                      WithinCullingBand(scroll->GetRatioOfWorldZUpScreen(card->transform().position().z)));
        }
        EXPECT_EQ(MissionCard::All().size(), 400u);
        EXPECT_GT(on, 0) << p;
        // Of the 400 cards at most 16 may have their canvases on, whatever the position, and the
        // check above demands at least one, so culling that hides everything fails as well.
        EXPECT_LE(on, 16) << p;
    }
}

}  // namespace
}  // namespace ardenfall
