// The host stand-in's ad side as the game meets it: the answers of its ad methods, checked
// shapes, and the results it sends for each ad fault (over a paired link, as the game reads
// them).
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/settings/settings.h"
#include "services/host_link.h"
#include "services/qv_callback.h"
#include "tools/host_standin/host_standin.h"

using namespace ardenfall;
using ardenfall_tools::HostStandin;
using J = nlohmann::json;

namespace {

// Two tests drive a HostStandin from opposite ends. The first calls answer() directly, with no
// link, on one standin whose state builds up from case to case. The second starts a new standin
// for each fault, installs a HostLink against its address and pumps
// QvCallback::DispatchHostMessages so that results reach a registered receiver. Both take their
// options from here, and the second repeats the same pairing token in the game's settings.
HostStandin::Options Quiet() {
    HostStandin::Options o;
    o.pairingToken = "token-of-the-ad-side";
    o.log = [](const std::string&) {};
    return o;
}

// Of the ten arguments only the second, the show type, and the last, four numbers joined by '#',
// can vary, so a refused case is down to one of those two.
J Show(int showtype, const std::string& rect = "0#0#0#0") {
    return J::array({3, showtype, 0, 5, "", -1, -1, -1, 10, rect});
}

TEST(HostStandinAds, AnswersOfTheAdMethods) {
    HostStandin standin(Quiet());
    HostStandin::AdOptions o;
    o.firstGroupId = 7;
    o.controlWord = 123;
    o.nativeCtrlType = 4;
    standin.setAdOptions(o);
    struct Case {
        const char* what;
        const char* method;
        J args;
        bool ok;
        J value;
    };
    // Order matters, because every row acts on the same standin. Show(2) takes id 7 and Show(3)
    // takes 8; the two refused shows use up no id, so the last one gets 9. Id 7 was opened with
    // first argument 3 and show type 2: the close naming 3 is accepted, the one naming 2 is not.
    const std::vector<Case> cases = {
        {"the control word", "GetQvControlPara", J::array(), true, 123},
        {"ads supported", "Jin_IsSuppotQv", J::array(), true, 1},
        {"native control", "GetAndroidNativeCtrltype", J::array(), true, 4},
        {"a video gets the first id", "ShowAdv", Show(2), true, 7},
        {"a banner the next", "ShowAdv", Show(3), true, 8},
        {"the video is still open", "QvgroupHaveOver", J::array({7}), true, false},
        {"a show type outside 1..3", "ShowAdv", Show(4), false, nullptr},
        {"a rectangle with commas", "ShowAdv", Show(1, "0,0,320,50"), false, nullptr},
        {"a close of another kind", "CloseAdv", J::array({7, 2}), false, nullptr},
        {"the close", "CloseAdv", J::array({7, 3}), true, 0},
        {"the video is over", "QvgroupHaveOver", J::array({7}), true, true},
        {"ids keep rising", "ShowAdv", Show(1), true, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto a = standin.answer(c.method, c.args);
        EXPECT_EQ(a.ok, c.ok) << a.error;
        // Refused rows carry nullptr only to fill the column, so the value is compared for
        // accepted calls alone.
        if (c.ok) {
            EXPECT_EQ(a.value, c.value);
        }
    }
    // Id 7 was closed above, which leaves the banner 8 and the last show 9.
    EXPECT_EQ(standin.openAds(), (std::vector<int>{8, 9}));
    standin.setAdFault(HostStandin::AdFault::Refuse);
    EXPECT_EQ(standin.answer("ShowAdv", Show(2)).value, -1);
}

// The result each fault sends for one video, as the game's link receives it.
TEST(HostStandinAds, ResultsPerFault) {
    struct Case {
        HostStandin::AdFault fault;
        std::vector<std::string> sent;
    };
    const std::vector<Case> cases = {
        {HostStandin::AdFault::None, {"0#1#0#1"}},
        {HostStandin::AdFault::FlagZero, {"0#1#0#0"}},
        {HostStandin::AdFault::FlagFail, {"0#1#0#-1"}},
        {HostStandin::AdFault::Drop, {}},
        {HostStandin::AdFault::Duplicate, {"0#1#0#1", "0#1#0#1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        QvCallback::Reset();
        HostStandin standin(Quiet());
        ASSERT_TRUE(standin.start());
        HostStandin::AdOptions o;
        o.resultDelayMs = 20;
        standin.setAdOptions(o);
        standin.setAdFault(c.fault);
        std::vector<std::string> got;
        // The receiver holds a reference to this case's vector, so it must be removed before the
        // loop body ends.
        QvCallback::SetMessageReceiver("QvPrefab", "DoQvCallBack", [&](const std::string& arg) { got.push_back(arg); });
        platform::Settings settings;
        settings.host.mode = "channel-sdk";
        settings.host.address = standin.address();
        settings.host.pairingToken = platform::Secret("token-of-the-ad-side");
        HostLink* link = HostLink::Install(settings);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->call("ShowAdv", {3, 2, 0, 5, std::string(), -1, -1, -1, 10, std::string("0#0#0#0")}), 1);
        // The loop runs its full 400 ms instead of stopping at the first result: a second copy, or
        // a result that should have been dropped, only shows up by waiting well past the 20 ms
        // delay.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
        while (std::chrono::steady_clock::now() < end) {
            QvCallback::DispatchHostMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(got, c.sent);
        // The link goes before the standin, which is destroyed at the end of the loop body.
        HostLink::Uninstall();
        QvCallback::SetMessageReceiver("QvPrefab", "DoQvCallBack", nullptr);
    }
    QvCallback::Reset();
}

}  // namespace
