// The store server in this process: the discount deal it holds per wallet, forgetting orders
// never paid, the control routes' token, its database across restarts (and the old JSON state
// it migrates), and slow or too many connections.
#include "tools/store_server/store_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ardenfall_tools {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Epoch seconds at which the fake clock begins. Ages of deals and orders depend only on what a
// test adds to `clock`, not on real time.
constexpr std::int64_t kStart = 1'800'000'000;

// Gives each test its own directory, a small catalogue and a clock it can move by hand. Most tests
// call the server's handler directly; only the connection test at the end goes through sockets.
class StoreServerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what a killed run with the same process id may have left, so a test cannot start
        // from an old state file.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Order amounts in these tests are a hundred times the catalogue values: product 8 costs
        // 4500 in full (45) and 2500 at its discount (25), and product 9 costs 1200 at its
        // discount (12).
        const Json products = Json::array({
            {{"id", 1}, {"sku", "sku_gems_60"}, {"RbmValue", 6}, {"OffRbmValue", 0}, {"IsOnetime", false}},
            {{"id", 8}, {"sku", "sku_pack"}, {"RbmValue", 45}, {"OffRbmValue", 25}, {"IsOnetime", false}},
            {{"id", 9}, {"sku", "sku_chest"}, {"RbmValue", 30}, {"OffRbmValue", 12}, {"IsOnetime", false}},
        });
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a server loads it.
        std::ofstream(catalogue) << Json{{"components", {{{"type", "ShopData"},
                                                          {"fields", {{"inAppPurchaseData", products}}}}}}}
                                        .dump();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Pass false to leave `stateFile` unset for tests that need nothing kept on disk. The returned
    // options can still be changed before a server is built from them.
    StoreServer::Options Options(bool withState = true) {
        StoreServer::Options o;
        o.catalogue = catalogue;
        if (withState) o.stateFile = state;
        o.wallets = {{"player", 1'000'000}};
        o.paymentGapSeconds = 0;
        o.controlToken = "token-of-this-run";
        // Reads the fixture's member at each call, so adding to `clock` between two requests moves
        // a running server's time. It captures `this`, so a server must not outlive the fixture.
        o.clock = [this] { return clock; };
        return o;
    }
    // Sends one request through `handle` without a connection and returns the parsed answer. A
    // default body is null and is sent as empty text rather than as the word "null". The status is
    // written only when the caller passes a pointer.
    static Json Ask(StoreServer& server, const std::string& method, const std::string& target, const Json& body = {},
                    int* status = nullptr, const std::string& token = "") {
        StoreServer::Call call;
        call.method = method;
        call.target = target;
        call.body = body.is_null() ? "" : body.dump();
        call.controlToken = token;
        server.handle(call);
        if (status) *status = call.status;
        // With exceptions off, an answer that is not JSON becomes a discarded value instead of
        // throwing here.
        return Json::parse(call.answer, nullptr, false);
    }
    // Opens an order; its status code.
    static int Order(StoreServer& server, int product, std::int64_t amount, const Json& deal = {}) {
        Json body{{"wallet", "player"}, {"product", product}, {"amount", amount}};
        // The field is left out entirely when no deal is given, which is how the steps ask for a
        // discount on a deal the server already holds.
        if (!deal.is_null()) body["deal"] = deal;
        int status = 0;
        Ask(server, "POST", "/orders", body, &status);
        return status;
    }
    // Opens an order, then pays it under the id the server answered with. Returns the payment's
    // status, such as "approved" or "declined", or "" when the answer has none.
    static std::string OpenAndPay(StoreServer& server, int product, std::int64_t amount, const Json& deal = {}) {
        Json body{{"wallet", "player"}, {"product", product}, {"amount", amount}};
        if (!deal.is_null()) body["deal"] = deal;
        const std::string id = Ask(server, "POST", "/orders", body).value("order", "");
        return Ask(server, "POST", "/orders/" + id + "/pay", {{"wallet", "player"}}).value("status", "");
    }

    // Must stay declared before `catalogue` and `state`, since members are initialised in
    // declaration order and both paths are built from it. The process id keeps test processes
    // running side by side apart.
    const fs::path dir = fs::temp_directory_path() / ("store_server_inproc_" + std::to_string(::getpid()));
    const std::string catalogue = (dir / "catalogue.json").string();
    const std::string state = (dir / "state.db").string();
    std::int64_t clock = kStart;
};

// A deal as the game reports it: the seconds it still has to run and its full length.
Json Deal(std::int64_t left, std::int64_t length) { return {{"secondsLeft", left}, {"length", length}}; }

// The steps share one server and one clock, so each depends on those before it; reordering or
// removing one changes what the later ones mean.
TEST_F(StoreServerFixture, TakesADiscountPriceOnlyWhileTheWalletsDealOnThatProductRuns) {
    StoreServer server(Options(false));
    ASSERT_EQ(server.load(), "");
    struct Step {
        const char* what;
        std::int64_t advance;  // seconds, before the step
        int product;
        std::int64_t amount;
        Json deal;
        int status;
    };
    // Counted from the start, the first accepted deal has 600 seconds left at 0, so it still holds
    // at 300 and is over at 601. The second is taken at 601 and runs 900 seconds, to 1501. At 1502
    // a third is refused, and 24 hours later, at 87902, a new one is accepted.
    const Step steps[] = {
        {"the full price needs no deal", 0, 8, 4500, {}, 200},
        {"a discount without a deal", 0, 8, 2500, {}, 400},
        {"a deal longer than any the game makes", 0, 8, 2500, Deal(600, 43 * 60), 400},
        {"a deal with more left than its length", 0, 8, 2500, Deal(700, 600), 400},
        {"the game's deal starts", 0, 8, 2500, Deal(600, 1200), 200},
        {"the deal runs: no need to say it again", 300, 8, 2500, {}, 200},
        {"the deal is not for that product", 0, 9, 1200, Deal(600, 600), 400},
        {"the deal ended", 301, 8, 2500, {}, 400},
        {"a second deal of the day", 0, 9, 1200, Deal(900, 900), 200},
        {"a third one the same day", 901, 8, 2500, Deal(900, 900), 400},
        {"a day after the first, a new one", 24 * 3600, 8, 2500, Deal(900, 900), 200},
    };
    for (const Step& s : steps) {
        // Time moves before the request, and it moves for refused steps too.
        clock += s.advance;
        EXPECT_EQ(Order(server, s.product, s.amount, s.deal), s.status) << s.what;
    }
    // Buying the deal's product lets the game start the next deal at once.
    EXPECT_EQ(OpenAndPay(server, 8, 2500), "approved");
    // One second past the 900 of the deal accepted in the last step, so that deal has run out by
    // now.
    clock += 901;
    EXPECT_EQ(Order(server, 9, 1200, Deal(600, 600)), 200) << "a renewal after a purchase";
}

// Follows the unpaid orders through filling up, being refused, expiring and making room again,
// while the two paid ones stay listed throughout.
TEST_F(StoreServerFixture, ForgetsUnpaidOrdersAfterTheirTimeAndListsEveryPaidOne) {
    StoreServer::Options options = Options(false);
    options.unpaidOrderSeconds = 600;
    options.maxUnpaidOrders = 300;
    StoreServer server(options);
    ASSERT_EQ(server.load(), "");
    ASSERT_EQ(OpenAndPay(server, 1, 600), "approved");
    // The clock stands still while the orders are opened, so none expires: 250 here and 50 below
    // make exactly the 300 allowed.
    for (int i = 0; i < 250; ++i) ASSERT_EQ(Order(server, 1, 600), 200);
    ASSERT_EQ(OpenAndPay(server, 1, 600), "approved");
    for (int i = 0; i < 50; ++i) ASSERT_EQ(Order(server, 1, 600), 200);

    const Json open = Ask(server, "GET", "/orders?wallet=player")["orders"];
    int approved = 0, unpaid = 0;
    // The conditional picks one of the two counters itself, and the increment applies to that one.
    for (const Json& o : open) (o.value("status", "") == "approved" ? approved : unpaid) += 1;
    EXPECT_EQ(approved, 2) << "a paid order waiting for its acknowledgement is always listed";
    // 300 unpaid orders are held but the answer lists 200 of them. The first paid order is older
    // than all of these and must still appear.
    EXPECT_EQ(unpaid, 200);

    int status = 0;
    Ask(server, "POST", "/orders", {{"wallet", "player"}, {"product", 1}, {"amount", 600}}, &status);
    EXPECT_EQ(status, 503) << "the unpaid orders are full";

    // One second over `unpaidOrderSeconds`. The three orders listed next are the two paid ones and
    // the one opened just below.
    clock += 601;
    EXPECT_EQ(Order(server, 1, 600), 200) << "the old unpaid orders were forgotten";
    const Json later = Ask(server, "GET", "/orders?wallet=player")["orders"];
    EXPECT_EQ(later.size(), 3u) << later.dump();
    // An order that waited too long cannot be paid any more.
    const std::string id = later[0].value("order", "");
    // The list puts the newest order first, so `id` is the unpaid one. It is now 601 seconds old
    // and unknown to the server, hence 404 rather than a declined payment.
    clock += 601;
    Ask(server, "POST", "/orders/" + id + "/pay", {{"wallet", "player"}}, &status);
    EXPECT_EQ(status, 404);
}

