// Ads end to end against our host stand-in over the loopback link: a rewarded video asked
// through the rewarded-video port plays at the stand-in and its result pays once; a refusal,
// a lost result and a duplicated result; a banner parked and closed with an interstitial.
// The game's own wiring is started once and checked to route the ports to the controller.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/root/game_wiring.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "platform/settings/settings.h"
#include "services/ads/advertisement.h"
#include "services/ads/advertisement_manager.h"
#include "services/ads/combin_qv_manager.h"
#include "services/ads/host_ads.h"
#include "services/ads/rewarded_video.h"
#include "services/host_link.h"
#include "services/publisher_port.h"
#include "services/qv_callback.h"
#include "services/user_data.h"
#include "startup/game_settings.h"
#include "tools/host_standin/host_standin.h"

using namespace ardenfall;
using ardenfall_tools::HostStandin;

namespace {

constexpr const char* kToken = "pairing-token-of-the-ads-test";

class AdsAtTheHost : public testing::Test {
protected:
    void SetUp() override {
        engine::ResetAll();
        QvCallback::Reset();
        UserData::Reset();
        world.makeCurrent();
        HostStandin::Options o;
        o.pairingToken = kToken;
        o.log = [](const std::string&) {};
        standin = std::make_unique<HostStandin>(o);
        ASSERT_TRUE(standin->start());
        HostStandin::AdOptions ads;
        // The delay leaves a stretch in which a video is shown but not yet settled, which the
        // pending checks rely on.
        ads.resultDelayMs = 150;
        // Fixed so that tests can name ads exactly: the first one shown is 41, the next 42.
        ads.firstGroupId = 41;
        standin->setAdOptions(ads);
        platform::Settings settings;
        settings.host.mode = "channel-sdk";
        settings.host.address = standin->address();
        settings.host.callTimeoutMs = 1000;
        settings.host.pairingToken = platform::Secret(kToken);
        ASSERT_NE(HostLink::Install(settings), nullptr);
        // These are statics and outlive the fixture, so TearDown puts back "Linux" and an empty
        // channel.
        QvCallback::platform = "Android";
        QvCallback::Channel = "vivo";
        QvCallback::CreateQvAdvBg();
        ASSERT_NE(advertisement::instance, nullptr);
        InstallRewardedVideoPort(&videos);
    }
    void TearDown() override {
        InstallRewardedVideoPort(nullptr);
        HostLink::Uninstall();
        standin.reset();
        engine::ResetAll();
        QvCallback::platform = "Linux";
        QvCallback::Channel = "";
        QvCallback::Reset();
        UserData::Reset();
    }
    // Frames of the game (its host messages dispatched as the bridge does) until `done` or
    // `ms` of wall time.
    template <class F>
    bool FramesUntil(F&& done, int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            // Messages are dispatched before the step and `done` is asked last, so a result that
            // has arrived is seen in the same pass.
            QvCallback::DispatchHostMessages();
            // Each pass adds 0.01 s of world time and then sleeps at least 10 ms, so world time
            // does not run ahead of the wall clock: 0.6 s of it takes 60 passes, or roughly 600 ms
            // and more.
            world.step(0.01f);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The condition is not asked again after the deadline, and with `ms` at 0 no frame runs at
        // all.
        return false;
    }
    void FramesFor(int ms) {
        // The condition never holds, so the full span is played. Tests use it to show that nothing
        // further arrives.
        FramesUntil([] { return false; }, ms);
    }
    std::vector<nlohmann::json> ArgsOf(const std::string& method) const {
        std::vector<nlohmann::json> out;
        for (const auto& c : standin->calls())
            if (c.method == method) out.push_back(c.args);
        return out;
    }
    RewardedVideoPort::AdvCallback Record() {
        // Appends and never overwrites, so a second callback shows up as an extra entry. Tests
        // that make several requests clear `results` between them.
        return [this](std::int32_t state, std::int32_t reward) { results.emplace_back(state, reward); };
    }

    // Declared first and so destroyed last, after the members below it.
    engine::World world;
    std::unique_ptr<HostStandin> standin;
    HostRewardedVideo videos;
    std::vector<std::pair<int, int>> results;
};

TEST_F(AdsAtTheHost, ARewardedVideoPlaysAtTheHostAndPaysOnce) {
    standin->setAdFault(HostStandin::AdFault::Duplicate);
    ASSERT_TRUE(RewardedVideos().CreateVideo(30, 25, 10, Record(), 0, "", 0));
    EXPECT_TRUE(RewardedVideos().IsVideoPending());
    // The refused request must leave no trace at the host either: the single ShowAdv checked below
    // belongs to video 30.
    EXPECT_FALSE(RewardedVideos().CreateVideo(31, 25, 10, Record(), 0, "", 0)) << "one video at a time";
    ASSERT_TRUE(FramesUntil([&] { return !results.empty(); }, 3000));
    // State 3 with the reward of 25 handed to CreateVideo.
    EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{3, 25}}));
    const auto shows = ArgsOf("ShowAdv");
    ASSERT_EQ(shows.size(), 1u);
    // Compared as a whole array, so order, length and types all count. Element 0 is the show id
    // and element 3 the place, which other tests read by index.
    EXPECT_EQ(shows[0], nlohmann::json::parse(R"([30, 2, 0, 5, "", -1, -1, -1, 10, "0#0#0#0"])"));
    // The stand-in repeats its result; the game has settled the video and pays nothing more.
    FramesFor(400);
    EXPECT_EQ(results.size(), 1u);
    const auto sent = standin->adMessages();
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, std::string>>{{"DoQvCallBack", "0#41#0#1"},
                                                                       {"DoQvCallBack", "0#41#0#1"}}));
    // Two results, but one close for ad 41.
    EXPECT_EQ(ArgsOf("CloseAdv"), (std::vector<nlohmann::json>{nlohmann::json::parse("[41, 3]")}));
    EXPECT_FALSE(RewardedVideos().IsVideoPending());
}

