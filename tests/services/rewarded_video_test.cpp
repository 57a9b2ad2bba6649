// Rewarded videos over HTTP on the real local ad network: one video at a time, its end
// reported once on the main thread, a close that ends it at once and frees the network's slot,
// and no network at all.
#include "services/ads/http_rewarded_video.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/main_thread.h"
#include "services/ads/rewarded_video.h"
#include "tools/ad_server/ad_server.h"

namespace ardenfall {
namespace {

template <class Done>
bool PumpUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::MainThreadQueue::instance().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class RewardedVideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.setVideoLengthMs(60);
        ASSERT_TRUE(server.start());
        videos = std::make_unique<HttpRewardedVideo>(HttpRewardedVideo::Options{server.url()});
    }
    RewardedVideoPort::AdvCallback Recorder() {
        return [this](std::int32_t state, std::int32_t reward) { ends.push_back({state, reward}); };
    }

    ardenfall_tools::AdServer server{{}};
    std::unique_ptr<HttpRewardedVideo> videos;
    std::vector<std::pair<std::int32_t, std::int32_t>> ends;
};

TEST_F(RewardedVideoTest, OneVideoAtATimeEndsOnceWatched) {
    ASSERT_TRUE(videos->CreateVideo(110, 1, 0, Recorder(), 0, "", 0));
    EXPECT_TRUE(videos->IsVideoPending());
    EXPECT_FALSE(videos->CreateVideo(110, 1, 0, Recorder(), 0, "", 0)) << "a second one while the first plays";
    ASSERT_TRUE(PumpUntil([&] { return !ends.empty(); }));
    EXPECT_EQ(ends, (std::vector<std::pair<std::int32_t, std::int32_t>>{{RewardedVideoPort::kWatched, 1}}));
    EXPECT_FALSE(videos->IsVideoPending());
    // Nothing more comes for it.
    PumpUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(ends.size(), 1u);
}

// The shop's banner and a full-screen advertisement reach the network, which keeps them; they
// leave a video's slot free.
TEST_F(RewardedVideoTest, BannersAndInterstitialsReachTheNetwork) {
    ASSERT_TRUE(videos->ShowBanner(113, 300, 10));
    ASSERT_TRUE(videos->ShowInterstitial(2));
    ASSERT_TRUE(PumpUntil([&] { return server.shown().size() == 2; }));
    // The two requests travel side by side: their order at the network is not kept.
    auto shown = server.shown();
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.kind < b.kind; });
    EXPECT_EQ(shown[0].kind, "banner");
    EXPECT_EQ(shown[0].place, 113);
    EXPECT_EQ(shown[0].mode, 10);
    EXPECT_EQ(shown[1].kind, "interstitial");
    EXPECT_EQ(shown[1].device, "player");
    EXPECT_FALSE(videos->IsVideoPending());
    EXPECT_FALSE(HttpRewardedVideo(HttpRewardedVideo::Options{""}).ShowBanner(2, 50, 0)) << "no network, no banner";
}

TEST_F(RewardedVideoTest, AClosedVideoEndsAtOnceAndFreesTheNetworksSlot) {
    server.setVideoLengthMs(5000);
    ASSERT_TRUE(videos->CreateVideo(110, 1, 0, Recorder(), 0, "", 0));
    // Wait until the network has started it, then leave.
    ASSERT_TRUE(PumpUntil([&] { return server.requests().size() >= 1; }));
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    videos->ForceCloseHisQv(true);
    EXPECT_EQ(ends, (std::vector<std::pair<std::int32_t, std::int32_t>>{{RewardedVideoPort::kFailed, 1}}));
    EXPECT_FALSE(videos->IsVideoPending());
    ASSERT_TRUE(PumpUntil([&] {
        for (const auto& r : server.requests())
            if (r.path.size() > 6 && r.path.substr(r.path.size() - 6) == "/close") return true;
        return false;
    }));
    server.setVideoLengthMs(30);
    ASSERT_TRUE(videos->CreateVideo(110, 1, 0, Recorder(), 0, "", 0));
    ASSERT_TRUE(PumpUntil([&] { return ends.size() == 2; }));
    EXPECT_EQ(ends.back().first, RewardedVideoPort::kWatched) << "the network took a new video";
    EXPECT_EQ(server.videosRewarded(), 1);
}

// The network's answer names a path and a header of the next request: only plain ids and
// tokens, and a bounded length, are taken.
TEST(RewardedVideoAnswers, OnlyAPlainVideoOfBoundedLengthIsTaken) {
    struct Case {
        const char* text;
        bool taken;
        bool playing;
    };
    const Case cases[] = {
        {R"({"status":"playing","video":"v1a","token":"ab12","lengthMs":1500})", true, true},
        {R"({"status":"nofill"})", true, false},
        {R"({"status":"playing","video":"../admin","token":"ab12","lengthMs":1500})", false, false},
        {R"({"status":"playing","video":"v1","token":"a
X-Evil: 1","lengthMs":1500})", false, false},
        {R"({"status":"playing","video":"v1","token":"ab12","lengthMs":-5})", false, false},
        {R"({"status":"playing","video":"v1","token":"ab12","lengthMs":99999999})", false, false},
        {R"({"status":"playing","video":"v1","token":"ab12"})", false, false},
        {R"({"status":3})", false, false},
        {"[1]", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto start = HttpRewardedVideo::ReadVideoAnswer(c.text);
        EXPECT_EQ(start.has_value(), c.taken);
        if (start) {
            EXPECT_EQ(start->playing, c.playing);
        }
    }
    EXPECT_TRUE(HttpRewardedVideo::ReadWatchedAnswer(R"({"video":"v1","status":"completed"})", "v1"));
    EXPECT_FALSE(HttpRewardedVideo::ReadWatchedAnswer(R"({"video":"v2","status":"completed"})", "v1"))
        << "another video's end";
    EXPECT_FALSE(HttpRewardedVideo::ReadWatchedAnswer(R"({"video":"v1","status":"failed"})", "v1"));
}

TEST(RewardedVideoPortTest, WithoutANetworkNoVideoIsAskedFor) {
    bool called = false;
    auto callback = [&](std::int32_t, std::int32_t) { called = true; };
    EXPECT_FALSE(RewardedVideos().CreateVideo(110, 1, 0, callback, 0, "", 0));
    HttpRewardedVideo unset(HttpRewardedVideo::Options{""});
    EXPECT_FALSE(unset.CreateVideo(110, 1, 0, callback, 0, "", 0));
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace ardenfall
