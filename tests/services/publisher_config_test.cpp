// The partner's server ad configuration and the mini-game host's messages.
#include <gtest/gtest.h>

#include "tests/services/publisher_fixture.h"

using namespace ardenfall;
using ardenfall_tools::PublisherFault;
using services_test::PublisherLayer;

namespace {

// Feeds bar-separated configuration, '#'-separated login data and queued host messages to the
// publisher layer, then checks the static state they leave behind. The configuration tests begin
// from known defaults, so a default still in place shows that a text was rejected or a field left
// alone. Some tests call the parsers directly, while the fetch and message tests reach them by
// stepping frames. The last test needs no fixture, since it only reads the text of an ad result.
class ServerConfig : public PublisherLayer {
protected:
    void SetUp() override {
        PublisherLayer::SetUp();
        Defaults();
    }
    // Restores just these four fields before each table case. Offsets, the native rate and the
    // exclusions carry over from one case to the next, so a new check on them can't assume a fresh
    // value.
    void Defaults() {
        QvCallback::qvControlPara = "90156532";
        QvCallback::ServVersionid = 99999;
        QvCallback::FightBackTime = 77;
        QvCallback::IsInCheckDate = true;
    }
};

TEST_F(ServerConfig, FieldsByTheTable) {
    struct Case {
        const char* what;
        std::string text;
        std::function<void()> check;
    };
    // A field's number is the count of bars before it: in "11|||||||121" seven bars precede 121,
    // so it is field 7. The paired rows mark edges: 120 is turned into 0 while 121 is kept, and a
    // rate of 150 or -5 is clamped to 100 or 0.
    const Case cases[] = {
        {"field 0 only is malformed", "90156532",
         [] {
             EXPECT_EQ(QvCallback::qvControlPara, "90156532");
             // The text's word equals the default, so only this flag, still true, shows that the
             // text was rejected.
             EXPECT_TRUE(QvCallback::IsInCheckDate);
         }},
        {"seven fields, field 6 empty", "12345678||||||",
         [] {
             EXPECT_EQ(QvCallback::qvControlPara, "12345678");
             EXPECT_FALSE(QvCallback::IsInCheckDate);
             // Six bars make seven fields, 0 to 6, which is enough to be accepted; field 7 is
             // absent, so the default 77 stays.
             EXPECT_EQ(QvCallback::FightBackTime, 77);
             EXPECT_EQ(QvCallback::JumpGameInfoList, "[]");
         }},
        {"field 0 of one character", "5|||||||", [] { EXPECT_EQ(QvCallback::qvControlPara, "90156532"); }},
        {"field 0 of -1", "-1|||||||", [] { EXPECT_EQ(QvCallback::qvControlPara, "90156532"); }},
        {"field 7 at 120", "11|||||||120", [] { EXPECT_EQ(QvCallback::FightBackTime, 0); }},
        {"field 7 at 121", "11|||||||121", [] { EXPECT_EQ(QvCallback::FightBackTime, 121); }},
        {"field 8 at 150", "11||||||||150", [] { EXPECT_EQ(QvCallback::WxUseNativeRate, 100); }},
        {"field 8 at -5", "11||||||||-5", [] { EXPECT_EQ(QvCallback::WxUseNativeRate, 0); }},
        {"field 9 of three values", "11|||||||||1,2,3",
         [] { EXPECT_EQ(QvCallback::WxBannerCloseBtnOffXY[0], 0); }},
        {"field 9 of four, one unreadable", "11|||||||||1,x,3,4",
         [] {
             // Four pieces are enough for the list to be taken, with the unreadable x stored as 0
             // and its neighbours kept. In the row above, three pieces are too few and their
             // leading 1 is not stored.
             EXPECT_EQ(QvCallback::WxBannerCloseBtnOffXY[0], 1);
             EXPECT_EQ(QvCallback::WxBannerCloseBtnOffXY[1], 0);
             EXPECT_EQ(QvCallback::WxBannerCloseBtnOffXY[3], 4);
         }},
        {"exclusions and server version", "11|tt|#1095||||7",
         [] {
             EXPECT_EQ(UserData::ExcludeChannelid, "tt");
             // The exclusion text is kept as sent, with its leading '#'.
             EXPECT_EQ(UserData::ExcludeSceneid, "#1095");
             EXPECT_EQ(QvCallback::ServVersionid, 7);
         }},
        {"promotion entries, one without a name", "11|||||||||||wxa#Game A#tip#3@wxb##x#4",
         [] {
             // '@' separates the entries and '#' their id, name, tip and number; "wxb##x#4" has an
             // empty name and is left out.
             EXPECT_EQ(QvCallback::JumpGameInfoList, R"([{"wxid":"wxa","name":"Game A","tip":"tip","id":3}])");
         }},
        {"the empty answer", "", [] { EXPECT_EQ(QvCallback::qvControlPara, "90156532"); }},
        {"an error page", "<html><body>Sign in</body></html>",
         [] {
             // The page contains no bar, so it is a single field, like the first case, and changes
             // nothing.
             EXPECT_EQ(QvCallback::qvControlPara, "90156532");
             EXPECT_EQ(QvCallback::ServVersionid, 99999);
             EXPECT_EQ(QvCallback::FightBackTime, 77);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Defaults();
        // Starting from 1 makes the 2 checked below the parser's own doing, which it sets even for
        // a rejected text.
        QvCallback::ServConfDataState = 1;
        QvCallback::ParseQvConfData(c.text);
        EXPECT_EQ(QvCallback::ServConfDataState, 2);
        c.check();
    }
}

// On the mini-game host the frame step asks once; a malformed page counts as a failed request.
TEST_F(ServerConfig, FetchedOnceOnTheMiniGameHost) {
    QvCallback::platform = "WebGL";
    QvCallback::Productid = 1;
    struct Case {
        const char* what;
        PublisherFault fault;
        std::string shape;
        // The control word expected afterwards. It isn't restored between cases, so the good
        // answer has to come last: earlier, its word would stay in place and the failing rows
        // would no longer find the default.
        std::string word;
    } cases[] = {
        {"an error page", PublisherFault::Malformed, "html", "90156532"},
        {"cut mid-body", PublisherFault::DropMidBody, "", "90156532"},
        {"refused", PublisherFault::Refuse, "", "90156532"},
        {"wrong separators", PublisherFault::Malformed, "separators", "90156532"},
        {"a good answer", PublisherFault::None, "", "44556677"},
    };
    // Field 7 is 150, above the 120 edge and therefore kept; fields 9 and 10 hold four offsets
    // each.
    server->setAdConfig("44556677|||||||150|20|1,2,3,4|5,6,7,8|");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server->clearFaults();
        server->clearRequests();
        server->setFault("qvadv", {c.fault, 0, c.shape});
        // State 0 lets the frame step ask again. The recorded requests were cleared first, so the
        // count below belongs to this case alone.
        QvCallback::ServConfDataState = 0;
        ASSERT_TRUE(FramesUntil([] { return QvCallback::ServConfDataState == 2; }));
        // Five more frames after the state reached 2 would expose a repeated request, also after a
        // failed one.
        for (int i = 0; i < 5; ++i) world.step(1.0f / 60.0f);
        EXPECT_EQ(server->requests("qvadv").size(), 1u);
        EXPECT_EQ(QvCallback::qvControlPara, c.word);
    }
    EXPECT_EQ(QvCallback::FightBackTime, 150);
    EXPECT_EQ(QvCallback::WxBannerNativeBtnOffXY[3], 8);
    QvCallback::Productid = 881;
}

TEST_F(ServerConfig, LoginDataOfTheMiniGameHost) {
    QvCallback::platform = "WebGL";
    QvCallback::Channel = "wx";
    UserData::AdvSceneid.clear();
    // Field 4 is empty and no scene id is held, so the scene id becomes "0"; the query comes from
    // field 5.
    QvCallback::ParseServerData("0#x#Ann#y##q=1");
    EXPECT_EQ(UserData::Username, "Ann");
    EXPECT_EQ(UserData::AdvSceneid, "0");
    EXPECT_EQ(UserData::Wxquery, "q=1");
    UserData::AdvSceneid = "1095";
    // A scene id already held wins over the 1089 sent here, and the earlier query stays too, while
    // the name is replaced.
    QvCallback::ParseServerData("0#x#Bob#y#1089#other#click");
    EXPECT_EQ(UserData::AdvSceneid, "1095");
    EXPECT_EQ(UserData::Wxquery, "q=1");
    EXPECT_EQ(UserData::Username, "Bob");
    ASSERT_TRUE(Settle());
    // Retention day 1 goes to the server once.
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Value(Reports()[0], "action"), "10001");
}

// The mini-game host's messages, through the message queue as the host sends them.
TEST_F(ServerConfig, MiniGameMessages) {
    std::vector<std::pair<int, int>> ads;
    struct Case {
        const char* method;
        std::string arg;
        std::function<void()> check;
    };
    std::vector<std::pair<std::string, int>> purchases;
    QvCallback::purchaseHooks.grant = [&](const std::string&, std::int32_t id) { purchases.push_back({"grant", id}); };
    QvCallback::purchaseHooks.failed = [&] { purchases.push_back({"failed", 0}); };
    // The rows build on each other. "3#0" records one failure, "3" without a state adds nothing,
    // so the size stays 1, and "5#1" appends a grant. Likewise an unreadable "x" keeps the 2 set
    // by the row before it.
    const Case cases[] = {
        {"ClaimPurchase", "3#0", [&] { EXPECT_EQ(purchases, (std::vector<std::pair<std::string, int>>{{"failed", 0}})); }},
        {"ClaimPurchase", "3", [&] { EXPECT_EQ(purchases.size(), 1u); }},
        {"ClaimPurchase", "5#1", [&] { EXPECT_EQ(purchases.back(), (std::pair<std::string, int>{"grant", 5})); }},
        {"ClaimScreenshot", "0", [] { EXPECT_EQ(QvCallback::screenshotState, -1); }},
        {"ClaimScreenshot", "1", [] { EXPECT_EQ(QvCallback::screenshotState, 1); }},
        {"ClaimScreenshot", "-5", [] { EXPECT_EQ(QvCallback::screenshotState, -1); }},
        {"ClaimScreenshot", "", [] { EXPECT_EQ(QvCallback::screenshotState, -1); }},
        {"UpdateWxState", "1", [] { EXPECT_EQ(JSCall::WxState(), 1); }},
        {"UpdateWxState", "2", [] { EXPECT_EQ(JSCall::WxState(), 2); }},
        {"UpdateWxState", "x", [] { EXPECT_EQ(JSCall::WxState(), 2); }},
        {"UpdateWxState", "7", [] { EXPECT_EQ(JSCall::WxState(), 7); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.arg);
        // The message is only queued here; the frame step that follows delivers it, so the check
        // has to come after that step.
        QvCallback::PostHostMessage({"JSCall", c.method, c.arg});
        world.step(1.0f / 60.0f);
        c.check();
    }
    // A pay cancel below 0 ends the poll.
    QvCallback::MonitorIOSPay();
    QvCallback::PostHostMessage({"JSCall", "SendToIosPayMsg", "-1"});
    world.step(1.0f / 60.0f);
    EXPECT_FALSE(QvCallback::IsPurchaseing);
    EXPECT_EQ(JSCall::GetAdvNativeposid(4), "");
    EXPECT_EQ(JSCall::GetAdvNativeposid(10), "");
}

}  // namespace

namespace {

TEST(MiniGameAdResult, Fields) {
    using Claim = std::optional<std::pair<std::int32_t, std::int32_t>>;
    // A missing flag and an unreadable one differ: "17" still names group 17, with flag -2,
    // whereas "17#y" gives no claim at all. Fields after the second are ignored, so "17#1#9" reads
    // like "17#1".
    const std::pair<std::string, Claim> cases[] = {
        {"17#1", std::pair{17, 1}}, {"17", std::pair{17, -2}}, {"", std::nullopt},
        {"x#1", std::nullopt},      {"17#y", std::nullopt},     {"17#1#9", std::pair{17, 1}},
    };
    for (const auto& [text, claim] : cases) EXPECT_EQ(JSCall::ReadClaimAdv(text), claim) << text;
}

}  // namespace
