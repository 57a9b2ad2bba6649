#pragma once
// The host stand-in's purchase side: a "ShowPurchase" becomes an order at the local store
// (when one is named), is paid there and its result goes back to the game as the host message
// "SavePurchaseData" ("order#product#state"). Orders whose result did not reach the game are
// kept (in a file, across the stand-in's runs) and sent again on "RepairPurchase".
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ardenfall_tools {

class PurchaseDesk {
public:
    enum class Fault { None, Decline, Drop, Duplicate, UnknownProduct, NonInteger, FewFields, LinkDrop };
    struct Options {
        std::string storeUrl;  // "http://127.0.0.1:PORT"; "" = the desk approves by itself
        std::string wallet = "player";
        std::string ordersFile;  // "" = unfinished orders are kept in memory only
    };
    struct Order {
        std::string order;
        std::int32_t product = 0;
        std::int32_t state = 0;  // 1 paid, 0 declined
    };
    // Sends a host message to the game ("QvPrefab", method, text); drops the link.
    using Post = std::function<void(const std::string& method, const std::string& text)>;

    PurchaseDesk(Options options, Post post, std::function<void()> dropLink);

    static std::optional<Fault> ParseFault(const std::string& text);
    void setFault(Fault fault);
    // A purchase request; settles it and sends (or withholds) its result.
    void purchase(std::int32_t product, const std::string& price);
    // Sends every unfinished order's result again; returns how many.
    int repair();
    std::vector<Order> unfinished() const;
    // Every result text sent so far.
    std::vector<std::string> sent() const;

private:
    Order settle(std::int32_t product, const std::string& price);
    void send(const std::string& text);
    void keep(const Order& order);
    void save();

    Options options_;
    Post post_;
    std::function<void()> dropLink_;
    mutable std::mutex mutex_;
    Fault fault_ = Fault::None;
    int next_ = 1;
    std::vector<Order> unfinished_;
    std::vector<std::string> sent_;
};

}  // namespace ardenfall_tools
