// Interface behaviour on the headless backend: rect-transform layout, canvas scaling,
// hit testing (overlaps, blocked raycasts, scroll clipping) and the controls.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/headless/headless_render_device.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

using namespace engine;
using namespace engine::ui;

namespace {

// One row of the layout table. The expected rect uses y pointing up, so y is the distance of the
// bottom edge from the parent's bottom.
struct LayoutCase {
    const char* name;
    RectTransform rt;
    Rect expected;  // in a 400 x 200 parent at (0, 0)
};
// GoogleTest finds this through argument-dependent lookup, so it has to stay in the same namespace
// as LayoutCase. Failures then print the case name instead of a dump of the struct's bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// Argument order is anchors, pivot, position, size, scale. Neighbouring parameters are all Vec2,
// so swapped arguments still compile and show up only as wrong rects.
RectTransform make(Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos, Vec2 size, Vec2 scale = {1, 1}) {
    RectTransform r;
    r.anchorMin = aMin;
    r.anchorMax = aMax;
    r.pivot = pivot;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    r.localScale = scale;
    return r;
}

class RectLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(RectLayout, PlacesInParent) {
    const auto& c = GetParam();
    // The parent size must stay 400 x 200, because the expected rects in the table were worked out
    // for it.
    Rect r = c.rt.compute({0, 0, 400, 200});
    EXPECT_NEAR(r.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(r.w, c.expected.w, 1e-4f);
    EXPECT_NEAR(r.h, c.expected.h, 1e-4f);
}

// Worked example, top_left_pivot: the anchor is the parent's top-left (0, 200), the position moves
// the pivot to (5, 195), and the pivot is the widget's own top, so the bottom edge is 195 - 20 =
// 175. With split anchors sizeDelta is added to the anchor span: the band is 400 - 20 = 380 wide.
// Scaling grows the rect away from its pivot, so with pivot (0, 0) the corner stays at (200, 100)
// and the size doubles.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayout,
    ::testing::Values(
        LayoutCase{"centred", make({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}), {150, 75, 100, 50}},
        LayoutCase{"centre_offset", make({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, -5}, {100, 50}), {160, 70, 100, 50}},
        LayoutCase{"top_left_pivot", make({0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 20}), {5, 175, 50, 20}},
        LayoutCase{"bottom_right", make({1, 0}, {1, 0}, {1, 0}, {0, 0}, {30, 30}), {370, 0, 30, 30}},
        LayoutCase{"stretch_full", RectTransform::stretch(), {0, 0, 400, 200}},
        LayoutCase{"stretch_inset", RectTransform::stretch({10, 20}, {-30, -40}), {10, 20, 360, 140}},
        LayoutCase{"stretch_horizontal_band", make({0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {-20, 40}), {10, 160, 380, 40}},
        LayoutCase{"scaled_about_pivot", make({.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 50}, {2, 2}), {200, 100, 200, 100}}),
    [](const auto& info) { return info.param.name; });

// Uses uneven anchors and an off-centre pivot so that a mix-up of axes or a forgotten pivot term
// cannot cancel out. The anchors span 0.6 of 400 = 240, so a sizeDelta of -40 gives a width of
// 200.
TEST(RectTransformOffsets, RoundTripThroughOffsets) {
    RectTransform r = make({0.2f, 0.1f}, {0.8f, 0.9f}, {0.3f, 0.7f}, {12, -7}, {-40, 16});
    Rect before = r.compute({0, 0, 400, 200});
    Vec2 omin = r.offsetMin(), omax = r.offsetMax();
    // Spoils the size on purpose: setOffsets has to rebuild it from the two corners, otherwise the
    // comparison below would pass without it doing anything.
    r.sizeDelta = {999, 999};
    r.setOffsets(omin, omax);
    Rect after = r.compute({0, 0, 400, 200});
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
    EXPECT_NEAR(after.w, before.w, 1e-3f);
    EXPECT_NEAR(after.h, before.h, 1e-3f);
    // The offsets are the corners' distances from the anchors.
    EXPECT_NEAR(before.x - 0.2f * 400, omin.x, 1e-3f);
    // The upper offset is measured from the upper anchor at 0.9 * 200 = 180, and is negative when
    // the top edge lies below it.
    EXPECT_NEAR(before.yMax() - 0.9f * 200, omax.y, 1e-3f);
}

TEST(CanvasScale, FollowsReferenceResolution) {
    Canvas c;
    c.referenceResolution = {1280, 720};
    // Both axes give a ratio of 2 (2560 / 1280 and 1440 / 720), so the result does not depend on
    // the value of matchWidthOrHeight, which is not set yet.
    c.setScreenSize({2560, 1440});
    EXPECT_NEAR(c.scaleFactor(), 2.0f, 1e-5f);
    c.setScreenSize({2560, 720});  // wide: log-blend of 2 and 1
    // The blend is done on exponents: the width ratio 2 is 2^1 and the height ratio 1 is 2^0, so
    // halfway is 2^0.5, about 1.414. A plain average would give 1.5.
    c.matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(c.scaleFactor(), std::sqrt(2.0f), 1e-5f);
    // At 1 only the height counts, 720 / 720 = 1, and the double width is ignored.
    c.matchWidthOrHeight = 1.0f;
    EXPECT_NEAR(c.scaleFactor(), 1.0f, 1e-5f);
    // In this mode the screen and reference sizes no longer matter; the constant is returned as it
    // is.
    c.scaleMode = ScaleMode::ConstantPixelSize;
    c.constantScaleFactor = 1.5f;
    EXPECT_NEAR(c.scaleFactor(), 1.5f, 1e-5f);
}

// A canvas of 400 x 200 canvas units on a 800 x 400 screen (scale 2).
class UiFixture : public ::testing::Test {
protected:
    // Declared before events, so it is destroyed after it: the event system is given this canvas
    // in SetUp and must not outlive it.
    Canvas canvas;
    EventSystem events;
    void SetUp() override {
        canvas.referenceResolution = {400, 200};
        canvas.setScreenSize({800, 400});
        events.addCanvas(canvas);
    }
    // Pins the widget to its parent's bottom-left corner, so the rect is relative to the parent,
    // not to the canvas, when the parent is another widget. It also makes the widget a raycast
    // target; tests that need one to let hits through clear the flag afterwards.
    template <class T>
    T& place(Widget& parent, const char* name, Rect canvasRect) {
        T& w = parent.add<T>(name);
        w.rect = make({0, 0}, {0, 0}, {0, 0}, {canvasRect.x, canvasRect.y}, {canvasRect.w, canvasRect.h});
        w.raycastTarget = true;
        return w;
    }
    // Converts canvas units to screen pixels. The factor 2 is written out by hand and must match
    // the 800 / 400 ratio from SetUp.
    Vec2 screen(float cx, float cy) { return {cx * 2, cy * 2}; }
    // Lays out the fixture's canvas before the raycast so that widgets placed or changed since the
    // last call are hit where they now are. Other canvases are not touched and must be laid out by
    // the test. A miss gives null, which is caught here before the name is read.
    std::string hitName(float cx, float cy) {
        canvas.layoutAll();
        Widget* w = events.raycast(screen(cx, cy));
        return w ? w->name : "";
    }
};

struct HitCase {
    const char* name;
    Vec2 point;  // canvas units
    const char* expected;
};
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

// UiFixture already derives from testing::Test, so only the parameter interface is added. Using
// TestWithParam here would bring in a second Test base.
class HitTesting : public UiFixture, public ::testing::WithParamInterface<HitCase> {};

// Every case builds the same scene and probes a single point, so adding a widget here can change
// the answer of all cases in the table.
TEST_P(HitTesting, TopmostTargetWins) {
    // back: 0..200 x 0..100; front (later sibling) overlaps at 100..300 x 50..150;
    // child of back at 10..60 x 10..60; a decoration that is not a target over all of it;
    // a panel whose group blocks raycasts = false at 300..400; a scroll view whose
    // content sticks out below its viewport.
    auto& back = place<ui::Image>(canvas, "back", {0, 0, 200, 100});
    place<ui::Image>(back, "backChild", {10, 10, 50, 50});
    place<ui::Image>(canvas, "front", {100, 50, 200, 100});
    // Added after back and front, so it lies above both. If it were not passed over, it would
    // swallow every hit on them.
    auto& deco = place<ui::Image>(canvas, "decoration", {0, 0, 400, 200});
    deco.raycastTarget = false;
    auto& ghost = place<ui::Image>(canvas, "ghostPanel", {300, 0, 100, 100});
    ghost.blocksRaycasts = false;
    auto& hidden = place<ui::Image>(canvas, "inactive", {0, 150, 50, 50});
    hidden.active = false;
    auto& scroll = place<ScrollView>(canvas, "scroll", {300, 120, 100, 60});
    auto& row = place<ui::Image>(scroll.content(), "row", {0, 0, 100, 100});  // content hangs below the view
    (void)row;
    const auto& c = GetParam();
    EXPECT_EQ(hitName(c.point.x, c.point.y), c.expected);
}

// Worked example, edge_is_half_open: back covers x from 0 up to but not including 200, and at y =
// 20 front, which starts at 50, is not there either, so the point hits nothing. For the clipped
// case, y = 110 is below the viewport's lower edge at 120, and above ghostPanel, which ends at
// 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitTesting,
    ::testing::Values(HitCase{"back_only", {50, 80}, "back"}, HitCase{"child_over_parent", {20, 20}, "backChild"},
                      HitCase{"later_sibling_on_top", {150, 75}, "front"}, HitCase{"front_only", {250, 140}, "front"},
                      HitCase{"nothing", {50, 170}, ""}, HitCase{"non_target_decoration_passes", {380, 190}, ""},
                      HitCase{"group_not_blocking_ignored", {350, 50}, ""},
                      HitCase{"inside_viewport_hits_row", {350, 150}, "row"},
                      HitCase{"clipped_part_of_content_misses", {350, 110}, ""},
                      HitCase{"edge_is_half_open", {200, 20}, ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(UiFixture, HigherCanvasBlocksLowerOne) {
    Canvas overlay;
    overlay.referenceResolution = {400, 200};
    overlay.setScreenSize({800, 400});
    overlay.sortingOrder = 10;
    place<ui::Image>(canvas, "below", {0, 0, 100, 100});
    auto& popup = place<ui::Image>(overlay, "popup", {0, 0, 50, 50});
    events.addCanvas(overlay);
    // hitName lays out only the fixture's own canvas, so the overlay needs its own pass before the
    // first raycast.
    overlay.layoutAll();
    EXPECT_EQ(hitName(10, 10), "popup");
    // The popup ends at 50, so the overlay has nothing at (80, 80) and the search goes on to the
    // canvas below. A higher canvas blocks only where it has a target.
    EXPECT_EQ(hitName(80, 80), "below");
    // raycastAll returns the whole stack under the point, front to back, across both canvases.
    auto all = events.raycastAll(screen(10, 10));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->name, "popup");
    EXPECT_EQ(all[1]->name, "below");
    popup.raycastTarget = false;
    EXPECT_EQ(hitName(10, 10), "below");
    // The overlay is local to this test while events belongs to the fixture and lives longer, so
    // it has to be taken out before it is destroyed.
    events.removeCanvas(overlay);
}

TEST_F(UiFixture, ButtonClicksOnlyWhenReleasedOverIt) {
    auto& button = place<Button>(canvas, "ok", {10, 10, 100, 40});
    auto& label = place<Text>(button, "label", {0, 0, 100, 40});
    label.raycastTarget = true;  // a label on a button passes events up to the button
    int clicks = 0;
    button.onClick.push_back([&] { ++clicks; });
    // The pointer calls below go straight to events, without hitName's layout pass, so the rects
    // must be worked out here first.
    canvas.layoutAll();
    events.pointerDown(0, screen(20, 20));
    EXPECT_TRUE(button.isPressed());
    EXPECT_TRUE(events.isPointerOverUI(0));
    // Five canvas units away from the press, but still over the button, so it counts as a click.
    // The pressed state ends with the release in any case.
    events.pointerUp(0, screen(25, 20));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.isPressed());

    events.pointerDown(0, screen(20, 20));
    events.pointerUp(0, screen(300, 150));  // released elsewhere
    EXPECT_EQ(clicks, 1);

    // A disabled button ignores the whole press and release, so the count stays at 1 and its tint
    // changes to the disabled colour.
    button.interactable = false;
    events.pointerDown(0, screen(20, 20));
    events.pointerUp(0, screen(20, 20));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.stateTint(), button.colors.disabled);
}

// Each pointer id keeps its own pressed widget. Releasing pointer 0 must end only the press on a,
// while b stays held by pointer 1.
TEST_F(UiFixture, TwoFingersHoldTwoButtonsAtOnce) {
    auto& a = place<Button>(canvas, "a", {0, 0, 50, 50});
    auto& b = place<Button>(canvas, "b", {100, 0, 50, 50});
    canvas.layoutAll();
    events.pointerDown(0, screen(10, 10));
    events.pointerDown(1, screen(110, 10));
    EXPECT_TRUE(a.isPressed());
    EXPECT_TRUE(b.isPressed());
    events.pointerUp(0, screen(10, 10));
    EXPECT_FALSE(a.isPressed());
    EXPECT_TRUE(b.isPressed());
}

TEST_F(UiFixture, EventTriggerGetsEnterExitAndDrag) {
    auto& pad = place<Widget>(canvas, "pad", {0, 0, 100, 100});
    std::vector<std::string> seen;
    pad.handlers.onEnter = [&](PointerEventData&) { seen.push_back("enter"); };
    pad.handlers.onExit = [&](PointerEventData&) { seen.push_back("exit"); };
    pad.handlers.onDown = [&](PointerEventData&) { seen.push_back("down"); };
    pad.handlers.onBeginDrag = [&](PointerEventData&) { seen.push_back("begin"); };
    pad.handlers.onDrag = [&](PointerEventData&) { seen.push_back("drag"); };
    pad.handlers.onEndDrag = [&](PointerEventData&) { seen.push_back("end"); };
    pad.handlers.onUp = [&](PointerEventData&) { seen.push_back("up"); };
    canvas.layoutAll();
    events.pointerMove(-1, screen(10, 10));
    events.pointerDown(-1, screen(10, 10));
    events.pointerMove(-1, screen(12, 10));  // under the threshold: no drag
    // 20 canvas units from the press is 40 pixels, past the drag threshold; the step to 12 was
    // only 4 pixels. This one move produces both "begin" and the first "drag".
    events.pointerMove(-1, screen(30, 10));
    // The pad keeps receiving the drag after the pointer has left it. Within this move the exit is
    // reported before the drag.
    events.pointerMove(-1, screen(150, 10));  // leaves while dragging
    events.pointerUp(-1, screen(150, 10));
    // The order is part of what is tested: the release reports "up" before "end", so a handler for
    // onUp runs while the drag has not yet been closed.
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "down", "begin", "drag", "exit", "drag", "up", "end"}));
}

