// The local store server as the game meets it: a real process on loopback, its answers to
// bad input, the payment rules, redelivery until acknowledged, and its state across a kill,
// a crash it was told to have and a damaged state file.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/progress/store_fixture.h"

namespace store_test {
namespace {

// Prices here are in whole units while the amounts on the wire are in hundredths: product 1 at 6
// is paid with 600, product 7 at 18 with 1800. The fourth value is the discount price, 0 for none,
// and the last marks a product a wallet may own once. Product 8 costs 45, or 25 while its deal
// runs, hence the 2500 paid for it below.
const std::vector<StoreServerProcess::Product> kCatalogue = {
    {1, "sku_gems_60", 6, 0, false},
    {7, "sku_no_ads", 18, 0, true},
    {8, "sku_disable_ads_pack", 45, 25, true},
};

// Each test gets its own server process and a fresh state. Tests that need a restart call Kill and
// Start on the same object, which keeps the same state path, so whatever the first process stored
// is what the second one reads.
class StoreServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The state file may have companions with these suffixes. All three go, because a leftover
        // one could bring an earlier run's orders and balances into this test.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(server.state() + suffix);
        // A fatal failure here skips the test body, so no test talks to a server that did not
        // start. TearDown still runs.
        ASSERT_TRUE(server.Start());
    }
    void TearDown() override {
        // The process ends before its directory is deleted, so it cannot write there afterwards.
        // Kill must also accept a server that is already dead, as the damaged-file test leaves it.
        server.Kill();
        std::filesystem::remove_all(dir);
    }
    // A new order and its payment; the payment's answer.
    // `deal`: the order announces the game's discount deal on the product.
    Reply Buy(const std::string& wallet, int product, std::int64_t amount, bool deal = false) {
        Json body{{"wallet", wallet}, {"product", product}, {"amount", amount}};
        if (deal) body["deal"] = {{"secondsLeft", 600}, {"length", 1200}};
        const Reply order = server.Post("/orders", body);
        // EXPECT and not ASSERT, since gtest's fatal assertions need a function returning void.
        // When the order is refused the payment is still sent, with an empty order id.
        EXPECT_EQ(order.status, 200) << order.body.dump();
        return server.Post("/orders/" + order.body.value("order", "") + "/pay", {{"wallet", wallet}});
    }

    // The process id keeps test programs running at the same time out of each other's directories.
    // The member stands before the server because members are initialised in declaration order and
    // the server is built from it.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("store_server_" + std::to_string(::getpid()));
    StoreServerProcess server{dir, kCatalogue};
};

// One refused request. The body is a std::string and not a literal because two rows build theirs
// at run time, and the first field only labels a failure.
struct BadRequest {
    const char* what;
    const char* path;
    std::string body;
    long status;
};

