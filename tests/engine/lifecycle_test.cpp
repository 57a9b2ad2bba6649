// Order of lifecycle calls for objects created, activated, deactivated and destroyed,
// including from inside other callbacks.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/headless_driver.h"
#include "engine/core/main_thread.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace {

using engine::Component;
using engine::Object;
using engine::World;

// Lets components write each lifecycle call into one shared log and compares that log with the
// expected sequence, frame by frame. Probe reaches the log through this global pointer, which the
// fixture sets before a test and clears after it. A test usually creates objects, calls take to
// drop the setup entries, runs frames through the driver and calls take again. Actions planted in
// a probe change the world from inside a hook, which shows how the frame loop copes with objects
// that vanish, pause or appear midway.
std::vector<std::string>* g_log = nullptr;

// Records every hook as "name:hook"; an optional action runs inside a chosen hook.
struct Probe : Component {
    std::string label;
    std::map<std::string, std::function<void(Probe&)>> actions;
    explicit Probe(std::string l = "p") : label(std::move(l)) {}
    // Logs before it acts, so whatever the action triggers appears after the hook that caused it.
    void hit(const char* hook) {
        // The pointer is null when the fixture's own world is torn down, and the hooks that run
        // then must write nowhere.
        if (g_log) g_log->push_back(label + ":" + hook);
        if (auto it = actions.find(hook); it != actions.end()) {
            // Erasing the map entry destroys the stored function, so it is copied out first.
            // Erasing before the call also keeps a re-entered hook from running it twice.
            auto action = it->second;
            actions.erase(it);  // once
            // Must stay the last step: the action may destroy this probe immediately, and no
            // member may be touched afterwards.
            action(*this);
        }
    }
    void awake() override { hit("awake"); }
    void onEnable() override { hit("onEnable"); }
    void start() override { hit("start"); }
    void fixedUpdate() override { hit("fixedUpdate"); }
    void update() override { hit("update"); }
    void lateUpdate() override { hit("lateUpdate"); }
    void onDisable() override { hit("onDisable"); }
    void onDestroy() override { hit("onDestroy"); }
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = &log;
        // The frames in these tests last 0.02 s at most and are few, so a step of one second is
        // never reached and fixedUpdate stays out of the logs.
        world.time().setFixedDeltaTime(1.0f);  // no fixed steps unless a test asks
    }
    // log is declared after world and therefore destroyed before it. Without this reset, probes
    // still alive in world would write to a dead vector.
    void TearDown() override { g_log = nullptr; }
    // Returns the entries so far and leaves the log empty, so each check sees just what happened
    // since the previous one.
    std::vector<std::string> take() { return std::exchange(log, {}); }
    World world;
    engine::HeadlessDriver driver{world};
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(Lifecycle, CreationRunsAwakeAndEnableAtOnceAndStartBeforeFirstUpdate) {
    Object& o = world.createObject("a");
    o.addComponent<Probe>("a");
    EXPECT_EQ(take(), (Log{"a:awake", "a:onEnable"}));
    world.time().setFixedDeltaTime(0.02f);
    // Frame length and fixed step are equal, which gives exactly one fixedUpdate. It comes after
    // start and before update.
    driver.run(1, 0.02f);
    EXPECT_EQ(take(), (Log{"a:start", "a:fixedUpdate", "a:update", "a:lateUpdate"}));
    driver.run(1, 0.02f);
    EXPECT_EQ(take(), (Log{"a:fixedUpdate", "a:update", "a:lateUpdate"}));
}

TEST_F(Lifecycle, StartRunsAfterEveryCreationCallOfTheFrame) {
    Object& a = world.createObject("a");
    a.addComponent<Probe>("a");
    Object& b = world.createObject("b");
    b.addComponent<Probe>("b");
    take();
    driver.run(1, 0.01f);
    // Each phase passes over all objects before the next begins, so b starts before a gets its
    // first update.
    EXPECT_EQ(take(), (Log{"a:start", "b:start", "a:update", "b:update", "a:lateUpdate", "b:lateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectWaitsForActivationBeforeAwake) {
    Object& o = world.createObject("a");
    o.setActive(false);
    // Adding a component to an inactive object runs no hook at all; even awake waits for the first
    // activation.
    auto& p = o.addComponent<Probe>("a");
    EXPECT_TRUE(take().empty());
    driver.run(2, 0.01f);
    EXPECT_TRUE(take().empty());
    o.setActive(true);
    EXPECT_EQ(take(), (Log{"a:awake", "a:onEnable"}));
    driver.run(1, 0.01f);
    EXPECT_EQ(take(), (Log{"a:start", "a:update", "a:lateUpdate"}));
    o.setActive(false);
    EXPECT_EQ(take(), (Log{"a:onDisable"}));
    driver.run(1, 0.01f);
    EXPECT_TRUE(take().empty());
    o.setActive(true);
    EXPECT_EQ(take(), (Log{"a:onEnable"}));  // awake and start only once
    driver.run(1, 0.01f);
    EXPECT_EQ(take(), (Log{"a:update", "a:lateUpdate"}));
    (void)p;
}

TEST_F(Lifecycle, DisabledComponentAwakesButStartsOnlyWhenEnabled) {
    Object& o = world.createObject("a");
    o.setActive(false);
    auto& p = o.addComponent<Probe>("a");
    // Disabled while the object is still inactive, so the activation below runs awake but neither
    // onEnable nor start.
    p.setEnabled(false);
    o.setActive(true);
    EXPECT_EQ(take(), (Log{"a:awake"}));
    driver.run(2, 0.01f);
    EXPECT_TRUE(take().empty());
    p.setEnabled(true);
    EXPECT_EQ(take(), (Log{"a:onEnable"}));
    // start was still owed from the frames spent disabled, and it runs before the first update.
    driver.run(1, 0.01f);
    EXPECT_EQ(take(), (Log{"a:start", "a:update", "a:lateUpdate"}));
}

TEST_F(Lifecycle, ParentDeactivationReachesChildren) {
    Object& parent = world.createObject("parent");
    Object& child = world.createObject("child");
    child.transform().setParent(&parent.transform());
    child.addComponent<Probe>("c");
    take();
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag is untouched; only the state derived from its parents has changed.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(take(), (Log{"c:onDisable"}));
    // Reparenting out of the inactive parent activates it again.
    child.transform().setParent(nullptr);
    EXPECT_TRUE(child.activeInHierarchy());
    EXPECT_EQ(take(), (Log{"c:onEnable"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    Object& o = world.createObject("a");
    auto& p = o.addComponent<Probe>("a");
    driver.run(1, 0.01f);
    take();
    p.actions["update"] = [](Probe& self) { Object::destroy(&self.gameObject()); };
    // A Ref tests false once its object is destroyed, so it can be asked afterwards, when the
    // plain reference o may no longer be used.
    engine::Ref<Object> ref(o);
    driver.run(1, 0.01f);
    // lateUpdate still runs after the request made in update, as the object lives to the end of
    // that frame.
    EXPECT_EQ(take(), (Log{"a:update", "a:lateUpdate", "a:onDisable", "a:onDestroy"}));
    EXPECT_FALSE(ref);
    driver.run(1, 0.01f);
    EXPECT_TRUE(take().empty());
}

TEST_F(Lifecycle, DestroyWithDelayWaitsScaledTime) {
    Object& o = world.createObject("a");
    o.addComponent<Probe>("a");
    engine::Ref<Object> ref(o);
    Object::destroy(&o, 0.1f);
    // Four frames make 0.08 s, short of the delay of 0.1. The fifth reaches it, and the object is
    // gone by the end of that frame.
    driver.run(4, 0.02f);
    EXPECT_TRUE(ref);
    driver.run(1, 0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyImmediateRunsCallbacksAtOnceAndSkipsTheRestOfTheFrame) {
    Object& a = world.createObject("a");
    auto& pa = a.addComponent<Probe>("a");
    Object& b = world.createObject("b");
    b.addComponent<Probe>("b");
    driver.run(1, 0.01f);
    take();
    // a updates before b, so b is destroyed before its turn and gets neither update nor lateUpdate
    // in this frame.
    pa.actions["update"] = [&](Probe&) { Object::destroyImmediate(&b); };
    driver.run(1, 0.01f);
    EXPECT_EQ(take(), (Log{"a:update", "b:onDisable", "b:onDestroy", "a:lateUpdate"}));
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject) {
    Object& o = world.createObject("a");
    auto& p = o.addComponent<Probe>("a");
    auto& q = o.addComponent<Probe>("b");
    driver.run(1, 0.01f);
    take();
    // Requested between frames, yet still carried out at the end of the next one, so p gets one
    // more update and lateUpdate.
    Object::destroy(&p);
    driver.run(1, 0.01f);
    EXPECT_EQ(take(), (Log{"a:update", "b:update", "a:lateUpdate", "b:lateUpdate", "a:onDisable", "a:onDestroy"}));
    // The query returns the first match, so it finds q only after p has really left the object.
    EXPECT_EQ(o.getComponent<Probe>(), &q);
    EXPECT_EQ(o.componentCount(), 1u);
}

TEST_F(Lifecycle, ObjectCreatedDuringAFrameStartsOnTheNextOne) {
    Object& a = world.createObject("a");
    auto& pa = a.addComponent<Probe>("a");
    driver.run(1, 0.01f);
    take();
    pa.actions["update"] = [](Probe& self) {
        // Awake and enable run inside this call, but the new object takes no part in the phases of
        // the current frame, not even the later ones.
        Object& made = self.world().createObject("n");
        made.addComponent<Probe>("n");
    };
    driver.run(1, 0.01f);
    EXPECT_EQ(take(), (Log{"a:update", "n:awake", "n:onEnable", "a:lateUpdate"}));
    driver.run(1, 0.01f);
    // n starts before anything updates, and then takes its place behind a in creation order.
    EXPECT_EQ(take(), (Log{"n:start", "a:update", "n:update", "a:lateUpdate", "n:lateUpdate"}));
}

// Each row: in which hook of "a" an action runs, what it does, and the log of the
// frame in which it happens (after the first frame has started everything).
struct HookCase {
    const char* name;
    const char* hook;
    // Receives the probe whose hook is running and the other object, so a row can act on either.
    std::function<void(Probe& a, Object& b)> action;
    Log expected;
    bool inFirstFrame = false;  // act in the frame that starts everything
};

class LifecycleInCallbacks : public Lifecycle, public ::testing::WithParamInterface<HookCase> {};

TEST_P(LifecycleInCallbacks, ActionInsideACallback) {
    const HookCase& c = GetParam();
    Object& a = world.createObject("a");
    auto& pa = a.addComponent<Probe>("a");
    Object& b = world.createObject("b");
    b.addComponent<Probe>("b");
    // Equal to the frame length below, so each frame has one fixedUpdate in which a row can act.
    world.time().setFixedDeltaTime(0.01f);
    // Uses up the start calls in a frame of its own. Rows that act in start skip it, since the
    // hook would otherwise be over before the action is planted.
    if (!c.inFirstFrame) driver.run(1, 0.01f);
    take();
    // References are enough here: the parameter and b both outlive the single frame in which the
    // action runs.
    pa.actions[c.hook] = [&c, &b](Probe& self) { c.action(self, b); };
    driver.run(1, 0.01f);
    EXPECT_EQ(take(), c.expected);
}

const auto kDeactivateB = [](Probe&, Object& b) { b.setActive(false); };
// The deferred form: b goes on receiving hooks until the frame ends. Rows that need it gone at
// once call destroyImmediate instead.
const auto kDestroyB = [](Probe&, Object& b) { Object::destroy(&b); };
const auto kDisableSelf = [](Probe& a, Object&) { a.setEnabled(false); };

// Each log follows from a running before b. Deactivating b takes effect at once: done in
// fixedUpdate, it costs b that hook and the later ones, done in lateUpdate only the last.
// Destroying b in fixedUpdate costs it nothing in that frame, and its onDisable and onDestroy come
// at the end. Objects created midway show just awake and onEnable.
INSTANTIATE_TEST_SUITE_P(
    Table, LifecycleInCallbacks,
    ::testing::Values(
        HookCase{"DeactivateInFixed", "fixedUpdate", kDeactivateB,
                 {"a:fixedUpdate", "b:onDisable", "a:update", "a:lateUpdate"}},
        HookCase{"DeactivateInUpdate", "update", kDeactivateB,
                 {"a:fixedUpdate", "b:fixedUpdate", "a:update", "b:onDisable", "a:lateUpdate"}},
        HookCase{"DeactivateInLate", "lateUpdate", kDeactivateB,
                 {"a:fixedUpdate", "b:fixedUpdate", "a:update", "b:update", "a:lateUpdate", "b:onDisable"}},
        HookCase{"DestroyInFixed", "fixedUpdate", kDestroyB,
                 {"a:fixedUpdate", "b:fixedUpdate", "a:update", "b:update", "a:lateUpdate", "b:lateUpdate",
                  "b:onDisable", "b:onDestroy"}},
        HookCase{"DisableSelfInUpdate", "update", kDisableSelf,
                 {"a:fixedUpdate", "b:fixedUpdate", "a:update", "a:onDisable", "b:update", "b:lateUpdate"}},
        HookCase{"DestroySelfInLate", "lateUpdate",
                 [](Probe& a, Object&) { Object::destroyImmediate(&a.gameObject()); },
                 {"a:fixedUpdate", "b:fixedUpdate", "a:update", "b:update", "a:lateUpdate", "a:onDisable",
                  "a:onDestroy", "b:lateUpdate"}},
        HookCase{"DestroyOtherInStart", "start", kDestroyB,
                 {"a:start", "b:start", "a:fixedUpdate", "b:fixedUpdate", "a:update", "b:update", "a:lateUpdate",
                  "b:lateUpdate", "b:onDisable", "b:onDestroy"},
                 true},
        HookCase{"DestroyOtherImmediatelyInStart", "start",
                 [](Probe&, Object& b) { Object::destroyImmediate(&b); },
                 {"a:start", "b:onDisable", "b:onDestroy", "a:fixedUpdate", "a:update", "a:lateUpdate"}, true},
        HookCase{"DeactivateOtherInStart", "start", kDeactivateB,
                 {"a:start", "b:onDisable", "a:fixedUpdate", "a:update", "a:lateUpdate"}, true},
        HookCase{"ReactivateInUpdate", "update",
                 [](Probe&, Object& b) {
                     // b is active again by the time its turn comes, so it loses no update, and
                     // neither awake nor start is repeated.
                     b.setActive(false);
                     b.setActive(true);
                 },
                 {"a:fixedUpdate", "b:fixedUpdate", "a:update", "b:onDisable", "b:onEnable", "b:update", "a:lateUpdate",
                  "b:lateUpdate"}},
        HookCase{"CreateInLate", "lateUpdate",
                 [](Probe& a, Object&) { a.world().createObject("n").addComponent<Probe>("n"); },
                 {"a:fixedUpdate", "b:fixedUpdate", "a:update", "b:update", "a:lateUpdate", "n:awake", "n:onEnable",
                  "b:lateUpdate"}},
        HookCase{"CreateInFixed", "fixedUpdate",
                 [](Probe& a, Object&) { a.world().createObject("n").addComponent<Probe>("n"); },
                 {"a:fixedUpdate", "n:awake", "n:onEnable", "b:fixedUpdate", "a:update", "b:update", "a:lateUpdate",
                  "b:lateUpdate"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct Thrower : Component {
    int updates = 0;
    void update() override {
        // Counted before the throw, so the count shows that the component is called again in the
        // second frame and is not switched off after failing.
        ++updates;
        throw std::runtime_error("broken");
    }
};

TEST_F(Lifecycle, ThrowingComponentDoesNotStopTheOthers) {
    Object& a = world.createObject("a");
    auto& t = a.addComponent<Thrower>();
    Object& b = world.createObject("b");
    b.addComponent<Probe>("b");
    take();
    driver.run(2, 0.01f);
    EXPECT_EQ(t.updates, 2);
    EXPECT_EQ(take(), (Log{"b:start", "b:update", "b:lateUpdate", "b:update", "b:lateUpdate"}));
}

// A higher key runs later. Probe declares no key and falls between this type and Early.
struct Late : Probe {
    static constexpr int executionOrderKey = 100;
    using Probe::Probe;
};
// The negative key puts this type ahead of components without a key, whenever they were created.
struct Early : Probe {
    static constexpr int executionOrderKey = -100;
    using Probe::Probe;
};

TEST_F(Lifecycle, ExecutionOrderKeyOrdersPhasesThenCreationOrder) {
    // Created in mixed order, so creation order alone would give late, a, early, b. The keys move
    // the outer two, and a and b keep their places.
    world.createObject("l").addComponent<Late>("late");
    world.createObject("a").addComponent<Probe>("a");
    world.createObject("e").addComponent<Early>("early");
    world.createObject("b").addComponent<Probe>("b");
    driver.run(1, 0.01f);
    // Drops the creation and first-frame entries, so that the second frame shows update and
    // lateUpdate alone.
    take();
    driver.run(1, 0.01f);
    EXPECT_EQ(take(), (Log{"early:update", "a:update", "b:update", "late:update", "early:lateUpdate", "a:lateUpdate",
                           "b:lateUpdate", "late:lateUpdate"}));
}

TEST_F(Lifecycle, FindSkipsInactiveAndDestroyedObjects) {
    Object& a = world.createObject("Hero");
    a.setTag("Player");
    Object& child = world.createObject("Arm");
    child.transform().setParent(&a.transform());
    EXPECT_EQ(world.find("Hero"), &a);
    EXPECT_EQ(world.find("Hero/Arm"), &child);
    // A leading slash starts the search at the top level, and Arm sits below Hero.
    EXPECT_EQ(world.find("/Arm"), nullptr);
    EXPECT_EQ(world.findWithTag("Player"), &a);
    a.setActive(false);
    EXPECT_EQ(world.find("Hero"), nullptr);
    // Unlike the search through the world, a lookup from the parent also finds children that are
    // inactive.
    EXPECT_EQ(a.findChild("Arm"), &child);
    a.setActive(true);
    // Destroying the parent takes the child with it, so Arm cannot be found afterwards either.
    Object::destroyImmediate(&a);
    EXPECT_EQ(world.find("Hero"), nullptr);
    EXPECT_EQ(world.find("Arm"), nullptr);
}

TEST_F(Lifecycle, ComponentQueriesAcrossTheHierarchy) {
    Object& root = world.createObject("root");
    Object& mid = world.createObject("mid");
    Object& leaf = world.createObject("leaf");
    mid.transform().setParent(&root.transform());
    leaf.transform().setParent(&mid.transform());
    auto& deep = leaf.addComponent<Probe>("deep");
    EXPECT_EQ(root.getComponentInChildren<Probe>(), &deep);
    // The search upwards begins with the component's own object, so it finds itself.
    EXPECT_EQ(deep.getComponentInParent<Probe>(), &deep);
    // Hides leaf as well, although leaf's own flag stays on. The queries below then need true to
    // include inactive objects.
    mid.setActive(false);
    EXPECT_EQ(root.getComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Probe>(true), &deep);
    EXPECT_EQ(root.getComponentsInChildren<Probe>(true).size(), 1u);
    EXPECT_EQ(world.findObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(world.findObjectOfType<Probe>(true), &deep);
}

TEST_F(Lifecycle, WorldShutdownDestroysWhatIsLeft) {
    {
        // A second world inside the fixture's one. Leaving the block destroys it, which must run
        // the closing hooks of its objects and make the outer world current again.
        World inner;
        inner.createObject("x").addComponent<Probe>("x");
        take();
    }
    EXPECT_EQ(take(), (Log{"x:onDisable", "x:onDestroy"}));
    EXPECT_EQ(&World::current(), &world);
}

}  // namespace

namespace {

// Writes into the same log as the probes, so that hooks and components can be compared in one
// sequence.
struct Hooks : engine::FrameHooks {
    std::vector<std::string>& log;
    explicit Hooks(std::vector<std::string>& l) : log(l) {}
    void beginFrame(World&) override { log.push_back("hook:begin"); }
    void fixedStep(World&, float dt) override { log.push_back("hook:fixed"); }
    void render(World&) override { log.push_back("hook:render"); }
    void endFrame(World&) override { log.push_back("hook:end"); }
};

TEST_F(Lifecycle, FramePhasesAroundHooksAndTheMainThreadQueue) {
    Hooks hooks(log);
    world.addFrameHooks(&hooks);
    world.time().setFixedDeltaTime(0.01f);
    world.createObject("a").addComponent<Probe>("a");
    // Posting only queues the call. It runs at the start of the next frame, ahead of beginFrame,
    // so the take below does not remove it.
    engine::MainThreadQueue::instance().post([this] { log.push_back("queued"); });
    take();
    driver.run(1, 0.01f);
    EXPECT_EQ(take(), (Log{"queued", "hook:begin", "a:start", "a:fixedUpdate", "hook:fixed", "a:update", "a:lateUpdate",
                           "hook:render", "hook:end"}));
    // hooks is local to this test while world outlives it, so the pointer must be withdrawn before
    // the test ends.
    world.removeFrameHooks(&hooks);
    world.time().setTimeScale(0.0f);
    driver.run(1, 0.01f);
    EXPECT_EQ(take(), (Log{"a:update", "a:lateUpdate"}));  // no fixed step when paused
}

// Turns the flags into words, so a test can check the order of the notifications and their values
// together.
struct AppProbe : Component {
    std::vector<std::string> got;
    void onApplicationFocus(bool f) override { got.push_back(f ? "focus" : "blur"); }
    void onApplicationPause(bool p) override { got.push_back(p ? "pause" : "resume"); }
    void onApplicationQuit() override { got.push_back("quit"); }
};

TEST_F(Lifecycle, ApplicationNotificationsReachActiveComponents) {
    auto& on = world.createObject("on").addComponent<AppProbe>();
    Object& offObject = world.createObject("off");
    auto& off = offObject.addComponent<AppProbe>();
    // Deactivated before anything is sent, so its list must stay empty: even the quit notification
    // passes over inactive objects.
    offObject.setActive(false);
    world.sendApplicationFocus(false);
    world.sendApplicationPause(true);
    world.sendApplicationQuit();
    EXPECT_EQ(on.got, (std::vector<std::string>{"blur", "pause", "quit"}));
    EXPECT_TRUE(off.got.empty());
}

}  // namespace
