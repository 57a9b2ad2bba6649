/*
 * Runs posted jobs on a fixed set of threads that sleep on one condition variable. The mutex
 * guards the queue, the arrival counter and the stop flag, and is free while a job runs, so jobs
 * may post more.
 */
#include "platform/catalog/worker_pool.h"

#include <algorithm>

namespace platform {

// Zero or a negative count still starts one thread.
WorkerPool::WorkerPool(int threads) {
    for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { loop(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        while (!jobs_.empty()) jobs_.pop();
    }
    wake_.notify_all();
    for (auto& thread : threads_) thread.join();
}

void WorkerPool::post(std::function<void()> job, int priority) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push({priority, next_++, std::move(job)});
    }
    wake_.notify_one();
}

void WorkerPool::loop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            // top() is const, but moving out run leaves the heap valid because ordering uses
            // priority and order alone.
            job = std::move(const_cast<Job&>(jobs_.top()).run);
            jobs_.pop();
        }
        // A job must not throw: an exception leaving the thread would end the process.
        job();
    }
}

}  // namespace platform