TEST_F(UiFixture, DraggingAScrollViewCancelsTheClickOfAButtonInIt) {
    auto& scroll = place<ScrollView>(canvas, "scroll", {0, 0, 200, 100});
    // With the vertical axis off, only the horizontal part of a drag may move the content.
    scroll.vertical = false;
    // Content 600 wide in a view 200 wide leaves a scroll range of 400, the divisor used in the
    // last check.
    scroll.content().rect.sizeDelta = {600, 100};
    auto& button = place<Button>(scroll.content(), "item", {0, -100, 100, 100});
    int clicks = 0;
    button.onClick.push_back([&] { ++clicks; });
    canvas.layoutAll();
    events.pointerDown(0, screen(50, 50));
    events.pointerMove(0, screen(20, 50));
    EXPECT_FALSE(button.isPressed());
    EXPECT_TRUE(scroll.dragging());
    // The pointer went from 50 to 20 canvas units, which is 60 pixels on screen. The content must
    // move by -30, so the drag distance has to be divided by the canvas scale.
    EXPECT_NEAR(scroll.content().rect.anchoredPosition.x, -30, 1e-3f);
    events.pointerUp(0, screen(20, 50));
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 30.0f / 400.0f, 1e-4f);
}

TEST_F(UiFixture, ScrollInertiaCarriesOnAndElasticitySpringsBack) {
    auto& scroll = place<ScrollView>(canvas, "scroll", {0, 0, 200, 100});
    scroll.vertical = false;
    scroll.content().rect.sizeDelta = {600, 100};
    std::vector<float> changes;
    scroll.onValueChanged.push_back([&](Vec2 n) { changes.push_back(n.x); });
    canvas.layoutAll();
    // Stands in for the speed left over from a drag. At a steady -200 units per second, half a
    // second would move the content by 100; the check asks for more than 50, which leaves room for
    // the slowdown.
    scroll.setVelocity({-200, 0});
    float before = scroll.content().rect.anchoredPosition.x;
    for (int i = 0; i < 30; ++i) canvas.updateAll(1.0f / 60);
    float after = scroll.content().rect.anchoredPosition.x;
    EXPECT_LT(after, before - 50) << "the content keeps moving after release";
    EXPECT_LT(std::fabs(scroll.velocity().x), 200) << "and slows down";
    EXPECT_FALSE(changes.empty());

    // Clears the speed still left from the first part, so the spring-back below starts from rest.
    scroll.stopMovement();
    scroll.content().rect.anchoredPosition.x = 80;  // pulled past the left edge
    // Two seconds of frames to settle. The movement type has not been set up to here, so this part
    // relies on the default one being elastic.
    for (int i = 0; i < 120; ++i) canvas.updateAll(1.0f / 60);
    EXPECT_NEAR(scroll.content().rect.anchoredPosition.x, 0, 0.05f);

    scroll.movementType = MovementType::Clamped;
    // The content's x is minus the normalized position times the range of 400. A value of 2 would
    // ask for -800 and is held at -400, while 0.5 below means -200.
    scroll.setHorizontalNormalizedPosition(2.0f);
    EXPECT_NEAR(scroll.content().rect.anchoredPosition.x, -400, 1e-3f) << "clamped to the right end";
    scroll.setHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 0.5f, 1e-4f);
}

