// The gem shop's gems-for-a-video button against our host stand-in: ten gems for a watched
// video, nothing for a failed one, a second tap dropped while the first plays, and the label's
// cool-down; then the hour gift's free-video countdown over a set clock.
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "platform/settings/settings.h"
#include "progress/gem_controller.h"
#include "progress/screens/ad_reward_panels.h"
#include "progress/screens/watch_video.h"
#include "services/ads/advertisement.h"
#include "services/ads/host_ads.h"
#include "services/ads/rewarded_video.h"
#include "services/host_link.h"
#include "services/qv_callback.h"
#include "tests/progress/shop_fixture.h"
#include "tools/host_standin/host_standin.h"

namespace {

using namespace ardenfall;
using ardenfall_tools::HostStandin;

class VideoGems : public shop_test::ShopStores {
protected:
    void SetUp() override {
        ShopStores::SetUp();
        QvCallback::Reset();
        world.makeCurrent();
        HostStandin::Options o;
        o.pairingToken = "pairing-token-of-the-video-gems";
        o.log = [](const std::string&) {};
        standin = std::make_unique<HostStandin>(o);
        ASSERT_TRUE(standin->start());
        HostStandin::AdOptions ads;
        // Keeps the first video playing for a moment, so that the second tap really meets a busy
        // slot.
        ads.resultDelayMs = 100;
        standin->setAdOptions(ads);
        platform::Settings settings;
        settings.host.mode = "channel-sdk";
        settings.host.address = standin->address();
        settings.host.callTimeoutMs = 1000;
        settings.host.pairingToken = platform::Secret(o.pairingToken);
        ASSERT_NE(HostLink::Install(settings), nullptr);
        QvCallback::platform = "Android";
        QvCallback::Channel = "vivo";
        QvCallback::CreateQvAdvBg();
        InstallRewardedVideoPort(&videos);
        // The clock reads this fixture's own member, so TearDown has to remove it before the
        // fixture is destroyed.
        WatchVideo::clock = [this] { return now; };
        WatchVideo::Reset();
    }
    void TearDown() override {
        WatchVideo::clock = nullptr;
        WatchVideo::Reset();
        InstallRewardedVideoPort(nullptr);
        HostLink::Uninstall();
        standin.reset();
        QvCallback::platform = "Linux";
        QvCallback::Channel = "";
        QvCallback::Reset();
        ShopStores::TearDown();
    }
    // Frames with the host's messages dispatched, until `done` or 3 s of wall time.
    template <class F>
    bool FramesUntil(F&& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < end) {
            QvCallback::DispatchHostMessages();
            world.step(0.01f);
            // Asked after the dispatch and the step, so a result delivered in this pass ends the
            // wait at once. Running out of time returns false, which fails the caller's ASSERT.
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Seconds on the test clock. Neither the world's steps nor the sleeps move it.
    double now = 1000.0;
    engine::World world;
    std::unique_ptr<HostStandin> standin;
    HostRewardedVideo videos;
    // Called directly and never added to the world.
    WatchVideo button;
};

TEST_F(VideoGems, AWatchedVideoPaysTenGemsAndStartsTheCoolDown) {
    // Right after start-up the last video counts as 200 s ago.
    EXPECT_TRUE(WatchVideo::CandoClaim());
    EXPECT_EQ(WatchVideo::LabelText(), "Watch An Ad To Earn Gems");
    const std::int32_t before = GemController::Gems();
    button.WatchAdToEarnGems();
    // Without a video pending, the second tap below would prove nothing about dropping taps.
    ASSERT_TRUE(RewardedVideos().IsVideoPending());
    button.WatchAdToEarnGems();  // the slot drops a second tap while the first plays
    ASSERT_TRUE(FramesUntil([] { return !RewardedVideos().IsVideoPending(); }));
    EXPECT_EQ(GemController::Gems(), before + 10);
    EXPECT_EQ(QvCallback::lastAnaData, (std::array<std::int32_t, 4>{3, 172, 11, 0}));
    int shows = 0;
    // Each matching call adds one; the dropped tap must not have reached the host either.
    for (const auto& c : standin->calls()) shows += c.method == "ShowAdv";
    EXPECT_EQ(shows, 1);

    struct Row {
        double after;
        bool ready;
        const char* label;
    };
    // Whole elapsed seconds are taken from 25: after 10.5 s that is 25 - 10 = 15. At 25.9 s the
    // label already reads 00:00, but the button is ready only at 26.
    const Row rows[] = {{0.0, false, "Next ad available in 00:25"},
                        {10.5, false, "Next ad available in 00:15"},
                        {25.9, false, "Next ad available in 00:00"},
                        {26.0, true, "Watch An Ad To Earn Gems"}};
    const double paidAt = now;
    for (const Row& r : rows) {
        now = paidAt + r.after;
        EXPECT_EQ(WatchVideo::CandoClaim(), r.ready) << r.after;
        EXPECT_EQ(WatchVideo::LabelText(), r.label) << r.after;
    }
    // While cooling down a tap only sounds the error: nothing is asked of the host.
    now = paidAt + 5;
    button.WatchAdToEarnGems();
    // An accepted tap makes a video pending at once, as the first one did, so no waiting is needed
    // to see that this one was refused.
    EXPECT_FALSE(RewardedVideos().IsVideoPending());
}

TEST_F(VideoGems, AFailedVideoGivesNothingAndKeepsTheButtonReady) {
    // Set before the tap, as it has to apply to the video that the tap starts.
    standin->setAdFault(HostStandin::AdFault::FlagFail);
    const std::int32_t before = GemController::Gems();
    button.WatchAdToEarnGems();
    ASSERT_TRUE(FramesUntil([] { return !RewardedVideos().IsVideoPending(); }));
    EXPECT_EQ(GemController::Gems(), before);
    // Differs from the watched video's record only in the third number, 10 against 11.
    EXPECT_EQ(QvCallback::lastAnaData, (std::array<std::int32_t, 4>{3, 172, 10, 0}));
    // The test clock has not moved since the tap, so a cool-down started by the failed video would
    // show here.
    EXPECT_TRUE(WatchVideo::CandoClaim());
}

TEST_F(VideoGems, FormatTimeAndTheFreeVideoCountdown) {
    // The pairs 599 and 600 cover the step from a padded minute to a two-digit one.
    const std::vector<std::pair<int, std::string>> times = {{25, "00:25"}, {0, "00:00"}, {61, "01:01"},
                                                            {599, "09:59"}, {600, "10:00"}, {3599, "59:59"}};
    for (const auto& [s, text] : times) EXPECT_EQ(WatchVideo::FormatTime(s), text) << s;

    std::int64_t clock = 1'000'000;
    // This window has a clock of its own, apart from the button's. It refers to a local, so it is
    // removed at the end of the test.
    AdWatchWindow::now = [&clock] { return clock; };
    struct Row {
        std::int64_t sinceStart;
        std::int32_t watched;
        const char* shown;
    };
    // With few videos watched the window is 8 h: 2 h in, 6 h are left. After six videos it is 12
    // h, leaving 10. The first row is 9 h in, past the 8, so it counts towards 12 and shows 3.
    const Row rows[] = {{9 * 3600, 0, "03:00:00"}, {2 * 3600, 3, "06:00:00"}, {2 * 3600, 6, "10:00:00"}};
    for (const Row& r : rows) {
        AdWatchWindow::Restart(clock - r.sinceStart);
        // The steps are dated 100 seconds back, which lies inside the window of each row.
        for (int i = 0; i < r.watched; ++i) AdWatchWindow::StepTaken(clock - 100);
        EXPECT_EQ(ShowFreeVideoTime::CountdownText(), r.shown) << r.sinceStart << " " << r.watched;
    }
    // A window older than 12 h starts again: the full 8 h are left.
    AdWatchWindow::Restart(clock - 13 * 3600);
    EXPECT_EQ(ShowFreeVideoTime::CountdownText(), "08:00:00");
    AdWatchWindow::now = nullptr;
    AdWatchWindow::Reset();
}

}  // namespace