TEST_F(AdsAtTheHost, RefusedFailedAndLostResults) {
    struct Case {
        const char* what;
        HostStandin::AdFault fault;
        float timeoutSeconds;
        int withinMs;  // the callback comes within
        // Whether a CloseAdv is expected. A refused show opened nothing at the host, so there is
        // nothing to close.
        bool closesAtHost;
    };
    // With 120 s the time-out cannot be what answers the first two cases within their limits; only
    // the dropped result gets a short one, 0.6 s against a limit of 3 s.
    const std::vector<Case> cases = {
        {"the host refuses the video (-1)", HostStandin::AdFault::Refuse, 120, 300, false},
        {"the host reports a failure", HostStandin::AdFault::FlagFail, 120, 2000, true},
        {"the result is dropped: the slot's time-out", HostStandin::AdFault::Drop, 0.6f, 3000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        results.clear();
        standin->setAdFault(c.fault);
        advertisement::VideoResultTimeoutSeconds = c.timeoutSeconds;
        const std::size_t closesBefore = ArgsOf("CloseAdv").size();
        ASSERT_TRUE(RewardedVideos().CreateVideo(30, 1, 10, Record(), 0, "", 0));
        ASSERT_TRUE(FramesUntil([&] { return !results.empty(); }, c.withinMs));
        // The reward asked for comes back on failure too, here 1, so a caller has to go by the
        // state and not by the amount.
        EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{-1, 1}}));
        EXPECT_EQ(ArgsOf("CloseAdv").size() - closesBefore, c.closesAtHost ? 1u : 0u);
        EXPECT_FALSE(RewardedVideos().IsVideoPending()) << "the next video can be asked for";
    }
    // A static setting: left at 0.6 s it would cut short videos in tests that run later in this
    // process.
    advertisement::VideoResultTimeoutSeconds = 120;
}

TEST_F(AdsAtTheHost, ABannerIsParkedAndGoesWithAnInterstitial) {
    std::vector<std::pair<int, int>> bannerResults;
    // Place 99 is not kept: the banner is parked at place 8, which is also what the host is told.
    CombinQvManager::CreateCombinQv(143, 3, 99, 0, 0, "", [&](std::int32_t s, std::int32_t r) {
        bannerResults.emplace_back(s, r);
    }, 0, 0, true, true);
    advertisement* ctrl = advertisement::instance;
    ASSERT_TRUE(ctrl->BannerCombin);
    EXPECT_EQ(ctrl->BannerCombin->Placeid, 8);
    // The host has to have taken the banner before the interstitials are asked for, so that it is
    // ad 41 and they come after it.
    ASSERT_TRUE(FramesUntil([&] { return ctrl->BannerCombin->QvState == 2; }, 1000));
    EXPECT_EQ(Publisher().BannerShowId(), 143);
    // Two interstitials in one frame: the second is dropped, and never called back.
    for (int showId : {5, 6}) {
        // Both requests carry the same recorder, so a callback from the dropped one would appear
        // as a second entry in `results`. No reward is set, which is why the pair below ends in 0.
        PublisherPort::CombinQv qv;
        qv.showId = showId;
        qv.showType = 1;
        qv.place = 5;
        qv.callback = Record();
        Publisher().CreateCombinQv(qv);
    }
    ASSERT_TRUE(FramesUntil([&] { return !results.empty(); }, 3000));
    // Further frames after the first result, in which a late callback would still be caught.
    FramesFor(300);
    EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{3, 0}}));
    EXPECT_TRUE(bannerResults.empty()) << "the banner goes without its callback";
    EXPECT_EQ(Publisher().BannerShowId(), -1);
    const auto shows = ArgsOf("ShowAdv");
    // One show for the banner and one for the first interstitial; the second never reached the
    // host.
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(shows[0][3], 8) << "the banner's place as parked";
    // The interstitial, ad 42, is closed first and the banner, ad 41, after it.
    EXPECT_EQ(ArgsOf("CloseAdv"), (std::vector<nlohmann::json>{nlohmann::json::parse("[42, 3]"),
                                                                 nlohmann::json::parse("[41, 3]")}));
    EXPECT_TRUE(standin->openAds().empty());
}

