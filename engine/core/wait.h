#pragma once
// What a routine or task can wait for. `co_await engine::WaitSeconds{1.5f};` inside a
// routine (routine.h) or a task (task.h). A routine never resumes in the same routine
// pass in which it began to wait, so "wait one frame" always means the next frame.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/fwd.h"

namespace engine {

struct WaitFrame {};                  // the next frame
struct WaitEndOfFrame {};             // after this frame's rendering
struct WaitSeconds { float seconds; };      // scaled time: stalls at time scale 0
struct WaitRealSeconds { float seconds; };  // real time: runs on at time scale 0
struct WaitUntil { std::function<bool()> condition; };  // checked once per frame
struct WaitWhile { std::function<bool()> condition; };

// Thrown into a task that is still waiting when its world shuts down, so its frames
// unwind (destructors run) instead of leaking.
struct TaskCancelled {};

namespace detail {

struct Wait {
    enum class Kind : std::uint8_t { Frame, EndOfFrame, Seconds, RealSeconds, Until, While, Operation, Routine };
    Kind kind = Kind::Frame;
    int frame = 0;        // frame in which the wait began
    double until = 0.0;   // Seconds / RealSeconds deadline
    std::function<bool()> condition;
    std::shared_ptr<const AsyncOperation> operation;  // kept alive while waited for
    const AsyncOperation* rawOperation = nullptr;
    std::uint64_t routine = 0;
};

Wait makeWait(const WaitFrame&);
Wait makeWait(const WaitEndOfFrame&);
Wait makeWait(const WaitSeconds&);
Wait makeWait(const WaitRealSeconds&);
Wait makeWait(WaitUntil&&);
Wait makeWait(WaitWhile&&);
Wait makeWait(const AsyncOperation&);
Wait makeWait(std::shared_ptr<const AsyncOperation>);
Wait makeRoutineWait(std::uint64_t routineId);

// Registers a suspended task with the current world; it is resumed on the main thread
// once `wait` is over, or with `*cancelled` set when the world shuts down first.
// Without a world it sets `*cancelled` and returns false (the task resumes at once).
bool scheduleTaskWait(std::coroutine_handle<> task, Wait wait, bool* cancelled);

}  // namespace detail
}  // namespace engine
