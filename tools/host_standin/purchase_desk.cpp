/*
 * Settles the game's purchases and delivers their results as "order#product#state" texts through
 * the post_ callback. purchase() gets an order from settle(), either from the store over
 * postJson() or made up locally, then sends the result, bends it as the current fault asks, or
 * keeps it. Kept orders wait in unfinished_ and, if a file is named, on disk until repair() sends
 * them. One non-recursive mutex guards the fault, the counter and both lists, so send() and keep()
 * must be called without it and save() with it.
 */
#include "tools/host_standin/purchase_desk.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace ardenfall_tools {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;

// One JSON POST to the local store; null on any failure.
nlohmann::json postJson(const std::string& base, const std::string& path, const nlohmann::json& body) {
    const std::string rest = base.rfind("http://", 0) == 0 ? base.substr(7) : base;
    const std::size_t colon = rest.find(':');
    const std::string host = rest.substr(0, colon);
    const std::string port = colon == std::string::npos ? "80" : rest.substr(colon + 1);
    try {
        asio::io_context io;
        asio::ip::tcp::resolver resolver(io);
        beast::tcp_stream stream(io);
        stream.expires_after(std::chrono::seconds(5));
        stream.connect(resolver.resolve(host, port));
        http::request<http::string_body> request{http::verb::post, path, 11};
        request.set(http::field::host, host);
        request.set(http::field::content_type, "application/json");
        request.body() = body.dump();
        // Sets Content-Length from the body, so it has to come after the body is filled in.
        request.prepare_payload();
        http::write(stream, request);
        beast::flat_buffer buffer;
        http::response<http::string_body> response;
        http::read(stream, buffer, response);
        // The whole answer has been read by now, so an error from the shutdown is ignored.
        beast::error_code ec;
        stream.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ec);
        if (response.result_int() != 200) return nullptr;
        // An unreadable body gives a discarded value, not null; callers test is_object(), which is
        // false for both.
        return nlohmann::json::parse(response.body(), nullptr, false);
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

PurchaseDesk::PurchaseDesk(Options options, Post post, std::function<void()> dropLink)
    : options_(std::move(options)), post_(std::move(post)), dropLink_(std::move(dropLink)) {
    if (options_.ordersFile.empty()) return;
    std::ifstream in(options_.ordersFile);
    // A file that is absent or does not parse gives a non-object, and the desk starts with no
    // unfinished orders and the counter at 1.
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) return;
    next_ = j.value("next", 1);
    if (j.contains("unfinished") && j["unfinished"].is_array())
        for (const auto& o : j["unfinished"])
            if (o.is_object())
                unfinished_.push_back({o.value("order", std::string()), o.value("product", 0), o.value("state", 0)});
}

// An unknown name gives nullopt, which is distinct from "none", so the caller can refuse a
// mistyped option.
std::optional<PurchaseDesk::Fault> PurchaseDesk::ParseFault(const std::string& text) {
    static const std::pair<const char*, Fault> kKinds[] = {
        {"none", Fault::None},           {"decline", Fault::Decline},       {"drop", Fault::Drop},
        {"duplicate", Fault::Duplicate}, {"unknown", Fault::UnknownProduct}, {"non-integer", Fault::NonInteger},
        {"few-fields", Fault::FewFields}, {"link-drop", Fault::LinkDrop}};
    for (const auto& [name, kind] : kKinds)
        if (text == name) return kind;
    return std::nullopt;
}

void PurchaseDesk::setFault(Fault fault) {
    std::lock_guard lock(mutex_);
    fault_ = fault;
}

