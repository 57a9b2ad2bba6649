// The bridge against our host stand-in over the loopback WebSocket: the channel-state
// text, the host's faults, the typed arguments the host receives and the host messages.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/loc/localizer.h"
#include "platform/settings/settings.h"
#include "services/host_call.h"
#include "services/host_link.h"
#include "services/qv_callback.h"
#include "tests/services/languages_fixture.h"
#include "services/user_data.h"
#include "tools/host_standin/host_standin.h"

using namespace ardenfall;
using ardenfall_tools::HostStandin;

namespace {

constexpr const char* kToken = "pairing-token-of-this-test";

class HostBridge : public testing::Test {
protected:
    void SetUp() override {
        services_test::LoadLanguages();
        QvCallback::Reset();
        UserData::Reset();
        HostStandin::Options o;
        o.pairingToken = kToken;
        o.log = [this](const std::string& line) { standinLog.push_back(line); };
        standin = std::make_unique<HostStandin>(o);
        ASSERT_TRUE(standin->start());
        Link(400);
        QvCallback::platform = "Android";
        QvCallback::Channel = "";
    }
    void TearDown() override {
        HostLink::Uninstall();
        standin.reset();
        QvCallback::platform = "Linux";
        QvCallback::Channel = "";
        QvCallback::Reset();
        UserData::Reset();
        ::platform::Localizer::global().setCurrentLanguage("English");
    }
    void Link(int timeoutMs, const char* token = kToken) {
        platform::Settings settings;
        settings.host.mode = "channel-sdk";
        settings.host.address = standin->address();
        settings.host.callTimeoutMs = timeoutMs;
        settings.host.pairingToken = platform::Secret(token);
        link = HostLink::Install(settings);
    }
    int CallsOf(const std::string& method) const {
        int n = 0;
        for (const auto& c : standin->calls()) n += c.method == method;
        return n;
    }

    std::unique_ptr<HostStandin> standin;
    HostLink* link = nullptr;
    std::vector<std::string> standinLog;
};

// The channel-state text as the host gives it, read through the real link.
TEST_F(HostBridge, ChannelStateTexts) {
    struct Case {
        const char* what;
        std::string text;
        bool raises;
        std::string channel;
        bool review, ads, pay, chinese;
        int maxOnline;
        int asksOnSecondCall;  // host calls after a second GetChannelState
    };
    const std::vector<Case> cases = {
        {"four fields", "vivo#0#1#1", false, "vivo", false, true, true, true, -1, 2},
        {"field 5 unreadable", "a#1#0#0#0#x", false, "a", true, false, false, true, 0, 1},
        {"a strict field that is no integer", "a#b#0#0", true, "a", false, false, true, true, -1, 2},
        {"game index 2", "en#0#1#2#1#31", false, "en", false, true, true, false, 31, 1},
        {"fewer than four fields", "x#1#1", false, "", false, false, true, true, -1, 2},
    };
    // Fields a text does not reach keep the desktop's answers (no ads) and the defaults.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QvCallback::Reset();
        QvCallback::isChineseOnly = true;
        QvCallback::Channel = "";
        const int before = CallsOf("GetChannelState");
        standin->setChannelState(c.text);
        if (c.raises) {
            EXPECT_THROW(QvCallback::GetChannelState(), HostError);
        } else {
            EXPECT_NO_THROW(QvCallback::GetChannelState());
        }
        EXPECT_EQ(QvCallback::Channel, c.channel);
        EXPECT_EQ(QvCallback::IsInCheckDate, c.review);
        EXPECT_EQ(QvCallback::_isSupportAdv, c.ads);
        EXPECT_EQ(QvCallback::_isSupportPay, c.pay);
        EXPECT_EQ(QvCallback::IsOnlyChinese(), c.chinese);
        EXPECT_EQ(QvCallback::MaxonlineVersion, c.maxOnline);
        if (c.review) {
            EXPECT_EQ(QvCallback::ServVersionid, 0);
        }
        try {
            QvCallback::GetChannelState();
        } catch (const HostError&) {
        }
        EXPECT_EQ(CallsOf("GetChannelState") - before, c.asksOnSecondCall);
    }
}

// Every field the text may carry, and the interface language it switches.
TEST_F(HostBridge, SeventeenFieldsAndTheLanguage) {
    auto& loc = ::platform::Localizer::global();
    loc.setCurrentLanguage("English");
    standin->setChannelState("oppo#0#1#1#1#32##2##1#1#1#0.99##1##30");
    QvCallback::GetChannelState();
    EXPECT_EQ(loc.currentLanguage(), "Chinese (Simplified)");
    EXPECT_EQ(UserData::UserExtratype, 2);
    EXPECT_EQ(QvCallback::ChannelGiftSuccflag, 1);
    EXPECT_EQ(UserData::NativePriorVideo, 1);
    EXPECT_EQ(UserData::IsFreeUseQv, 1);
    EXPECT_FLOAT_EQ(QvCallback::SmsPrice, 0.99f);
    EXPECT_TRUE(QvCallback::NeedChannelGift);
    EXPECT_EQ(QvCallback::FightBackTime, 30);
    EXPECT_TRUE(QvCallback::NeedUpdateOnlineVersion());

    // Game index 2 or more turns a Chinese (Simplified) interface back to English.
    QvCallback::Reset();
    standin->setChannelState("oppo#0#1#3#1#31");
    QvCallback::GetChannelState();
    EXPECT_EQ(loc.currentLanguage(), "English");
}

// What the host does wrong reaches the caller as an error; the link recovers for the next call.
TEST_F(HostBridge, HostFaultsRaiseToTheCaller) {
    struct Case {
        const char* what;
        HostStandin::Fault fault;
    };
    const std::vector<Case> cases = {
        {"refused", {HostStandin::FaultKind::Refuse}},
        {"answer beyond the time-out", {HostStandin::FaultKind::Delay, 1500}},
        {"link dropped mid-call", {HostStandin::FaultKind::Drop}},
        {"over-long text", {HostStandin::FaultKind::Malformed, 0, HostStandin::Malformed::Overlong}},
        {"non-integer strict field", {HostStandin::FaultKind::Malformed, 0, HostStandin::Malformed::NonInteger}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QvCallback::Reset();
        standin->clearFaults();
        standin->setFault("GetChannelState", c.fault);
        EXPECT_THROW(QvCallback::GetChannelState(), HostError);
        EXPECT_EQ(QvCallback::MaxonlineVersion, -1);
        standin->clearFaults();
        standin->setChannelState("ok#0#1#2#1#31");
        EXPECT_NO_THROW(QvCallback::GetChannelState());
        EXPECT_EQ(QvCallback::Channel, "ok");
        EXPECT_EQ(QvCallback::MaxonlineVersion, 31);
    }
    // A short text from the host changes nothing and raises nothing.
    QvCallback::Reset();
    standin->setFault("GetChannelState", {HostStandin::FaultKind::Malformed, 0, HostStandin::Malformed::FewFields});
    EXPECT_NO_THROW(QvCallback::GetChannelState());
    EXPECT_EQ(QvCallback::Gameidx, -1);
}

// The host receives each method's arguments in its table's order, as integers and texts.
TEST_F(HostBridge, TheHostRecordsTypedArgumentsInOrder) {
    EXPECT_EQ(QvCallback::JugeNetState(1), 1);
    EXPECT_NE(QvCallback::ShowPrivacyInfo(2), "");
    EXPECT_EQ(QvCallback::ShowPrivacyInfo(9), "");
    QvCallback::ClaimChannelGift("gift-7");
    EXPECT_EQ(QvCallback::JumpToGamecenter(), -1);
    EXPECT_TRUE(QvCallback::SplashOver());
    QvCallback::SetLanguageid();
    link->call("ShowAdv", {3, 2, 1, 149, std::string(), -1, -1, -1, 0, std::string("0#0#320#50")});
    link->call("ShowPurchase", {1, std::string("sku_gems"), 4, std::string("a=1")});
    link->call("ReportBattleState", {2, 5, 1, 1, 30});
    UserData::isLoaded = true;
    QvCallback::GetAndroidUsercode();
    EXPECT_EQ(UserData::Usercode, "standin-0001");

    std::vector<std::pair<std::string, nlohmann::json>> seen;
    for (const auto& c : standin->calls()) {
        EXPECT_TRUE(c.accepted) << c.method;
        seen.emplace_back(c.method, c.args);
    }
    using J = nlohmann::json;
    const std::vector<std::pair<std::string, nlohmann::json>> expected = {
        {"JugeNetState", J::array({1})},
        {"GetPrivacyInfo", J::array({2})},
        {"GetPrivacyInfo", J::array({9})},
        {"ClaimChannelGift", J::array({"gift-7"})},
        {"JumpToGamecenter", J::array()},
        {"SplashOver", J::array()},
        {"SetLanguageid", J::array()},
        {"ShowAdv", J::array({3, 2, 1, 149, "", -1, -1, -1, 0, "0#0#320#50"})},
        {"ShowPurchase", J::array({1, "sku_gems", 4, "a=1"})},
        {"ReportBattleState", J::array({2, 5, 1, 1, 30})},
        {"GetAndroidUsercode", J::array()},
    };
    EXPECT_EQ(seen, expected);
    for (const auto& [method, args] : seen)
        for (const auto& a : args) EXPECT_TRUE(a.is_string() || a.is_number_integer()) << method;
}

// Wrong arity or kinds are refused by the host, and the bridge never sends them.
TEST_F(HostBridge, ArityAndTypesAreChecked) {
    struct Case {
        const char* method;
        nlohmann::json args;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"JugeNetState", {1}, true},
        {"JugeNetState", nlohmann::json::array(), false},
        {"JugeNetState", {"1"}, false},
        {"JugeNetState", {1.5}, false},
        {"JugeNetState", {4294967296LL}, false},
        {"GetChannelState", {0}, false},
        {"ClaimChannelGift", {7}, false},
        {"ShowPurchase", {1, "sku", 4}, false},
        {"NoSuchMethod", nlohmann::json::array(), false},
        {"ShowPurchase", nullptr, false},
    };
    for (const Case& c : cases) EXPECT_EQ(standin->answer(c.method, c.args).ok, c.ok) << c.method << c.args.dump();
    EXPECT_THROW(link->call("JugeNetState", {std::string("1")}), HostError);
    EXPECT_THROW(link->call("ClaimChannelGift", {}), HostError);
    EXPECT_THROW(link->call("Unknown", {}), HostError);
    EXPECT_TRUE(standin->calls().empty()) << "refused before sending";
}

// The bridge and the stand-in agree on the host's method table.
TEST(HostMethodTable, BridgeAndHostAgree) {
    const auto& bridge = HostMethods();
    const auto& host = HostStandin::Methods();
    ASSERT_EQ(bridge.size(), 19u);
    ASSERT_EQ(host.size(), bridge.size());
    for (std::size_t i = 0; i < bridge.size(); ++i) {
        EXPECT_EQ(bridge[i].name, host[i].name);
        EXPECT_EQ(bridge[i].args, host[i].args) << bridge[i].name;
    }
}

// A client without the run's token is served nothing, and the token is never told.
TEST_F(HostBridge, OnlyThePairedClientIsServed) {
    Link(400, "not-the-token");
    EXPECT_THROW(QvCallback::GetChannelState(), HostError);
    EXPECT_EQ(standin->refusedPairings(), 1);
    EXPECT_TRUE(standin->calls().empty());
    for (const auto& line : standinLog) {
        EXPECT_EQ(line.find(kToken), std::string::npos);
        EXPECT_EQ(line.find("not-the-token"), std::string::npos);
    }
    Link(400);
    EXPECT_NO_THROW(QvCallback::GetChannelState());
    EXPECT_EQ(standin->pairedConnections(), 1);
}

// Host messages wait in the queue and run on the thread of the frame's dispatch.
TEST_F(HostBridge, HostMessagesAreDispatchedOnTheMainThread) {
    std::vector<std::string> received;
    std::thread::id ranOn;
    QvCallback::SetMessageReceiver("QvPrefab", "DoQvCallBack", [&](const std::string& arg) {
        received.push_back(arg);
        ranOn = std::this_thread::get_id();
    });
    QvCallback::JugeNetState(1);  // pairs the link
    standin->post("QvPrefab", "DoQvCallBack", "3#149#1");
    standin->post("QvPrefab", "NoSuchReceiver", "x");
    for (int i = 0; i < 200 && received.empty(); ++i) {
        QvCallback::DispatchHostMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(received, std::vector<std::string>{"3#149#1"});
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    QvCallback::SetMessageReceiver("QvPrefab", "DoQvCallBack", nullptr);
}

// The channel-sdk mode links a host to call; the mini-game mode links one that only sends
// messages; the others leave every call to its default.
TEST(HostLinkInstall, ModesChooseWhetherAHostIsLinked) {
    struct Case {
        const char* mode;
        bool linked;
        bool called;
    };
    for (const Case c : {Case{"channel-sdk", true, true}, {"none", false, false}, {"mini-game", true, false},
                         {"CHANNEL-SDK", false, false}}) {
        platform::Settings settings;
        settings.host.mode = c.mode;
        settings.host.callTimeoutMs = -5;
        EXPECT_EQ(HostLink::Install(settings) != nullptr, c.linked) << c.mode;
        EXPECT_EQ(static_cast<bool>(QvCallback::hostCall), c.called) << c.mode;
        EXPECT_EQ(static_cast<bool>(QvCallback::pollHost), c.linked) << c.mode;
    }
    // A mini-game host that is not there: the frames go on, and it is not tried every frame.
    platform::Settings absent;
    absent.host.mode = "mini-game";
    absent.host.address = "ws://127.0.0.1:1";
    HostLink* quiet = HostLink::Install(absent);
    ASSERT_NE(quiet, nullptr);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 50; ++i) QvCallback::DispatchHostMessages();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(HostLink::kReconnectMs));
    EXPECT_FALSE(quiet->open());
    // No host listening: the call raises, it does not answer a default.
    platform::Settings nobody;
    nobody.host.mode = "channel-sdk";
    nobody.host.address = "ws://127.0.0.1:1";
    HostLink::Install(nobody);
    QvCallback::platform = "Android";
    EXPECT_THROW(QvCallback::SplashOver(), HostError);
    QvCallback::platform = "Linux";
    HostLink::Uninstall();
    EXPECT_FALSE(QvCallback::hostCall);
    // With the link gone a call that would reach the host raises instead of answering.
    QvCallback::platform = "Android";
    EXPECT_THROW(QvCallback::JugeNetState(1), HostError);
    QvCallback::platform = "Linux";
}

