#include "engine/core/main_thread.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(MainThreadQueue, RunsPostedWorkInOrderOnDrain) {
    engine::MainThreadQueue queue;
    std::vector<int> seen;
    queue.post([&] { seen.push_back(1); });
    queue.post([&] { seen.push_back(2); });
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(queue.drain(), 2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_TRUE(queue.empty());
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsForNextDrain) {
    engine::MainThreadQueue queue;
    int runs = 0;
    queue.post([&] {
        ++runs;
        queue.post([&] { ++runs; });
    });
    EXPECT_EQ(queue.drain(), 1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue.drain(), 1);
    EXPECT_EQ(runs, 2);
}

TEST(MainThreadQueue, FailingWorkDoesNotStopTheRest) {
    engine::MainThreadQueue queue;
    bool later = false;
    queue.post([] { throw std::runtime_error("boom"); });
    queue.post([&] { later = true; });
    queue.drain();
    EXPECT_TRUE(later);
}

TEST(MainThreadQueue, AcceptsPostsFromManyThreads) {
    engine::MainThreadQueue queue;
    std::atomic<int> runs = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) queue.post([&] { ++runs; });
        });
    for (auto& t : threads) t.join();
    queue.drain();
    EXPECT_EQ(runs.load(), 8000);
}

}  // namespace
