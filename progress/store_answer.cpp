/*
 * Turns the store server's raw reply into a StoreAnswer and its order list into checked entries,
 * dropping a bad entry instead of failing the whole list.
 */
#include "progress/store_answer.h"

#include "platform/json/json.h"
#include "progress/saved_json.h"

namespace ardenfall {
namespace {

using Json = nlohmann::json;

// Replies are small and flat; deeper or longer text is not the store speaking.
constexpr platform::JsonLimits kLimits{1024 * 1024, 16};
constexpr std::size_t kMaxListed = 10000;

}  // namespace

StoreAnswer ReadStoreAnswer(bool transportOk, long status, std::string_view text, std::string error) {
    StoreAnswer answer;
    answer.ok = transportOk;
    answer.status = status;
    answer.error = std::move(error);
    std::string why;
    Json body = platform::parseRecordJson<Json>(text, &why, kLimits);
    if (body.is_object()) {
        answer.body = std::move(body);
    } else if (answer.ok) {
        // A delivered reply that is no JSON object becomes a failure. When the transport had
        // already failed, ok stays false and the caller's error is kept, even if a JSON body was
        // read.
        answer.ok = false;
        answer.error = why.empty() ? "the store's answer is not a JSON object" : "the store's answer: " + why;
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
        // Skipping here lets callers rely on the length and characters of each id they get.
        if (!UsableOrderId(entry.order)) continue;
        entry.status = saved_json::Text(o.value("status", Json()));
        entry.product = saved_json::Int(o.value("product", Json(-1)));
        orders.push_back(std::move(entry));
        // Only kept entries count toward the limit, and the rest of a longer list is ignored.
        if (orders.size() == kMaxListed) break;
    }
    return orders;
}

}  // namespace ardenfall
