#include "tools/store_server/store_server.h"

#include <httplib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ardenfall_tools {
namespace {

using Json = nlohmann::json;

constexpr std::size_t kMaxBody = 16 * 1024;
constexpr std::int64_t kMaxAmount = 1'000'000'000'000;  // fen
constexpr std::size_t kMaxListed = 200;
// Closed orders kept for repeated requests about them; older ones are forgotten so the state
// file stays small.
constexpr std::size_t kClosedKept = 1000;

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void Reply(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& why) { Reply(res, status, Json{{"error", why}}); }

// Wallet names come from the network: short plain names only.
bool ValidWallet(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
    return true;
}

bool ValidOrderId(const std::string& id) {
    if (id.size() < 2 || id.size() > 20 || id[0] != 'o') return false;
    for (std::size_t i = 1; i < id.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(id[i]))) return false;
    return true;
}

// An integer member in [lo, hi]; a float, a text or a missing member is no integer.
bool IntMember(const Json& body, const char* name, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    auto it = body.find(name);
    if (it == body.end() || !it->is_number_integer()) return false;
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) return false;
    const std::int64_t v = it->get<std::int64_t>();
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

bool TextMember(const Json& body, const char* name, std::string& out) {
    auto it = body.find(name);
    if (it == body.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// The request's JSON object, or a 400 already set.
bool Body(const httplib::Request& req, httplib::Response& res, Json& body) {
    body = Json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        Refuse(res, 400, "the body is not a JSON object");
        return false;
    }
    return true;
}

bool WalletOf(const Json& body, httplib::Response& res, std::string& wallet) {
    if (!TextMember(body, "wallet", wallet) || !ValidWallet(wallet)) {
        Refuse(res, 400, "\"wallet\" must be a name of 1 to 64 letters, digits, '_', '-' or '.'");
        return false;
    }
    return true;
}

// Yuan in the shop data to whole fen; none for a negative, huge or non-number price.
bool Fen(const Json& yuan, std::int64_t& fen) {
    if (!yuan.is_number()) return false;
    const double v = yuan.get<double>();
    if (!std::isfinite(v) || v < 0 || v * 100 > static_cast<double>(kMaxAmount)) return false;
    fen = std::llround(v * 100);
    return true;
}

const char* ModeName(PayMode mode) {
    switch (mode) {
        case PayMode::Normal: return "normal";
        case PayMode::Decline: return "decline";
        case PayMode::Delay: return "delay";
        case PayMode::Drop: return "drop";
        case PayMode::Crash: return "crash";
    }
    return "normal";
}

}  // namespace

bool StoreServer::ParseMode(const std::string& text, PayMode& mode) {
    for (PayMode m : {PayMode::Normal, PayMode::Decline, PayMode::Delay, PayMode::Drop, PayMode::Crash})
        if (text == ModeName(m)) {
            mode = m;
            return true;
        }
    return false;
}

StoreServer::StoreServer(Options options)
    : options_(std::move(options)),
      server_(std::make_unique<httplib::Server>()),
      mode_(options_.mode),
      delayMs_(options_.delayMs) {
    server_->set_payload_max_length(kMaxBody);
    // Answers are small and written in pieces: without this, a kept-alive connection waits
    // for the client's delayed acknowledgement (about 40 ms) on every answer.
    server_->set_tcp_nodelay(true);
    routes();
}

StoreServer::~StoreServer() { stop(); }

const StoreServer::Product* StoreServer::product(std::int32_t id) const {
    auto it = catalogue_.find(id);
    return it == catalogue_.end() ? nullptr : &it->second;
}

std::string StoreServer::load() {
    // A member of the wrong kind read with a default throws; the file is then refused whole.
    try {
        return loadFiles();
    } catch (const nlohmann::json::exception& e) {
        return std::string("catalogue or state: a member of the wrong kind: ") + e.what();
    }
}

std::string StoreServer::loadFiles() {
    std::ifstream in(options_.catalogue, std::ios::binary);
    if (!in) return "catalogue " + options_.catalogue + ": cannot be read";
    const Json shop = Json::parse(in, nullptr, false);
    const Json* products = nullptr;
    if (shop.is_object() && shop.contains("components") && shop["components"].is_array())
        for (const Json& c : shop["components"])
            if (c.is_object() && c.value("type", "") == "ShopData" && c.contains("fields") && c["fields"].is_object() &&
                c["fields"].contains("inAppPurchaseData"))
                products = &c["fields"]["inAppPurchaseData"];
    if (!products || !products->is_array())
        return "catalogue " + options_.catalogue + ": no ShopData component with inAppPurchaseData";
    for (const Json& p : *products) {
        Product product;
        std::int64_t id = 0;
        if (!p.is_object() || !IntMember(p, "id", 0, INT32_MAX, id) || !TextMember(p, "sku", product.sku) ||
            !Fen(p.value("RbmValue", Json()), product.price) || !Fen(p.value("OffRbmValue", Json(0)), product.offPrice))
            return "catalogue " + options_.catalogue + ": a product without a valid id, sku or price: " + p.dump();
        product.id = static_cast<std::int32_t>(id);
        product.onetime = p.value("IsOnetime", false);
        if (!catalogue_.emplace(product.id, product).second)
            return "catalogue " + options_.catalogue + ": product id " + std::to_string(id) + " twice";
    }

    if (!options_.stateFile.empty() && std::filesystem::exists(options_.stateFile)) {
        // A state left open to others by an older server is narrowed to its owner.
        struct stat info {};
        if (::stat(options_.stateFile.c_str(), &info) == 0 && (info.st_mode & 077) != 0)
            ::chmod(options_.stateFile.c_str(), info.st_mode & 0700);
        std::ifstream stateIn(options_.stateFile, std::ios::binary);
        const Json state = Json::parse(stateIn, nullptr, false);
        if (!state.is_object()) return "state " + options_.stateFile + ": not a JSON object";
        std::int64_t next = 1;
        if (!IntMember(state, "nextOrder", 1, INT64_MAX / 2, next)) return "state: nextOrder";
        nextOrder_ = next;
        const Json wallets = state.value("wallets", Json::object());
        const Json orders = state.value("orders", Json::object());
        if (!wallets.is_object() || !orders.is_object()) return "state " + options_.stateFile + ": wallets or orders";
        for (const auto& [name, w] : wallets.items()) {
            Wallet wallet;
            if (!ValidWallet(name) || !w.is_object() || !IntMember(w, "balance", 0, kMaxAmount, wallet.balance))
                return "state: wallet " + name;
            IntMember(w, "lastPayment", -1, INT64_MAX, wallet.lastPayment);
            const Json owned = w.value("owned", Json::array());
            if (!owned.is_array()) return "state: wallet " + name;
            for (const Json& id : owned)
                if (id.is_number_integer()) wallet.owned.insert(id.get<std::int32_t>());
            wallets_[name] = wallet;
        }
        for (const auto& [id, o] : orders.items()) {
            Order order;
            std::int64_t productId = 0;
            if (!ValidOrderId(id) || !o.is_object() || !TextMember(o, "wallet", order.wallet) ||
                !IntMember(o, "product", 0, INT32_MAX, productId) ||
                !IntMember(o, "amount", 0, kMaxAmount, order.amount) || !TextMember(o, "status", order.status))
                return "state: order " + id;
            order.product = static_cast<std::int32_t>(productId);
            order.reason = o.value("reason", "");
            order.acked = o.value("acked", false);
            IntMember(o, "created", 0, INT64_MAX, order.created);
            orders_[id] = order;
        }
    }
    for (const auto& [name, balance] : options_.wallets) {
        if (!ValidWallet(name) || balance < 0 || balance > kMaxAmount)
            return "wallet " + name + ": bad name or balance";
        if (!wallets_.count(name)) wallets_[name].balance = balance;
    }
    std::string error;
    std::lock_guard lock(mutex_);
    return persist(error) ? std::string() : error;
}

bool StoreServer::persist(std::string& error, bool flush) {
    if (options_.stateFile.empty()) return true;
    Json state{{"nextOrder", nextOrder_}, {"wallets", Json::object()}, {"orders", Json::object()}};
    for (const auto& [name, w] : wallets_)
        state["wallets"][name] = {{"balance", w.balance}, {"owned", w.owned}, {"lastPayment", w.lastPayment}};
    for (const auto& [id, o] : orders_)
        state["orders"][id] = {{"wallet", o.wallet},  {"product", o.product}, {"amount", o.amount},
                               {"status", o.status},  {"reason", o.reason},   {"acked", o.acked},
                               {"created", o.created}};
    // Written beside and renamed over, so a crash leaves the old state or the new one whole.
    // Only a payment waits for the disk: losing anything else to a power cut costs nothing
    // (an unpaid order, an acknowledgement the game repeats).
    // The wallets and orders are the player's: the file is the owner's alone.
    const std::string temp = options_.stateFile + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) ::fchmod(fd, 0600);
    FILE* out = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!out && fd >= 0) ::close(fd);
    if (!out) {
        error = "state " + temp + ": cannot be written";
        return false;
    }
    const std::string text = state.dump();
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0 &&
                         (!flush || ::fdatasync(fileno(out)) == 0);
    std::fclose(out);
    std::error_code ec;
    if (written) std::filesystem::rename(temp, options_.stateFile, ec);
    if (!written || ec) {
        error = "state " + options_.stateFile + ": cannot be written";
        return false;
    }
    return true;
}

Json StoreServer::orderJson(const std::string& id, const Order& order) const {
    Json j{{"order", id},
           {"wallet", order.wallet},
           {"product", order.product},
           {"amount", order.amount},
           {"status", order.status},
           {"acked", order.acked}};
    if (!order.reason.empty()) j["reason"] = order.reason;
    return j;
}

void StoreServer::routes() {
    server_->Get("/health", [](const httplib::Request&, httplib::Response& res) {
        Reply(res, 200, Json{{"ok", true}});
    });
    server_->Get("/catalogue", [this](const httplib::Request&, httplib::Response& res) {
        Json list = Json::array();
        std::lock_guard lock(mutex_);
        for (const auto& [id, p] : catalogue_)
            list.push_back(
                {{"id", id}, {"sku", p.sku}, {"price", p.price}, {"offPrice", p.offPrice}, {"onetime", p.onetime}});
        Reply(res, 200, Json{{"products", list}});
    });
    server_->Post("/orders", [this](const httplib::Request& req, httplib::Response& res) { createOrder(req, res); });
    server_->Post(R"(/orders/([^/]+)/pay)",
                  [this](const httplib::Request& req, httplib::Response& res) { pay(req, res); });
    server_->Post(R"(/orders/([^/]+)/ack)",
                  [this](const httplib::Request& req, httplib::Response& res) { ack(req, res); });
    server_->Get("/orders", [this](const httplib::Request& req, httplib::Response& res) { listOrders(req, res); });
    server_->Get(R"(/orders/([^/]+))",
                 [this](const httplib::Request& req, httplib::Response& res) { showOrder(req, res); });
    server_->Post("/control", [this](const httplib::Request& req, httplib::Response& res) { control(req, res); });
    server_->Post("/control/wallet",
                  [this](const httplib::Request& req, httplib::Response& res) { controlWallet(req, res); });
}