TEST(ToggleGroupRules, OneOnAtATime) {
    // Declared before the canvas so that it is destroyed after it: the toggles inside the canvas
    // are given a pointer to this group.
    ToggleGroup group;
    Canvas canvas;
    auto& a = canvas.add<Toggle>("a");
    auto& b = canvas.add<Toggle>("b");
    auto& check = a.add<ui::Image>("check");
    // The graphic is a plain pointer to a child; the toggle shows and hides it through its active
    // flag to match its state.
    a.graphic = &check;
    a.setGroup(&group);
    b.setGroup(&group);
    std::vector<bool> aChanges;
    a.onValueChanged.push_back([&](bool on) { aChanges.push_back(on); });
    a.setIsOn(true);
    EXPECT_TRUE(check.active);
    // Switching b on makes the group switch a off. That is a real change of a, so its listeners
    // are told, which is where the false in aChanges comes from.
    b.setIsOn(true);
    EXPECT_FALSE(a.isOn());
    EXPECT_FALSE(check.active);
    EXPECT_EQ(group.activeToggle(), &b);
    b.setIsOn(false);  // the last one on stays on without allowSwitchOff
    EXPECT_TRUE(b.isOn());
    group.allowSwitchOff = true;
    b.setIsOn(false);
    EXPECT_EQ(group.activeToggle(), nullptr);
    EXPECT_EQ(aChanges, (std::vector<bool>{true, false}));
    // Changes the state without calling the listeners, so the list keeps its two entries.
    a.setIsOnWithoutNotify(true);
    EXPECT_EQ(aChanges.size(), 2u);
}

