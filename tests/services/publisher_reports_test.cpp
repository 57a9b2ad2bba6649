// Event reports and ad-API reports against our publisher server: its log of requests is the
// oracle for what went out, in which order and how it was encoded.
#include <optional>

#include <gtest/gtest.h>

#include "platform/log/secret.h"
#include "tests/services/publisher_fixture.h"

using namespace ardenfall;
using ardenfall_tools::PublisherFault;
using services_test::PublisherLayer;

namespace {

class EventReports : public PublisherLayer {};

// The query keys in order, the defaults for empty values and the encoding of the remark.
TEST_F(EventReports, QueryKeysDefaultsAndEncoding) {
    struct Case {
        const char* what;
        std::string remark, scene, wxquery;
        std::string wantRemark, wantScene, wantQuery, encoded;
    } cases[] = {
        {"empty values", "", "", "", "0", "1089", "0", "remark=0&"},
        {"reserved characters", "a&b#c+d e", "1095", "q=1&x", "a&b#c+d e", "1095", "q=1&x",
         "remark=a%26b%23c%2Bd%20e&scene=1095&query=q%3D1%26x"},
    };
    QvCallback::Channel = "huawei";  // order id 3
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server->clearRequests();
        UserData::AdvSceneid = c.scene;
        UserData::Wxquery = c.wxquery;
        QvCallback::ReportData(7777, true, 0, true, c.remark);
        ASSERT_TRUE(Settle());
        const auto r = Reports();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].status, 200) << r[0].target;
        std::vector<std::string> keys;
        for (const auto& kv : r[0].query) keys.push_back(kv.first);
        EXPECT_EQ(keys, (std::vector<std::string>{"type", "action", "id", "system", "remark", "scene", "query"}));
        EXPECT_EQ(Value(r[0], "action"), "7777");
        EXPECT_EQ(Value(r[0], "id"), std::to_string(UserData::LoginNums + 300));
        EXPECT_EQ(Value(r[0], "system"), "881");
        EXPECT_EQ(Value(r[0], "remark"), c.wantRemark);
        EXPECT_EQ(Value(r[0], "scene"), c.wantScene);
        EXPECT_EQ(Value(r[0], "query"), c.wantQuery);
        EXPECT_NE(r[0].target.find(c.encoded), std::string::npos) << r[0].target;
    }
}

// Once per run, per day across a restart, once ever; repeatable ones always; a negative kind
// skips the lists.
TEST_F(EventReports, DeduplicationByKind) {
    auto sent = [&](int id) {
        EXPECT_TRUE(Settle());
        int n = 0;
        for (const auto& r : Reports()) n += Value(r, "action") == std::to_string(id);
        return n;
    };
    QvCallback::ReportData(60004, false, 0, true, "");
    QvCallback::ReportData(60004, false, 0, true, "");
    QvCallback::ReportData(88886, false, 1, true, "");
    QvCallback::ReportData(88886, false, 1, true, "");
    QvCallback::ReportData(12345, false, 2, true, "");
    QvCallback::ReportData(60000, true, 0, true, "");
    QvCallback::ReportData(60000, true, 0, true, "");
    QvCallback::ReportData(555, false, -1, true, "");
    QvCallback::ReportData(555, false, -1, true, "");
    EXPECT_EQ(sent(60004), 1);
    EXPECT_EQ(sent(88886), 1);
    EXPECT_EQ(sent(12345), 1);
    EXPECT_EQ(sent(60000), 2);
    EXPECT_EQ(sent(555), 2);
    EXPECT_EQ(UserData::HaveReportedId.find("#60000#"), std::string::npos);

    // The same day after a restart: the kind-0 id goes again, the day and forever ones do not.
    Restart();
    QvCallback::ReportData(60004, false, 0, true, "");
    QvCallback::ReportData(88886, false, 1, true, "");
    QvCallback::ReportData(12345, false, 2, true, "");
    EXPECT_EQ(sent(60004), 2);
    EXPECT_EQ(sent(88886), 1);
    EXPECT_EQ(sent(12345), 1);

    // The next day the day list is empty again; the forever list is not.
    clockNow = {2027, 1, 1, 9, 0, 0, 0};
    Restart();
    QvCallback::ReportData(88886, false, 1, true, "");
    QvCallback::ReportData(12345, false, 2, true, "");
    EXPECT_EQ(sent(88886), 2);
    EXPECT_EQ(sent(12345), 1);
}

TEST_F(EventReports, ExclusionListsAndRecordOnly) {
    struct Case {
        const char* what;
        std::string channel, excludeChannels, scene, excludeScenes;
        bool sent;
    } cases[] = {
        {"channel listed", "tt", "|tt|vivo", "", "", false},
        {"empty channel, any list", "", "|vivo", "", "", false},
        {"channel not listed", "oppo", "|vivo", "", "", true},
        {"scene listed", "oppo", "", "1095", "#1095#1089", false},
        {"scene not listed", "oppo", "", "1089", "#1095", true},
    };
    int id = 900;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QvCallback::Channel = c.channel;
        UserData::ExcludeChannelid = c.excludeChannels;
        UserData::AdvSceneid = c.scene;
        UserData::ExcludeSceneid = c.excludeScenes;
        server->clearRequests();
        QvCallback::ReportData(++id, true, 0, true, "");
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Reports().size(), c.sent ? 1u : 0u);
    }
    // Not sent to the server, yet recorded: the id is not sent later either.
    UserData::ExcludeChannelid.clear();
    UserData::ExcludeSceneid.clear();
    server->clearRequests();
    QvCallback::ReportData(60005, false, 0, false, "");
    QvCallback::ReportData(60005, false, 0, true, "");
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Reports().empty());
    EXPECT_NE(UserData::HaveReportedId.find("#60005#"), std::string::npos);
}

