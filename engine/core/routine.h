#pragma once
// Routines: coroutines run on a component and resumed by the engine once per frame
// (after the frame calls). Write one as a member returning engine::Routine:
//
//   engine::Routine Arrow::fly() {
//       co_await engine::WaitSeconds{0.5f};
//       while (!landed) co_await engine::WaitFrame{};
//   }
//   startRoutine(fly());
//
// startRoutine runs it at once up to its first wait. A routine stops when it is stopped,
// when its object is deactivated, or when its component or object is destroyed; it can
// wait for frames, scaled or real seconds, conditions, asynchronous operations, other
// routines (co_await a RoutineHandle or a Routine, which starts it) and tasks.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/fwd.h"
#include "engine/core/wait.h"

namespace engine {

template <class T> class Task;

// Names a started routine; stays valid (and false) after the routine ends.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const RoutineHandle&) const = default;
    // Whether the routine is still running (in the current world).
    bool running() const;

private:
    std::uint64_t id_ = 0;
};

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    template <class W>
    struct WaitAwaiter {
        promise_type* promise;
        detail::Wait wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle) noexcept { promise->wait = std::move(wait); }
        void await_resume() const noexcept {}
    };

    template <class T>
    struct TaskAwaiter {
        promise_type* promise;
        Task<T>& task;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle) {
            Task<T>* t = &task;
            promise->wait = detail::makeWait(WaitUntil{[t] { return t->isDone(); }});
        }
        T await_resume() { return task.result(); }
    };

    struct ChildAwaiter {
        promise_type* promise;
        Handle child;  // owned until started
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle);
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::Wait wait;
        std::exception_ptr error;
        Component* owner = nullptr;
        std::uint64_t id = 0;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        WaitAwaiter<WaitFrame> await_transform(WaitFrame w) { return {this, detail::makeWait(w)}; }
        WaitAwaiter<WaitEndOfFrame> await_transform(WaitEndOfFrame w) { return {this, detail::makeWait(w)}; }
        WaitAwaiter<WaitSeconds> await_transform(WaitSeconds w) { return {this, detail::makeWait(w)}; }
        WaitAwaiter<WaitRealSeconds> await_transform(WaitRealSeconds w) { return {this, detail::makeWait(w)}; }
        WaitAwaiter<WaitUntil> await_transform(WaitUntil w) { return {this, detail::makeWait(std::move(w))}; }
        WaitAwaiter<WaitWhile> await_transform(WaitWhile w) { return {this, detail::makeWait(std::move(w))}; }
        WaitAwaiter<AsyncOperation> await_transform(const AsyncOperation& op) { return {this, detail::makeWait(op)}; }
        template <class Op>
            requires std::is_base_of_v<AsyncOperation, Op>
        WaitAwaiter<AsyncOperation> await_transform(std::shared_ptr<Op> op) {
            return {this, detail::makeWait(std::shared_ptr<const AsyncOperation>(std::move(op)))};
        }
        WaitAwaiter<RoutineHandle> await_transform(RoutineHandle other) {
            return {this, detail::makeRoutineWait(other.id())};
        }
        ChildAwaiter await_transform(Routine child) { return {this, child.release()}; }
        template <class T>
        TaskAwaiter<T> await_transform(Task<T>& task) { return {this, task}; }
        template <class T>
        TaskAwaiter<T> await_transform(Task<T>&& task) { return {this, task}; }
    };

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // The engine takes the coroutine over when the routine is started.
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

}  // namespace engine