TEST_F(UiFixture, SliderFollowsThePointerAndClamps) {
    // The track runs from x = 100 to 300, so the press at 150 lies 50 / 200 = 25 % along it.
    auto& slider = place<Slider>(canvas, "volume", {100, 0, 200, 20});
    slider.minValue = 0;
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    auto& fill = slider.add<ui::Image>("fill");
    slider.fillRect = &fill;
    std::vector<float> values;
    slider.onValueChanged.push_back([&](float v) { values.push_back(v); });
    canvas.layoutAll();
    events.pointerDown(0, screen(150, 10));
    EXPECT_EQ(slider.value(), 3);  // 25 % of 10 = 2.5, whole numbers round half away from zero
    // Far outside the slider: the pressed slider keeps following the pointer, and the position of
    // 150 % is clamped to the maximum.
    events.pointerMove(0, screen(400, 10));
    EXPECT_EQ(slider.value(), 10);
    events.pointerUp(0, screen(400, 10));
    // The fill's rect follows the value only once layout has run, so a pass is needed before its
    // width is read. At the maximum it spans the whole 200.
    canvas.layoutAll();
    EXPECT_NEAR(fill.canvasRect().w, 200, 1e-3f);
    // One entry per change of value. The release at the same spot must not report 10 a second
    // time.
    EXPECT_EQ(values, (std::vector<float>{3, 10}));
}

TEST(LayoutGroups, RowColumnAndGrid) {
    Canvas canvas;
    canvas.referenceResolution = {400, 200};
    canvas.setScreenSize({400, 200});
    auto& row = canvas.add<HorizontalLayoutGroup>("row");
    row.rect = RectTransform::stretch();
    // The first two numbers are the horizontal sides, which leaves 400 - 20 = 380 for the row. The
    // vertical sides are equal, so the centre line stays at 100.
    row.padding = {10, 10, 5, 5};
    row.spacing = 4;
    row.childAlignment = ChildAlignment::MiddleCenter;
    // The row takes each cell's size from its sizeDelta. The grid's children below get no size of
    // their own, because cellSize decides it.
    for (int i = 0; i < 3; ++i) row.add<Widget>("cell").rect.sizeDelta = {20, 10};
    auto& grid = canvas.add<GridLayoutGroup>("grid");
    grid.rect = RectTransform::stretch();
    grid.cellSize = {100, 50};
    grid.spacing = {10, 10};
    for (int i = 0; i < 5; ++i) grid.add<Widget>("g");
    canvas.layoutAll();
    // Row: total 68 wide, centred in 380 -> starts at 10 + 156 = 166; vertical centre at 100.
    EXPECT_NEAR(row.children()[0]->canvasRect().x, 166, 1e-3f);
    // One cell and one gap further on: 166 + 20 + 4 = 190.
    EXPECT_NEAR(row.children()[1]->canvasRect().x, 190, 1e-3f);
    EXPECT_NEAR(row.children()[0]->canvasRect().center().y, 100, 1e-3f);
    // Grid: 3 columns fit in 400 (3*100 + 2*10 = 320); the 4th item starts row two.
    EXPECT_NEAR(grid.children()[2]->canvasRect().x, 220, 1e-3f);
    // A fourth column would need 4 * 100 + 3 * 10 = 430, more than 400, so this item wraps. Its
    // top lies one cell and one gap below the grid's top: 200 - 50 - 10 = 140.
    EXPECT_NEAR(grid.children()[3]->canvasRect().x, 0, 1e-3f);
    EXPECT_NEAR(grid.children()[3]->canvasRect().yMax(), 200 - 60, 1e-3f);
}

struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    float amount;
    float area;  // of a 100 x 50 image
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }
class ImageFill : public ::testing::TestWithParam<FillCase> {};

// Checks the fill by measuring the mesh: the triangle areas are added up and compared with the
// expected share of 100 * 50 = 5000. Overlapping triangles would count twice and fail the check
// too.
TEST_P(ImageFill, CoversTheFilledShare) {
    const auto& c = GetParam();
    Canvas canvas;
    canvas.referenceResolution = {400, 200};
    canvas.setScreenSize({400, 200});
    auto& img = canvas.add<ui::Image>("bar");
    img.rect = make({0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 50});
    img.fillMethod = c.method;
    img.fillOrigin = c.origin;
    img.fillAmount = c.amount;
    canvas.layoutAll();
    Mesh m = img.buildMesh();
    float area = 0;
    // Written as i + 2 < size so that an empty mesh skips the loop; size() - 2 would wrap around,
    // since the type is unsigned.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec2 p = m.vertices[m.indices[i]].position, q = m.vertices[m.indices[i + 1]].position,
             r = m.vertices[m.indices[i + 2]].position;
        // Half the cross product of two edges is the triangle's area. The absolute value makes the
        // winding direction irrelevant.
        area += std::fabs(cross(q - p, r - p)) * 0.5f;
    }
    EXPECT_NEAR(area, c.area, 1.0f);
}

// With FillMethod::None the amount is ignored, so 0.3 still gives the full 5000. Amounts above 1
// are clamped, so 1.7 does not grow the image past its rect. The radial cases start at a multiple
// of a quarter turn, where the share of the area equals the amount even though the image is not
// square.
INSTANTIATE_TEST_SUITE_P(Cases, ImageFill,
                         ::testing::Values(FillCase{"simple", FillMethod::None, 0, 0.3f, 5000},
                                           FillCase{"horizontal_30", FillMethod::Horizontal, 0, 0.3f, 1500},
                                           FillCase{"horizontal_from_right", FillMethod::Horizontal, 1, 0.5f, 2500},
                                           FillCase{"vertical_clamped_above_one", FillMethod::Vertical, 0, 1.7f, 5000},
                                           FillCase{"empty", FillMethod::Horizontal, 0, 0.0f, 0},
                                           FillCase{"radial_quarter", FillMethod::Radial360, 0, 0.25f, 1250},
                                           FillCase{"radial_half", FillMethod::Radial360, 0, 0.5f, 2500},
                                           FillCase{"radial_full", FillMethod::Radial360, 0, 1.0f, 5000}),
                         [](const auto& info) { return info.param.name; });

// An icon keeps its shape in any rect: the unit box becomes the largest centred square,
// and the widget's colour tints the art's own colours.
TEST(ShapeImageDrawing, FitsTheIconIntoTheShorterSideAndTintsIt) {
    HeadlessRenderDevice device(400, 200);
    BoxFont font;
    GlyphCache glyphs(device, 256);
    Canvas canvas;
    canvas.referenceResolution = {400, 200};
    auto& icon = canvas.add<ShapeImage>("icon");
    icon.rect = make({0, 0}, {0, 0}, {0, 0}, {50, 50}, {200, 100});  // pixels 50..250 x 50..150
    // Returns the picture by value, so an earlier result stays unchanged when the next frame is
    // drawn.
    auto render = [&] {
        device.clear(Color::black());
        device.clearRecords();
        canvas.render(device, font, glyphs);
        return device.windowPixels();
    };
    EXPECT_TRUE(icon.buildMesh().vertices.empty()) << "nothing without a shape";
    EXPECT_EQ(render().colorAt(150, 100), Color::black());

    ShapeSprite square{"square", {}};
    for (Vec2 p : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) square.mesh.addVertex(p, {1, 0.5f, 0, 1});
    square.mesh.addTriangle(0, 1, 2);
    square.mesh.addTriangle(0, 2, 3);
    icon.shape = square;
    icon.color = {1, 1, 1, 0.5f};
    canvas.layoutAll();
    // The shorter side of the 200 x 100 rect is 100, so the square is 100 wide and starts at 50 +
    // (200 - 100) / 2 = 100.
    const Bounds b = icon.buildMesh().bounds();
    EXPECT_EQ(b.min, (Vec2{100, 50}));
    EXPECT_EQ(b.max, (Vec2{200, 150}));
    // Has to be written engine::Image: with both namespaces opened at the top, plain Image could
    // also mean the widget ui::Image.
    const engine::Image px = render();
    // The art's colour (1, 0.5, 0) is multiplied by white and blended at alpha 0.5 over black,
    // which gives 0.5 red and 0.25 green.
    EXPECT_NEAR(px.colorAt(150, 100).r, 0.5f, 0.02f) << "half the art's red over black";
    EXPECT_NEAR(px.colorAt(150, 100).g, 0.25f, 0.02f);
    for (int x : {60, 95, 205, 240}) EXPECT_EQ(px.colorAt(x, 100), Color::black()) << x << ": beside the square";
}

