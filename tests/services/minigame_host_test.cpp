// The WeChat mini-game host played by our stand-in in its mini-game mode, over the real
// loopback link the "mini-game" setting installs: ad results as "ClaimAdv", purchase results
// as "ClaimPurchase", the open id, the login data and the host's state messages, all
// dispatched to "JSCall" by the game's frames.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/settings/settings.h"
#include "services/ads/advertisement.h"
#include "services/ads/combin_qv_manager.h"
#include "services/host_link.h"
#include "tests/services/publisher_fixture.h"
#include "tests/support/log_capture.h"
#include "engine/core/log.h"
#include "tools/host_standin/host_standin.h"

using namespace ardenfall;
using ardenfall_tools::HostStandin;

namespace {

constexpr const char* kToken = "pairing-token-of-the-mini-game-test";

class MiniGameHost : public services_test::PublisherLayer {
protected:
    void SetUp() override {
        PublisherLayer::SetUp();
        HostStandin::Options o;
        o.pairingToken = kToken;
        o.miniGame = true;
        o.log = [](const std::string&) {};
        standin = std::make_unique<HostStandin>(o);
        ASSERT_TRUE(standin->start());
        HostStandin::AdOptions ads;
        ads.resultDelayMs = 100;
        ads.firstGroupId = 17;
        standin->setAdOptions(ads);
        platform::Settings settings;
        settings.host.mode = "mini-game";
        settings.host.address = standin->address();
        settings.host.callTimeoutMs = 1000;
        settings.host.pairingToken = platform::Secret(kToken);
        ASSERT_NE(HostLink::Install(settings), nullptr);
        QvCallback::platform = "WebGL";
        QvCallback::Channel = "wx";
        QvCallback::CreateQvAdvBg();
        ASSERT_NE(advertisement::instance, nullptr);
        // The game's frames open the link themselves: nothing calls a mini-game host.
        ASSERT_TRUE(FramesUntil([&] { return standin->pairedConnections() == 1; }));
    }
    void TearDown() override {
        HostLink::Uninstall();
        standin.reset();
        PublisherLayer::TearDown();
    }

    // A rewarded video the host has started playing: the host's glue hands its group id to the
    // waiting slot (this build has no outgoing mini-game call to do it).
    int PlayVideo(int reward) {
        const auto shown = standin->answer("ShowAdv", nlohmann::json::parse(R"([30, 2, 0, 5, "", -1, -1, -1, 10, "0#0#0#0"])"));
        EXPECT_TRUE(shown.ok) << shown.error;
        WaitingVideo(shown.value.get<int>(), reward);
        return shown.value.get<int>();
    }
    void WaitingVideo(int groupId, int reward) {
        auto video = std::make_unique<CombinQvManager>();
        video->QvShowtype = 2;
        video->Showid = 30;
        video->Rewardnum = reward;
        video->QvState = 2;
        video->Callback = [this](std::int32_t state, std::int32_t r) { results.emplace_back(state, r); };
        CombinQvManager::SaveAdvGroupSerialid(video.get(), groupId);
        advertisement::instance->VideoCombin = std::move(video);
    }
    void FramesFor(int ms) { FramesUntil([] { return false; }, ms); }

    std::unique_ptr<HostStandin> standin;
    std::vector<std::pair<int, int>> results;
};

TEST_F(MiniGameHost, ARewardedVideoPaysOnceThroughClaimAdv) {
    standin->setAdFault(HostStandin::AdFault::Duplicate);
    const int id = PlayVideo(25);
    EXPECT_EQ(id, 17);
    ASSERT_TRUE(FramesUntil([&] { return !results.empty(); }));
    FramesFor(300);
    EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{3, 25}}));
    EXPECT_EQ(standin->adMessages(),
              (std::vector<std::pair<std::string, std::string>>{{"ClaimAdv", "17#1"}, {"ClaimAdv", "17#1"}}))
        << "the result goes as the mini-game host's message, twice under the fault";
    EXPECT_EQ(advertisement::instance->VideoCombin, nullptr);
}

// What the host's "ClaimAdv" text does to a video waiting under group 17.
TEST_F(MiniGameHost, AdResultTexts) {
    struct Case {
        const char* text;
        bool settles;
        std::pair<int, int> result;
    };
    const Case cases[] = {
        {"17#1", true, {3, 4}},
        {"17", true, {-1, 4}},  // one field: flag -2, a failure
        {"17#-1", true, {-1, 4}},
        {"17#0", false, {}},  // no result yet
        {"18#1", false, {}},  // another group
        {"x#1", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        results.clear();
        WaitingVideo(17, 4);
        ASSERT_TRUE(standin->sendMiniGame("ClaimAdv", c.text));
        if (c.settles) {
            ASSERT_TRUE(FramesUntil([&] { return !results.empty(); }));
            EXPECT_EQ(results, (std::vector<std::pair<int, int>>{c.result}));
        } else {
            FramesFor(150);
            EXPECT_TRUE(results.empty());
            ASSERT_NE(advertisement::instance->VideoCombin, nullptr);
            EXPECT_EQ(advertisement::instance->VideoCombin->QvState, 2);
            advertisement::instance->VideoCombin.reset();
        }
    }
}

// The open id is a credential: it reaches the sealed store, not the clear record nor a log line.
TEST_F(MiniGameHost, TheOpenIdLandsSealedAndNeverInALog) {
    const std::string openid = "oWx-secret-4711";
    // Every line of the loggers the host's messages pass through, from now on.
    auto ring = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256);
    ring->set_level(spdlog::level::trace);
    std::vector<std::shared_ptr<spdlog::logger>> loggers;
    for (const char* name : {"services", "settings", "userdata", "publisher", "capture"}) {
        loggers.push_back(engine::logger(name));
        loggers.back()->sinks().push_back(ring);
        loggers.back()->set_level(spdlog::level::trace);
    }
    test::LogCapture();
    ASSERT_TRUE(standin->sendMiniGame("ClaimWxOpenid", openid));
    ASSERT_TRUE(FramesUntil([&] { return UserData::wxOpenid == openid; }));
    const std::string login = "0#x#Ann#y##q=secret-query";
    ASSERT_TRUE(standin->sendMiniGame("ClaimOpenid", login));
    ASSERT_TRUE(FramesUntil([&] { return UserData::Username == "Ann"; }));
    EXPECT_EQ(UserData::Wxquery, "q=secret-query");
    EXPECT_EQ(sealed->getString("qvcall.wxOpenid"), openid);
    EXPECT_EQ(prefs->getString(UserData::qvcallkey).find(openid), std::string::npos);
    for (const std::string& line : ring->last_formatted()) {
        EXPECT_EQ(line.find(openid), std::string::npos) << line;
        EXPECT_EQ(line.find(login), std::string::npos) << line;
    }
    EXPECT_GT(ring->last_formatted().size(), 0u) << "the messages' own log lines were seen";
    for (auto& l : loggers) l->sinks().pop_back();
    Restart();
    EXPECT_EQ(UserData::wxOpenid, openid);
}

// The host's state, screenshot and pay messages, and a purchase its payment screen settled.
TEST_F(MiniGameHost, StateScreenshotAndPurchaseMessages) {
    struct Case {
        const char* arg;
        int state;
    };
    JSCall::_WxState = 0;
    for (const Case c : {Case{"1", 1}, {"2", 2}, {"x", 2}, {"", 2}, {"7", 7}}) {
        SCOPED_TRACE(c.arg);
        ASSERT_TRUE(standin->sendMiniGame("UpdateWxState", c.arg));
        ASSERT_TRUE(standin->sendMiniGame("ClaimScreenshot", "1"));  // a marker after it
        QvCallback::screenshotState = 0;
        ASSERT_TRUE(FramesUntil([] { return QvCallback::screenshotState == 1; }));
        EXPECT_EQ(JSCall::WxState(), c.state);
    }
    ASSERT_TRUE(standin->sendMiniGame("ClaimScreenshot", "-5"));
    ASSERT_TRUE(FramesUntil([] { return QvCallback::screenshotState == -1; }));

    // The desk's result "order#5#1" goes to the game as "5#1".
    standin->purchases().purchase(5, "6");
    ASSERT_TRUE(FramesUntil([&] { return !granted.empty(); }));
    EXPECT_EQ(granted, std::vector<std::int32_t>{5});
    EXPECT_EQ(standin->purchases().sent().size(), 1u);
    standin->purchases().setFault(ardenfall_tools::PurchaseDesk::Fault::FewFields);
    standin->purchases().purchase(7, "0.1");
    FramesFor(150);
    EXPECT_EQ(granted.size(), 1u) << "a result without its state delivers nothing";

    QvCallback::MonitorIOSPay();
    ASSERT_TRUE(QvCallback::IsPurchaseing);
    ASSERT_TRUE(standin->sendMiniGame("SendToIosPayMsg", "-1"));
    ASSERT_TRUE(FramesUntil([] { return !QvCallback::IsPurchaseing; }));
}

// The control only sends the mini-game host's own messages, and only in that mode.
TEST(MiniGameControl, RefusesOtherMessagesAndOtherModes) {
    HostStandin::Options o;
    o.pairingToken = kToken;
    o.miniGame = true;
    HostStandin miniGame(o);
    o.miniGame = false;
    HostStandin channelSdk(o);
    const auto args = [](const char* method) { return nlohmann::json::array({method, "1"}); };
    EXPECT_TRUE(miniGame.answer("MiniGamePost", args("UpdateWxState")).ok);
    EXPECT_FALSE(miniGame.answer("MiniGamePost", args("DoQvCallBack")).ok);
    EXPECT_FALSE(miniGame.answer("MiniGamePost", nlohmann::json::array({"UpdateWxState", 1})).ok);
    EXPECT_FALSE(channelSdk.answer("MiniGamePost", args("UpdateWxState")).ok);
    EXPECT_TRUE(miniGame.sendMiniGame("ClaimWxOpenid", "o1"));
    EXPECT_FALSE(miniGame.sendMiniGame("SavePurchaseData", "a#5#1"));
    EXPECT_FALSE(channelSdk.sendMiniGame("ClaimWxOpenid", "o1"));
}

}  // namespace