TEST_F(StoreServerTest, RefusesEveryMalformedOrForeignRequestAndTakesNothing) {
    // A valid order has to exist first. Without o1, the row in which another wallet pays it would
    // get its 404 for a missing order and prove nothing about ownership.
    const Reply first = server.Post("/orders", {{"wallet", "player"}, {"product", 1}, {"amount", 600}});
    ASSERT_EQ(first.status, 200);
    const std::string order = first.body["order"];
    // Most order rows spoil one part of a valid body. The amount 0 equals product 1's discount
    // field, so it checks that 0 means no discount and not a free product. The product id of 21
    // digits does not fit 64 bits. The 20000 blanks are not JSON either, so 413 and not 400 shows
    // that the size is judged before the content.
    const BadRequest cases[] = {
        {"not JSON", "/orders", "{\"wallet\":", 400},
        {"not an object", "/orders", "[1,2]", 400},
        {"no amount", "/orders", R"({"wallet":"player","product":1})", 400},
        {"a fractional amount", "/orders", R"({"wallet":"player","product":1,"amount":600.5})", 400},
        {"a negative amount", "/orders", R"({"wallet":"player","product":1,"amount":-600})", 400},
        {"an amount as text", "/orders", R"({"wallet":"player","product":1,"amount":"600"})", 400},
        {"not the price", "/orders", R"({"wallet":"player","product":1,"amount":599})", 400},
        {"a discount the product lacks", "/orders", R"({"wallet":"player","product":1,"amount":0})", 400},
        {"a product id beyond any", "/orders", R"({"wallet":"player","product":100000000000000000000,"amount":600})",
         400},
        {"a wallet with a path in it", "/orders", R"({"wallet":"../player","product":1,"amount":600})", 400},
        {"a wallet name too long", "/orders",
         R"({"wallet":")" + std::string(65, 'w') + R"(","product":1,"amount":600})", 400},
        {"no such product", "/orders", R"({"wallet":"player","product":99,"amount":600})", 404},
        {"no such wallet", "/orders", R"({"wallet":"ghost","product":1,"amount":600})", 404},
        {"a body beyond the limit", "/orders", std::string(20000, ' '), 413},
        {"not an order id", "/orders/x1/pay", R"({"wallet":"player"})", 400},
        {"no such order", "/orders/o999/pay", R"({"wallet":"player"})", 404},
        {"someone else's order", "/orders/o1/pay", R"({"wallet":"poor"})", 404},
        {"a control route without the run's token", "/control", R"({"mode":"decline"})", 403},
        {"a wallet set without the run's token", "/control/wallet", R"({"wallet":"player","balance":1000000000000})",
         403},
    };
    // The ownership row has this id written into its path, so the test stops if ids start
    // elsewhere.
    ASSERT_EQ(order, "o1");
    for (const BadRequest& c : cases) {
        const Reply r = server.PostText(c.path, c.body);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body.dump();
    }
    // The same routes answered 403 above. Getting 400 here shows that Control passes the token
    // check and that the values themselves are then examined.
    EXPECT_EQ(server.Control("/control", R"({"mode":"explode"})").status, 400);
    EXPECT_EQ(server.Control("/control/wallet", R"({"wallet":"player","balance":-1})").status, 400);
    EXPECT_EQ(server.Get("/orders?wallet=a/b").status, 400);
    EXPECT_EQ(server.Balance(), 100000) << "no refused request may take money";
    EXPECT_EQ(server.Open().size(), 1u) << "only the first, valid order was opened";
}

// The rows share one server and run in order, so each balance builds on the one before: 100000 -
// 600 = 99400, - 1800 = 97600, - 2500 = 95100. Moving or adding a row changes the numbers after
// it.
TEST_F(StoreServerTest, ApprovesOnlyWhatTheWalletCoversAndSellsAOneTimeProductOnce) {
    struct Case {
        const char* what;
        const char* wallet;
        int product;
        std::int64_t amount;
        const char* status;
        const char* reason;
        std::int64_t balanceAfter;
        bool deal = false;
    };
    // The owned row still has 97600 to spend, so ownership alone can explain its refusal. The poor
    // wallet holds 100 against a price of 600 and keeps it.
    const Case cases[] = {
        {"covered", "player", 1, 600, "approved", "", 99400},
        {"not covered", "poor", 1, 600, "declined", "funds", 100},
        {"one-time, first", "player", 7, 1800, "approved", "", 97600},
        {"one-time, owned", "player", 7, 1800, "declined", "owned", 97600},
        {"discount price while the deal runs", "player", 8, 2500, "approved", "", 95100, true},
    };
    for (const Case& c : cases) {
        const Reply paid = Buy(c.wallet, c.product, c.amount, c.deal);
        EXPECT_EQ(paid.status, 200) << c.what;
        EXPECT_EQ(paid.body.value("status", ""), c.status) << c.what << ": " << paid.body.dump();
        EXPECT_EQ(paid.body.value("reason", ""), c.reason) << c.what;
        EXPECT_EQ(server.Balance(c.wallet), c.balanceAfter) << c.what;
    }
    // In this mode the server refuses a payment the wallet could cover, with the reason "declined"
    // and not "funds" or "owned", and the balance stays.
    server.Mode("decline");
    EXPECT_EQ(Buy("player", 1, 600).body.value("reason", ""), "declined");
    EXPECT_EQ(server.Balance(), 95100);

    // Paying an order again answers as before and charges once.
    server.Mode("normal");
    const Reply order = server.Post("/orders", {{"wallet", "player"}, {"product", 1}, {"amount", 600}});
    const std::string pay = "/orders/" + order.body.value("order", "") + "/pay";
    EXPECT_EQ(server.Post(pay, {{"wallet", "player"}}).body.value("status", ""), "approved");
    EXPECT_EQ(server.Post(pay, {{"wallet", "player"}}).body.value("status", ""), "approved");
    // 95100 - 600: the second payment of the same order was approved again without a second
    // charge.
    EXPECT_EQ(server.Balance(), 94500);
}

