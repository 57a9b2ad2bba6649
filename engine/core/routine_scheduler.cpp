/*
 * Keeps started coroutines in records_ and resumes each one when the wait stored in its promise is
 * over. start() runs a routine up to its first wait, run() polls the waits in each pass, and
 * finished or stopped records linger until purgeDestroyed(). Tasks go through the same wait test
 * but queue in taskWaits_, and join it again when they wait again. runningId_ marks the routine
 * being resumed, so that a stop from its own code puts off freeing its frame.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/async_operation.h"
#include "engine/core/task.h"
#include "engine/core/world_impl.h"

namespace engine {

namespace {
// Tolerance for rounding in summed frame times: a wait due at 2.0 ends when the clock reads
// 1.999995 instead of costing one more frame.
constexpr double kDueSlack = 1e-5;
}  // namespace

bool RoutineHandle::running() const {
    World* w = World::currentOrNull();
    return w && id_ != 0 && w->routines().running(*this);
}

// The child frame moves into a Routine first, so it has a single owner from here on. The parent
// then waits on the child's id; without an owner that id is 0, which waitOver() counts as
// finished, so the parent resumes in a later pass instead of hanging.
void Routine::ChildAwaiter::await_suspend(Handle) {
    Routine routine(std::exchange(child, {}));
    RoutineHandle started = promise->owner ? promise->owner->startRoutine(std::move(routine)) : RoutineHandle{};
    promise->wait = detail::makeRoutineWait(started.id());
}

RoutineScheduler::~RoutineScheduler() {
    stopAllRoutines();
    // Tasks still waiting have had their chance in cancelTasks(); drop the rest.
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    if (owner.isDestroyed() || !owner.gameObject().activeInHierarchy()) {
        logger("engine")->warn("routine not started: \"{}\" is inactive", owner.gameObject().path());
        h.destroy();
        return {};
    }
    const std::uint64_t id = nextId_++;
    h.promise().owner = &owner;
    h.promise().id = id;
    // Recorded and counted before the first resume, because a routine that never waits finishes
    // inside it and finish() takes the count down again. The handle returned may therefore already
    // read as not running.
    records_.push_back(Record{id, &owner, h, false});
    ++ComponentAccess::routines(owner);
    resume(records_.size() - 1);
    return RoutineHandle{id};
}

void RoutineScheduler::finish(Record& r) {
    if (r.handle) {
        r.handle.destroy();
        r.handle = {};
    }
    // A routine that stopped itself was uncounted at that moment, so only its frame is left to
    // free; without this test the owner's count would drop twice.
    if (!r.stopped) {
        r.stopped = true;
        --ComponentAccess::routines(*r.owner);
    }
}

void RoutineScheduler::resume(std::size_t index) {
    // The vector may grow while the routine runs (it can start others): no references.
    const std::uint64_t id = records_[index].id;
    Routine::Handle h = records_[index].handle;
    Component* owner = records_[index].owner;
    // Resumes nest when a routine starts another, so the outer id is put back once the inner one
    // suspends or ends.
    const std::uint64_t outer = runningId_;
    runningId_ = id;
    h.resume();
    runningId_ = outer;
    Record* it = &records_[index];
    if (h.done()) {
        if (std::exception_ptr error = h.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                World::Impl::report(*owner, "routine", e.what());
            } catch (...) {
                World::Impl::report(*owner, "routine", "unknown exception");
            }
        }
        finish(*it);
    } else if (it->stopped) {
        // Stopped from inside itself: free the frame now that it is suspended.
        it->handle.destroy();
        it->handle = {};
    }
}

void RoutineScheduler::stop(RoutineHandle handle) {
    for (auto& r : records_)
        if (r.id == handle.id() && !r.stopped) {
            // A coroutine must not be destroyed while it executes, so a routine stopping itself is
            // only marked here and resume() frees the frame when control returns.
            if (r.id == runningId_) {
                r.stopped = true;
                --ComponentAccess::routines(*r.owner);
            } else {
                finish(r);
            }
            return;
        }
}

void RoutineScheduler::stopAll(Component& owner) {
    for (std::size_t i = 0; i < records_.size(); ++i) {
        Record& r = records_[i];
        if (r.owner != &owner || r.stopped) continue;
        if (r.id == runningId_) {
            r.stopped = true;
            --ComponentAccess::routines(owner);
        } else {
            finish(r);
        }
    }
}

void RoutineScheduler::stopAllRoutines() {
    for (auto& r : records_)
        if (!r.stopped || r.handle) {
            if (r.handle) r.handle.destroy();
            r.handle = {};
            if (!r.stopped) {
                r.stopped = true;
                --ComponentAccess::routines(*r.owner);
            }
        }
    records_.clear();
}

bool RoutineScheduler::running(RoutineHandle handle) const {
    for (const auto& r : records_)
        if (r.id == handle.id()) return !r.stopped;
    return false;
}

std::size_t RoutineScheduler::routineCount() const {
    return static_cast<std::size_t>(std::count_if(records_.begin(), records_.end(), [](const Record& r) { return !r.stopped; }));
}

void RoutineScheduler::addTaskWait(std::coroutine_handle<> task, detail::Wait wait, bool* cancelled) {
    // A task that waits again during shutdown is flagged at once and gets resumed in the next
    // round of cancelTasks(). The flag is written through this pointer later, so it must outlive
    // the wait.
    if (cancelling_) *cancelled = true;
    taskWaits_.push_back(TaskWait{task, std::move(wait), cancelled});
}

bool RoutineScheduler::waitOver(const detail::Wait& w, bool endOfFrame) const {
    using Kind = detail::Wait::Kind;
    const Time& time = world_.time();
    const int frame = time.frameCount();
    // For this kind, until is a marker, not a time: a wait made in frame 10 ends in the end pass
    // of frame 10 if until is 0, otherwise in that of frame 11.
    if (w.kind == Kind::EndOfFrame) return endOfFrame && (frame > w.frame || (frame == w.frame && w.until == 0.0));
    // The other kinds need a later frame than the one they began in, so even a wait of zero
    // seconds gives up one frame.
    if (endOfFrame || frame <= w.frame) return false;
    switch (w.kind) {
    case Kind::Frame: return true;
    case Kind::Seconds: return time.timeAsDouble() + kDueSlack >= w.until;
    case Kind::RealSeconds: return time.realtimeSinceStartupAsDouble() + kDueSlack >= w.until;
    case Kind::Until: return !w.condition || w.condition();
    case Kind::While: return !w.condition || !w.condition();
    case Kind::Operation: return !w.rawOperation || w.rawOperation->isDone();
    case Kind::Routine: return w.routine == 0 || !running(RoutineHandle{w.routine});
    case Kind::EndOfFrame: break;
    }
    return false;
}

void RoutineScheduler::run(bool endOfFrame) {
    inEndPass_ = endOfFrame;
    // Routines started during the pass are appended and wait for the next pass.
    const std::size_t n = records_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (records_[i].stopped || !records_[i].handle) continue;
        bool over = false;
        try {
            // The condition may start routines and make records_ grow, which is why records are
            // indexed afresh each time. The wait itself lives in the coroutine frame and does not
            // move.
            over = waitOver(records_[i].handle.promise().wait, endOfFrame);
        } catch (const std::exception& e) {
            World::Impl::report(*records_[i].owner, "routine wait condition", e.what());
            finish(records_[i]);
            continue;
        }
        if (over) resume(i);
    }

    if (!taskWaits_.empty()) {
        // Resumed tasks may call addTaskWait(), so the list is moved out before the loop and new
        // waits land in taskWaits_ for a later pass. The two buffers trade places each time and
        // keep their capacity.
        std::vector<TaskWait> waits;
        waits.swap(scratch_);
        waits.swap(taskWaits_);  // taskWaits_ now holds the (empty) scratch buffer
        for (std::size_t i = 0; i < waits.size(); ++i) {
            TaskWait& t = waits[i];
            bool over = false;
            try {
                over = waitOver(t.wait, endOfFrame);
            } catch (...) {
                over = true;  // a throwing condition ends the wait; the task sees its state
            }
            if (over) t.handle.resume();
            else taskWaits_.push_back(std::move(t));
        }
        waits.clear();
        scratch_.swap(waits);
    }
    inEndPass_ = false;
}

// Erasing shifts the records behind, so this must not be called while run() or resume() is working
// with an index.
void RoutineScheduler::purgeDestroyed() {
    std::erase_if(records_, [](const Record& r) { return r.stopped && !r.handle; });
}

void RoutineScheduler::cancelTasks() {
    cancelling_ = true;
    // A task may catch its cancellation and wait again, so rounds repeat until the list is empty;
    // the limit of 64 ends the loop for one that never gives up.
    for (int round = 0; round < 64 && !taskWaits_.empty(); ++round) {
        std::vector<TaskWait> waits;
        waits.swap(taskWaits_);
        for (auto& t : waits) {
            *t.cancelled = true;
            t.handle.resume();
        }
    }
    if (!taskWaits_.empty())
        logger("engine")->error("{} tasks kept waiting through shutdown", taskWaits_.size());
    taskWaits_.clear();
    cancelling_ = false;
}

namespace detail {

void logUnobservedTaskError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const TaskCancelled&) {
    } catch (const std::exception& e) {
        logger("engine")->error("asynchronous step failed: {}", e.what());
    } catch (...) {
        logger("engine")->error("asynchronous step failed with an unknown exception");
    }
}

TaskPromiseBase::WaitAwaiter TaskPromiseBase::await_transform(const AsyncOperation& op) {
    return {makeWait(op), op.isDone()};
}

TaskPromiseBase::WaitAwaiter TaskPromiseBase::awaitShared(std::shared_ptr<const AsyncOperation> op) {
    // Read before op is moved from. A null operation counts as done, so the task need not wait on
    // it.
    bool done = !op || op->isDone();
    return {makeWait(std::move(op)), done};
}

}  // namespace detail
}  // namespace engine
