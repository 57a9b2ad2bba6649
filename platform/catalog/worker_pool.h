#pragma once
// A few threads running jobs by priority (higher first, then in order of arrival). The
// destructor finishes the running jobs and drops the queued ones.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace platform {

class WorkerPool {
public:
    explicit WorkerPool(int threads);
    ~WorkerPool();
    void post(std::function<void()> job, int priority = 0);

private:
    struct Job {
        int priority;
        std::uint64_t order;
        std::function<void()> run;
        bool operator<(const Job& other) const {
            return priority != other.priority ? priority < other.priority : order > other.order;
        }
    };
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::priority_queue<Job> jobs_;
    std::uint64_t next_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace platform
