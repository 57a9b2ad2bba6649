#pragma once
// The world's running routines and the tasks waiting on engine waits; resumed in the
// routine pass of each frame (and after rendering for end-of-frame waits).
#include <coroutine>
#include <cstdint>
#include <vector>

#include "engine/core/fwd.h"
#include "engine/core/routine.h"
#include "engine/core/wait.h"

namespace engine {

class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world) : world_(world) {}
    ~RoutineScheduler();

    RoutineHandle start(Component& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAll(Component& owner);
    // World shutdown: every routine ends now.
    void stopAllRoutines();
    // Drops finished and stopped records.
    void purgeDestroyed();
    bool running(RoutineHandle handle) const;
    std::size_t routineCount() const;

    void addTaskWait(std::coroutine_handle<> task, detail::Wait wait, bool* cancelled);
    std::size_t taskWaitCount() const { return taskWaits_.size(); }

    // Routine pass (after update) / end-of-frame pass (after rendering).
    void run(bool endOfFrame);
    // Resumes every waiting task with cancellation until none is left.
    void cancelTasks();

    bool waitOver(const detail::Wait& wait, bool endOfFrame) const;
    bool inEndOfFramePass() const { return inEndPass_; }

private:
    struct Record {
        std::uint64_t id;
        Component* owner;
        Routine::Handle handle;
        bool stopped;
    };
    struct TaskWait {
        std::coroutine_handle<> handle;
        detail::Wait wait;
        bool* cancelled;
    };
    void finish(Record& r);
    // Resumes records_[index]; the index stays valid (records are only appended meanwhile).
    void resume(std::size_t index);

    World& world_;
    std::vector<Record> records_;
    std::vector<TaskWait> taskWaits_;
    std::vector<TaskWait> scratch_;  // keeps its capacity: no allocation per frame
    std::uint64_t nextId_ = 1;
    std::uint64_t runningId_ = 0;
    bool cancelling_ = false;
    bool inEndPass_ = false;
};

}  // namespace engine
