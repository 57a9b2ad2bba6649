// Routines (waits on scaled and real time, conditions, operations, other routines; their
// stop on deactivation and destruction) and tasks (eager start, awaiting, errors).
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/async_operation.h"
#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/task.h"
#include "engine/core/world.h"

namespace {

using engine::Component;
using engine::Routine;
using engine::Task;
using engine::World;

struct Flag : engine::AsyncOperation {
    bool done = false;
    bool isDone() const override { return done; }
};

struct Runner : Component {
    std::vector<std::string> log;
    void mark(std::string what) { log.push_back(what + "@" + std::to_string(world().time().frameCount())); }

    Routine waitSeconds(float s) {
        mark("begin");
        co_await engine::WaitSeconds{s};
        mark("end");
    }
    Routine waitReal(float s) {
        mark("begin");
        co_await engine::WaitRealSeconds{s};
        mark("end");
    }
    Routine frames(int n) {
        for (int i = 0; i < n; ++i) {
            mark("tick");
            co_await engine::WaitFrame{};
        }
        mark("end");
    }
    Routine until(const bool* flag) {
        co_await engine::WaitUntil{[flag] { return *flag; }};
        mark("until");
        co_await engine::WaitWhile{[flag] { return *flag; }};
        mark("while");
    }
    Routine onOperation(std::shared_ptr<Flag> op) {
        co_await op;
        mark("op");
    }
    Routine parent() {
        mark("parent");
        co_await frames(2);
        mark("parent-end");
    }
    Routine throws() {
        co_await engine::WaitFrame{};
        throw std::runtime_error("routine broke");
    }
    Routine endOfFrame() {
        co_await engine::WaitEndOfFrame{};
        mark("eof");
    }
};

class Routines : public ::testing::Test {
protected:
    World world;
    engine::HeadlessDriver driver{world};
    Runner& runner = world.createObject("runner").addComponent<Runner>();
    using Log = std::vector<std::string>;
};

struct WaitCase {
    const char* name;
    bool realTime;
    float seconds;
    float timeScale;
    int expectedEndFrame;  // 0: not within 20 frames
};

class RoutineWaits : public Routines, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaits, ScaledVersusRealTime) {
    const WaitCase& c = GetParam();
    world.time().setTimeScale(c.timeScale);
    runner.startRoutine(c.realTime ? runner.waitReal(c.seconds) : runner.waitSeconds(c.seconds));
    driver.run(20, 0.1f);
    Log expected{"begin@0"};
    if (c.expectedEndFrame) expected.push_back("end@" + std::to_string(c.expectedEndFrame));
    EXPECT_EQ(runner.log, expected);
}