TEST(TextLayout, WrapsAlignsAndParsesMarkup) {
    BoxFont font;  // ASCII advance = size/2 + 1, CJK = size, space = size/3
    TextStyle st;
    st.size = 20;  // 'a' = 11 px, '中' = 20 px, ' ' = 6 px
    // The two words and the space need 44 + 6 + 44 = 94 pixels, more than the 60 available. The
    // space takes no place in the glyph list, so index 4 is the first letter of the second word.
    TextLayout one = layoutText(font, "aaaa aaaa", st, {60, 100});
    EXPECT_EQ(one.lineCount, 2) << "wraps at the space";
    EXPECT_EQ(one.glyphs[4].pen.x, 0) << "second word starts the second line";

    // Two characters take 40 of the 50 pixels and a third would need 60, so six characters make
    // three lines.
    TextLayout cjk = layoutText(font, "中文中文中文", st, {50, 100});
    EXPECT_EQ(cjk.lineCount, 3) << "CJK breaks between any two characters";

    // A box of width 0 means no wrapping, which is why the text stays on one line and size reports
    // its natural width.
    TextLayout mixed = layoutText(font, "ab中文", st, {0, 0});
    EXPECT_EQ(mixed.lineCount, 1);
    EXPECT_EQ(mixed.size.x, 11 + 11 + 20 + 20);
    // A tab is four spaces wide and draws nothing.
    EXPECT_EQ(layoutText(font, "\ta", st, {0, 0}).size.x, 4 * 6 + 11);

    st.align = TextAlign::Right;
    TextLayout right = layoutText(font, "aa", st, {100, 100});
    EXPECT_EQ(right.glyphs[0].pen.x, 100 - 22);
    st.align = TextAlign::Center;
    st.verticalAlign = TextVerticalAlign::Middle;
    TextLayout mid = layoutText(font, "aa", st, {100, 100});
    EXPECT_EQ(mid.glyphs[0].pen.x, 39);
    // The 25 is the height of one line at size 20, so the line starts at 37.5 in a box 100 high.
    EXPECT_EQ(mid.glyphs[0].pen.y, (100 - 25) / 2.0f);

    // Tags nest: "c" is inside both the colour and the size tag, and closing them returns "d" to
    // the defaults passed in. This gives the runs "a", "b", "c" and the rest.
    auto runs = parseRichText("a<color=#ff0000>b<size=30>c</size></color>d<bogus>e", 20, Color::white());
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[1].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(runs[2].size, 30);
    EXPECT_EQ(runs[3].text, U"d<bogus>e") << "unknown tags show as typed";
    // Known tags with unusable values, a colour that is not hexadecimal and a negative size, are
    // also kept as typed and do not start a new run.
    auto unclosed = parseRichText("<color=#zz>x <size=-3>y", 20, Color::white());
    ASSERT_EQ(unclosed.size(), 1u);
    EXPECT_EQ(unclosed[0].text, U"<color=#zz>x <size=-3>y");
    // The byte FF can never occur in UTF-8, so it becomes the replacement character and the valid
    // character before it survives.
    EXPECT_EQ(decodeUtf8("\xE4\xB8\xAD\xFF"), (std::u32string{U'中', U'\uFFFD'}));
}

TEST(CanvasRendering, DrawsClippedScrollContentAndTextThroughTheGlyphCache) {
    HeadlessRenderDevice device(400, 200);
    device.clear(Color::black());
    BoxFont font;
    GlyphCache glyphs(device, 256);
    Canvas canvas;
    canvas.referenceResolution = {400, 200};
    auto& scroll = canvas.add<ScrollView>("scroll");
    // Canvas y points up and pixel y points down, so 100..200 here is the upper half of the
    // picture, pixel rows 0..100.
    scroll.rect = make({0, 0}, {0, 0}, {0, 0}, {0, 100}, {100, 100});
    auto& big = scroll.content().add<ui::Image>("big");
    big.rect = make({0, 1}, {0, 1}, {0, 1}, {0, 0}, {300, 300});
    big.color = {0, 1, 0, 1};
    auto& label = canvas.add<Text>("label", "Hi 你好");
    label.rect = make({0, 0}, {0, 0}, {0, 0}, {200, 0}, {200, 50});
    canvas.render(device, font, glyphs);
    const engine::Image& px = device.windowPixels();
    EXPECT_EQ(px.colorAt(50, 50), (Color{0, 1, 0, 1})) << "inside the viewport";
    EXPECT_EQ(px.colorAt(150, 50), Color::black()) << "content clipped outside the viewport";
    size_t cached = glyphs.glyphCount();
    // "Hi 你好" has four visible characters, all different, so at least four glyphs must be cached
    // after the first frame.
    EXPECT_GE(cached, 4u);
    canvas.render(device, font, glyphs);
    EXPECT_EQ(glyphs.glyphCount(), cached) << "glyphs are rendered once";
    // The label's top edge is at canvas y = 50, which is pixel row 200 - 50 = 150; the probe lies
    // 5 pixels to the right and 10 below that corner.
    EXPECT_EQ(px.colorAt(205, 200 - 50 + 10), Color::white()) << "first glyph box drawn at the label's top-left";
}

