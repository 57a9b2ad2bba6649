#pragma once
// Work handed from worker threads (file loads, web replies, socket messages) to the
// main thread. The engine drains the queue once per frame, before the frame calls,
// so completions always run on the main thread in the order they were posted.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    // The queue the engine's frame loop drains.
    static MainThreadQueue& instance();

    // Thread-safe: may be called from any thread.
    void post(std::function<void()> work);

    // Runs everything posted so far (work posted while draining waits for the next drain).
    // Returns the number of items run. Main thread only.
    int drain();

    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine
