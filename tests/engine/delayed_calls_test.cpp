// Delayed and repeated calls: timing on scaled time, their cancellation, and what
// happens to them on inactive and destroyed objects.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/delayed_calls.h"
#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace {

using engine::Component;
using engine::World;

// Schedules calls by method name or as lambdas on a component, steps a world through frames of
// fixed length and checks which calls ran, when and in what order. Caller records the frame number
// of its Fire calls and the order of both methods, and its onUpdate lets a test make requests from
// inside a frame. Name-based calls need the method registered first, which the fixture does before
// each test body. The Messages test at the end uses the same registered names to send a message to
// the components of one object.
struct Caller : Component {
    std::vector<int> fired;  // frame numbers of Fire calls
    std::vector<std::string> order;
    std::function<void(Caller&)> onUpdate;
    void Fire() {
        fired.push_back(world().time().frameCount());
        order.push_back("Fire");
    }
    void Other() { order.push_back("Other"); }
    void update() override {
        if (onUpdate) onUpdate(*this);
    }
};

// Binds the strings to member functions, so that invoke("Fire") can find Caller::Fire. It runs
// again for every test, so the registry must accept the same type repeatedly.
void registerCaller() {
    engine::ComponentRegistry::instance().add<Caller>("Caller").method("Fire", &Caller::Fire).method("Other", &Caller::Other);
}

class DelayedCallsTest : public ::testing::Test {
protected:
    void SetUp() override { registerCaller(); }
    // The order of these members matters: driver holds a reference to world, and caller lives
    // inside it. They are built before SetUp runs, so the component is added before its names are
    // registered in the first test.
    World world;
    engine::HeadlessDriver driver{world};
    Caller& caller = world.createObject("caller").addComponent<Caller>();
};

struct DelayCase {
    const char* name;
    float delay;
    float dt;
    float timeScale;
    std::vector<int> expectedFrames;  // over 10 frames
};

// Joins the fixture with a table row, so each row gets a fresh world and its own caller.
class DelayTiming : public DelayedCallsTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayTiming, FiresOnScaledTime) {
    const DelayCase& c = GetParam();
    world.time().setTimeScale(c.timeScale);
    caller.invoke("Fire", c.delay);
    driver.run(10, c.dt);
    EXPECT_EQ(caller.fired, c.expectedFrames);
}

