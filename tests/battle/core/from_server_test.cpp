// The relay-frame cache: first delivery wins, frames out of order all stay, loop-back appends,
// and each command keeps its sender's seat.
#include "battle/core/match/from_server.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/match/match_manager.h"

using namespace ardenfall;

namespace {

// The cache under test is the fixture's own object, separate from the FromServer::instance() that
// the loop-back test uses.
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
    // The second delivery of frame 3 is dropped whole, so "a" stays. Frame 1 then arrives below
    // the maximum and is stored without lowering it from 3.
    cache.CacheOperFromServer(3, {"a"});
    cache.CacheOperFromServer(3, {"b"});
    cache.CacheOperFromServer(1, {});
    EXPECT_EQ(cache.max(), 3);
    EXPECT_EQ(*cache.GetOperFromServer(3), (std::vector<std::string>{"a"}));
    // An empty command list still counts as a delivered frame, unlike the nullopt of a frame never
    // cached. The assertion also guards the dereference that follows.
    ASSERT_TRUE(cache.GetOperFromServer(1).has_value());
    EXPECT_TRUE(cache.GetOperFromServer(1)->empty());  // cached, without commands
    // max() is the highest cached frame and does not promise that the frames below it are present.
    EXPECT_FALSE(cache.IsHas(2));
}

TEST_F(FromServerTest, LoopBackAppendsToACachedFrame) {
    cache.CacheOperFromServer(5, {"a"});
    cache.AppendOperFromServer(5, {"b", "c"});
    // Appending to a frame that isn't cached creates it, which here raises the maximum from 5 to
    // 6.
    cache.AppendOperFromServer(6, {"d"});
    EXPECT_EQ(*cache.GetOperFromServer(5), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(*cache.GetOperFromServer(6), (std::vector<std::string>{"d"}));
    EXPECT_EQ(cache.max(), 6);
    cache.destroy();
    EXPECT_EQ(cache.max(), 0);
    EXPECT_FALSE(cache.IsHas(5));
}

TEST_F(FromServerTest, RepeatedAndReorderedDeliveries) {
    // Each stamped frame holds its texts first and then their seats, paired by index: "c" came
    // from seat 1.
    cache.CacheStampedFrame(3, {{"c"}, {1}});
    cache.CacheStampedFrame(1, {{"a"}, {0}});
    cache.CacheStampedFrame(3, {{"again"}, {0}});  // repeated after a frame-id reset
    EXPECT_FALSE(cache.IsHas(2)) << "the loop waits at the gap";
    EXPECT_EQ(cache.max(), 3);
    cache.CacheStampedFrame(2, {{"b"}, {1}});
    cache.CacheStampedFrame(1, {{"late"}, {1}});
    EXPECT_EQ(cache.max(), 3) << "max never moves back";
    const char* expected[] = {"a", "b", "c"};
    for (int f = 1; f <= 3; ++f) {
        ASSERT_NE(cache.Find(f), nullptr) << f;
        EXPECT_EQ(cache.Find(f)->texts, (std::vector<std::string>{expected[f - 1]})) << f;
    }
    // The seat comes from the first delivery too; the repeat carried seat 0.
    EXPECT_EQ(cache.Find(3)->seats, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(cache.Find(9), nullptr);
}

// Texts that no relay stamped (loop-back, replays) carry no seat, also beside stamped ones.
TEST_F(FromServerTest, EveryTextHasASeat) {
    cache.CacheStampedFrame(4, {{"a", "b"}, {0, 1}});
    cache.AppendOperFromServer(4, {"mine"});
    cache.CacheOperFromServer(5, {"x", "y"});
    EXPECT_EQ(cache.Find(4)->texts, (std::vector<std::string>{"a", "b", "mine"}));
    // Appending extends both lists together, so index 2 is "mine" with the unstamped seat.
    EXPECT_EQ(cache.Find(4)->seats, (std::vector<std::int32_t>{0, 1, kUnstampedSeat}));
    EXPECT_EQ(cache.Find(5)->seats, (std::vector<std::int32_t>{kUnstampedSeat, kUnstampedSeat}));
}

TEST(MatchLoopBackTest, LoopBackCommandsReachTheCacheNotTheService) {
    auto& mm = MatchManager::instance();
    auto& relay = FromServer::instance();
    // The relay instance is shared across the process, so frames left in it could upset the count
    // of two below.
    relay.destroy();
    mm.Reply(true);
    mm.isDebug = true;
    mm.SendFrameData("{\"HandType\":3}");
    // Both commands are expected under the same useFrame, the second added to the first.
    mm.SendFrameData("{\"HandType\":4}");
    ASSERT_TRUE(relay.IsHas(mm.useFrame));
    EXPECT_EQ(relay.GetOperFromServer(mm.useFrame)->size(), 2u);
    mm.isDebug = false;
    relay.destroy();
}

}  // namespace