void StoreServer::createOrder(const httplib::Request& req, httplib::Response& res) {
    Json body;
    std::string wallet;
    if (!Body(req, res, body) || !WalletOf(body, res, wallet)) return;
    std::int64_t productId = 0, amount = 0;
    if (!IntMember(body, "product", 0, INT32_MAX, productId))
        return Refuse(res, 400, "\"product\" must be a product id");
    if (!IntMember(body, "amount", 1, kMaxAmount, amount))
        return Refuse(res, 400, "\"amount\" must be a whole number of fen above 0");
    std::lock_guard lock(mutex_);
    const Product* p = product(static_cast<std::int32_t>(productId));
    if (!p) return Refuse(res, 404, "no product " + std::to_string(productId));
    if (!wallets_.count(wallet)) return Refuse(res, 404, "no wallet " + wallet);
    if (amount != p->price && (p->offPrice == 0 || amount != p->offPrice))
        return Refuse(res, 400,
                      "amount " + std::to_string(amount) + " is not the price of product " + std::to_string(p->id));
    const std::string id = "o" + std::to_string(nextOrder_++);
    Order order;
    order.wallet = wallet;
    order.product = p->id;
    order.amount = amount;
    order.created = Now();
    orders_[id] = order;
    std::string error;
    if (!persist(error)) {
        orders_.erase(id);
        return Refuse(res, 500, error);
    }
    Reply(res, 200, orderJson(id, order));
}

