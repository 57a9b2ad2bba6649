// The hand-over queue: what several threads push runs on the draining thread, each thread's
// items in push order, none lost, and what a handler pushes waits for the next drain.
#include "online/client/hand_over_queue.h"

#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace ardenfall;

namespace {

TEST(HandOverQueueTest, KeepsEachThreadsOrderAndLosesNothing) {
    HandOverQueue queue;
    constexpr int kThreads = 4, kItems = 2000;
    // Needs no lock: the handlers that fill it all run on the draining thread.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> raisers;
    for (int t = 0; t < kThreads; ++t) {
        raisers.emplace_back([&, t] {
            // t and i are captured by value because the handler may run after the loop has moved
            // on.
            for (int i = 0; i < kItems; ++i) queue.Push([&seen, t, i] { seen[t].push_back(i); });
        });
    }
    const std::thread::id main = std::this_thread::get_id();
    bool offMain = false;
    queue.Push([&] { offMain = std::this_thread::get_id() != main; });
    // The loop waits for 4 * 2000 + 1 = 8001 items, the extra one being the thread check above. A
    // lost item would keep it spinning forever.
    std::size_t run = 0;
    while (run < kThreads * kItems + 1) run += queue.Drain();
    for (std::thread& r : raisers) r.join();
    EXPECT_EQ(queue.Drain(), 0u);
    EXPECT_FALSE(offMain);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kItems)) << t;
        for (int i = 0; i < kItems; ++i) ASSERT_EQ(seen[t][i], i) << t;
    }
}

TEST(HandOverQueueTest, WorkPushedWhileDrainingWaitsAndAFailureStopsNothing) {
    HandOverQueue queue;
    std::vector<int> order;
    queue.Push([&] {
        order.push_back(1);
        // Pushed from inside Drain, so a queue that held a non-recursive lock while running
        // handlers would hang here.
        queue.Push([&] { order.push_back(3); });
    });
    queue.Push([] { throw std::runtime_error("handler failed"); });
    queue.Push([&] { order.push_back(2); });
    // The throwing item counts as run, the nested one does not: 3 now, 1 next time.
    EXPECT_EQ(queue.Drain(), 3u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace
