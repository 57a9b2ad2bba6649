#pragma once
// A local store for paid products, standing in for the host store's payment service. It
// keeps a product catalogue (read from the game's shop data) and test wallets, issues an
// order id per payment and approves a payment only when the wallet covers the price. One
// payment per wallet every `paymentGapSeconds`; a one-time product is sold once per wallet.
// An approved order is delivered again until the game acknowledges it. Every change is in
// the state file before the answer leaves (an approval also on the disk), so a restart or a
// crash keeps all orders.
//
//   POST /orders            {"wallet","product","amount"} -> {"order","status":"created"}
//   POST /orders/<id>/pay   {"wallet"} -> {"order","product","status":"approved"|"declined","reason"}
//   POST /orders/<id>/ack   {"wallet"} -> {"order","acked":true}
//   GET  /orders/<id>?wallet=W  one order;  GET /orders?wallet=W  every unacknowledged order
//   GET  /catalogue, GET /health
//   POST /control           {"mode":"normal|decline|delay|drop|crash","delayMs"} (tests)
//   POST /control/wallet    {"wallet","balance"} (tests: make or refill a wallet)
// Amounts are whole fen (1/100 yuan).
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace ardenfall_tools {

// What the next payments meet, for tests of the game's failure handling.
enum class PayMode { Normal, Decline, Delay, Drop, Crash };

class StoreServer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;                                 // 0 = any free port
        std::string catalogue;                        // the shop data template
        std::string stateFile;                        // "" = state kept in memory only
        std::map<std::string, std::int64_t> wallets;  // made when the state has no such wallet
        int paymentGapSeconds = 35;
        PayMode mode = PayMode::Normal;
        int delayMs = 0;
    };
    struct Product {
        std::int32_t id = 0;
        std::string sku;
        std::int64_t price = 0;     // fen
        std::int64_t offPrice = 0;  // fen; 0 = no discount price
        bool onetime = false;
    };

    explicit StoreServer(Options options);
    ~StoreServer();
    StoreServer(const StoreServer&) = delete;
    StoreServer& operator=(const StoreServer&) = delete;

    // Reads the catalogue and the state file; an error names what is wrong.
    std::string load();
    // Binds; then serve on a thread of its own (start) or block (run).
    std::string bind();
    void start();
    bool run();
    void stop();
    int port() const { return port_; }

    static bool ParseMode(const std::string& text, PayMode& mode);

private:
    struct Wallet {
        std::int64_t balance = 0;
        std::set<std::int32_t> owned;
        std::int64_t lastPayment = -1;  // seconds since 1970 of the last payment started
    };
    struct Order {
        std::string wallet;
        std::int32_t product = 0;
        std::int64_t amount = 0;
        std::string status = "created";  // created, approved, declined
        std::string reason;
        bool acked = false;
        std::int64_t created = 0;
    };

    std::string loadFiles();
    void routes();
    void createOrder(const httplib::Request& req, httplib::Response& res);
    void pay(const httplib::Request& req, httplib::Response& res);
    void ack(const httplib::Request& req, httplib::Response& res);
    void listOrders(const httplib::Request& req, httplib::Response& res);
    void showOrder(const httplib::Request& req, httplib::Response& res);
    void control(const httplib::Request& req, httplib::Response& res);
    void controlWallet(const httplib::Request& req, httplib::Response& res);

    // Under mutex_.
    // Writes the state file; `flush` waits until it is on the disk.
    bool persist(std::string& error, bool flush = false);
    nlohmann::json orderJson(const std::string& id, const Order& order) const;
    const Product* product(std::int32_t id) const;

    Options options_;
    std::unique_ptr<httplib::Server> server_;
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