TEST_F(StoreServerFixture, ControlRoutesNeedTheRunsTokenAndAreOffWithoutOne) {
    StoreServer guarded(Options(false));
    ASSERT_EQ(guarded.load(), "");
    const Json refill{{"wallet", "player"}, {"balance", 1'000'000'000'000}};
    int status = 0;
    // Near misses: no token, one character short, one too many, and the right letters in the wrong
    // case.
    for (const char* token : {"", "token-of-this-ru", "token-of-this-runx", "TOKEN-OF-THIS-RUN"}) {
        Ask(guarded, "POST", "/control/wallet", refill, &status, token);
        EXPECT_EQ(status, 403) << "token \"" << token << "\"";
    }
    Ask(guarded, "POST", "/control", {{"mode", "decline"}}, &status, "token-of-this-run");
    EXPECT_EQ(status, 200);
    // The decline mode set through the control route reaches ordinary payments.
    EXPECT_EQ(OpenAndPay(guarded, 1, 600), "declined");

    StoreServer::Options options = Options(false);
    // An empty token in the options turns the routes off: the answer is 404, not 403, whatever
    // token is sent, and the balance stays as configured.
    options.controlToken.clear();
    StoreServer open(options);
    ASSERT_EQ(open.load(), "");
    Ask(open, "POST", "/control/wallet", refill, &status, "anything");
    EXPECT_EQ(status, 404);
    EXPECT_EQ(Ask(open, "GET", "/orders?wallet=player").value("balance", 0), 1'000'000);
}

TEST_F(StoreServerFixture, KeepsItsStateInADatabaseAndMigratesAnOldJsonState) {
    // Of the two approved orders only o1 still waits for its acknowledgement, so only o1 is listed
    // later. With `nextOrder` at 3, the next order opened becomes o3.
    const Json old{{"nextOrder", 3},
                   {"wallets", {{"player", {{"balance", 5000}, {"owned", {7}}, {"lastPayment", 10}}}}},
                   {"orders",
                    {{"o1", {{"wallet", "player"}, {"product", 1}, {"amount", 600}, {"status", "approved"},
                             {"acked", false}, {"created", kStart}}},
                     {"o2", {{"wallet", "player"}, {"product", 1}, {"amount", 600}, {"status", "approved"},
                             {"acked", true}, {"created", kStart}}}}}};
    std::ofstream(state) << old.dump();
    {
        // The block ends this server before the file is read below and before a second server
        // opens the same database.
        StoreServer server(Options());
        ASSERT_EQ(server.load(), "");
        const Json open = Ask(server, "GET", "/orders?wallet=player");
        EXPECT_EQ(open.value("balance", 0), 5000) << "the wallet in the old state wins over --wallet";
        ASSERT_EQ(open["orders"].size(), 1u);
        EXPECT_EQ(open["orders"][0].value("order", ""), "o1");
        EXPECT_EQ(OpenAndPay(server, 1, 600), "approved");
    }
    EXPECT_TRUE(fs::exists(state + ".json-old"));
    std::ifstream in(state, std::ios::binary);
    // An SQLite 3 file begins with these 15 characters and a zero byte; the zero is not read, so
    // the comparison with the literal holds.
    std::string head(15, '\0');
    in.read(head.data(), 15);
    EXPECT_EQ(head, "SQLite format 3");
    struct stat st {};
    ASSERT_EQ(::stat(state.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the state is its owner's only";

    // These options again offer a wallet of 1,000,000, but the stored one counts: 5000 less the
    // 600 paid before the restart is 4400.
    StoreServer restarted(Options());
    ASSERT_EQ(restarted.load(), "");
    const Json open = Ask(restarted, "GET", "/orders?wallet=player");
    EXPECT_EQ(open.value("balance", 0), 4400);
    ASSERT_EQ(open["orders"].size(), 2u);
    EXPECT_EQ(open["orders"][0].value("order", ""), "o3") << "ids keep counting from the old state";
}

TEST_F(StoreServerFixture, RefusesToStartOnAFileThatIsNoStateAndLeavesIt) {
    // Plain text, valid JSON that holds no usable state, and JSON nested 10,000 deep that never
    // closes. Each must give an error from `load`, and the file must keep its exact content.
    for (const std::string& text : {std::string("not a state at all"), std::string("{\"nextOrder\": 0}"),
                                   std::string(10000, '[') + "{"}) {
        std::ofstream(state, std::ios::trunc) << text;
        StoreServer server(Options());
        EXPECT_NE(server.load(), "") << text.substr(0, 20);
        std::ifstream kept(state);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), text);
    }
}

