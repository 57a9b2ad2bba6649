// Our publisher server: the shapes of requests it takes and refuses, its faults and its
// throwaway CA (only the certificate reaches the disk; a real TLS client trusts it).
#include "tools/publisher_server/publisher_server.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/main_thread.h"
#include "platform/net/http_service.h"

using ardenfall_tools::PublisherFault;
using ardenfall_tools::PublisherServer;

namespace {

// The default ad configuration: the close-button offsets and three promotion entries.
constexpr const char* kDefaultAdConfig =
    "90156532||||||1|180|50|0,0,0,-10|0,0,0,6|"
    "wxstonekeep#Stone Keep#Hold the keep for three nights#1@"
    "wxtiderunners#Tide Runners#Race the tide along the cliffs#2@"
    "wxemberfield#Ember Field#Plant a field that burns back#3";
// The default configuration with each | and , turned into a semicolon, while # and @ stay.
// "|50|0,0,0,-10|" becomes ";50;0;0;0;-10;", so the fields and the offsets inside them can no
// longer be told apart.
constexpr const char* kDefaultAdConfigSeparators =
    "90156532;;;;;;1;180;50;0;0;0;-10;0;0;0;6;"
    "wxstonekeep#Stone Keep#Hold the keep for three nights#1@"
    "wxtiderunners#Tide Runners#Race the tide along the cliffs#2@"
    "wxemberfield#Ember Field#Plant a field that burns back#3";

// Calls handle directly on a server that is not started, so no socket or certificate is involved.
// The refused rows show that a query is matched by the order of its parameters as well as by their
// presence and values.
TEST(PublisherServer, RequestShapes) {
    PublisherServer server({});
    // All rows run against one server, and their order matters: the upload stored under r1 is what
    // the later get of r1 returns as "abc".
    struct Case {
        const char* method;
        std::string target, body;
        int status;
        std::string answer;
    } cases[] = {
        {"GET", "/ardenfall/ardenfall.php?type=action&action=5&id=301&system=881&remark=0&scene=1089&query=0", "", 200, "1"},
        {"GET", "/ardenfall/ardenfall.php?type=action&id=301&action=5&system=881&remark=0&scene=1089&query=0", "", 400, ""},
        {"GET", "/ardenfall/ardenfall.php?type=action&action=x&id=301&system=881&remark=0&scene=1089&query=0", "", 400, ""},
        {"GET", "/ardenfall/ardenfall.php?type=action&action=5&id=301&system=881&remark=0&scene=1089", "", 400, ""},
        {"GET", "/ardenfall/AdvApiClient.php?type=1&usercode=u&data=1&channel=huawei", "", 200, "1095"},
        {"GET", "/ardenfall/AdvApiClient.php?type=2&usercode=u&data=1&channel=huawei", "", 200, "1"},
        {"GET", "/ardenfall/AdvApiClient.php?usercode=u&type=2&data=1&channel=huawei", "", 400, ""},
        {"GET", "/ardenfall/IllegalWord.php?type=1", "", 200, "badword|worseword"},
        {"GET", "/ardenfall/IllegalWord.php?type=2", "", 400, ""},
        {"GET", "/serv/ardenfall.php?type=qvadv&appid=ardenfallkin&data=wx", "", 200, kDefaultAdConfig},
        {"POST", "/ardenfall/fightback.php?type=upload&id=r1", "data=abc&info=%7B%7D", 200, "1"},
        {"GET", "/ardenfall/fightback.php?type=get&id=r1", "", 200, "abc"},
        {"POST", "/ardenfall/fightback.php?type=upload&id=r2", "info=x&data=y", 400, ""},
        {"GET", "/wxpay/wxUserSelectPayInfo.php?openid=o1&type=select", "", 200, "[]"},
        {"GET", "/wxpay/wxUserSelectPayInfo.php?openid=&type=select", "", 400, ""},
        {"GET", "/elsewhere", "", 404, ""},
        {"POST", "/control", "{}", 403, ""},
    };
    for (const Case& c : cases) {
        PublisherServer::Record record;
        const auto a = server.handle(c.method, c.target, c.body, "", record);
        EXPECT_EQ(a.status, c.status) << c.method << " " << c.target;
        // The expected answer is compared only for status 200, so the empty answer of a refused
        // row says nothing about its body.
        if (c.status == 200) {
            EXPECT_EQ(a.body, c.answer) << c.target;
        }
    }
}

// First follows one user's unpaid list through the control route, the select and the delete, then
// runs the faults of the configuration route one by one.
TEST(PublisherServer, PayListAndFaults) {
    PublisherServer::Options o;
    o.controlToken = "control-token";
    PublisherServer server(o);
    PublisherServer::Record r;
    // The ids are sent as numbers and come back from the select as texts in the same order: [12,7]
    // becomes ["12","7"].
    EXPECT_EQ(server.handle("POST", "/control", R"({"unpaid":{"o1":[12,7]}})", "control-token", r).status, 200);
    EXPECT_EQ(server.handle("GET", "/wxpay/wxUserSelectPayInfo.php?openid=o1&type=select", "", "", r).body,
              R"(["12","7"])");
    // With this fault the delete leaves both entries in place, so the caller will see the same
    // payments again.
    server.setFault("paydel", {PublisherFault::Duplicate, 0, ""});
    server.handle("GET", "/wxpay/wxUserSelectPayInfo.php?openid=o1&type=del", "", "", r);
    EXPECT_EQ(server.unpaid("o1").size(), 2u);
    // The same delete request is repeated without the fault and now empties the list, so the fault
    // alone held the entries back.
    server.clearFaults();
    server.handle("GET", "/wxpay/wxUserSelectPayInfo.php?openid=o1&type=del", "", "", r);
    EXPECT_TRUE(server.unpaid("o1").empty());

    const std::string qvadv = "/serv/ardenfall.php?type=qvadv&appid=a&data=wx";
    struct Case {
        PublisherFault kind;
        const char* shape;
        int status;
        bool drop, dropMid;
        const char* body;
    } cases[] = {
        {PublisherFault::Refuse, "", 500, false, false, ""},
        {PublisherFault::Drop, "", 200, true, false, ""},
        {PublisherFault::DropMidBody, "", 200, false, true, kDefaultAdConfig},
        {PublisherFault::Malformed, "html", 200, false, false, "<html><body>Sign in</body></html>"},
        {PublisherFault::Malformed, "empty", 200, false, false, ""},
        {PublisherFault::Malformed, "separators", 200, false, false, kDefaultAdConfigSeparators},
    };
    for (const Case& c : cases) {
        PublisherServer::Fault fault;
        fault.kind = c.kind;
        fault.shape = c.shape;
        // Setting a fault on a route replaces the one before it; nothing is cleared between the
        // rows.
        server.setFault("qvadv", fault);
        const auto a = server.handle("GET", qvadv, "", "", r);
        EXPECT_EQ(a.drop, c.drop);
        EXPECT_EQ(a.dropMid, c.dropMid);
        // Nothing is sent for a dropped request, so its status and body are not compared.
        if (!c.drop) {
            EXPECT_EQ(a.status, c.status);
            if (c.status == 200) {
                // For the cut in mid-body the answer still carries the complete text; the dropMid
                // flag is what marks it for cutting.
                EXPECT_EQ(a.body, c.body);
            }
        }
    }
    // Decodes %26, %23, %2B and %20 to &, #, + and a space. The final %2 lacks its second digit
    // and is kept as it stands.
    EXPECT_EQ(PublisherServer::PercentDecode("a%26b%23c%2Bd%20e%2"), "a&b#c+d e%2");
}

// Over real TLS: the client trusts the run's CA file; no key is written beside it.
TEST(PublisherServer, ThrowawayCaOverTls) {
    PublisherServer::Options o;
    // The process id in the name keeps test processes running at the same time out of each other's
    // directory.
    o.runDir = (std::filesystem::temp_directory_path() / ("publisher_tls_" + std::to_string(::getpid()))).string();
    // Removes leftovers first, because the loop below inspects every file in the directory and
    // must see only those of this run.
    std::filesystem::remove_all(o.runDir);
    PublisherServer server(o);
    ASSERT_TRUE(server.start());
    for (const auto& entry : std::filesystem::directory_iterator(o.runDir)) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // Searches the content of each file instead of its name, so key text in the certificate
        // file would be found too.
        EXPECT_EQ(text.str().find("PRIVATE KEY"), std::string::npos) << entry.path();
    }
    // The second round sends the same request without the CA file and must fail; otherwise the
    // success of the first would not prove that the certificate was checked.
    for (const bool trusted : {true, false}) {
        platform::HttpClientOptions options;
        if (trusted) options.caFile = server.caFile();
        platform::HttpService http(options);
        bool done = false;
        platform::HttpResponse reply;
        // The callback writes to locals of this round by reference, so the round must not end
        // before it has run.
        http.get("https://" + server.hostSetting() + "/ardenfall/IllegalWord.php?type=1", [&](const platform::HttpResponse& r) {
            reply = r;
            done = true;
        });
        // No engine loop runs in this test, so the main-thread queue is drained by hand until the
        // reply arrives, with 2000 pauses of 2 ms, or about four seconds, as the limit.
        for (int i = 0; i < 2000 && !done; ++i) {
            engine::MainThreadQueue::instance().drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(done);
        EXPECT_EQ(reply.ok, trusted) << reply.error;
        if (trusted) {
            EXPECT_EQ(reply.text, "badword|worseword");
        }
    }
    // The server is stopped before its directory is deleted.
    server.stop();
    std::filesystem::remove_all(o.runDir);
}

}  // namespace