// The expected frame is the delay divided by the scaled step, counted from frame 1. HalfSpeed adds
// 0.1 * 0.5 = 0.05 per frame and reaches 0.3 in frame 6, while TooLate would need frame 20 of the
// 10 that run. A step like 0.02 has no exact float value, yet five of them must still count as
// 0.1.
INSTANTIATE_TEST_SUITE_P(Table, DelayTiming,
                         ::testing::Values(DelayCase{"ZeroDelayNextPass", 0.0f, 0.1f, 1.0f, {1}},
                                           DelayCase{"HalfSecond", 0.5f, 0.1f, 1.0f, {5}},
                                           DelayCase{"NotOnExactFloatSteps", 0.1f, 0.02f, 1.0f, {5}},
                                           DelayCase{"HalfSpeed", 0.3f, 0.1f, 0.5f, {6}},
                                           DelayCase{"PausedNeverFires", 0.3f, 0.1f, 0.0f, {}},
                                           DelayCase{"TooLate", 2.0f, 0.1f, 1.0f, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DelayedCallsTest, RepeatedCallsKeepTheirPeriod) {
    // First due at 0.2 and then every 0.3, so at 0.2, 0.5 and 0.8. The next one, at 1.1, lies past
    // the ten frames.
    caller.invokeRepeating("Fire", 0.2f, 0.3f);
    driver.run(10, 0.1f);
    EXPECT_EQ(caller.fired, (std::vector<int>{2, 5, 8}));
    EXPECT_TRUE(caller.isInvoking("Fire"));
    caller.cancelInvoke("Fire");
    // Without a name the question covers every pending call of this component.
    EXPECT_FALSE(caller.isInvoking());
    driver.run(10, 0.1f);
    EXPECT_EQ(caller.fired.size(), 3u);
}

TEST_F(DelayedCallsTest, RequestEveryFrameQueuesOneCallPerRequest) {
    int requests = 0;
    caller.onUpdate = [&](Caller& c) {
        // A new request does not replace a pending one. The due times 0.35, 0.45 and 0.55 fall
        // between frames, so each call runs in the next frame, at 0.4, 0.5 and 0.6.
        if (requests++ < 3) c.invoke("Fire", 0.25f);
    };
    driver.run(10, 0.1f);
    // Requested in frames 1..3 (time 0.1..0.3) for 0.25 s later.
    EXPECT_EQ(caller.fired, (std::vector<int>{4, 5, 6}));
}

TEST_F(DelayedCallsTest, ZeroDelayFromInsideThePassWaitsForTheNextFrame) {
    int calls = 0;
    caller.invoke(
        [&] {
            ++calls;
            // Were this call to join the pass that is running, a callback that reschedules itself
            // with no delay would never let the pass end.
            caller.invoke([&] { ++calls; }, 0.0f);
        },
        0.0f);
    driver.run(1, 0.1f);
    EXPECT_EQ(calls, 1);
    driver.run(1, 0.1f);
    EXPECT_EQ(calls, 2);
}

TEST_F(DelayedCallsTest, DueCallsRunByDueTimeThenRequestOrder) {
    caller.invoke("Other", 0.2f);
    caller.invoke("Fire", 0.1f);
    caller.invoke("Fire", 0.2f);
    // One long step makes all three calls due in the same pass. The 0.1 call goes first although
    // it was requested second, and the two at 0.2 keep their request order.
    driver.run(1, 0.5f);
    EXPECT_EQ(caller.order, (std::vector<std::string>{"Fire", "Other", "Fire"}));
}

TEST_F(DelayedCallsTest, CancelForms) {
    // A lambda has no registered name, so the last argument supplies one for isInvoking. The
    // handle picks out this single call.
    engine::InvokeHandle h = caller.invoke([&] { caller.order.push_back("lambda"); }, 0.1f, "named");
    caller.invoke("Fire", 0.1f);
    caller.invoke("Other", 0.1f);
    EXPECT_TRUE(caller.isInvoking(h));
    EXPECT_TRUE(caller.isInvoking("named"));
    caller.cancelInvoke(h);
    EXPECT_FALSE(caller.isInvoking(h));
    caller.cancelInvoke("Other");
    driver.run(2, 0.1f);
    EXPECT_EQ(caller.order, (std::vector<std::string>{"Fire"}));
    caller.invoke("Fire", 0.1f);
    caller.invoke("Other", 0.1f);
    caller.cancelInvoke();
    EXPECT_FALSE(caller.isInvoking());
    driver.run(2, 0.1f);
    // Still the one Fire from the first half, as the second pair was cancelled before it came due.
    EXPECT_EQ(caller.order.size(), 1u);
}

TEST_F(DelayedCallsTest, InactiveObjectStillGetsItsCallsDestroyedOneLosesThem) {
    caller.invoke("Fire", 0.1f);
    caller.gameObject().setActive(false);
    driver.run(2, 0.1f);
    EXPECT_EQ(caller.fired.size(), 1u);  // the component-engine rule: delayed calls ignore activity

    Caller& other = world.createObject("other").addComponent<Caller>();
    int ran = 0;
    other.invoke([&] { ++ran; }, 0.2f);
    other.invokeRepeating([&] { ++ran; }, 0.2f, 0.1f);
    // Destruction waits for the end of the next frame, at 0.1, which is still before both calls
    // come due at 0.2.
    engine::Object::destroy(&other.gameObject());
    driver.run(5, 0.1f);
    EXPECT_EQ(ran, 0);
}

TEST_F(DelayedCallsTest, UnknownMethodOrBadPeriodSchedulesNothing) {
    caller.invoke("NoSuchMethod", 0.0f);
    // A delay of zero is accepted elsewhere, so it is the zero period that gets this request
    // refused.
    caller.invokeRepeating("Fire", 0.0f, 0.0f);
    EXPECT_FALSE(caller.isInvoking());
    EXPECT_EQ(world.delayedCalls().size(), 0u);
}

TEST_F(DelayedCallsTest, ThrowingCallDoesNotStopTheOthers) {
    // Both calls are due in the same pass and this one was requested first, so Fire runs only if
    // the exception is caught around the single call.
    caller.invoke([] { throw std::runtime_error("bad call"); }, 0.0f);
    caller.invoke("Fire", 0.0f);
    driver.run(1, 0.1f);
    EXPECT_EQ(caller.fired.size(), 1u);
}

}  // namespace

namespace {

struct Receiver : engine::Component {
    std::vector<std::string> got;
    void ClaimAdv(const std::string& text) { got.push_back("adv:" + text); }
    void Ping() { got.push_back("ping"); }
};

TEST(Messages, ReachEveryComponentThatRegisteredTheMethod) {
    engine::ComponentRegistry::instance()
        .add<Receiver>("Receiver")
        .method("ClaimAdv", &Receiver::ClaimAdv)
        .method("Ping", &Receiver::Ping);
    World world;
    engine::Object& jsCall = world.createObject("JSCall");
    auto& a = jsCall.addComponent<Receiver>();
    // A second component of the same type on the same object: the message must reach both, not
    // stop at the first.
    auto& b = jsCall.addComponent<Receiver>();
    // True means that a component took the message. The unregistered name below gives false and
    // leaves got unchanged.
    EXPECT_TRUE(jsCall.sendMessage("ClaimAdv", "1#ok"));
    EXPECT_TRUE(jsCall.sendMessage("Ping"));
    EXPECT_FALSE(jsCall.sendMessage("Unknown"));
    EXPECT_EQ(a.got, (std::vector<std::string>{"adv:1#ok", "ping"}));
    EXPECT_EQ(b.got, a.got);
}

}  // namespace
