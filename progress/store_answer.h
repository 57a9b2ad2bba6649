#pragma once
// How the purchase layer reads the store server's replies: a reply is a JSON object or a
// failure, and an open-orders list yields only entries with a usable order id. Kept apart
// from the purchase flow so any bytes can be fed to it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace ardenfall {

struct StoreAnswer {
    bool ok = false;
    long status = 0;
    nlohmann::json body = nlohmann::json::object();  // always an object
    std::string error;
};

// `transportOk`: the request went through with a 2xx status.
StoreAnswer ReadStoreAnswer(bool transportOk, long status, std::string_view text, std::string error);

// An order id the purchase layer keeps: 1 to 40 letters, digits, '-' or '_'.
bool UsableOrderId(const std::string& id);

struct ListedOrder {
    std::string order;
    std::string status;
    std::int32_t product = -1;
};
// The entries of a GET /orders reply; none when the reply has no "orders" list.
std::optional<std::vector<ListedOrder>> ListedOrders(const nlohmann::json& body);

}  // namespace ardenfall
