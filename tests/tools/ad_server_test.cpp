// The local ad network: videos of a set length that end in success or failure, "no fill",
// one pending video at a time, the shape checks of a request, the tokens and the faults.
#include "tools/ad_server/ad_server.h"

#include <chrono>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

using ardenfall_tools::AdFault;
using ardenfall_tools::AdServer;
using ardenfall_tools::VideoOutcome;
using Json = nlohmann::json;

// The order of the keys is part of the accepted shape: the same three fields with place first are
// refused.
const std::string kVideoBody = R"({"device":"player","place":110,"reward":1})";

// Runs a real server on the loopback address and talks to it through an HTTP client, so status
// codes, blocking and dropped connections are seen as a caller sees them.
class AdServerTest : public testing::Test {
protected:
    void SetUp() override { Start({}); }

    // May be called again within a test to get a server with other options and with no videos,
    // faults or records left over.
    void Start(AdServer::Options options) {
        if (server) server->stop();
        // A length of exactly 1500 is replaced by 30 to keep the waits short; other lengths pass
        // through unchanged.
        options.videoLengthMs = options.videoLengthMs == 1500 ? 30 : options.videoLengthMs;
        server = std::make_unique<AdServer>(options);
        ASSERT_TRUE(server->start());
        // Built after the start because the port is read from the running server, and rebuilt each
        // time because a new server may listen elsewhere.
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        client->set_read_timeout(5, 0);
    }

    // Asks for a video; the answer's body (null when there was no answer).
    Json Create(int* status = nullptr, const std::string& body = kVideoBody) {
        auto res = client->Post("/videos", body, "application/json");
        // Status 0 stands for a connection that ended without an answer, which the table in
        // FaultsPerRoute uses for a dropped request.
        if (status) *status = res ? res->status : 0;
        // With exceptions turned off, a body that is not JSON becomes a discarded value instead of
        // ending the test with a throw.
        return res ? Json::parse(res->body, nullptr, false) : Json();
    }

    // Waits inside the request until the video has ended. The video must be the answer of a
    // successful Create, because its id and, unless another token is passed, its token are read
    // from it.
    Json Result(const Json& video, int* status = nullptr, const std::string& token = "") {
        httplib::Headers headers{{"X-Video-Token", token.empty() ? video["token"].get<std::string>() : token}};
        auto res = client->Get("/videos/" + video["video"].get<std::string>() + "/result", headers);
        if (status) *status = res ? res->status : 0;
        return res ? Json::parse(res->body, nullptr, false) : Json();
    }

    std::unique_ptr<AdServer> server;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(AdServerTest, AWatchedVideoEndsAfterItsLengthWithItsReward) {
    // Changes the running server, so it must come before the video is created.
    server->setVideoLengthMs(80);
    int status = 0;
    const Json video = Create(&status);
    ASSERT_EQ(status, 200);
    EXPECT_EQ(video["status"], "playing");
    EXPECT_EQ(video["lengthMs"], 80);
    EXPECT_GE(video["token"].get<std::string>().size(), 32u);  // 128 bits

    const auto asked = std::chrono::steady_clock::now();
    const Json result = Result(video, &status);
    // The clock starts only after Create has returned, when the video is already playing, so a
    // little less than its 80 ms may be left to wait.
    EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(70));
    EXPECT_EQ(status, 200);
    EXPECT_EQ(result["status"], "completed");
    EXPECT_EQ(result["reward"], 1);
    EXPECT_EQ(server->videosRewarded(), 1);
}

// The second request is refused with 409 while the first video holds the only slot. Result returns
// when that video is over, which is why the third request succeeds.
TEST_F(AdServerTest, OneVideoIsPendingAtATime) {
    int status = 0;
    const Json first = Create(&status);
    ASSERT_EQ(status, 200);
    Create(&status);
    EXPECT_EQ(status, 409);
    Result(first);
    Create(&status);
    EXPECT_EQ(status, 200);
}

TEST_F(AdServerTest, TheOutcomeDecidesHowVideosEnd) {
    server->setOutcome(VideoOutcome::Failure);
    Json video = Create();
    EXPECT_EQ(Result(video)["status"], "failed");
    // Asking again for a finished video is allowed and gives the same ending, here with a reward
    // of 0.
    EXPECT_EQ(Result(video)["reward"], 0);

    server->setOutcome(VideoOutcome::NoFill);
    int status = 0;
    // Having nothing to show is a normal answer with status 200, not an HTTP error.
    EXPECT_EQ(Create(&status)["status"], "nofill");
    EXPECT_EQ(status, 200);
    EXPECT_EQ(server->videosRewarded(), 0);
}

TEST_F(AdServerTest, AClosedVideoFailsAndFreesTheSlot) {
    // Long enough that the video cannot end by itself during the test; the failure seen below must
    // come from closing it.
    server->setVideoLengthMs(5000);
    const Json video = Create();
    auto closed = client->Post("/videos/" + video["video"].get<std::string>() + "/close",
                               httplib::Headers{{"X-Video-Token", video["token"].get<std::string>()}}, "", "text/plain");
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->status, 200);
    // The result can still be asked for after the close, and it comes back at once instead of
    // after five seconds.
    EXPECT_EQ(Result(video)["status"], "failed");
    int status = 0;
    Create(&status);
    EXPECT_EQ(status, 200);
}

// A token other than the one handed out with the video gets 403, and the refused request must not
// count as a reward.
TEST_F(AdServerTest, AResultNeedsTheVideosToken) {
    const Json video = Create();
    int status = 0;
    Result(video, &status, "00000000000000000000000000000000");
    EXPECT_EQ(status, 403);
    EXPECT_EQ(server->videosRewarded(), 0);
}

TEST_F(AdServerTest, ARequestOfTheWrongShapeIsRefused) {
    // Apart from the first two bodies, each differs from the accepted one in a single point: a
    // missing key, swapped keys, an extra key, an empty device, a place given as text, a reward of
    // 1000 or a device name of 100 characters.
    const std::string cases[] = {
        "",
        "[1,2]",
        R"({"device":"player","place":110})",
        R"({"place":110,"device":"player","reward":1})",
        R"({"device":"player","place":110,"reward":1,"extra":0})",
        R"({"device":"","place":110,"reward":1})",
        R"({"device":"player","place":"110","reward":1})",
        R"({"device":"player","place":110,"reward":1000})",
        R"({"device":")" + std::string(100, 'x') + R"(","place":110,"reward":1})",
    };
    for (const std::string& body : cases) {
        SCOPED_TRACE(body);
        int status = 0;
        Create(&status, body);
        EXPECT_EQ(status, 400);
    }
    // Nothing was started by them.
    int status = 0;
    // A refused body that had still started a video would hold the slot, and this request would
    // get 409.
    Create(&status);
    EXPECT_EQ(status, 200);
}

TEST_F(AdServerTest, FaultsPerRoute) {
    // One row sets one fault on one route and states what both requests of a video then return.
    struct Case {
        const char* route;
        AdFault fault;
        int createStatus;  // 0: no answer
        int resultStatus;
        const char* resultState;  // "" when not checked
    };
    // Where creating fails, the result columns are placeholders, because the loop moves on before
    // reading them.
    const Case cases[] = {
        {AdServer::kCreateRoute, AdFault::Refuse, 503, 0, ""},
        {AdServer::kCreateRoute, AdFault::Drop, 0, 0, ""},
        {AdServer::kResultRoute, AdFault::Refuse, 200, 503, ""},
        {AdServer::kResultRoute, AdFault::Malformed, 200, 200, ""},
        {AdServer::kResultRoute, AdFault::Duplicate, 200, 200, "completed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.route) + " " + std::to_string(static_cast<int>(c.fault)));
        // A new server for each row keeps an earlier fault or an earlier reward out of the next
        // one; the count of 1 below depends on it.
        Start({});
        // The second value is the delay in milliseconds, which these faults leave at 0.
        server->setFault(c.route, {c.fault, 0});
        int status = -1;
        const Json video = Create(&status);
        EXPECT_EQ(status, c.createStatus);
        // Without a created video there is no id or token to ask a result with.
        if (c.createStatus != 200) continue;
        const Json result = Result(video, &status);
        EXPECT_EQ(status, c.resultStatus);
        if (c.fault == AdFault::Malformed) {
            // The status code is still 200 here, so only the body tells that something is wrong.
            EXPECT_FALSE(result["status"].is_string());
        }
        if (c.fault == AdFault::Duplicate) {
            // The same result again, one reward on the network's books.
            EXPECT_EQ(result["status"], c.resultState);
            // Asks a second time on purpose: a repeated delivery must not raise the reward count
            // to 2.
            EXPECT_EQ(Result(video)["status"], c.resultState);
            EXPECT_EQ(server->videosRewarded(), 1);
        }
    }
}

TEST_F(AdServerTest, ADelayedAnswerStillComes) {
    server->setFault(AdServer::kCreateRoute, {AdFault::Delay, 120});
    const auto asked = std::chrono::steady_clock::now();
    int status = 0;
    Create(&status);
    EXPECT_EQ(status, 200);
    // Leaves 10 ms of tolerance below the configured 120 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(110));
}

// Follows the control route through a wrong token, a right token with an unknown outcome and a
// right token with a valid body, giving 403, 400 and 200 in turn.
TEST_F(AdServerTest, TheControlRouteNeedsItsToken) {
    AdServer::Options options;
    options.controlToken = "run-token";
    Start(options);
    const std::string body = R"({"outcome":"nofill","fault":{"route":"result","kind":"refuse"}})";
    auto refused = client->Post("/control", httplib::Headers{{"X-Control-Token", "guess"}}, body, "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);
    auto bad = client->Post("/control", httplib::Headers{{"X-Control-Token", "run-token"}},
                            R"({"outcome":"sometimes"})", "application/json");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
    auto taken = client->Post("/control", httplib::Headers{{"X-Control-Token", "run-token"}}, body, "application/json");
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->status, 200);
    // Shows that the accepted body took effect: the outcome now in force is the one it named,
    // where the default would have started a video.
    EXPECT_EQ(Create()["status"], "nofill");

    // Without a token there is no control route at all.
    Start({});
    auto none = client->Post("/control", httplib::Headers{{"X-Control-Token", ""}}, body, "application/json");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->status, 404);
}

