#pragma once
// Awaitable task for asynchronous steps that are not tied to a component (start-up
// chains, loads awaited in turn, web requests). A function returning Task<T> runs at
// once, synchronously, up to its first real suspension; it continues on the main thread
// in the frame loop when what it awaits is over. Tasks can await other tasks, waits
// (wait.h) and asynchronous operations.
//
// An exception ends that task only: an awaiting caller gets it rethrown at co_await; a
// task nobody awaits (fire and forget: the Task object was dropped) logs it.
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/core/fwd.h"
#include "engine/core/wait.h"

namespace engine {

template <class T = void> class Task;

namespace detail {

void logUnobservedTaskError(std::exception_ptr error);

struct TaskPromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    bool detached = false;  // nobody holds the Task: the frame frees itself at the end
    bool cancelled = false;
    bool observed = false;

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            TaskPromiseBase& p = h.promise();
            if (p.detached) {
                if (p.error && !p.cancelled) logUnobservedTaskError(p.error);
                h.destroy();
                return std::noop_coroutine();
            }
            if (p.continuation) return std::exchange(p.continuation, {});
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }

    struct WaitAwaiter {
        detail::Wait wait;
        bool ready;
        bool* cancelled = nullptr;
        bool await_ready() const noexcept { return ready; }
        template <class P>
        bool await_suspend(std::coroutine_handle<P> h) {
            cancelled = &h.promise().cancelled;
            return scheduleTaskWait(h, std::move(wait), cancelled);
        }
        void await_resume() const {
            if (cancelled && *cancelled) throw TaskCancelled{};
        }
    };

    WaitAwaiter await_transform(WaitFrame w) { return {makeWait(w), false}; }
    WaitAwaiter await_transform(WaitEndOfFrame w) { return {makeWait(w), false}; }
    WaitAwaiter await_transform(WaitSeconds w) { return {makeWait(w), false}; }
    WaitAwaiter await_transform(WaitRealSeconds w) { return {makeWait(w), false}; }
    WaitAwaiter await_transform(WaitUntil w) {
        bool now = w.condition && w.condition();
        return {makeWait(std::move(w)), now};
    }
    WaitAwaiter await_transform(WaitWhile w) {
        bool now = !w.condition || !w.condition();
        return {makeWait(std::move(w)), now};
    }
    WaitAwaiter await_transform(const AsyncOperation& op);
    template <class Op>
        requires std::is_base_of_v<AsyncOperation, Op>
    WaitAwaiter await_transform(std::shared_ptr<Op> op) {
        return awaitShared(std::shared_ptr<const AsyncOperation>(std::move(op)));
    }
    // Anything else awaitable (other tasks, custom awaiters) passes through unchanged.
    template <class A>
        requires(!std::is_base_of_v<AsyncOperation, std::remove_cvref_t<A>>)
    A&& await_transform(A&& awaitable) {
        return std::forward<A>(awaitable);
    }

private:
    WaitAwaiter awaitShared(std::shared_ptr<const AsyncOperation> op);
};

template <class T>
struct TaskPromise : TaskPromiseBase {
    std::optional<T> value;
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
    Task<void> get_return_object();
    void return_void() noexcept {}
};

}  // namespace detail

template <class T>
class Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            drop();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { drop(); }

    // An empty task (default-constructed or moved from) counts as done.
    bool isDone() const { return !handle_ || handle_.done(); }
    bool failed() const { return handle_ && handle_.done() && handle_.promise().error; }

    // The value, or the task's exception rethrown. Only once done.
    T result() {
        if (!handle_) {
            if constexpr (std::is_void_v<T>) return;
            else return T{};
        }
        auto& p = handle_.promise();
        p.observed = true;
        if (p.error) std::rethrow_exception(p.error);
        if constexpr (!std::is_void_v<T>) return std::move(*p.value);
    }

    // Fire and forget: the task runs on by itself and logs an exception it ends with.
    void detach() { drop(); }

    struct Awaiter {
        Task& task;
        bool await_ready() const noexcept { return task.isDone(); }
        void await_suspend(std::coroutine_handle<> awaiting) noexcept {
            task.handle_.promise().continuation = awaiting;
        }
        T await_resume() { return task.result(); }
    };
    Awaiter operator co_await() & { return Awaiter{*this}; }
    Awaiter operator co_await() && { return Awaiter{*this}; }

private:
    void drop() {
        if (!handle_) return;
        auto& p = handle_.promise();
        if (handle_.done()) {
            if (p.error && !p.observed && !p.cancelled) detail::logUnobservedTaskError(p.error);
            handle_.destroy();
        } else {
            p.continuation = {};
            p.detached = true;
        }
        handle_ = {};
    }

    Handle handle_;
};

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
}  // namespace detail

}  // namespace engine