TEST_F(StoreServerTest, RefusesASecondPaymentWithinTheGap) {
    server.Kill();
    // The gap is a start option, so the server is restarted with it. Without it, payments in quick
    // succession go through, as the table of the previous test relies on.
    ASSERT_TRUE(server.Start({"--payment-gap", "35"}));
    EXPECT_EQ(Buy("player", 1, 600).body.value("status", ""), "approved");
    const Reply second = Buy("player", 1, 600);
    EXPECT_EQ(second.body.value("status", ""), "declined");
    EXPECT_EQ(second.body.value("reason", ""), "busy");
    // One charge of 600 from 100000; the payment refused as busy took nothing.
    EXPECT_EQ(server.Balance(), 99400);
}

TEST_F(StoreServerTest, DeliversASuccessUntilAcknowledgedAndAcrossRestarts) {
    const Reply paid = Buy("player", 1, 600);
    const std::string order = paid.body.value("order", "");
    ASSERT_EQ(paid.body.value("status", ""), "approved");

    // Killed straight after the answer, with no orderly shutdown, so the approval must already
    // have been stored by the time it was reported.
    server.Kill();
    ASSERT_TRUE(server.Start());
    // Fatal on a mismatch because the next lines index the first element.
    ASSERT_EQ(server.Open().size(), 1u) << "a killed server still has the unacknowledged success";
    EXPECT_EQ(server.Open()[0].value("order", ""), order);
    EXPECT_EQ(server.Open()[0].value("status", ""), "approved");
    EXPECT_EQ(server.Balance(), 99400);

    EXPECT_EQ(server.Post("/orders/" + order + "/ack", {{"wallet", "player"}}).status, 200);
    server.Kill();
    ASSERT_TRUE(server.Start());
    EXPECT_TRUE(server.Open().empty()) << "an acknowledged order is not delivered again";
    // Acknowledging takes the order off the open list but does not delete it; it can still be read
    // by its id.
    const Reply shown = server.Get("/orders/" + order + "?wallet=player");
    EXPECT_TRUE(shown.body.value("acked", false));
    // Order ids keep counting after a restart.
    const Reply next = server.Post("/orders", {{"wallet", "player"}, {"product", 1}, {"amount", 600}});
    EXPECT_NE(next.body.value("order", ""), order);
}

TEST_F(StoreServerTest, ACrashOrACutConnectionAfterApprovalKeepsTheApprovedOrder) {
    // Buy still expects 200 for the order itself, so this mode cuts the reply to the payment and
    // not the one that opens the order.
    server.Mode("drop");
    const Reply dropped = Buy("player", 1, 600);
    EXPECT_FALSE(dropped.error.empty()) << "the reply must be cut: " << dropped.body.dump();
    EXPECT_TRUE(server.Running());

    server.Mode("crash");
    const Reply crashed = Buy("player", 1, 600);
    EXPECT_EQ(crashed.status, 0) << "no reply from a crashed server";
    // Exit code 3 tells the crash the server was told to have from a kill by signal and from the
    // code 1 of a refused state file.
    EXPECT_EQ(server.WaitForExit(), 3);

    ASSERT_TRUE(server.Start());
    const Json open = server.Open();
    ASSERT_EQ(open.size(), 2u);
    for (const Json& o : open) EXPECT_EQ(o.value("status", ""), "approved") << o.dump();
    // Two approvals at 600 each, 100000 - 1200, although the client saw neither answer. The charge
    // and the order survive together.
    EXPECT_EQ(server.Balance(), 98800);
}

TEST_F(StoreServerTest, ADamagedStateFileStopsTheStartAndIsNotOverwritten) {
    server.Kill();
    // This is well-formed JSON whose order o1 is a number and not an object, so a check of the
    // syntax alone would let it pass. The temporary stream is flushed and closed at the end of the
    // statement, before the server reads the file.
    std::ofstream(server.state()) << "{\"nextOrder\": 5, \"orders\": {\"o1\": 7}}";
    // Run through the shell and not through Start, because the exit code is what is tested. Port 0
    // lets the system choose a free port. If the server accepted the file and stayed up, the call
    // would not return.
    const std::string command = ServerBinary() + " --catalogue " + server.catalogue() + " --state " + server.state() +
                                " --port 0 >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    std::ifstream kept(server.state());
    // Compared byte for byte, so even a rewrite with the same meaning would fail.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "{\"nextOrder\": 5, \"orders\": {\"o1\": 7}}");
}

}  // namespace
}  // namespace store_test
