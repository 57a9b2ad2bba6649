/*
 * Turns each awaitable type into one Wait record and hands suspended tasks to the current world's
 * scheduler. Every record is stamped with its kind and starting frame; timed waits store an
 * absolute deadline, and the others a condition, operation or routine id.
 */
#include "engine/core/wait.h"

#include "engine/core/async_operation.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/world.h"

namespace engine::detail {

namespace {
// Without a current world the frame stays 0.
Wait stamped(Wait::Kind kind) {
    Wait w;
    w.kind = kind;
    if (World* world = World::currentOrNull()) w.frame = world->time().frameCount();
    return w;
}
}  // namespace

Wait makeWait(const WaitFrame&) { return stamped(Wait::Kind::Frame); }

Wait makeWait(const WaitEndOfFrame&) {
    Wait w = stamped(Wait::Kind::EndOfFrame);
    // For this kind, until is a flag, not a time.
    World* world = World::currentOrNull();
    // Asked for during this frame's end-of-frame pass: the next frame's pass.
    if (world && world->routines().inEndOfFramePass()) w.until = 1.0;
    return w;
}

Wait makeWait(const WaitSeconds& s) {
    Wait w = stamped(Wait::Kind::Seconds);
    // The deadline is on the scaled clock: 1.5 s asked for at 10.0 ends at 11.5.
    if (World* world = World::currentOrNull()) w.until = world->time().timeAsDouble() + s.seconds;
    return w;
}

Wait makeWait(const WaitRealSeconds& s) {
    Wait w = stamped(Wait::Kind::RealSeconds);
    if (World* world = World::currentOrNull()) w.until = world->time().realtimeSinceStartupAsDouble() + s.seconds;
    return w;
}

Wait makeWait(WaitUntil&& u) {
    Wait w = stamped(Wait::Kind::Until);
    w.condition = std::move(u.condition);
    return w;
}

Wait makeWait(WaitWhile&& u) {
    Wait w = stamped(Wait::Kind::While);
    w.condition = std::move(u.condition);
    return w;
}

Wait makeWait(const AsyncOperation& op) {
    Wait w = stamped(Wait::Kind::Operation);
    // Only the address is kept, so the operation must outlive the wait.
    w.rawOperation = &op;
    return w;
}

Wait makeWait(std::shared_ptr<const AsyncOperation> op) {
    Wait w = stamped(Wait::Kind::Operation);
    // Taken before the move below, which leaves op null.
    w.rawOperation = op.get();
    w.operation = std::move(op);
    return w;
}

Wait makeRoutineWait(std::uint64_t routineId) {
    Wait w = stamped(Wait::Kind::Routine);
    w.routine = routineId;
    return w;
}

bool scheduleTaskWait(std::coroutine_handle<> task, Wait wait, bool* cancelled) {
    World* world = World::currentOrNull();
    if (!world) {
        *cancelled = true;
        return false;
    }
    // cancelled is kept as a pointer, so it must stay valid until the task resumes.
    world->routines().addTaskWait(task, std::move(wait), cancelled);
    return true;
}

}  // namespace engine::detail