// The rewarded-video port promises its caller an answer: a forced close of the pending video
// tells it -1 (the controller itself calls nobody back), and a host that offers no ads refuses
// the request at once, with no callback.
TEST_F(AdsAtTheHost, TheVideoPortAnswersForcedClosesAndRefusals) {
    // With the host's result dropped, the -1 below can only come from the forced close.
    standin->setAdFault(HostStandin::AdFault::Drop);
    ASSERT_TRUE(RewardedVideos().CreateVideo(30, 4, 10, Record(), 0, "", 0));
    // Waits until the host has the show, so that the close has an ad to end there.
    ASSERT_TRUE(FramesUntil([&] { return !ArgsOf("ShowAdv").empty(); }, 1000));
    RewardedVideos().ForceCloseHisQv(true);
    // No frame runs between the close and this check: the callback comes from within
    // ForceCloseHisQv.
    EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{-1, 4}}));
    EXPECT_EQ(ArgsOf("CloseAdv"), (std::vector<nlohmann::json>{nlohmann::json::parse("[41, 3]")}));
    FramesFor(200);
    EXPECT_EQ(results.size(), 1u);

    HostStandin::AdOptions off;
    off.supported = 0;
    standin->setAdOptions(off);
    results.clear();
    // The refusal is the return value itself. A caller that gets false must not wait for the
    // callback.
    EXPECT_FALSE(RewardedVideos().CreateVideo(31, 4, 10, Record(), 0, "", 0));
    FramesFor(200);
    EXPECT_TRUE(results.empty());
    // Still the one show from the first half of the test.
    EXPECT_EQ(ArgsOf("ShowAdv").size(), 1u);
}

// The game's own wiring: the settings of a linked host give the rewarded-video port and the
// publisher port to the ad controller, and the main menu's control word comes from the host.
TEST_F(AdsAtTheHost, TheGameWiresItsPortsToTheController) {
    // Takes out the fixture's port, so the one found after ApplySettings is not `videos`.
    InstallRewardedVideoPort(nullptr);
    HostStandin::AdOptions ads;
    ads.resultDelayMs = 100;
    ads.controlWord = 1234567;
    ads.firstGroupId = 41;
    standin->setAdOptions(ads);
    const auto dir = std::filesystem::temp_directory_path() / ("ardenfall-ads-wiring-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "assets");
    platform::Settings settings;
    settings.paths.assetsDir = (dir / "assets").string();
    settings.paths.dataDir = (dir / "data").string();
    settings.host.mode = "channel-sdk";
    settings.host.address = standin->address();
    settings.host.pairingToken = platform::Secret(kToken);
    settings.ads.videoResultTimeoutMs = 45000;
    settings.ads.defaultAdID = "placement-banner";
    settings.ads.defaultRewardedAdID = "placement-video";
    auto applied = ApplySettings(settings);
    ASSERT_TRUE(applied.ok()) << applied.error();
    EXPECT_EQ(Advertisements::AdvertisementManager::defaultAdID, "placement-banner");
    EXPECT_EQ(Advertisements::AdvertisementManager::defaultRewardedAdID, "placement-video");
    // Casting the pointer gives null on a port of another type, where casting the reference would
    // throw.
    EXPECT_NE(dynamic_cast<HostRewardedVideo*>(&RewardedVideos()), nullptr);
    EXPECT_NE(dynamic_cast<AdPublisherPort*>(&Publisher()), nullptr);
    // The setting is in milliseconds and the controller's value in seconds: 45000 becomes 45.
    EXPECT_EQ(advertisement::VideoResultTimeoutSeconds, 45.0f);
    // The word is in place when the call returns; no frame has to run for it.
    QvCallback::GetQvControlPara();
    EXPECT_EQ(QvCallback::QvControlPara, 1234567);
    Publisher().CreateVideo(77, 0, 10);
    ASSERT_TRUE(FramesUntil([&] { return !ArgsOf("ShowAdv").empty(); }, 1000));
    EXPECT_EQ(ArgsOf("ShowAdv")[0][0], 77);
    results.clear();
    // The publisher's CreateVideo took no callback, so the end of video 77 is read from the
    // controller's slot. It must be empty before the next request, as one video runs at a time.
    ASSERT_TRUE(FramesUntil([&] { return !advertisement::instance->VideoCombin; }, 2000));
    ASSERT_TRUE(RewardedVideos().CreateVideo(30, 9, 10, Record(), 0, "", 0));
    ASSERT_TRUE(FramesUntil([&] { return !results.empty(); }, 2000));
    EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{3, 9}}));
    // Applies settings without the host while the paths still point at the directory, and only
    // then deletes it.
    platform::Settings none;
    none.paths = settings.paths;
    ASSERT_TRUE(ApplySettings(none).ok());
    std::filesystem::remove_all(dir);
}

}  // namespace
