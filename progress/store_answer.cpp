#include "progress/store_answer.h"

#include "progress/saved_json.h"

namespace ardenfall {
namespace {

using Json = nlohmann::json;

// Replies are small and flat; deeper text is not the store speaking.
constexpr int kMaxDepth = 16;
constexpr std::size_t kMaxListed = 10000;

Json ParseCapped(std::string_view text) {
    int level = 0;
    bool tooDeep = false;
    Json parsed = Json::parse(
        text,
        [&](int depth, Json::parse_event_t event, Json&) {
            if (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start)
                level = depth + 1;
            if (level > kMaxDepth) tooDeep = true;
            return !tooDeep;
        },
        false);
    return tooDeep ? Json(Json::value_t::discarded) : parsed;
}

}  // namespace

StoreAnswer ReadStoreAnswer(bool transportOk, long status, std::string_view text, std::string error) {
    StoreAnswer answer;
    answer.ok = transportOk;
    answer.status = status;
    answer.error = std::move(error);
    Json body = ParseCapped(text);
    if (body.is_object()) {
        answer.body = std::move(body);
    } else if (answer.ok) {
        answer.ok = false;
        answer.error = "the store's answer is not a JSON object";
    }
    return answer;
}

bool UsableOrderId(const std::string& id) {
    if (id.empty() || id.size() > 40) return false;
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

std::optional<std::vector<ListedOrder>> ListedOrders(const Json& body) {
    auto list = body.find("orders");
    if (list == body.end() || !list->is_array()) return std::nullopt;
    std::vector<ListedOrder> orders;
    for (const Json& o : *list) {
        if (!o.is_object()) continue;
        ListedOrder entry;
        entry.order = saved_json::Text(o.value("order", Json()));
        if (!UsableOrderId(entry.order)) continue;
        entry.status = saved_json::Text(o.value("status", Json()));
        entry.product = saved_json::Int(o.value("product", Json(-1)));
        orders.push_back(std::move(entry));
        if (orders.size() == kMaxListed) break;
    }
    return orders;
}

}  // namespace ardenfall
