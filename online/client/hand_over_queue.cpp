/*
 * Work is queued under the lock but run outside it: Drain swaps the pending deque with the empty
 * running one and releases the mutex, so a handler can call Push, Size or Clear without
 * deadlocking.
 */
#include "online/client/hand_over_queue.h"

#include <exception>
#include <utility>

#include "engine/core/log.h"

namespace ardenfall {

void HandOverQueue::Push(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

std::size_t HandOverQueue::Drain() {
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return 0;
        running_.swap(pending_);
    }
    const std::size_t count = running_.size();
    while (!running_.empty()) {
        // Moved out and popped before the call, so a handler that throws is already off the deque.
        std::function<void()> work = std::move(running_.front());
        running_.pop_front();
        // One handler's failure must not lose the events behind it.
        try {
            work();
        } catch (const std::exception& e) {
            engine::logger("online")->error("multiplayer event handler failed: {}", e.what());
        }
    }
    return count;
}

std::size_t HandOverQueue::Size() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void HandOverQueue::Clear() {
    std::lock_guard lock(mutex_);
    pending_.clear();
}

}  // namespace ardenfall