INSTANTIATE_TEST_SUITE_P(Table, RoutineWaits,
                         ::testing::Values(WaitCase{"Scaled", false, 0.5f, 1.0f, 5},
                                           WaitCase{"ScaledHalfSpeed", false, 0.5f, 0.5f, 10},
                                           WaitCase{"ScaledPaused", false, 0.5f, 0.0f, 0},
                                           WaitCase{"ZeroWaitsAFrame", false, 0.0f, 1.0f, 1},
                                           WaitCase{"Real", true, 0.5f, 1.0f, 5},
                                           WaitCase{"RealWhilePaused", true, 0.5f, 0.0f, 5},
                                           WaitCase{"RealAtDoubleSpeed", true, 0.5f, 2.0f, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, StartRunsToTheFirstWaitAndFramesResumeOncePerFrame) {
    runner.startRoutine(runner.frames(3));
    EXPECT_EQ(runner.log, (Log{"tick@0"}));
    driver.run(5, 0.1f);
    EXPECT_EQ(runner.log, (Log{"tick@0", "tick@1", "tick@2", "end@3"}));
}

TEST_F(Routines, ConditionsAndOperations) {
    bool flag = false;
    auto op = std::make_shared<Flag>();
    runner.startRoutine(runner.until(&flag));
    runner.startRoutine(runner.onOperation(op));
    driver.run(2, 0.1f);
    EXPECT_TRUE(runner.log.empty());
    flag = true;
    op->done = true;
    driver.run(1, 0.1f);
    EXPECT_EQ(runner.log, (Log{"until@3", "op@3"}));
    flag = false;
    driver.run(1, 0.1f);
    EXPECT_EQ(runner.log.back(), "while@4");
}

TEST_F(Routines, AwaitingARoutineWaitsForItsEnd) {
    runner.startRoutine(runner.parent());
    driver.run(4, 0.1f);
    EXPECT_EQ(runner.log, (Log{"parent@0", "tick@0", "tick@1", "end@2", "parent-end@3"}));
}

TEST_F(Routines, StopOneAndStopAll) {
    auto a = runner.startRoutine(runner.frames(10));
    runner.startRoutine(runner.frames(10));
    EXPECT_TRUE(a.running());
    runner.stopRoutine(a);
    EXPECT_FALSE(a.running());
    driver.run(1, 0.1f);
    EXPECT_EQ(runner.log, (Log{"tick@0", "tick@0", "tick@1"}));
    runner.stopAllRoutines();
    driver.run(2, 0.1f);
    EXPECT_EQ(runner.log.size(), 3u);
}

TEST_F(Routines, DeactivationStopsRoutinesDisablingDoesNot) {
    runner.startRoutine(runner.frames(10));
    runner.setEnabled(false);
    driver.run(1, 0.1f);
    EXPECT_EQ(runner.log.size(), 2u);  // still running while only disabled
    runner.gameObject().setActive(false);
    runner.gameObject().setActive(true);
    driver.run(2, 0.1f);
    EXPECT_EQ(runner.log.size(), 2u);
}

TEST_F(Routines, StartOnInactiveObjectDoesNothing) {
    runner.gameObject().setActive(false);
    auto h = runner.startRoutine(runner.frames(2));
    EXPECT_FALSE(h);
    EXPECT_TRUE(runner.log.empty());
}

TEST_F(Routines, DestroyStopsAndAThrowingRoutineEndsAlone) {
    runner.startRoutine(runner.throws());
    auto h = runner.startRoutine(runner.frames(5));
    driver.run(2, 0.1f);
    EXPECT_TRUE(h.running());
    engine::Object::destroy(&runner.gameObject());
    driver.run(1, 0.1f);
    EXPECT_FALSE(h.running());
}

TEST_F(Routines, EndOfFrameResumesAfterLateUpdateInTheSameFrame) {
    driver.run(1, 0.1f);
    runner.startRoutine(runner.endOfFrame());
    EXPECT_TRUE(runner.log.empty());
    driver.run(1, 0.1f);
    EXPECT_EQ(runner.log, (Log{"eof@2"}));
}

// --- tasks ---

Task<int> loadAfter(std::shared_ptr<Flag> op, std::vector<std::string>& log, int value) {
    log.push_back("load-begin");
    co_await op;
    log.push_back("load-end");
    co_return value;
}

Task<> chain(std::shared_ptr<Flag> a, std::shared_ptr<Flag> b, std::vector<std::string>& log, int& sum) {
    sum += co_await loadAfter(a, log, 1);
    sum += co_await loadAfter(b, log, 10);
    log.push_back("chain-end");
}

Task<> syncUntilFirstWait(std::vector<std::string>& log) {
    log.push_back("sync");
    co_await engine::WaitFrame{};
    log.push_back("after-frame");
}

Task<> failing() {
    co_await engine::WaitFrame{};
    throw std::runtime_error("step failed");
}

Task<> awaitFailing(std::string& caught) {
    try {
        co_await failing();
    } catch (const std::runtime_error& e) {
        caught = e.what();
    }
}

TEST(Tasks, RunSynchronouslyUntilTheFirstRealSuspension) {
    World world;
    std::vector<std::string> log;
    auto done = std::make_shared<Flag>();
    done->done = true;
    int value = 0;
    Task<int> t = loadAfter(done, log, 7);  // nothing to wait for: finishes at once
    EXPECT_TRUE(t.isDone());
    value = t.result();
    EXPECT_EQ(value, 7);
    Task<> s = syncUntilFirstWait(log);
    EXPECT_EQ(log.back(), "sync");
    EXPECT_FALSE(s.isDone());
    world.step(0.1f);
    EXPECT_TRUE(s.isDone());
    EXPECT_EQ(log.back(), "after-frame");
}

TEST(Tasks, AwaitedInTurnOnTheMainThread) {
    World world;
    std::vector<std::string> log;
    auto a = std::make_shared<Flag>(), b = std::make_shared<Flag>();
    int sum = 0;
    Task<> t = chain(a, b, log, sum);
    EXPECT_EQ(log, (std::vector<std::string>{"load-begin"}));
    world.step(0.1f);
    a->done = true;
    world.step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"load-begin", "load-end", "load-begin"}));
    b->done = true;
    world.step(0.1f);
    EXPECT_TRUE(t.isDone());
    EXPECT_EQ(sum, 11);
    EXPECT_EQ(log.back(), "chain-end");
}

TEST(Tasks, ExceptionReachesTheAwaiterOnly) {
    World world;
    std::string caught;
    Task<> t = awaitFailing(caught);
    world.step(0.1f);
    world.step(0.1f);
    EXPECT_TRUE(t.isDone());
    EXPECT_FALSE(t.failed());
    EXPECT_EQ(caught, "step failed");
}

TEST(Tasks, FireAndForgetRunsOnAndShutdownUnwindsWaitingTasks) {
    std::vector<std::string> log;
    auto never = std::make_shared<Flag>();
    {
        World world;
        syncUntilFirstWait(log).detach();
        failing().detach();  // logs its error, nothing else
        loadAfter(never, log, 1).detach();
        world.step(0.1f);
        world.step(0.1f);
        EXPECT_EQ(log, (std::vector<std::string>{"sync", "load-begin", "after-frame"}));
        EXPECT_EQ(world.routines().taskWaitCount(), 1u);
    }
    // The waiting task was unwound (ASan would report its frame as leaked otherwise).
    EXPECT_EQ(log.size(), 3u);
}

Routine awaitTask(Runner& r, std::shared_ptr<Flag> op, std::vector<std::string>& log) {
    int v = co_await loadAfter(op, log, 5);
    r.mark("task=" + std::to_string(v));
}

TEST_F(Routines, RoutineAwaitsATask) {
    std::vector<std::string> log;
    auto op = std::make_shared<Flag>();
    runner.startRoutine(awaitTask(runner, op, log));
    driver.run(2, 0.1f);
    op->done = true;
    driver.run(2, 0.1f);
    ASSERT_EQ(runner.log.size(), 1u);
    EXPECT_EQ(runner.log[0], "task=5@4");
}

}  // namespace