// One ad-API report in flight; the kind-1 answer decides the ad origin once.
TEST_F(EventReports, AdApiOneInFlightAndOriginOnce) {
    QvCallback::Channel = "huawei";
    UserData::AdvSceneid = "1095";
    UserData::Usercode = "user-12345";
    server->setFault("advapi", {ardenfall_tools::PublisherFault::Delay, 150, ""});
    QvCallback::ReportAdvApIData(2, "first");
    QvCallback::ReportAdvApIData(2, "lost");
    ASSERT_TRUE(Settle());
    QvCallback::ReportAdvApIData(3, "");
    ASSERT_TRUE(Settle());
    const auto r = server->requests("advapi");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(Value(r[0], "data"), "first");
    EXPECT_EQ(Value(r[1], "type"), "3");
    EXPECT_EQ(Value(r[1], "data"), "0");
    EXPECT_EQ(Value(r[1], "channel"), "huawei");

    struct Case {
        const char* what;
        std::string origin;
        bool refuse;
        std::string scene;
    } cases[] = {
        {"an ad answer", "wx_ad_7", false, "1095"},
        {"an empty answer", "", false, "1089"},
        {"a failed request", "wx_ad_7", true, "1089"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server->clearFaults();
        if (c.refuse) server->setFault("advapi", {ardenfall_tools::PublisherFault::Refuse, 0, ""});
        server->setAdOrigin(c.origin);
        UserData::AdvSceneid.clear();
        // Kind 1 is only asked while the origin is open; a player from an ad is asked through it.
        HttpClient::instance->ReoprtAdvApiData(1, "1");
        ASSERT_TRUE(Settle());
        EXPECT_EQ(UserData::AdvSceneid, c.scene);
        // A second answer changes nothing.
        QvCallback::SaveAdvUserSceneInfo(c.scene == "1095" ? "0" : "wx_ad_9");
        EXPECT_EQ(UserData::AdvSceneid, c.scene);
    }
    EXPECT_EQ(UserData::Wxquery, "huawei|1089|0|user-12345");
}

TEST_F(EventReports, RetentionDay) {
    struct Case {
        std::int32_t first, last, day;
    } cases[] = {{-1, 5, 1}, {360, 5, 11}, {100, 100, 1}, {100, 102, 3}};
    for (const Case& c : cases) {
        UserData::LoginDays = c.first;
        UserData::LastDays = c.last;
        EXPECT_EQ(QvCallback::GetRetainDayNum(), c.day) << c.first << " " << c.last;
    }
}

// The open id is a credential: never in the clear record, redacted in request addresses.
TEST_F(EventReports, OpenIdKeptSealed) {
    JSCall::ClaimWxOpenid("oABC123");
    EXPECT_EQ(prefs->getString(UserData::qvcallkey).find("oABC123"), std::string::npos);
    Restart();
    EXPECT_EQ(UserData::wxOpenid, "oABC123");
    EXPECT_EQ(platform::redactUrl("https://h/wxpay/wxUserSelectPayInfo.php?openid=oABC123&type=select"),
              "https://h/wxpay/wxUserSelectPayInfo.php?openid=[redacted]&type=select");
}

}  // namespace

namespace {

// Hosts left at their reserved ".example" defaults are never contacted; the requests end as
// failed ones.
TEST_F(EventReports, UnsetHostsSendNothing) {
    HttpClient::Configure(HttpClient::Endpoints{});
    QvCallback::ReportData(7777, true, 0, true, "x");
    QvCallback::ServConfDataState = 1;
    HttpClient::instance->GetQvConfData();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(QvCallback::ServConfDataState, 2);
    EXPECT_TRUE(server->requests().empty());
}

// An uploaded replay counts as stored only for the server's "1": an empty reply or an error page
// without a "0" is no success, nor is a "200" body or a refused transfer.
TEST(ReplayUpload, OnlyTheServersOneAfterA2xxIsSuccess) {
    struct Case {
        bool ok;
        const char* body;
        bool accepted;
    };
    for (const Case& c : {Case{true, "1", true}, Case{true, "", false}, Case{true, "<html>Error</html>", false},
                          Case{true, "200", false}, Case{true, "0", false}, Case{false, "1", false}}) {
        platform::HttpResponse reply;
        reply.ok = c.ok;
        reply.status = c.ok ? 200 : 500;
        reply.text = c.body;
        EXPECT_EQ(HttpClient::UploadAccepted(reply), c.accepted) << "ok " << c.ok << " body \"" << c.body << "\"";
    }
}

// The same rule through our server: its "1" is success, an error page, an empty reply or a
// refusal are not.
TEST_F(EventReports, ReplayUploadCompletionHearsWhatTheServerDid) {
    struct Case {
        const char* what;
        PublisherFault fault;
        const char* shape;
        bool stored;
    } cases[] = {
        {"stored", PublisherFault::None, "", true},
        {"an error page", PublisherFault::Malformed, "html", false},
        {"an empty reply", PublisherFault::Malformed, "empty", false},
        {"refused", PublisherFault::Refuse, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server->clearFaults();
        server->setFault("fightback", {c.fault, 0, c.shape});
        std::optional<bool> heard;
        HttpClient::instance->Reportfightback("{\"frames\":[]}", "{}", "42", "upload", [&](bool ok) { heard = ok; });
        ASSERT_TRUE(FramesUntil([&] { return heard.has_value(); }));
        EXPECT_EQ(*heard, c.stored);
    }
}

}  // namespace
