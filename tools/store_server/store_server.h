#pragma once
// A local store for paid products, standing in for the host store's payment service. It
// keeps a product catalogue (read from the game's shop data) and test wallets, issues an
// order id per payment and approves a payment only when the wallet covers the price. One
// payment per wallet every `paymentGapSeconds`; a one-time product is sold once per wallet.
// An approved order is delivered again until the game acknowledges it. Every change is in
// the state database (SQLite) before the answer leaves, an approval also on the disk, so a
// restart or a crash keeps all orders. An order never paid is forgotten after
// `unpaidOrderSeconds`.
//
//   POST /orders            {"wallet","product","amount"[,"deal":{"secondsLeft","length"}]}
//                           -> {"order","status":"created"}
//   POST /orders/<id>/pay   {"wallet"} -> {"order","product","status":"approved"|"declined","reason"}
//   POST /orders/<id>/ack   {"wallet"} -> {"order","acked":true}
//   GET  /orders/<id>?wallet=W  one order;  GET /orders?wallet=W  every unacknowledged order
//   GET  /catalogue, GET /health
//   POST /control           {"mode":"normal|decline|delay|drop|crash","delayMs"}
//   POST /control/wallet    {"wallet","balance"}: make or refill a wallet
// The control routes exist only when a control token is set, and answer only a request
// that carries it in the "X-Control-Token" header.
//
// A discount price is taken only while the wallet's deal on that product runs. The game
// announces a deal with its first discounted order (how long it runs and has left); the
// store keeps one deal per wallet, at most 42 minutes long, and at most two new ones a day
// unless the last deal's product was bought.
// Amounts are whole fen (1/100 yuan).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

namespace ardenfall_tools {

// What the next payments meet, for tests of the game's failure handling.
enum class PayMode { Normal, Decline, Delay, Drop, Crash };

class StoreServer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;                                 // 0 = any free port
        std::string catalogue;                        // the shop data template
        std::string stateFile;                        // the state database; "" = in memory only
        std::map<std::string, std::int64_t> wallets;  // made when the state has no such wallet
        int paymentGapSeconds = 35;
        PayMode mode = PayMode::Normal;
        int delayMs = 0;
        std::string controlToken;                     // "" = no control routes
        std::int64_t unpaidOrderSeconds = 30 * 60;
        std::size_t maxUnpaidOrders = 10000;          // across wallets; more are refused with 503
        int maxConnections = 64;                      // served at once
        int headerTimeoutMs = 5000;                   // to send a whole request once connected
        std::function<std::int64_t()> clock;          // seconds since 1970; unset = the system's
    };
    struct Product {
        std::int32_t id = 0;
        std::string sku;
        std::int64_t price = 0;     // fen
        std::int64_t offPrice = 0;  // fen; 0 = no discount price
        bool onetime = false;
    };
    static constexpr std::int64_t kMaxDealSeconds = 42 * 60;

    explicit StoreServer(Options options);
    ~StoreServer();
    StoreServer(const StoreServer&) = delete;
    StoreServer& operator=(const StoreServer&) = delete;

    // Reads the catalogue and the state (migrating an old JSON state file in place); an
    // error names what is wrong, and a damaged state is left as it is.
    std::string load();
    // Binds; then serve on a thread of its own (start) or block (run).
    std::string bind();
    void start();
    bool run();
    void stop();
    int port() const { return port_; }
    // Connections being served now.
    int connections() const;

    static bool ParseMode(const std::string& text, PayMode& mode);

    // One request and its answer, as the transport hands them over.
    struct Call {
        std::string method;        // "GET", "POST"
        std::string target;        // the path with its query
        std::string body;
        std::string controlToken;  // the "X-Control-Token" header
        int status = 0;
        std::string answer;        // JSON
        bool cut = false;          // the headers go out, then the connection is cut
    };
    // Answers one request; every route goes through here (the fuzz target calls it too).
    void handle(Call& call);

private:
    struct Wallet {
        std::int64_t balance = 0;
        std::set<std::int32_t> owned;
        std::int64_t lastPayment = -1;  // seconds since 1970 of the last payment started
        std::int32_t dealProduct = -1;
        std::int64_t dealStarted = -1;
        std::int64_t dealPrevStarted = -1;
        std::int64_t dealExpires = -1;
        bool dealBought = false;
    };
    struct Order {
        std::string wallet;
        std::int32_t product = 0;
        std::int64_t amount = 0;
        std::string status = "created";  // created, approved, declined, cancelled
        std::string reason;
        bool acked = false;
        std::int64_t created = 0;
    };
    class Db;
    class Transport;
    struct Request {
        const Call& call;
        std::string path;
        std::map<std::string, std::string> query;
        std::string id;  // the order id of an /orders/<id> route
    };

    std::string loadFiles();
    std::string loadCatalogue();
    std::string loadJsonState(const std::string& text);
    std::string loadDatabase();
    // Writes the whole state to a new database at `file`.
    std::string writeAll(const std::string& file);
    // Runs `write` on the database in one transaction (on the disk before it returns when
    // `durable`); without a state file it only runs on nothing and succeeds.
    bool save(const std::function<bool(Db&)>& write, bool durable, std::string& error);
    void createOrder(const Request& req, Call& res);
    void pay(const Request& req, Call& res);
    void ack(const Request& req, Call& res);
    void listOrders(const Request& req, Call& res);
    void showOrder(const Request& req, Call& res);
    void control(const Request& req, Call& res);
    void controlWallet(const Request& req, Call& res);
    

    // Under mutex_.
    std::int64_t now() const;
    void evictUnpaid(std::int64_t t);
    std::string discountRefusal(const nlohmann::json& body, const std::string& wallet, const Product& p,
                                std::int64_t t);
    nlohmann::json orderJson(const std::string& id, const Order& order) const;
    const Product* product(std::int32_t id) const;

    Options options_;
    std::unique_ptr<Transport> transport_;
    std::unique_ptr<Db> db_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::map<std::int32_t, Product> catalogue_;
    std::map<std::string, Wallet> wallets_;
    // Order ids ("o" + a count) in the order they were issued.
    struct IssueOrder {
        bool operator()(const std::string& a, const std::string& b) const {
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        }
    };
    std::map<std::string, Order, IssueOrder> orders_;
    std::int64_t nextOrder_ = 1;
    PayMode mode_;
    int delayMs_;
};

}  // namespace ardenfall_tools