// A raw connection for the transport tests.
int Connect(int port) {
    // Returns a connected socket to the loopback address, which the caller must close, or -1 when
    // the connection fails.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    // Limits each read to ten seconds, so a server that never answers cannot hang the test run.
    timeval wait{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    return fd;
}

// A whole GET on a new connection; the answer's first line, or "" when none came.
std::string Health(int port) {
    const int fd = Connect(port);
    if (fd < 0) return "";
    // Asking the server to close after its answer is what ends the read loop below, which runs
    // until `recv` returns 0 or an error.
    const std::string request = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    std::string answer;
    // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE would end
    // the whole test process.
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char buffer[512];
        ssize_t n = 0;
        while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return answer.substr(0, answer.find("\r\n"));
}

TEST_F(StoreServerFixture, SlowClientsAreCutAndNeverHoldOthersOut) {
    StoreServer::Options options = Options(false);
    options.headerTimeoutMs = 1500;
    options.maxConnections = 32;
    StoreServer server(options);
    ASSERT_EQ(server.load(), "");
    // The order matters: load, bind, then start. The port is asked for only after the bind.
    ASSERT_EQ(server.bind(), "");
    server.start();

    // Twenty clients that send a header line now and then and never finish.
    std::vector<int> slow;
    for (int i = 0; i < 20; ++i) {
        const int fd = Connect(server.port());
        ASSERT_GE(fd, 0);
        const std::string start = "POST /orders HTTP/1.1\r\nHost: x\r\n";
        ::send(fd, start.data(), start.size(), MSG_NOSIGNAL);
        slow.push_back(fd);
    }
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(Health(server.port()), "HTTP/1.1 200 OK") << "a normal client is served beside the slow ones";
        // Eight bytes are one complete header line. The blank line that would end the headers is
        // never sent, so these requests stay unfinished.
        for (int fd : slow) ::send(fd, "X-A: b\r\n", 8, MSG_NOSIGNAL);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    // Past the limit every slow connection has been closed by the server.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    // The rounds take 1000 ms and the last wait 1200 ms, together well past the 1500 ms header
    // limit.
    for (int fd : slow) {
        char c = 0;
        EXPECT_LE(::recv(fd, &c, 1, 0), 0) << "a request that never ends is cut";
        ::close(fd);
    }

    // Connections beyond the limit are closed at once; the server serves again when they go.
    std::vector<int> idle;
    for (int i = 0; i < 32; ++i) idle.push_back(Connect(server.port()));
    // A client's connect can succeed before the server has accepted and counted it, so this polls
    // for up to a second instead of checking once.
    for (int tries = 0; tries < 100 && server.connections() < 32; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(server.connections(), 32);
    EXPECT_EQ(Health(server.port()), "") << "a full server takes no more";
    for (int fd : idle) ::close(fd);
    // The server notices closed clients with some delay; up to two seconds are allowed for the
    // count to fall to 0.
    for (int tries = 0; tries < 100 && server.connections() > 0; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Health(server.port()), "HTTP/1.1 200 OK");
    server.stop();
}

}  // namespace
}  // namespace ardenfall_tools
