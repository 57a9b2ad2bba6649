// The relay-frame cache: first delivery wins, loop-back appends, and the service thread
// can fill it while the match loop reads it.
#include "battle/core/match/from_server.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/match/match_manager.h"

using namespace ardenfall;

namespace {

class FromServerTest : public ::testing::Test {
protected:
    void SetUp() override { cache.destroy(); }
    void TearDown() override { cache.destroy(); }
    FromServer cache;
};

TEST_F(FromServerTest, FirstDeliveryWinsAndMaxRises) {
    EXPECT_EQ(cache.max(), 0);
    EXPECT_FALSE(cache.IsHas(1));
    EXPECT_FALSE(cache.GetOperFromServer(1).has_value());
    cache.CacheOperFromServer(3, {"a"});
    cache.CacheOperFromServer(3, {"b"});
    cache.CacheOperFromServer(1, {});
    EXPECT_EQ(cache.max(), 3);
    EXPECT_EQ(*cache.GetOperFromServer(3), (std::vector<std::string>{"a"}));
    ASSERT_TRUE(cache.GetOperFromServer(1).has_value());
    EXPECT_TRUE(cache.GetOperFromServer(1)->empty());  // cached, without commands
    EXPECT_FALSE(cache.IsHas(2));
}

TEST_F(FromServerTest, LoopBackAppendsToACachedFrame) {
    cache.CacheOperFromServer(5, {"a"});
    cache.AppendOperFromServer(5, {"b", "c"});
    cache.AppendOperFromServer(6, {"d"});
    EXPECT_EQ(*cache.GetOperFromServer(5), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(*cache.GetOperFromServer(6), (std::vector<std::string>{"d"}));
    EXPECT_EQ(cache.max(), 6);
    cache.destroy();
    EXPECT_EQ(cache.max(), 0);
    EXPECT_FALSE(cache.IsHas(5));
}

// One writer (the service's thread), one reader (the loop): every frame arrives whole
// and in place, and max never runs ahead of what is readable.
TEST_F(FromServerTest, WriterThreadAndReaderAgree) {
    constexpr int kFrames = 5000;
    std::thread writer([this] {
        for (int f = 1; f <= kFrames; ++f) cache.CacheOperFromServer(f, {std::to_string(f), "x"});
    });
    int next = 1;
    while (next <= kFrames) {
        const int top = cache.max();
        for (; next <= top; ++next) {
            auto texts = cache.GetOperFromServer(next);
            ASSERT_TRUE(texts.has_value()) << next;
            ASSERT_EQ(texts->size(), 2u);
            ASSERT_EQ((*texts)[0], std::to_string(next));
        }
        std::this_thread::yield();
    }
    writer.join();
}

TEST(MatchLoopBackTest, LoopBackCommandsReachTheCacheNotTheService) {
    auto& mm = MatchManager::instance();
    auto& relay = FromServer::instance();
    relay.destroy();
    mm.Reply(true);
    mm.isDebug = true;
    mm.SendFrameData("{\"HandType\":3}");
    mm.SendFrameData("{\"HandType\":4}");
    ASSERT_TRUE(relay.IsHas(mm.useFrame));
    EXPECT_EQ(relay.GetOperFromServer(mm.useFrame)->size(), 2u);
    mm.isDebug = false;
    relay.destroy();
}

}  // namespace