void StoreServer::pay(const httplib::Request& req, httplib::Response& res) {
    Json body;
    std::string wallet;
    const std::string id = req.matches[1];
    if (!ValidOrderId(id)) return Refuse(res, 400, "not an order id");
    if (!Body(req, res, body) || !WalletOf(body, res, wallet)) return;
    std::unique_lock lock(mutex_);
    auto found = orders_.find(id);
    if (found == orders_.end() || found->second.wallet != wallet)
        return Refuse(res, 404, "no order " + id + " of " + wallet);
    const PayMode mode = mode_;
    if (found->second.status == "created" && mode == PayMode::Delay) {
        const int ms = delayMs_;
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        lock.lock();
        found = orders_.find(id);
        if (found == orders_.end()) return Refuse(res, 404, "no order " + id + " of " + wallet);
    }
    Order& order = found->second;
    if (order.status != "created") return Reply(res, 200, orderJson(id, order));  // a repeated request

    const Order before = order;
    Wallet& w = wallets_[wallet];
    const Wallet walletBefore = w;
    const Product* p = product(order.product);
    const std::int64_t now = Now();
    order.status = "declined";
    if (!p) order.reason = "unknown product";
    else if (w.lastPayment >= 0 && now - w.lastPayment < options_.paymentGapSeconds) order.reason = "busy";
    else if (p->onetime && w.owned.count(p->id)) order.reason = "owned";
    else if (w.balance < order.amount) order.reason = "funds";
    else if (mode == PayMode::Decline) order.reason = "declined";
    else {
        order.status = "approved";
        w.balance -= order.amount;
        if (p->onetime) w.owned.insert(p->id);
        w.lastPayment = now;
    }
    std::string error;
    if (!persist(error, order.status == "approved")) {
        order = before;
        w = walletBefore;
        return Refuse(res, 500, error);
    }
    if (order.status == "approved" && mode == PayMode::Crash) {
        std::fprintf(stderr, "store server: crashing after approving %s, as told\n", id.c_str());
        std::_Exit(3);
    }
    if (order.status == "approved" && mode == PayMode::Drop) {
        // Headers go out, the body never does: the connection is cut under the reply.
        res.set_content_provider(64, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
    }
    Reply(res, 200, orderJson(id, order));
}

void StoreServer::ack(const httplib::Request& req, httplib::Response& res) {
    Json body;
    std::string wallet;
    const std::string id = req.matches[1];
    if (!ValidOrderId(id)) return Refuse(res, 400, "not an order id");
    if (!Body(req, res, body) || !WalletOf(body, res, wallet)) return;
    std::lock_guard lock(mutex_);
    auto found = orders_.find(id);
    if (found == orders_.end() || found->second.wallet != wallet)
        return Refuse(res, 404, "no order " + id + " of " + wallet);
    Order& order = found->second;
    const Order before = order;
    // Closing an order never paid cancels it.
    if (order.status == "created") order.status = "cancelled";
    order.acked = true;
    const Json answer = orderJson(id, order);
    std::string error;
    if (!persist(error)) {
        order = before;
        return Refuse(res, 500, error);
    }
    std::size_t closed = 0;
    for (const auto& [key, o] : orders_) closed += o.acked ? 1 : 0;
    for (auto it = orders_.begin(); closed > kClosedKept && it != orders_.end();) {
        if (!it->second.acked) {
            ++it;
            continue;
        }
        it = orders_.erase(it);
        --closed;
    }
    Reply(res, 200, answer);
}

void StoreServer::listOrders(const httplib::Request& req, httplib::Response& res) {
    const std::string wallet = req.get_param_value("wallet");
    if (!ValidWallet(wallet)) return Refuse(res, 400, "?wallet= must name a wallet");
    Json list = Json::array();
    std::lock_guard lock(mutex_);
    for (auto it = orders_.rbegin(); it != orders_.rend() && list.size() < kMaxListed; ++it)
        if (it->second.wallet == wallet && !it->second.acked) list.push_back(orderJson(it->first, it->second));
    auto w = wallets_.find(wallet);
    Reply(res, 200, Json{{"orders", list}, {"balance", w == wallets_.end() ? 0 : w->second.balance}});
}

void StoreServer::showOrder(const httplib::Request& req, httplib::Response& res) {
    const std::string id = req.matches[1];
    const std::string wallet = req.get_param_value("wallet");
    if (!ValidOrderId(id)) return Refuse(res, 400, "not an order id");
    if (!ValidWallet(wallet)) return Refuse(res, 400, "?wallet= must name a wallet");
    std::lock_guard lock(mutex_);
    auto found = orders_.find(id);
    if (found == orders_.end() || found->second.wallet != wallet)
        return Refuse(res, 404, "no order " + id + " of " + wallet);
    Reply(res, 200, orderJson(id, found->second));
}

void StoreServer::control(const httplib::Request& req, httplib::Response& res) {
    Json body;
    if (!Body(req, res, body)) return;
    std::string modeText;
    PayMode mode = PayMode::Normal;
    if (!TextMember(body, "mode", modeText) || !ParseMode(modeText, mode))
        return Refuse(res, 400, "\"mode\" must be normal, decline, delay, drop or crash");
    std::int64_t delay = 0;
    if (body.contains("delayMs") && !IntMember(body, "delayMs", 0, 600000, delay))
        return Refuse(res, 400, "\"delayMs\" must be 0 to 600000");
    std::lock_guard lock(mutex_);
    mode_ = mode;
    delayMs_ = static_cast<int>(delay);
    Reply(res, 200, Json{{"mode", ModeName(mode)}, {"delayMs", delay}});
}

void StoreServer::controlWallet(const httplib::Request& req, httplib::Response& res) {
    Json body;
    std::string wallet;
    if (!Body(req, res, body) || !WalletOf(body, res, wallet)) return;
    std::int64_t balance = 0;
    if (!IntMember(body, "balance", 0, kMaxAmount, balance))
        return Refuse(res, 400, "\"balance\" must be 0 or more fen");
    std::lock_guard lock(mutex_);
    const bool existed = wallets_.count(wallet) > 0;
    const Wallet before = wallets_[wallet];
    wallets_[wallet].balance = balance;
    std::string error;
    if (!persist(error)) {
        if (existed) wallets_[wallet] = before;
        else wallets_.erase(wallet);
        return Refuse(res, 500, error);
    }
    Reply(res, 200, Json{{"wallet", wallet}, {"balance", balance}});
}

std::string StoreServer::bind() {
    if (options_.port == 0) {
        port_ = server_->bind_to_any_port(options_.host);
        if (port_ <= 0) return options_.host + ": cannot bind a port";
    } else {
        if (!server_->bind_to_port(options_.host, options_.port))
            return options_.host + ":" + std::to_string(options_.port) + ": cannot bind";
        port_ = options_.port;
    }
    return {};
}

void StoreServer::start() {
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    for (int i = 0; i < 200 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

bool StoreServer::run() { return server_->listen_after_bind(); }

void StoreServer::stop() {
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace ardenfall_tools
