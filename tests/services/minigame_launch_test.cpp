// Our stand-in as the WeChat host at a launch: the login data and the open id it tells a
// client as soon as it pairs, and its share and jump states, which reach the side panel
// and pay nothing, since no share or jump was started from this program.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/settings/settings.h"
#include "services/ads/share_manager.h"
#include "services/host_link.h"
#include "tests/services/publisher_fixture.h"
#include "tools/host_standin/host_standin.h"

using namespace ardenfall;
using ardenfall_tools::HostStandin;

namespace {

// Each test passes Start the login text and open id for the standin to send; Start runs the
// standin, installs a mini-game link holding this same token and steps frames until one connection
// has paired. After that the host's messages take effect as frames run, and the tests read the
// outcome from UserData, JSCall and the side panel's payment hook.
constexpr const char* kToken = "pairing-token-of-the-launch-test";

class MiniGameLaunch : public services_test::PublisherLayer {
protected:
    void Start(const std::string& login, const std::string& openid) {
        HostStandin::Options o;
        o.pairingToken = kToken;
        o.miniGame = true;
        o.loginData = login;
        o.openId = openid;
        o.log = [](const std::string&) {};
        standin = std::make_unique<HostStandin>(o);
        ASSERT_TRUE(standin->start());
        platform::Settings settings;
        settings.host.mode = "mini-game";
        settings.host.address = standin->address();
        settings.host.callTimeoutMs = 1000;
        settings.host.pairingToken = platform::Secret(kToken);
        ASSERT_NE(HostLink::Install(settings), nullptr);
        QvCallback::platform = "WebGL";
        QvCallback::Channel = "wx";
        QvCallback::CreateQvAdvBg();
        ASSERT_TRUE(FramesUntil([&] { return standin->pairedConnections() == 1; }));
    }
    void TearDown() override {
        // The hook is static and may hold a reference to a test's local counter, so it is cleared
        // here, where a failed ASSERT that leaves the test early still passes.
        ShareManager::giveGems = nullptr;
        HostLink::Uninstall();
        standin.reset();
        PublisherLayer::TearDown();
    }
    std::unique_ptr<HostStandin> standin;
};

TEST_F(MiniGameLaunch, TheLoginDataAndOpenIdArriveAtPairing) {
    Start("standin#1#Tarn#0#1095#0#0", "oStandin-0001");
    // Counting the '#' fields from 0, the name is field 2 and the scene id, checked below, is
    // field 4.
    ASSERT_TRUE(FramesUntil([] { return UserData::Username == "Tarn" && UserData::wxOpenid == "oStandin-0001"; }));
    EXPECT_EQ(UserData::AdvSceneid, "1095");
}

TEST_F(MiniGameLaunch, ShareAndJumpStatesPayNothingWithoutAShareOrJump) {
    Start("", "");
    ShareManager* panel = ShareManager::Instance;
    ASSERT_NE(panel, nullptr);
    panel->gameObject().setActive(true);
    int paid = 0;
    ShareManager::giveGems = [&](std::int32_t gems) { paid += gems; };
    for (const char* state : {"2", "1"}) {
        SCOPED_TRACE(state);
        ASSERT_TRUE(standin->sendMiniGame("UpdateWxState", state));
        ASSERT_TRUE(FramesUntil([&] { return JSCall::WxState() == std::stoi(state); }));
        // The wait ends once WxState holds the value; this extra step gives the panel a frame with
        // it before the next state replaces it.
        world.step(0.02f);
    }
    // Settling comes before the checks, so that a late payment or report would still be counted.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(Reports().empty());
    EXPECT_TRUE(QvCallback::CanReport(ShareManager::SHARE_REPORTID, 1)) << "the share's dot stays on";
}

}  // namespace