// A label keeps its last run and quads while nothing about it changes; every change that
// reaches the picture must show in the next frame exactly as a label drawn afresh shows it.
TEST(CanvasRendering, AKeptLabelRunFollowsEveryChangeLikeAFreshLabel) {
    struct Change {
        const char* name;
        std::function<void(Canvas&, Widget&, Text&)> apply;
    };
    // The steps build on one another, since all of them act on the same label and none is undone.
    // The narrower box, for example, meets the text "Gold" left by the markup step: four letters
    // of 11 need 44, and the box has 40. Reordering the entries changes what they test.
    const std::vector<Change> changes = {
        {"unchanged", [](Canvas&, Widget&, Text&) {}},
        {"text", [](Canvas&, Widget&, Text& t) { t.text = "Gold 1207"; }},
        {"same_length_text", [](Canvas&, Widget&, Text& t) { t.text = "Gold 1214"; }},
        {"markup", [](Canvas&, Widget&, Text& t) { t.text = "<color=#ff000080>Go</color>ld"; }},
        {"moved", [](Canvas&, Widget&, Text& t) { t.rect.anchoredPosition.x += 13; }},
        {"narrower_box_wraps", [](Canvas&, Widget&, Text& t) { t.rect.sizeDelta.x = 40; }},
        {"colour", [](Canvas&, Widget&, Text& t) { t.color = {0, 1, 1, 0.5f}; }},
        {"group_fade", [](Canvas&, Widget& g, Text&) { g.alpha = 0.25f; }},
        {"size", [](Canvas&, Widget&, Text& t) { t.style.size = 30; }},
        {"outline", [](Canvas&, Widget&, Text& t) { t.style.outline = 2; }},
        {"alignment", [](Canvas&, Widget&, Text& t) { t.style.align = TextAlign::Right; }},
        {"canvas_scale", [](Canvas& c, Widget&, Text&) { c.referenceResolution = {200, 100}; }},
    };
    // Two devices, so that drawing the comparison picture cannot disturb the one under test.
    HeadlessRenderDevice kept(400, 200), fresh(400, 200);
    BoxFont font;
    // Held by pointer so that it can be destroyed in the middle of the test, before the switch to
    // another cache.
    auto keptGlyphs = std::make_unique<GlyphCache>(kept, 256);
    Canvas canvas;
    canvas.referenceResolution = {400, 200};
    auto& group = canvas.add<Widget>("group");
    group.rect = make({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
    auto& label = group.add<Text>("label", "Gold 1200");
    label.rect = make({0, 0}, {0, 0}, {0, 0}, {20, 40}, {300, 80});
    label.style.size = 20;
    auto draw = [](HeadlessRenderDevice& device, Canvas& c, const Font& f, GlyphCache& g) {
        device.clear(Color::black());
        c.render(device, f, g);
        return device.windowPixels();
    };
    // The same label built anew, with no run of its own to keep.
    auto freshPicture = [&] {
        // Everything a change may touch has to be copied here. A new entry that alters another
        // property needs a matching line, or the two pictures will differ for the wrong reason.
        Canvas again;
        again.referenceResolution = canvas.referenceResolution;
        auto& g = again.add<Widget>("group");
        g.rect = group.rect;
        g.alpha = group.alpha;
        auto& l = g.add<Text>("label", label.text);
        l.rect = label.rect;
        l.style = label.style;
        l.color = label.color;
        GlyphCache glyphs(fresh, 256);
        return draw(fresh, again, font, glyphs);
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Draws the state before the change, so the label really has a kept run that could be
        // reused by mistake.
        draw(kept, canvas, font, *keptGlyphs);
        change.apply(canvas, group, label);
        const engine::Image got = draw(kept, canvas, font, *keptGlyphs);
        // Compares the raw pixels exactly, without a tolerance, so a stale glyph or a shift by one
        // pixel is enough to fail.
        EXPECT_TRUE(got.rgba == freshPicture().rgba);
    }
    // Quads point into one cache's pages: a new cache (a new device) must not reuse them.
    HeadlessRenderDevice other(400, 200);
    // The old cache is destroyed first, so quads kept from it would refer to pages that no longer
    // exist.
    keptGlyphs.reset();
    GlyphCache otherGlyphs(other, 256);
    const engine::Image afterSwap = draw(other, canvas, font, otherGlyphs);
    EXPECT_TRUE(afterSwap.rgba == freshPicture().rgba) << "drawn through the new cache";
}

// Shapes at alpha 0 (a clear hit area, a panel faded out) change no pixel, so they are not
// sent at all; anything with a trace of colour still is.
TEST(CanvasRendering, ClearShapesAreNotSentToTheDevice) {
    HeadlessRenderDevice device(200, 200);
    BoxFont font;
    GlyphCache glyphs(device, 256);
    Canvas canvas;
    canvas.referenceResolution = {200, 200};
    auto& panel = canvas.add<ui::Image>("panel");
    panel.rect = make({0, 0}, {0, 0}, {0, 0}, {20, 20}, {100, 100});
    panel.color = {1, 0, 0, 1};
    // Overlaps the panel and is added after it, so it is drawn on top.
    auto& hit = canvas.add<ui::Image>("hit");
    hit.rect = make({0, 0}, {0, 0}, {0, 0}, {50, 50}, {100, 100});
    hit.outline.enabled = true;
    hit.outline.distance = {3, 3};
    struct Case {
        const char* name;
        float alpha;
        size_t triangles;
    };
    // The panel is two triangles; the rim's four copies and the shape add ten when they show.
    for (const Case& c : {Case{"clear", 0, 2}, Case{"faint", 0.01f, 12}, Case{"solid", 1, 12}}) {
        SCOPED_TRACE(c.name);
        hit.color = {0, 0, 1, c.alpha};
        device.clear(Color::black());
        // Without this the draws of the previous case would be added to the count.
        device.clearRecords();
        canvas.render(device, font, glyphs);
        size_t triangles = 0;
        // Sums triangles over all draws, so the result does not depend on how the shapes are
        // batched.
        for (const auto& d : device.draws()) triangles += static_cast<size_t>(d.triangles);
        EXPECT_EQ(triangles, c.triangles);
        // x = 30 is inside the panel, which starts at 20, and left of the rim, which reaches out
        // to 50 - 3 = 47, so it is pure red in all three cases.
        EXPECT_EQ(device.windowPixels().colorAt(30, 100), (Color{1, 0, 0, 1})) << "the panel beside it";
    }
}

// The rim sits behind the shape, shifted by the distance on both axes, and follows changes
// made from code between frames (a pulsing highlight).
TEST(CanvasRendering, AnImageOutlineDrawsARimBehindTheShape) {
    HeadlessRenderDevice device(200, 200);
    BoxFont font;
    GlyphCache glyphs(device, 256);
    Canvas canvas;
    canvas.referenceResolution = {200, 200};
    auto& box = canvas.add<ui::Image>("box");
    box.rect = make({0, 0}, {0, 0}, {0, 0}, {50, 50}, {100, 100});  // pixels 50..150
    box.color = {0, 0, 1, 1};
    const Color rim{1, 1, 0, 1};
    box.outline.color = rim;
    auto render = [&] {
        device.clear(Color::black());
        device.clearRecords();
        canvas.render(device, font, glyphs);
        return device.windowPixels();
    };
    engine::Image plain = render();
    EXPECT_EQ(plain.colorAt(45, 100), Color::black()) << "disabled: no rim";

    box.outline.enabled = true;
    // The rim now reaches x from 42 to 158 and y from 46 to 154. The two distances differ so that
    // swapped axes would fail the probes.
    box.outline.distance = {8, 4};
    engine::Image lit = render();
    struct Probe {
        int x, y;
        Color expected;
    } probes[] = {{100, 100, {0, 0, 1, 1}},  // the shape stays on top
                  {45, 100, rim},            // left, within 8
                  {155, 100, rim},           // right
                  {100, 47, rim},            // above, within 4
                  {100, 152, rim},           // below
                  {40, 100, Color::black()}, // past the distance
                  {100, 44, Color::black()}};
    for (const Probe& p : probes) EXPECT_EQ(lit.colorAt(p.x, p.y), p.expected) << p.x << "," << p.y;

    box.outline.distance = {2, 2};  // a pulse step: the rim shrinks with it
    engine::Image pulsed = render();
    // The rim now starts at 48, so 45 is outside it and 49 still inside.
    EXPECT_EQ(pulsed.colorAt(45, 100), Color::black());
    EXPECT_EQ(pulsed.colorAt(49, 100), rim);
    // Along a side two copies at half strength would add up to 1 - 0.5 * 0.5 = 0.75 red; at the
    // corner only one copy lies over black, giving 0.5.
    box.alpha = 0.5f;
    engine::Image faded = render();
    // A corner pixel under one copy only (along the sides two copies overlap).
    EXPECT_NEAR(faded.colorAt(49, 49).r, 0.5f, 0.02f) << "the rim fades with the widget";
}

TEST_F(UiFixture, InputFieldEditsFocusLimitsAndMasks) {
    auto& name = place<InputField>(canvas, "name", {0, 0, 200, 40});
    name.characterLimit = 4;
    // Gives the later press at (300, 50) something to land on outside the field.
    place<ui::Image>(canvas, "elsewhere", {250, 0, 100, 100});
    std::vector<std::string> ended, changed;
    name.onEndEdit.push_back([&](const std::string& t) { ended.push_back(t); });
    name.onValueChanged.push_back([&](const std::string& t) { changed.push_back(t); });
    canvas.layoutAll();
    events.keyboard("ignored", false, false);
    EXPECT_EQ(name.text(), "") << "no focus, no typing";
    events.pointerDown(0, screen(10, 10));
    events.pointerUp(0, screen(10, 10));
    ASSERT_EQ(events.focusedField(), &name);
    events.keyboard("中a\n\tb", false, false);
    EXPECT_EQ(name.text(), "中ab") << "control characters never enter a field";
    // Three of the four places are taken, so only "c" fits and the rest is dropped. Counted in
    // bytes, the text would already be over the limit.
    events.keyboard("cdef", false, false);
    EXPECT_EQ(name.text(), "中abc") << "limit counts characters, not bytes";
    // The first flag deletes the last character; the text argument is empty, so nothing is typed
    // in the same call.
    events.keyboard("", true, false);
    EXPECT_EQ(name.text(), "中ab");
    // The press alone moves the focus away, without a release. onEndEdit runs once with the final
    // text.
    events.pointerDown(0, screen(300, 50));  // a press elsewhere ends the edit
    EXPECT_EQ(events.focusedField(), nullptr);
    EXPECT_EQ(ended, (std::vector<std::string>{"中ab"}));
    EXPECT_EQ(changed.back(), "中ab");
    name.contentType = ContentType::Password;
    HeadlessRenderDevice device(800, 400);
    BoxFont font;
    GlyphCache glyphs(device, 256);
    canvas.render(device, font, glyphs);
    // One star per character, so three for a text of five bytes. Only the label is masked; text()
    // still returns the real content, as the next check shows.
    EXPECT_EQ(name.label().text, "***");
    // The limit cuts the string after four characters, and tags count as ordinary characters
    // because the field does not read them as markup.
    name.setText("<b>x</b>");
    EXPECT_EQ(name.text(), "<b>x") << "limit applies to set text too";
}

}  // namespace
