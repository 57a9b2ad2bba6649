/*
 * Feeds raw key, mouse and touch events into an Input and checks what game code can read after
 * each frame starts. Events go in first, then beginFrame turns them into edges, held states and
 * touch phases that last for that one frame, so the order of feeding and framing decides every
 * expected value. Most tests drive an Input directly through a shared fixture with its own clock.
 * Two others replay a HeadlessInputScript, and the last of them lets a World start the input frame
 * by itself and reads the keys from a component.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/headless/headless_input_script.h"

namespace engine {
namespace {

class InputTest : public ::testing::Test {
protected:
    Input input;
    float now = 0.0f;
    // Events fed since the last call become visible here. The clock moves 0.1 s per call, which
    // the touch deltaTime check relies on.
    void frame() {
        now += 0.1f;
        input.beginFrame(now);
    }
};

// --- keyboard press edges

struct KeyCase {
    const char* what;
    std::vector<std::vector<bool>> events;  // per frame: the events fed before it (true = down)
    std::vector<const char*> expected;      // per frame: "D" down edge, "H" held, "U" up edge, "" nothing
};

class KeyEdgeTest : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyEdgeTest, EveryPressShowsOneDownAndOneUpFrame) {
    const KeyCase& c = GetParam();
    for (size_t f = 0; f < c.expected.size(); ++f) {
        // A case may list fewer event frames than expected frames; the remaining frames run with
        // no new events, which is how a hold or a delayed up is observed.
        if (f < c.events.size())
            for (bool down : c.events[f]) down ? input.keyDown(Key::Space) : input.keyUp(Key::Space);
        frame();
        std::string got;
        if (input.getKeyDown(Key::Space)) got += "D";
        if (input.getKey(Key::Space)) got += "H";
        if (input.getKeyUp(Key::Space)) got += "U";
        std::string want = c.expected[f];
        // A key counts as held from its down frame on, so a table entry of "D" is read as "DH".
        // The up frame stays a plain "U" because the key is no longer held then.
        if (want == "D") want = "DH";
        EXPECT_EQ(got, want) << c.what << ", frame " << f;
    }
}

// Edges that arrive together are spread over later frames, not merged. The double tap feeds four
// events before frame 0 and shows D, U, D, U on frames 0 to 3. A repeated down on a key already
// down adds no edge, and an up without a down shows nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyEdgeTest,
    ::testing::Values(KeyCase{"press and hold", {{true}}, {"D", "H", "H"}},
                      KeyCase{"press, release later", {{true}, {}, {false}}, {"D", "H", "U", ""}},
                      KeyCase{"tap within one frame", {{true, false}}, {"D", "U", ""}},
                      KeyCase{"double tap within one frame", {{true, false, true, false}}, {"D", "U", "D", "U", ""}},
                      KeyCase{"auto-repeat downs", {{true, true}, {true}}, {"D", "H", "H"}},
                      KeyCase{"up without down", {{false}}, {"", ""}}));

TEST_F(InputTest, KeysAreIndependentAndAnyKeySeesThem) {
    input.keyDown(Key::A);
    input.keyDown(Key::D);
    input.keyUp(Key::A);  // A waits a frame for its up; D is not held back by it
    frame();
    EXPECT_TRUE(input.getKeyDown(Key::A));
    EXPECT_TRUE(input.getKeyDown(Key::D));
    EXPECT_TRUE(input.anyKeyDown());
    frame();
    EXPECT_TRUE(input.getKeyUp(Key::A));
    EXPECT_TRUE(input.getKey(Key::D));
    EXPECT_TRUE(input.anyKey());
    // D has been down since an earlier frame, so its up is not delayed, and the up frame already
    // counts as not held.
    input.keyUp(Key::D);
    frame();
    EXPECT_FALSE(input.anyKey());
}

TEST_F(InputTest, EscapeIsTheBackKey) {
    input.keyDown(Key::Escape);
    frame();
    EXPECT_TRUE(input.backKeyDown());
    // Escape is still down in this second frame, so backKeyDown is an edge and not a held state.
    frame();
    EXPECT_FALSE(input.backKeyDown());
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverything) {
    input.keyDown(Key::W);
    input.mouseButton(MouseButton::Left, true);
    input.touchDown(7, {10, 10});
    frame();
    // The release goes through the next frame like ordinary events: keys and buttons show their up
    // edge, while the touch ends as Canceled instead of Ended. One frame later nothing is left.
    input.releaseAll();
    frame();
    EXPECT_TRUE(input.getKeyUp(Key::W));
    EXPECT_TRUE(input.getMouseButtonUp(0));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Canceled);
    frame();
    EXPECT_FALSE(input.anyKey());
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, KeyNamesRoundTrip) {
    for (Key k : {Key::A, Key::Alpha6, Key::Space, Key::Escape, Key::F11})
        EXPECT_EQ(keyFromName(keyName(k)), k);
    // A name that matches no key gives Key::Unknown, so callers can test for it.
    EXPECT_EQ(keyFromName("NoSuchKey"), Key::Unknown);
}

// --- touches

TEST_F(InputTest, TouchGoesThroughItsPhasesWithDeltas) {
    input.setSimulateMouseWithTouches(false);
    input.touchDown(1001, {100, 50});
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    Touch t = input.getTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.fingerId, 0);
    frame();
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Stationary);
    input.touchMoved(1001, {110, 50});
    // Both moves fall into one frame and make one delta, measured from the position last shown:
    // (130, 60) minus (100, 50) is (30, 10).
    input.touchMoved(1001, {130, 60});
    frame();
    t = input.getTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, (Vec2{30, 10}));
    // The touch began at 0.1 s and moved at 0.3 s. The stationary frame between them does not
    // restart the measurement.
    EXPECT_NEAR(t.deltaTime, 0.2f, 1e-5f) << "since it last changed (began)";
    input.touchUp(1001, {130, 60});
    frame();
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.getMouseButtonDown(0)) << "mouse simulation is off";
}

TEST_F(InputTest, QuickTapStillShowsBeganThenEnded) {
    input.touchDown(5, {1, 1});
    // Down and up arrive before the same frame, so the up waits one frame; otherwise game code
    // would never see the touch begin.
    input.touchUp(5, {1, 1});
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
    frame();
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, SeveralFingersGetSmallReusedIds) {
    input.touchDown(900, {0, 0});
    input.touchDown(901, {5, 5});
    frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.getTouch(0).fingerId, 0);
    EXPECT_EQ(input.getTouch(1).fingerId, 1);
    input.touchUp(900, {0, 0});
    frame();
    // The first frame shows finger 900 as Ended and the second drops it, which is what frees its
    // id for the next finger.
    frame();
    input.touchDown(902, {9, 9});
    frame();
    ASSERT_EQ(input.touchCount(), 2);
    // Touches stay in order of arrival, not of id: the older finger with id 1 comes before the new
    // one with id 0.
    EXPECT_EQ(input.getTouch(0).fingerId, 1);
    EXPECT_EQ(input.getTouch(1).fingerId, 0) << "id 0 was free again";
}

TEST_F(InputTest, FirstTouchDrivesTheMouseWhenSimulated) {
    input.touchDown(1, {40, 30});
    input.touchDown(2, {400, 300});
    frame();
    EXPECT_TRUE(input.getMouseButtonDown(0));
    EXPECT_EQ(input.mousePosition(), (Vec2{40, 30}));
    // The second finger moves in the same frame, but the mouse must follow the first one to (45,
    // 30), including the position given with its release.
    input.touchMoved(2, {500, 300});
    input.touchUp(1, {45, 30});
    frame();
    EXPECT_TRUE(input.getMouseButtonUp(0));
    EXPECT_EQ(input.mousePosition(), (Vec2{45, 30}));
}

TEST_F(InputTest, MouseIsAPointerWhenNoFingerIsDown) {
    input.mouseMoved({10, 20});
    frame();
    auto p = input.pointers();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].id, Input::kMousePointerId);
    EXPECT_FALSE(p[0].pressed);
    input.mouseButton(MouseButton::Left, true);
    frame();
    EXPECT_TRUE(input.pointers()[0].pressedThisFrame);
    EXPECT_EQ(input.touchCount(), 0) << "the mouse is not a touch unless asked";

    // The left button has been down since the previous frame, so the touch made from the mouse
    // starts as Moved, not Began, with a delta of 30 - 10 = 20 in x.
    input.setMouseActsAsTouch(true);
    input.mouseMoved({30, 20});
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).fingerId, Input::kMousePointerId);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.getTouch(0).deltaPosition, (Vec2{20, 0}));
    input.mouseButton(MouseButton::Left, false);
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, StickAndButtonsHeldAtOnceByTwoFingers) {
    input.touchDown(1, {100, 100});  // stick
    input.touchDown(2, {900, 100});  // attack button
    frame();
    input.touchMoved(1, {140, 100});
    frame();
    auto p = input.pointers();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_TRUE(p[0].pressed);
    EXPECT_TRUE(p[1].pressed);
    EXPECT_EQ(p[0].delta, (Vec2{40, 0}));
}

TEST_F(InputTest, ScriptFeedsItsFramesInOrder) {
    HeadlessInputScript script;
    // Q goes down in frame 1 and is held for two frames, so its up shows in frame 3. The drag ends
    // at x = 30 in frame 7. The tap is fed at frame 10 and its end shows in frame 11, which is
    // also lastFrame.
    script.holdKey(1, Key::Q, 2).drag(3, {0, 0}, {30, 0}, 3, 4).tap(10, {5, 5});
    EXPECT_EQ(script.lastFrame(), 11);
    std::vector<std::string> seen;
    // One frame past the script's end is run, so an extra edge arriving late would show up in the
    // list.
    for (int f = 1; f <= 12; ++f) {
        script.feed(input, f);
        frame();
        if (input.getKeyDown(Key::Q)) seen.push_back("Q down " + std::to_string(f));
        if (input.getKeyUp(Key::Q)) seen.push_back("Q up " + std::to_string(f));
        for (const Touch& t : input.touches())
            if (t.phase == TouchPhase::Ended) seen.push_back("end " + std::to_string(int(t.position.x)) + " " + std::to_string(f));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Q down 1", "Q up 3", "end 30 7", "end 5 11"}));
}

}  // namespace
}  // namespace engine

// --- in a world

namespace engine {
namespace {

struct JumpReader : Component {
    Input* input = nullptr;
    int jumps = 0;
    int framesHeld = 0;
    // Adds the bools as 0 or 1, so a press seen in two updates or missed by the update would
    // change the totals.
    void update() override {
        jumps += input->getKeyDown(Key::Space);
        framesHeld += input->getKey(Key::Space);
    }
};

TEST(InputInWorld, FrameHookStartsInputBeforeComponentsRun) {
    World world;
    Input input;
    Input::setCurrent(&input);
    // Nothing here calls beginFrame directly. The hook has to run it before the component updates
    // of the same frame, or the reader would miss or delay the edges.
    world.addFrameHooks(&input);
    auto& reader = world.createObject("Player").addComponent<JumpReader>();
    reader.input = Input::current();
    HeadlessDriver driver(world);
    HeadlessInputScript script;
    // Space is held in frames 3 to 6, then pressed and released within frame 10. That gives two
    // down edges and 4 + 1 = 5 held frames.
    script.holdKey(3, Key::Space, 4).pressKey(10, Key::Space).releaseKey(10, Key::Space);
    for (int f = 1; f <= 14; ++f) {
        script.feed(input, f);
        driver.run(1);
    }
    EXPECT_EQ(reader.jumps, 2);
    EXPECT_EQ(reader.framesHeld, 5) << "four frames held, and the quick press counts one";
    // Locals are destroyed in reverse order, so input dies before world. Unhooking it and clearing
    // the current pointer first leaves neither of them pointing at a dead object.
    world.removeFrameHooks(&input);
    Input::setCurrent(nullptr);
}

}  // namespace
}  // namespace engine