PurchaseDesk::Order PurchaseDesk::settle(std::int32_t product, const std::string& price) {
    // Stays 0 when the price does not begin with a number.
    double yuan = 0;
    std::from_chars(price.data(), price.data() + price.size(), yuan);
    // Without a store the desk decides alone: with the counter at 1 the order is "ord1", approved
    // unless the fault is Decline.
    if (options_.storeUrl.empty()) {
        std::lock_guard lock(mutex_);
        return {"ord" + std::to_string(next_++), product, fault_ == Fault::Decline ? 0 : 1};
    }
    // The store takes hundredths. Rounding is needed because 0.29 * 100 comes out slightly below
    // 29 in a double, and a plain cast would give 28.
    const auto created = postJson(options_.storeUrl, "/orders",
                                  {{"wallet", options_.wallet},
                                   {"product", product},
                                   {"amount", static_cast<std::int64_t>(std::llround(yuan * 100))}});
    // An empty order id tells purchase() that the store gave no order.
    if (!created.is_object() || !created.contains("order") || !created["order"].is_string()) return {"", product, 0};
    const std::string order = created["order"].get<std::string>();
    std::lock_guard lock(mutex_);
    // A declined purchase still leaves an order at the store; it is just never paid.
    if (fault_ == Fault::Decline) return {order, product, 0};
    const auto paid = postJson(options_.storeUrl, "/orders/" + order + "/pay", {{"wallet", options_.wallet}});
    const bool approved = paid.is_object() && paid.value("status", std::string()) == "approved";
    return {order, product, approved ? 1 : 0};
}

// With order "ord1", product 5 and state 1 the normal result is "ord1#5#1". UnknownProduct sends
// "ord1#999#1", NonInteger "ord1#5#x" and FewFields "ord1#5".
void PurchaseDesk::purchase(std::int32_t product, const std::string& price) {
    Order o = settle(product, price);
    if (o.order.empty()) o.order = "ord-refused";
    // The fault is copied out under the lock and the lock released, because send() and keep() take
    // the same mutex and would deadlock.
    Fault fault;
    {
        std::lock_guard lock(mutex_);
        fault = fault_;
    }
    const std::string state = std::to_string(o.state);
    switch (fault) {
        case Fault::Drop:
            keep(o);
            return;
        case Fault::LinkDrop:
            // Kept before the link goes down, so that a client which reconnects and asks for a
            // repair at once finds the order.
            keep(o);
            if (dropLink_) dropLink_();
            return;
        case Fault::UnknownProduct: send(o.order + "#999#" + state); return;
        case Fault::NonInteger: send(o.order + "#" + std::to_string(o.product) + "#x"); return;
        case Fault::FewFields: send(o.order + "#" + std::to_string(o.product)); return;
        case Fault::Duplicate:
            send(o.order + "#" + std::to_string(o.product) + "#" + state);
            send(o.order + "#" + std::to_string(o.product) + "#" + state);
            return;
        default: send(o.order + "#" + std::to_string(o.product) + "#" + state);
    }
}

// Takes the list out under the lock, sends without it, then saves. The file lists the orders until
// all are sent, so a run that ends halfway sends them again next time. Faults are not applied
// here.
int PurchaseDesk::repair() {
    std::vector<Order> orders;
    {
        std::lock_guard lock(mutex_);
        orders.swap(unfinished_);
    }
    for (const auto& o : orders) send(o.order + "#" + std::to_string(o.product) + "#" + std::to_string(o.state));
    std::lock_guard lock(mutex_);
    save();
    return static_cast<int>(orders.size());
}

std::vector<PurchaseDesk::Order> PurchaseDesk::unfinished() const {
    std::lock_guard lock(mutex_);
    return unfinished_;
}

std::vector<std::string> PurchaseDesk::sent() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

void PurchaseDesk::send(const std::string& text) {
    {
        std::lock_guard lock(mutex_);
        sent_.push_back(text);
    }
    // Called outside the lock, so the receiver may call back into the desk.
    if (post_) post_("SavePurchaseData", text);
}

void PurchaseDesk::keep(const Order& order) {
    std::lock_guard lock(mutex_);
    unfinished_.push_back(order);
    save();
}

// The caller holds the mutex. The whole file is rewritten each time, with the counter beside the
// list so that the constructor can carry on the numbering.
void PurchaseDesk::save() {
    if (options_.ordersFile.empty()) return;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& o : unfinished_) list.push_back({{"order", o.order}, {"product", o.product}, {"state", o.state}});
    std::ofstream out(options_.ordersFile, std::ios::trunc);
    out << nlohmann::json{{"next", next_}, {"unfinished", list}}.dump();
}

}  // namespace ardenfall_tools
