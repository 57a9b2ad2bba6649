#pragma once
// The one first-in-first-out hand-over from the multiplayer service's threads to the main
// thread: every call result, room event and relay frame is pushed where the service raised
// it and run when the main thread drains the queue, once per engine frame, in push order.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace ardenfall {

class HandOverQueue {
public:
    // Thread-safe: any thread.
    void Push(std::function<void()> work);
    // Runs everything pushed before the call, in order; what a handler pushes meanwhile waits
    // for the next drain. Main thread only. Returns the number run.
    std::size_t Drain();
    std::size_t Size() const;
    // Forgets what is pending (a new client replaces the old one).
    void Clear();

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> pending_;
    std::deque<std::function<void()>> running_;  // kept between drains so its blocks are reused
};

}  // namespace ardenfall
