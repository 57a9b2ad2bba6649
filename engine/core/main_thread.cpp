/*
 * Collects callables under a mutex and runs them in posting order on whichever thread drains, with
 * the lock released meanwhile.
 */
#include "engine/core/main_thread.h"

#include <exception>

#include "engine/core/log.h"

namespace engine {

MainThreadQueue& MainThreadQueue::instance() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

int MainThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties pending_ under the lock, so running work can call post() without
        // deadlock; its items wait for the next batch.
        batch.swap(pending_);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            logger("engine")->error("main-thread work failed: {}", e.what());
        }
    }
    return static_cast<int>(batch.size());
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

}  // namespace engine