TEST_F(AdServerTest, EveryRequestIsRecorded) {
    const Json video = Create();
    Result(video);
    // An empty object is refused with 400 and must be recorded like the two accepted requests,
    // which makes three.
    Create(nullptr, "{}");
    // A request is recorded as its answer leaves, which the client may see first.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The deadline keeps a lost record from hanging the test; the comparison below then reports
    // what is missing.
    while (server->requests().size() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Records of answers leaving on different threads may land in either order.
    std::multiset<std::pair<std::string, int>> seen;
    // Only path and status are compared. A multiset ignores the order but still notices a request
    // recorded twice.
    for (const auto& r : server->requests()) seen.insert({r.path, r.status});
    const std::multiset<std::pair<std::string, int>> expected{
        {"/videos", 200}, {"/videos/" + video["video"].get<std::string>() + "/result", 200}, {"/videos", 400}};
    EXPECT_EQ(seen, expected);
}

}  // namespace

namespace {

// Banners and interstitials are shown and recorded, pay nothing, and take only bodies of
// their own shape; an interstitial finds nothing to show when the network has no fill.
TEST_F(AdServerTest, BannersAndInterstitialsAreRecordedAndPayNothing) {
    struct Case {
        const char* name;
        const char* route;
        std::string body;
        int status;
        const char* answer;  // the status text of a 200 answer
    };
    // Two of the six rows are accepted, and those two are what the list of shown ads must hold
    // afterwards, in this order.
    const Case cases[] = {
        {"a banner", "/banners", R"({"device":"player","place":113,"mode":10,"delayMs":300})", 200, "shown"},
        {"an interstitial", "/interstitials", R"({"device":"player","place":2})", 200, "shown"},
        {"keys out of order", "/banners", R"({"place":113,"device":"player","mode":10,"delayMs":300})", 400, ""},
        {"a negative place", "/interstitials", R"({"device":"player","place":-1})", 400, ""},
        {"an extra key", "/interstitials", R"({"device":"player","place":2,"reward":5})", 400, ""},
        {"not JSON", "/banners", "{broken", 400, ""},
    };
    for (const Case& c : cases) {
        auto res = client->Post(c.route, c.body, "application/json");
        ASSERT_TRUE(res) << c.name;
        EXPECT_EQ(res->status, c.status) << c.name;
        // Refused rows are checked by their status alone; their body is not parsed.
        if (c.status == 200) {
            EXPECT_EQ(Json::parse(res->body)["status"], c.answer) << c.name;
        }
    }
    const auto shown = server->shown();
    // Must hold before the elements are indexed, so a shorter list ends the test here.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, "banner");
    EXPECT_EQ(shown[0].place, 113);
    EXPECT_EQ(shown[0].mode, 10);
    EXPECT_EQ(shown[1].kind, "interstitial");
    EXPECT_EQ(server->videosRewarded(), 0);

    server->setOutcome(VideoOutcome::NoFill);
    auto res = client->Post("/interstitials", R"({"device":"player","place":2})", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(Json::parse(res->body)["status"], "nofill");
    // Still the two from the table: an interstitial answered with "nofill" is not added to the
    // shown list.
    EXPECT_EQ(server->shown().size(), 2u);
    // A request is recorded once its answer has gone out, so the last may land just after it.
    std::size_t recorded = 0;
    // Seven is the six rows plus the request without fill. With at most 199 pauses of 10 ms the
    // wait ends after about two seconds.
    for (int tries = 0; tries < 200 && recorded < 7; ++tries) {
        if (tries > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Each try fetches the full list again, so the count has to start from zero or earlier
        // records would be added twice.
        recorded = 0;
        for (const auto& r : server->requests()) recorded += r.path == "/banners" || r.path == "/interstitials";
    }
    EXPECT_EQ(recorded, 7u) << "every request is recorded, refused ones too";
}

}  // namespace
