// Purchases through the host: the lock, the result messages, the mini-game spending rules and
// the pay poll, with our publisher server taking the reports and the pay queries.
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/settings/settings.h"
#include "services/host_link.h"
#include "tests/services/publisher_fixture.h"
#include "tools/host_standin/host_standin.h"

using namespace ardenfall;
using ardenfall_tools::PublisherFault;
using services_test::PublisherLayer;

namespace {

class Purchases : public PublisherLayer {
protected:
    void Advance(int seconds) {
        clockNow.second += seconds;
        while (clockNow.second >= 60) {
            clockNow.second -= 60;
            ++clockNow.minute;
        }
    }
    int ReportsOf(int id) const {
        int n = 0;
        for (const auto& r : Reports()) n += Value(r, "action") == std::to_string(id);
        return n;
    }
};

// "SavePurchaseData" texts: what each delivers, counts and reports.
TEST_F(Purchases, ResultMessages) {
    struct Case {
        const char* what;
        std::vector<std::string> texts;
        bool raises;
        std::vector<std::int32_t> granted;
        std::int32_t payNum, totalCharge;
        int reports;
    } cases[] = {
        {"paid", {"ord1#5#1"}, false, {5}, 1, 6, 1},
        {"declined", {"ord2#5#0"}, false, {}, 0, 0, 0},
        {"two fields", {"ord3#5"}, false, {}, 0, 0, 0},
        {"non-integer state", {"ord4#5#x"}, true, {}, 0, 0, 0},
        {"unknown product", {"ord5#999#1"}, false, {}, 0, 0, 0},
        {"duplicate", {"ord6#5#1", "ord6#5#1"}, false, {5}, 1, 6, 1},
        {"no order id", {"#5#1"}, false, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        granted.clear();
        server->clearRequests();
        UserData::PayNum = UserData::TotalCharge = 0;
        bool raised = false;
        for (const std::string& text : c.texts) {
            QvCallback::IsPurchaseing = true;
            try {
                QvCallback::SavePurchaseData(text);
            } catch (const HostError&) {
                raised = true;
            }
            EXPECT_FALSE(QvCallback::IsPurchaseing);
        }
        ASSERT_TRUE(Settle());
        EXPECT_EQ(raised, c.raises);
        EXPECT_EQ(granted, c.granted);
        EXPECT_EQ(UserData::PayNum, c.payNum);
        EXPECT_EQ(UserData::TotalCharge, c.totalCharge);
        int reports = 0;
        for (const auto& r : Reports()) reports += Value(r, "action").rfind("20", 0) == 0;
        EXPECT_EQ(reports, c.reports);
    }
}

// The delivery's report carries the eight values; an ad user on "huawei" also sends the
// ad-API text of the price.
TEST_F(Purchases, ReportRemarkAndAdApiPrice) {
    QvCallback::Channel = "huawei";
    UserData::AdvSceneid = "1095";
    UserData::FinishBattleNum = 4;
    QvCallback::SavePurchaseData("ord1#5#1");
    QvCallback::SavePurchaseData("ord2#7#1");
    ASSERT_TRUE(FramesUntil([&] { return server->requests("advapi").size() == 1 && HttpClient::InFlight() == 0; }));
    // The second ad-API report met the first in flight and was dropped.
    QvCallback::SavePurchaseData("ord3#7#1");
    ASSERT_TRUE(Settle());
    // Requests run side by side: the server records them in the order they were answered.
    std::vector<std::string> remarks;
    for (const auto& report : Reports()) remarks.push_back(Value(report, "action") + " " + Value(report, "remark"));
    std::sort(remarks.begin(), remarks.end());
    const std::string day = std::to_string(UserData::LoginDays), logins = std::to_string(UserData::LoginNums);
    EXPECT_EQ(remarks, (std::vector<std::string>{"20005 6|" + day + "|" + logins + "|4|sku_5|1|6|1",
                                                 "20007 0.1|" + day + "|" + logins + "|4|sku_7|2|6|1",
                                                 "20007 0.1|" + day + "|" + logins + "|4|sku_7|3|6|1"}));
    const auto api = server->requests("advapi");
    ASSERT_EQ(api.size(), 2u);
    EXPECT_EQ(Value(api[0], "type"), "3");
    EXPECT_EQ(Value(api[0], "data"), "6.00");
    EXPECT_EQ(Value(api[1], "data"), "0.1");
}

// The lock holds from the accepted request for its window, whatever was delivered before.
TEST_F(Purchases, LockWindow) {
    std::vector<std::string> calls;
    QvCallback::platform = "Android";
    QvCallback::hostCall = [&](const std::string& method, const HostArgs&) {
        calls.push_back(method);
        return nlohmann::json(0);
    };
    EXPECT_TRUE(QvCallback::ShowPurchase(-1, "5", 3, "6"));
    Advance(2);
    EXPECT_FALSE(QvCallback::ShowPurchase(-1, "5", 3, "6"));
    EXPECT_EQ(errorSounds, 1);
    // The result was lost: after the window a new request goes.
    Advance(34);
    EXPECT_TRUE(QvCallback::ShowPurchase(-1, "5", 3, "6"));
    EXPECT_EQ(calls.size(), 2u);
    // A result clears the lock at once.
    QvCallback::SavePurchaseData("ord9#5#0");
    EXPECT_TRUE(QvCallback::ShowPurchase(-1, "5", 3, "6"));
    EXPECT_EQ(calls.size(), 3u);
    QvCallback::hostCall = nullptr;
}

// On the mini-game host the totals grow on its own delivery path, so its limits engage.
TEST_F(Purchases, MiniGameSpendingRules) {
    QvCallback::platform = "WebGL";
    QvCallback::Channel = "wx";
    UserData::LoginNums = 1;
    EXPECT_TRUE(QvCallback::ShowPurchase(-1, "40", 1, "1700"));
    QvCallback::ClaimPurchase("40", 1);
    EXPECT_EQ(UserData::TotalCharge, 1700);
    EXPECT_EQ(UserData::PayNum, 1);
    const int failuresBefore = failures;
    EXPECT_FALSE(QvCallback::ShowPurchase(-1, "5", 1, "6"));
    EXPECT_FALSE(QvCallback::IsPurchaseing);
    EXPECT_EQ(errorSounds, 0);
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(failures, failuresBefore + 1);
    // At 1600 it goes on.
    UserData::TotalCharge = 1600;
    EXPECT_TRUE(QvCallback::ShowPurchase(-1, "5", 1, "6"));
    // iOS: the same item within 600 s of its delivery is refused with a word.
    UserData::LoginNums = 2;
    QvCallback::IsAndroid = 0;
    QvCallback::ClaimPurchase("5", 1);
    UserData::TotalCharge = 100;
    EXPECT_FALSE(QvCallback::ShowPurchase(-1, "5", 1, "6"));
    ASSERT_EQ(told.size(), 1u);
    // Above 1200 in all on iOS: refused, the player marked not adult.
    UserData::TotalCharge = 1199;
    EXPECT_FALSE(QvCallback::ShowPurchase(-1, "12", 1, "30"));
    EXPECT_EQ(UserData::IsAdult, 0);
    // An unknown product from the host is neither thanked nor counted.
    const auto total = UserData::TotalCharge;
    QvCallback::ClaimPurchase("999", 1);
    EXPECT_EQ(UserData::TotalCharge, total);
}

// The pay poll: queries at 0 s and 4 s, the codes of the answer delivered with a clear each.
TEST_F(Purchases, PayPoll) {
    UserData::wxOpenid = "oPlayer1";
    struct Case {
        const char* what;
        std::vector<std::int32_t> unpaid;
        PublisherFault fault;
        std::vector<std::int32_t> granted;
        std::size_t queries, clears;
    } cases[] = {
        {"two codes", {12, 7}, PublisherFault::None, {12, 7}, 1, 2},
        {"nothing paid", {}, PublisherFault::None, {}, 2, 0},
        {"transfer error", {12}, PublisherFault::Refuse, {}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        granted.clear();
        server->clearRequests();
        server->clearFaults();
        for (auto code : c.unpaid) server->addUnpaid("oPlayer1", code);
        if (c.fault != PublisherFault::None) server->setFault("payselect", {c.fault, 0, ""});
        QvCallback::MonitorIOSPay();
        EXPECT_TRUE(QvCallback::IsPurchaseing);
        ASSERT_TRUE(Settle());
        Advance(4);
        ASSERT_TRUE(FramesUntil([] { return HttpClient::InFlight() == 0; }));
        Advance(4);
        ASSERT_TRUE(FramesUntil([] { return !QvCallback::IsPurchaseing && HttpClient::InFlight() == 0; }));
        EXPECT_EQ(granted, c.granted);
        EXPECT_EQ(server->requests("payselect").size(), c.queries);
        EXPECT_EQ(server->requests("paydel").size(), c.clears);
        EXPECT_TRUE(server->unpaid("oPlayer1").empty() || c.fault != PublisherFault::None);
        server->requests("payselect");
        Advance(10);
    }
}

// A pay list whose clear failed delivers nothing twice; the clear is sent again.
TEST_F(Purchases, UnclearedPayListDeliversOnce) {
    UserData::wxOpenid = "oPlayer1";
    server->addUnpaid("oPlayer1", 12);
    server->setFault("paydel", {PublisherFault::Refuse, 0, ""});
    for (int poll = 0; poll < 2; ++poll) {
        // The second poll runs in a new process: what was delivered is remembered.
        if (poll == 1) Restart();
        QvCallback::MonitorIOSPay();
        ASSERT_TRUE(Settle());
        Advance(9);
        ASSERT_TRUE(FramesUntil([] { return !QvCallback::IsPurchaseing && HttpClient::InFlight() == 0; }));
    }
    EXPECT_EQ(granted, std::vector<std::int32_t>{12});
    EXPECT_EQ(server->requests("paydel").size(), 2u);
    // Once a clear goes through, a new payment of the same code is delivered.
    server->clearFaults();
    QvCallback::MonitorIOSPay();
    ASSERT_TRUE(Settle());
    Advance(9);
    ASSERT_TRUE(FramesUntil([] { return !QvCallback::IsPurchaseing && HttpClient::InFlight() == 0; }));
    server->addUnpaid("oPlayer1", 12);
    QvCallback::MonitorIOSPay();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(granted, (std::vector<std::int32_t>{12, 12}));
}

TEST(PayReply, CodesOfTheList) {
    struct Case {
        std::string reply;
        std::vector<std::int32_t> codes;
    } cases[] = {
        {R"(["12","7"])", {12, 7}},
        {"[]", {}},
        {"no list", {}},
        {R"(ok ["3",x,"4"] tail])", {3}},
        {R"(["99999999999","-2"])", {-2}},
        {"[5]", {5}},
        {R"([ "12" , "7" ])", {12, 7}},
        // Digits on both sides of a stray quote are no code of the list.
        {R"(["1"7"])", {}},
        {R"(["1""7"])", {}},
        {R"(["007","-022223","8"])", {8}},
    };
    for (const Case& c : cases) EXPECT_EQ(HttpClient::PayCodesOf(c.reply), c.codes) << c.reply;
}

// The whole way: the store's request reaches the host stand-in as "ShowPurchase", the stand-in
// answers with its order, and the product is granted, counted and reported once.
TEST_F(Purchases, ThroughTheHostStandin) {
    ardenfall_tools::HostStandin::Options o;
    o.pairingToken = "token-of-the-purchase-test";
    o.log = [](const std::string&) {};
    ardenfall_tools::HostStandin standin(o);
    ASSERT_TRUE(standin.start());
    platform::Settings settings;
    settings.host.mode = "channel-sdk";
    settings.host.address = standin.address();
    settings.host.pairingToken = platform::Secret(o.pairingToken);
    ASSERT_NE(HostLink::Install(settings), nullptr);
    QvCallback::platform = "Android";

    ASSERT_TRUE(QvCallback::ShowPurchase(-1, "5", 4, "6"));
    ASSERT_TRUE(FramesUntil([&] { return !granted.empty() && HttpClient::InFlight() == 0; }));
    bool found = false;
    for (const auto& call : standin.calls())
        if (call.method == "ShowPurchase") {
            found = true;
            EXPECT_EQ(call.args, nlohmann::json::array({-1, "5", 4, "6"}));
        }
    EXPECT_TRUE(found);
    EXPECT_EQ(standin.purchases().sent(), std::vector<std::string>{"ord1#5#1"});
    EXPECT_EQ(orders, std::vector<std::string>{"ord1"});
    EXPECT_EQ(UserData::PayNum, 1);
    EXPECT_EQ(UserData::TotalCharge, 6);
    EXPECT_EQ(ReportsOf(20005), 1);

    // The stand-in drops the next result; after the window a later request still goes, and
    // the repair at the next start delivers the dropped one once.
    standin.purchases().setFault(ardenfall_tools::PurchaseDesk::Fault::Drop);
    ASSERT_TRUE(QvCallback::ShowPurchase(-1, "5", 4, "6"));
    FramesUntil([] { return false; }, 100);
    EXPECT_FALSE(QvCallback::ShowPurchase(-1, "5", 4, "6"));
    Advance(36);
    standin.purchases().setFault(ardenfall_tools::PurchaseDesk::Fault::Duplicate);
    ASSERT_TRUE(QvCallback::ShowPurchase(-1, "5", 4, "6"));
    ASSERT_TRUE(FramesUntil([&] { return granted.size() == 2; }));
    EXPECT_EQ(QvCallback::RepairPurchase(), 0);
    ASSERT_TRUE(FramesUntil([&] { return granted.size() == 3 && HttpClient::InFlight() == 0; }));
    FramesUntil([] { return false; }, 100);
    EXPECT_EQ(orders, (std::vector<std::string>{"ord1", "ord3", "ord2"}));
    EXPECT_EQ(UserData::PayNum, 3);
    HostLink::Uninstall();
}

}  // namespace