// Off Android, on "tt" and on the developer channel no call reaches the host.
TEST(HostBridgeOff, OperationsAnswerTheirDefaultsWithoutTheHost) {
    int hostCalls = 0;
    QvCallback::Reset();
    QvCallback::hostCall = [&](const std::string&, const HostArgs&) -> nlohmann::json {
        ++hostCalls;
        throw HostError("no host here");
    };
    struct Env {
        const char* platform;
        const char* channel;
    };
    for (const Env e : {Env{"Linux", ""}, Env{"Android", "tt"}, Env{"Android", "demo"}}) {
        SCOPED_TRACE(std::string(e.platform) + "/" + e.channel);
        QvCallback::platform = e.platform;
        QvCallback::Channel = e.channel;
        EXPECT_EQ(QvCallback::JugeNetState(0), 1);
        EXPECT_TRUE(QvCallback::IsNetting());
        EXPECT_TRUE(QvCallback::SplashOver());
        EXPECT_EQ(QvCallback::ShowPrivacyInfo(1), "");
        EXPECT_EQ(QvCallback::JumpToGamecenter(), -1);
        EXPECT_EQ(QvCallback::RepairPurchase(), -1);
        QvCallback::SetLanguageid();
        QvCallback::ShowQvFreePackage();
        EXPECT_NO_THROW(QvCallback::GetChannelState());
    }
    EXPECT_EQ(hostCalls, 0);
    // "demo" off Android is no developer channel, and "wx" outside the web build no WeChat host.
    QvCallback::platform = "Linux";
    QvCallback::Channel = "demo";
    EXPECT_FALSE(QvCallback::IsDebug());
    QvCallback::Channel = "wx";
    EXPECT_FALSE(QvCallback::IsWeixin());
    QvCallback::platform = "WebGL";
    QvCallback::GetSystemInfo();
    EXPECT_EQ(QvCallback::IsAndroid, -1);
    EXPECT_FALSE(QvCallback::IsIOS());
    QvCallback::hostCall = nullptr;
    QvCallback::platform = "Linux";
    QvCallback::Channel = "";
    QvCallback::Reset();
    ::platform::Localizer::global().setCurrentLanguage("English");
}

}  // namespace
