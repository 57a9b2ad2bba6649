/*
 * Runs a shop over HTTP: clients create orders for a wallet, pay them and acknowledge them, while
 * control routes change how payments turn out. A Session reads a request on the io thread, a pool
 * worker runs StoreServer::handle() on it, and the answer is posted back to the session to be
 * written. Wallets and orders live in maps guarded by mutex_. Request handlers pass each change to
 * them through save(), which puts it into SQLite in one transaction, and keep it in memory only if
 * that worked. Call load() first, then bind(), then either run() or start(), because loading fills
 * the catalogue and maps before requests may read them.
 */
#include "tools/store_server/store_server.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace ardenfall_tools {
namespace {

using Json = nlohmann::json;
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

// The 413 answer in Session::onRead spells this limit out as 16 KiB, so change the two together.
constexpr std::size_t kMaxBody = 16 * 1024;
constexpr std::size_t kMaxHeader = 8 * 1024;
// Applies to request bodies and to the old JSON state, not to the catalogue.
constexpr int kJsonDepth = 16;
// Bounds prices, order amounts and balances alike. At 10^12 a whole number of fen is still exact
// in a double, which Fen() needs, and sums and differences of two such values stay far inside 64
// bits.
constexpr std::int64_t kMaxAmount = 1'000'000'000'000;  // fen
// Unpaid orders listed per wallet; every approved or declined one is listed.
constexpr std::size_t kUnpaidListed = 200;
// Closed orders kept for repeated requests about them; older ones are forgotten so the state
// stays small.
constexpr std::size_t kClosedKept = 1000;
// In seconds, like every time the store keeps.
constexpr std::int64_t kDay = 24 * 60 * 60;

// The fallback for now() when the options bring no clock of their own.
std::int64_t SystemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Only fills in the call; nothing is sent until the session's write() picks it up, so a handler
// must return right after it.
void Reply(StoreServer::Call& res, int status, const Json& body) {
    res.status = status;
    res.answer = body.dump();
}

void Refuse(StoreServer::Call& res, int status, const std::string& why) { Reply(res, status, Json{{"error", why}}); }

// Wallet names come from the network: short plain names only.
bool ValidWallet(const std::string& name) {
    // The text of the refusal in WalletOf names the same 64 characters and the same character set.
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
    return true;
}

// An 'o' and 1 to 19 digits: "o42" passes, "o" and "42" do not. Db::putOrder counts on this shape
// when it cuts off the first character and reads the rest as a number.
bool ValidOrderId(const std::string& id) {
    if (id.size() < 2 || id.size() > 20 || id[0] != 'o') return false;
    for (std::size_t i = 1; i < id.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(id[i]))) return false;
    return true;
}

// An integer member in [lo, hi]; a float, a text or a missing member is no integer.
bool IntMember(const Json& body, const char* name, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    // On failure `out` is left alone, so a caller may preset a default and ignore the result, as
    // loadJsonState does for "lastPayment" and "created".
    auto it = body.find(name);
    if (it == body.end() || !it->is_number_integer()) return false;
    // Must come before the signed read: 18446744073709551615 would turn into -1 there and pass
    // wherever `lo` is -1. The cast needs `hi` to be 0 or more.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) return false;
    const std::int64_t v = it->get<std::int64_t>();
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

// Like IntMember, leaves `out` unchanged when the member is missing or of another kind.
bool TextMember(const Json& body, const char* name, std::string& out) {
    auto it = body.find(name);
    if (it == body.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// JSON text nested no deeper than `depth`, else none (the parser recurses per level).
Json ParseCapped(const std::string& text, int depth) {
    // The parser reports depth 0 for the outermost object or array, hence d + 1 below. With a
    // depth of 16, sixteen nested levels pass and the seventeenth is refused.
    int level = 0;
    // Stays set once raised. Returning false from the callback merely drops the value at hand
    // while parsing goes on, so the flag is what condemns the whole text at the end.
    bool tooDeep = false;
    Json parsed = Json::parse(
        text,
        [&](int d, Json::parse_event_t event, Json&) {
            if (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start)
                level = d + 1;
            if (level > depth) tooDeep = true;
            return !tooDeep;
        },
        false);
    // A syntax error also arrives here as a discarded value, because exceptions are switched off;
    // callers need one test for both cases.
    return tooDeep ? Json(Json::value_t::discarded) : parsed;
}

// The request's JSON object, or a 400 already set.
bool Body(const StoreServer::Call& req, StoreServer::Call& res, Json& body) {
    // An empty body fails to parse and so gets the same 400 as broken JSON.
    body = ParseCapped(req.body, kJsonDepth);
    if (body.is_discarded() || !body.is_object()) {
        Refuse(res, 400, "the body is not a JSON object");
        return false;
    }
    return true;
}

// Checks the form of the name only. Whether such a wallet exists is left to the caller, which asks
// under the lock.
bool WalletOf(const Json& body, StoreServer::Call& res, std::string& wallet) {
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
    // Checked before rounding, since llround has no defined result for NaN, infinity or a value
    // beyond its range.
    if (!std::isfinite(v) || v < 0 || v * 100 > static_cast<double>(kMaxAmount)) return false;
    // Rounds because decimal prices are rarely exact in binary: 0.29 * 100 gives
    // 28.999999999999996, which truncation would turn into 28 fen instead of 29.
    fen = std::llround(v * 100);
    return true;
}

// ParseMode compares against these same names, so what control() reports can be sent back to it
// unchanged.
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

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string PercentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Needs two characters after the '%'. "%41" becomes "A", while "%4" at the end or "%zz" is
        // kept as it stands.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            // Skips the two digits; the loop's own step then passes the last of the three
            // characters.
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

// Compares without leaking how much of the token matched.
bool SameToken(const std::string& a, const std::string& b) {
    // The loop below indexes both strings with one counter, so they must be equally long.
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // Gathers the differences of all bytes instead of stopping at the first one, so the time taken
    // does not depend on where they differ.
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace

// --- the state database

class StoreServer::Db {
public:
    // Statements go before the connection, because sqlite3_close refuses to close while any of
    // them is open. Finalizing or closing null does nothing, so an object that Open gave up on
    // halfway is cleaned up here too.
    ~Db() {
        for (sqlite3_stmt* s : {putWallet_, putOwned_, clearOwned_, putOrder_, deleteOrder_, putNext_})
            sqlite3_finalize(s);
        sqlite3_close(db_);
    }

    static std::unique_ptr<Db> Open(const std::string& file, bool create, std::string& error) {
        // The constructor is private, which rules out make_unique. Holding the object from the
        // start means each early return below closes whatever was opened.
        auto db = std::unique_ptr<Db>(new Db);
        const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_FULLMUTEX;
        if (sqlite3_open_v2(file.c_str(), &db->db_, flags, nullptr) != SQLITE_OK) {
            // SQLite normally hands out a connection even when opening fails, and the message is
            // read from it; it is null when there was no memory for one.
            error = "state " + file + ": " + (db->db_ ? sqlite3_errmsg(db->db_) : "cannot be opened");
            return nullptr;
        }
        // Only the server reads its state: orders and wallets are nobody else's business.
        ::chmod(file.c_str(), 0600);
        // The chain stops at the first failure, with error_ set. Tables come before the
        // statements, since preparing one needs its table to exist. The inserts name no columns
        // and load() reads wallets with SELECT *, so the column order here, in the put methods and
        // in load() must stay the same. An existing table is not altered by CREATE TABLE IF NOT
        // EXISTS, so a new column needs a migration step of its own.
        if (!db->exec("PRAGMA journal_mode=WAL") || !db->exec("PRAGMA synchronous=NORMAL") ||
            !db->exec("CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value INTEGER NOT NULL)") ||
            !db->exec("CREATE TABLE IF NOT EXISTS wallets(name TEXT PRIMARY KEY, balance INTEGER NOT NULL,"
                      " last_payment INTEGER NOT NULL, deal_product INTEGER NOT NULL, deal_started INTEGER NOT NULL,"
                      " deal_prev_started INTEGER NOT NULL, deal_expires INTEGER NOT NULL,"
                      " deal_bought INTEGER NOT NULL)") ||
            !db->exec("CREATE TABLE IF NOT EXISTS owned(wallet TEXT NOT NULL, product INTEGER NOT NULL,"
                      " PRIMARY KEY(wallet, product))") ||
            !db->exec("CREATE TABLE IF NOT EXISTS orders(seq INTEGER PRIMARY KEY, id TEXT UNIQUE NOT NULL,"
                      " wallet TEXT NOT NULL, product INTEGER NOT NULL, amount INTEGER NOT NULL,"
                      " status TEXT NOT NULL, reason TEXT NOT NULL, acked INTEGER NOT NULL, created INTEGER NOT NULL)") ||
            !db->prepare("INSERT OR REPLACE INTO wallets VALUES(?,?,?,?,?,?,?,?)", db->putWallet_) ||
            !db->prepare("INSERT OR IGNORE INTO owned VALUES(?,?)", db->putOwned_) ||
            !db->prepare("DELETE FROM owned WHERE wallet=?", db->clearOwned_) ||
            !db->prepare("INSERT OR REPLACE INTO orders VALUES(?,?,?,?,?,?,?,?,?)", db->putOrder_) ||
            !db->prepare("DELETE FROM orders WHERE id=?", db->deleteOrder_) ||
            !db->prepare("INSERT OR REPLACE INTO meta VALUES('nextOrder', ?)", db->putNext_)) {
            error = "state " + file + ": " + db->error_;
            return nullptr;
        }
        return db;
    }

    bool begin(bool durable) {
        return exec(durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL") && exec("BEGIN IMMEDIATE");
    }
    bool commit() { return exec("COMMIT"); }
    // Ignores the result and leaves error_ as it was, so it can also be called when begin() itself
    // failed and there is nothing to roll back.
    void rollback() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }
    const std::string& error() const { return error_; }

    // Takes several statements, so it belongs between begin() and commit(); otherwise a crash
    // midway could leave the wallet without its owned products.
    bool putWallet(const std::string& name, const Wallet& w) {
        bind(putWallet_, 1, name);
        sqlite3_bind_int64(putWallet_, 2, w.balance);
        sqlite3_bind_int64(putWallet_, 3, w.lastPayment);
        sqlite3_bind_int64(putWallet_, 4, w.dealProduct);
        sqlite3_bind_int64(putWallet_, 5, w.dealStarted);
        sqlite3_bind_int64(putWallet_, 6, w.dealPrevStarted);
        sqlite3_bind_int64(putWallet_, 7, w.dealExpires);
        sqlite3_bind_int64(putWallet_, 8, w.dealBought ? 1 : 0);
        if (!step(putWallet_)) return false;
        // The owned set is rewritten whole: all rows of the wallet go, then those in memory are
        // inserted. Products no longer in the set disappear this way without being tracked.
        bind(clearOwned_, 1, name);
        if (!step(clearOwned_)) return false;
        for (std::int32_t id : w.owned) {
            bind(putOwned_, 1, name);
            sqlite3_bind_int64(putOwned_, 2, id);
            if (!step(putOwned_)) return false;
        }
        return true;
    }
    bool putOrder(const std::string& id, const Order& o) {
        // The number in the id doubles as the primary key: "o42" is stored under seq 42. Writing
        // the same id again replaces its row.
        sqlite3_bind_int64(putOrder_, 1, std::stoll(id.substr(1)));
        bind(putOrder_, 2, id);
        bind(putOrder_, 3, o.wallet);
        sqlite3_bind_int64(putOrder_, 4, o.product);
        sqlite3_bind_int64(putOrder_, 5, o.amount);
        bind(putOrder_, 6, o.status);
        bind(putOrder_, 7, o.reason);
        sqlite3_bind_int64(putOrder_, 8, o.acked ? 1 : 0);
        sqlite3_bind_int64(putOrder_, 9, o.created);
        return step(putOrder_);
    }
    // Deleting an id that has no row still counts as success.
    bool deleteOrder(const std::string& id) {
        bind(deleteOrder_, 1, id);
        return step(deleteOrder_);
    }
    // Stores the number the next order will get, not the last one handed out.
    bool putNext(std::int64_t next) {
        sqlite3_bind_int64(putNext_, 1, next);
        return step(putNext_);
    }

    // Reads every row; false with error() set when the file is damaged.
    bool load(std::int64_t& next, std::map<std::string, Wallet>& wallets,
              std::map<std::string, Order, IssueOrder>& orders) {
        // In a new database there is no such row, the function is not called, and `next` keeps the
        // value the caller gave it.
        bool ok = query("SELECT value FROM meta WHERE key='nextOrder'", [&](sqlite3_stmt* s) {
            next = sqlite3_column_int64(s, 0);
            return next >= 1;
        });
        ok = ok && query("SELECT * FROM wallets", [&](sqlite3_stmt* s) {
            const std::string name = text(s, 0);
            // The row enters the map before it is judged below, so after a false result the maps
            // may hold bad or partial data and must not be used.
            Wallet& w = wallets[name];
            w.balance = sqlite3_column_int64(s, 1);
            w.lastPayment = sqlite3_column_int64(s, 2);
            w.dealProduct = static_cast<std::int32_t>(sqlite3_column_int64(s, 3));
            w.dealStarted = sqlite3_column_int64(s, 4);
            w.dealPrevStarted = sqlite3_column_int64(s, 5);
            w.dealExpires = sqlite3_column_int64(s, 6);
            w.dealBought = sqlite3_column_int64(s, 7) != 0;
            return ValidWallet(name) && w.balance >= 0 && w.balance <= kMaxAmount;
        });
        ok = ok && query("SELECT wallet, product FROM owned", [&](sqlite3_stmt* s) {
            // Wallets have to be loaded before this, because a product is attached to a wallet
            // already in the map. A row whose wallet is missing fails the whole load.
            auto w = wallets.find(text(s, 0));
            if (w == wallets.end()) return false;
            w->second.owned.insert(static_cast<std::int32_t>(sqlite3_column_int64(s, 1)));
            return true;
        });
        ok = ok && query("SELECT id, wallet, product, amount, status, reason, acked, created FROM orders",
                         [&](sqlite3_stmt* s) {
                             const std::string id = text(s, 0);
                             Order o;
                             o.wallet = text(s, 1);
                             o.product = static_cast<std::int32_t>(sqlite3_column_int64(s, 2));
                             o.amount = sqlite3_column_int64(s, 3);
                             o.status = text(s, 4);
                             o.reason = text(s, 5);
                             o.acked = sqlite3_column_int64(s, 6) != 0;
                             o.created = sqlite3_column_int64(s, 7);
                             orders[id] = o;
                             return ValidOrderId(id) && o.amount >= 0 && o.amount <= kMaxAmount;
                         });
        // A row function that says no leaves error_ empty, while a failure in SQLite sets it; that
        // is how the two are told apart here.
        if (!ok && error_.empty()) error_ = "a row out of range";
        return ok;
    }

private:
    Db() = default;

    // For statements without parameters or wanted rows. The message is allocated by SQLite and
    // must go back through sqlite3_free, which accepts null.
    bool exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
        error_ = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        return false;
    }
    bool prepare(const char* sql, sqlite3_stmt*& stmt) {
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK) return true;
        error_ = sqlite3_errmsg(db_);
        return false;
    }
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so `v` may be gone by the time the
    // statement runs. Parameters count from 1, columns in text() from 0.
    static void bind(sqlite3_stmt* s, int i, const std::string& v) {
        sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    // Runs a prepared write and readies it for its next use, whether it worked or not. The code is
    // kept in `rc` because reset comes before the check. A statement that returned a row would
    // count as failed, so this is not for queries.
    bool step(sqlite3_stmt* s) {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc == SQLITE_DONE) return true;
        error_ = sqlite3_errmsg(db_);
        return false;
    }
    static std::string text(sqlite3_stmt* s, int column) {
        // The text is fetched before its length: sqlite3_column_text may convert the value, and
        // the byte count must describe the converted form. A NULL column becomes an empty string.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) : std::string();
    }
    // Calls `row` for each result until it returns false or the rows run out. A refusal by `row`
    // gives false without touching error_, which load() depends on.
    template <class Row>
    bool query(const char* sql, Row row) {
        sqlite3_stmt* s = nullptr;
        if (!prepare(sql, s)) return false;
        int rc = SQLITE_ROW;
        bool ok = true;
        while (ok && (rc = sqlite3_step(s)) == SQLITE_ROW) ok = row(s);
        // Reached with `ok` still true only when stepping ended by itself; anything but
        // SQLITE_DONE is then an error from SQLite.
        if (ok && rc != SQLITE_DONE) {
            error_ = sqlite3_errmsg(db_);
            ok = false;
        }
        sqlite3_finalize(s);
        return ok;
    }

    sqlite3* db_ = nullptr;
    // Holds the text of the latest failure and is not cleared by a later success, so read it only
    // after a call returned false.
    std::string error_;
    // Prepared once in Open and reused for every write. Binding and stepping are separate calls on
    // one shared statement, so two threads must not write at the same time; the store makes its
    // writes with mutex_ held.
    sqlite3_stmt* putWallet_ = nullptr;
    sqlite3_stmt* putOwned_ = nullptr;
    sqlite3_stmt* clearOwned_ = nullptr;
    sqlite3_stmt* putOrder_ = nullptr;
    sqlite3_stmt* deleteOrder_ = nullptr;
    sqlite3_stmt* putNext_ = nullptr;
};

// --- the HTTP transport: every connection must send a whole request within the header
// timeout, and no more than maxConnections are served at once, so slow clients cannot
// hold the server. Requests are answered on a small pool, so a delayed payment holds one
// worker and nobody else.

class StoreServer::Transport {
public:
    // Sixteen workers, each of which a delayed payment can occupy for its whole wait.
    explicit Transport(StoreServer& store) : store_(store), acceptor_(io_), pool_(16) {}
    ~Transport() { stop(); }

    // Each step runs only if the one before it succeeded, so the first error is the one reported.
    // An empty text means success.
    std::string bind(const std::string& host, int port) {
        beast::error_code ec;
        const auto address = asio::ip::make_address(host, ec);
        if (ec) return host + ": not an address";
        const asio::ip::tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
        acceptor_.open(endpoint.protocol(), ec);
        if (!ec) acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
        if (!ec) acceptor_.bind(endpoint, ec);
        if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
        if (ec) return host + ":" + std::to_string(port) + ": cannot bind (" + ec.message() + ")";
        // Asked back from the socket because port 0 lets the system choose one.
        port_ = acceptor_.local_endpoint().port();
        // Only queues the first accept; connections are served once run() is going.
        accept();
        return {};
    }
    int port() const { return port_; }
    int connections() const { return active_.load(); }

    // Blocks until stop(). Needs bind() first: without a pending accept the io_context has no work
    // and this returns at once.
    void run() { io_.run(); }
    void stop() {
        // Both StoreServer::stop() and the destructor end up here, so the later call has to do
        // nothing.
        if (stopped_.exchange(true)) return;
        asio::post(io_, [this] {
            beast::error_code ec;
            acceptor_.close(ec);
        });
        io_.stop();
        // Waits for requests already handed to the pool, including a payment that is sleeping out
        // its delay. Their answers are no longer sent, since the io_context has stopped.
        pool_.join();
    }

private:
    // One client connection, serving its requests one after another. The handler that is pending
    // holds a shared_ptr to it; when none is left the session is destroyed and its place in
    // active_ is free again. Its socket belongs to a strand, so its network handlers do not
    // overlap.
    class Session : public std::enable_shared_from_this<Session> {
    public:
        Session(Transport& transport, asio::ip::tcp::socket socket)
            : transport_(transport), stream_(std::move(socket)) {
            ++transport_.active_;
        }
        ~Session() { --transport_.active_; }

        // Separate from the constructor because shared_from_this works only once a shared_ptr owns
        // the object.
        void read() {
            // A parser handles a single message, so each request gets a new one. buffer_ is kept,
            // as it may already hold the start of the next request.
            parser_.emplace();
            parser_->body_limit(kMaxBody);
            parser_->header_limit(kMaxHeader);
            // The whole request, not each byte of it, must come within the limit.
            stream_.expires_after(std::chrono::milliseconds(transport_.store_.options_.headerTimeoutMs));
            http::async_read(stream_, buffer_, *parser_,
                             [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
        }

    private:
        void onRead(beast::error_code ec) {
            if (ec == http::error::body_limit) {
                // The rest of the oversized body is still unread on the connection and would be
                // taken for the next request, so the connection ends after this answer.
                keepAlive_ = false;
                Call call;
                Refuse(call, 413, "the body is beyond 16 KiB");
                return write(std::move(call));
            }
            // Timeouts, a client that hung up, malformed requests and oversized headers all end
            // here without an answer.
            if (ec) return close();
            // The limit covers receiving only. Left running, it could end the connection while a
            // delayed payment is still being worked on.
            stream_.expires_never();
            auto request = parser_->release();
            keepAlive_ = request.keep_alive();
            Call call;
            call.method = std::string(request.method_string());
            call.target = std::string(request.target());
            call.body = std::move(request.body());
            if (auto token = request.find("X-Control-Token"); token != request.end())
                call.controlToken = std::string(token->value());
            // Moves the work off the io thread, which must stay free for the other connections.
            // The lambda is mutable because handle() writes its answer into the same call.
            asio::post(transport_.pool_, [self = shared_from_this(), call = std::move(call)]() mutable {
                self->transport_.store_.handle(call);
                // The stream is not to be used from several threads, so the answer returns to the
                // session's own strand before it is written.
                asio::post(self->stream_.get_executor(),
                           [self, call = std::move(call)]() mutable { self->write(std::move(call)); });
            });
        }

        // Sends a finished call; the 11 stands for HTTP/1.1. response_ and serializer_ are members
        // because the asynchronous write goes on using them after this returns.
        void write(Call call) {
            response_.emplace(static_cast<http::status>(call.status), 11);
            response_->set(http::field::content_type, "application/json");
            response_->keep_alive(keepAlive_ && !call.cut);
            if (call.cut) {
                // Headers that promise a body that never comes.
                response_->content_length(64);
                // Only the header is sent, then the connection closes. The client sees a 200 that
                // breaks off 64 bytes short, as if the server had been lost in mid-answer.
                serializer_.emplace(*response_);
                stream_.expires_after(std::chrono::seconds(10));
                http::async_write_header(stream_, *serializer_,
                                         [self = shared_from_this()](beast::error_code, std::size_t) { self->close(); });
                return;
            }
            response_->body() = std::move(call.answer);
            // Works out Content-Length from the body, so the body has to be in place first.
            response_->prepare_payload();
            stream_.expires_after(std::chrono::seconds(10));
            http::async_write(stream_, *response_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
                if (ec || !self->keepAlive_) return self->close();
                // The next request is read only after this answer has gone out, so a connection
                // has one request in progress at most.
                self->read();
            });
        }

        void close() {
            // Errors are ignored because the peer may already have closed its side.
            beast::error_code ec;
            stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ec);
            stream_.close();
        }

        Transport& transport_;
        beast::tcp_stream stream_;
        beast::flat_buffer buffer_;
        std::optional<http::request_parser<http::string_body>> parser_;
        std::optional<http::response<http::string_body>> response_;
        std::optional<http::response_serializer<http::string_body>> serializer_;
        bool keepAlive_ = true;
    };

    void accept() {
        acceptor_.async_accept(asio::make_strand(io_), [this](beast::error_code ec, asio::ip::tcp::socket socket) {
            // Ends the chain of accepts once the acceptor is closed. Other errors skip this
            // connection and go on to the next.
            if (ec == asio::error::operation_aborted || !acceptor_.is_open()) return;
            if (!ec) {
                // Idle kept-alive connections count as well. Sessions are created only here and
                // the next accept starts after this one is handled, so the limit cannot be
                // overshot by two arriving together.
                if (active_.load() >= store_.options_.maxConnections) {
                    beast::error_code ignored;
                    socket.close(ignored);  // full: the caller tries again later
                } else {
                    std::make_shared<Session>(*this, std::move(socket))->read();
                }
            }
            accept();
        });
    }

    StoreServer& store_;
    // Sessions left in the queue die with io_, after the counter they decrement.
    std::atomic<int> active_{0};
    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    asio::thread_pool pool_;
    std::atomic<bool> stopped_{false};
    int port_ = 0;
};

// --- the store

bool StoreServer::ParseMode(const std::string& text, PayMode& mode) {
    // A new mode has to be added to this list as well as to ModeName. `mode` is unchanged when
    // nothing matches.
    for (PayMode m : {PayMode::Normal, PayMode::Decline, PayMode::Delay, PayMode::Drop, PayMode::Crash})
        if (text == ModeName(m)) {
            mode = m;
            return true;
        }
    return false;
}

// The transport merely keeps the reference during construction; it looks at options_ later, when
// connections arrive.
StoreServer::StoreServer(Options options)
    : options_(std::move(options)),
      transport_(std::make_unique<Transport>(*this)),
      mode_(options_.mode),
      delayMs_(options_.delayMs) {}

StoreServer::~StoreServer() { stop(); }

int StoreServer::connections() const { return transport_->connections(); }

// In seconds. A clock in the options replaces the system's, which lets deals, payment gaps and
// order expiry be driven without waiting.
std::int64_t StoreServer::now() const { return options_.clock ? options_.clock() : SystemNow(); }

// Null for an unknown id. The catalogue is filled while loading and not changed afterwards, so the
// pointer stays good.
const StoreServer::Product* StoreServer::product(std::int32_t id) const {
    auto it = catalogue_.find(id);
    return it == catalogue_.end() ? nullptr : &it->second;
}

// Returns an empty text on success and the reason otherwise, as do the load helpers it leads to.
std::string StoreServer::load() {
    // A member of the wrong kind read with a default throws; the file is then refused whole.
    try {
        return loadFiles();
    } catch (const nlohmann::json::exception& e) {
        return std::string("catalogue or state: a member of the wrong kind: ") + e.what();
    }
}

std::string StoreServer::loadCatalogue() {
    std::ifstream in(options_.catalogue, std::ios::binary);
    if (!in) return "catalogue " + options_.catalogue + ": cannot be read";
    // Broken JSON gives a discarded value, which is no object, so it ends in the message about the
    // missing ShopData component.
    const Json shop = Json::parse(in, nullptr, false);
    // If several components qualify, the last one is used.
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
        // A missing RbmValue reads as null, which Fen refuses, so a price is required. A missing
        // OffRbmValue reads as 0, which createOrder takes to mean that the product has no discount
        // price.
        std::int64_t id = 0;
        if (!p.is_object() || !IntMember(p, "id", 0, INT32_MAX, id) || !TextMember(p, "sku", product.sku) ||
            !Fen(p.value("RbmValue", Json()), product.price) || !Fen(p.value("OffRbmValue", Json(0)), product.offPrice))
            return "catalogue " + options_.catalogue + ": a product without a valid id, sku or price: " + p.dump();
        product.id = static_cast<std::int32_t>(id);
        product.onetime = p.value("IsOnetime", false);
        if (!catalogue_.emplace(product.id, product).second)
            return "catalogue " + options_.catalogue + ": product id " + std::to_string(id) + " twice";
    }
    return {};
}

// The state file of earlier versions: one JSON object written whole on every change.
std::string StoreServer::loadJsonState(const std::string& text) {
    const Json state = ParseCapped(text, kJsonDepth);
    if (!state.is_object()) return "state " + options_.stateFile + ": not a JSON object";
    std::int64_t next = 1;
    // The upper bound leaves room for nextOrder_ to grow without overflowing.
    if (!IntMember(state, "nextOrder", 1, INT64_MAX / 2, next)) return "state: nextOrder";
    nextOrder_ = next;
    // A missing "wallets" or "orders" counts as empty, while one of the wrong type is refused
    // below.
    const Json wallets = state.value("wallets", Json::object());
    const Json orders = state.value("orders", Json::object());
    if (!wallets.is_object() || !orders.is_object()) return "state " + options_.stateFile + ": wallets or orders";
    for (const auto& [name, w] : wallets.items()) {
        Wallet wallet;
        if (!ValidWallet(name) || !w.is_object() || !IntMember(w, "balance", 0, kMaxAmount, wallet.balance))
            return "state: wallet " + name;
        // The result is ignored on purpose: without a usable value the wallet keeps its default. A
        // negative time means no payment yet, as pay() reads it.
        IntMember(w, "lastPayment", -1, INT64_MAX, wallet.lastPayment);
        const Json owned = w.value("owned", Json::array());
        if (!owned.is_array()) return "state: wallet " + name;
        for (const Json& id : owned) {
            std::int64_t v = 0;
            // Wraps the element in a one-member object so that IntMember can check it. Entries
            // that are no valid id are skipped, unlike a bad balance, which fails the load.
            if (IntMember(Json{{"v", id}}, "v", 0, INT32_MAX, v)) wallet.owned.insert(static_cast<std::int32_t>(v));
        }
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
    return {};
}

std::string StoreServer::writeAll(const std::string& file) {
    std::error_code ec;
    // Clears what an interrupted migration may have left. The -wal and -shm files belong to the
    // database of that name and must not be paired with a new one.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file + suffix, ec);
    std::string error;
    // A local connection, closed on return. On the last close SQLite folds the write-ahead log
    // into the main file, so the caller can then rename that one file.
    auto db = Db::Open(file, true, error);
    if (!db) return error;
    // After the first failure the remaining writes are skipped and nothing is committed; closing
    // the connection then discards the transaction.
    bool ok = db->begin(true) && db->putNext(nextOrder_);
    for (const auto& [name, w] : wallets_) ok = ok && db->putWallet(name, w);
    for (const auto& [id, o] : orders_) ok = ok && db->putOrder(id, o);
    ok = ok && db->commit();
    if (!ok) return "state " + file + ": " + db->error();
    return {};
}

std::string StoreServer::loadDatabase() {
    std::string error;
    db_ = Db::Open(options_.stateFile, true, error);
    if (!db_) return error;
    // Adds to whatever the maps hold, so they should be empty beforehand. A missing state file has
    // just been created by Open and loads as empty.
    if (!db_->load(nextOrder_, wallets_, orders_)) {
        const std::string why = "state " + options_.stateFile + ": " + db_->error();
        db_.reset();
        return why;
    }
    return {};
}

std::string StoreServer::loadFiles() {
    if (std::string error = loadCatalogue(); !error.empty()) return error;

    if (!options_.stateFile.empty()) {
        const std::string& file = options_.stateFile;
        std::string head;
        if (std::filesystem::exists(file)) {
            std::ifstream in(file, std::ios::binary);
            // Reads up to 16 bytes to tell the formats apart, then shrinks to what was really
            // there. A missing or empty file leaves `head` empty.
            head.resize(16);
            in.read(head.data(), 16);
            head.resize(static_cast<std::size_t>(in.gcount()));
        }
        const auto first = head.find_first_not_of(" \t\r\n");
        if (first != std::string::npos && head[first] == '{') {
            // An old JSON state: read whole, written as a database beside it, then swapped in.
            // The JSON is kept under another name; a crash midway leaves it where it was.
            std::ifstream in(file, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (std::string error = loadJsonState(text); !error.empty()) return error;
            const std::string fresh = file + ".migrating";
            // The new database is complete and closed before the JSON file is touched, so an error
            // up to this point leaves the old state in its place.
            if (std::string error = writeAll(fresh); !error.empty()) return error;
            std::error_code ec;
            std::filesystem::rename(file, file + ".json-old", ec);
            if (!ec) std::filesystem::rename(fresh, file, ec);
            if (ec) return "state " + file + ": cannot be replaced by its database (" + ec.message() + ")";
            // loadDatabase reads the same entries back from the new file, so from here on the
            // database is the one source.
            wallets_.clear();
            orders_.clear();
        } else if (!head.empty() && head.rfind("SQLite format 3", 0) != 0) {
            // A missing or empty file does not come here and becomes a new database; other content
            // is turned away before SQLite opens it.
            return "state " + file + ": neither a state database nor an old JSON state; left as it is";
        }
        if (std::string error = loadDatabase(); !error.empty()) return error;
    }

    // save() and evictUnpaid() do not lock for themselves and expect the caller to hold mutex_.
    std::lock_guard lock(mutex_);
    std::vector<std::string> made;
    for (const auto& [name, balance] : options_.wallets) {
        if (!ValidWallet(name) || balance < 0 || balance > kMaxAmount)
            return "wallet " + name + ": bad name or balance";
        // The configured balance is a starting balance. A wallet found in the state keeps its own,
        // so a restart does not refill it.
        if (!wallets_.count(name)) {
            wallets_[name].balance = balance;
            made.push_back(name);
        }
    }
    std::string error;
    const bool saved = save(
        [&](Db& db) {
            for (const std::string& name : made)
                if (!db.putWallet(name, wallets_[name])) return false;
            return db.putNext(nextOrder_);
        },
        false, error);
    if (!saved) return error;
    // Drops orders that ran out while the server was down.
    evictUnpaid(now());
    return {};
}

// Runs `write` inside one transaction, so its changes reach the file together or not at all.
// Undoing changes already made in memory is up to the caller.
bool StoreServer::save(const std::function<bool(Db&)>& write, bool durable, std::string& error) {
    // With no state file there is no database; the store then lives in memory alone and each save
    // counts as done.
    if (!db_) return true;
    if (!db_->begin(durable) || !write(*db_) || !db_->commit()) {
        error = "state " + options_.stateFile + ": cannot be written (" + db_->error() + ")";
        db_->rollback();
        return false;
    }
    return true;
}

// Drops unpaid orders that reached their age limit, from the database first and from memory only
// if that worked. The caller must hold mutex_, and any reference or iterator to an order may be
// dead afterwards.
void StoreServer::evictUnpaid(std::int64_t t) {
    std::vector<std::string> stale;
    for (const auto& [id, o] : orders_)
        if (o.status == "created" && !o.acked && t - o.created >= options_.unpaidOrderSeconds) stale.push_back(id);
    if (stale.empty()) return;
    std::string error;
    const bool saved = save(
        [&](Db& db) {
            for (const std::string& id : stale)
                if (!db.deleteOrder(id)) return false;
            return true;
        },
        false, error);
    // An unsaved eviction is tried again with the next order.
    if (!saved) return;
    for (const std::string& id : stale) orders_.erase(id);
}

Json StoreServer::orderJson(const std::string& id, const Order& order) const {
    Json j{{"order", id},
           {"wallet", order.wallet},
           {"product", order.product},
           {"amount", order.amount},
           {"status", order.status},
           {"acked", order.acked}};
    // The member is left out when there is no reason, so clients must not expect it on every
    // order.
    if (!order.reason.empty()) j["reason"] = order.reason;
    return j;
}

// Runs on the pool's threads, several at a time. It takes no lock itself except for the catalogue;
// each route locks once its input has been checked.
void StoreServer::handle(Call& call) {
    Request req{call, call.target, {}, {}};
    if (const auto q = call.target.find('?'); q != std::string::npos) {
        req.path = call.target.substr(0, q);
        std::string_view query(call.target);
        query.remove_prefix(q + 1);
        while (!query.empty()) {
            const auto amp = query.find('&');
            const std::string_view pair = query.substr(0, amp);
            const auto eq = pair.find('=');
            // Later pairs overwrite earlier ones with the same key, and pairs without '=' are
            // skipped: "wallet=a%2Db&x" gives wallet "a-b" and nothing for x.
            if (eq != std::string_view::npos) req.query[PercentDecode(pair.substr(0, eq))] = PercentDecode(pair.substr(eq + 1));
            if (amp == std::string_view::npos) break;
            query.remove_prefix(amp + 1);
        }
    }
    const bool get = call.method == "GET", post = call.method == "POST";
    if (get && req.path == "/health") return Reply(call, 200, Json{{"ok", true}});
    if (get && req.path == "/catalogue") {
        Json list = Json::array();
        std::lock_guard lock(mutex_);
        for (const auto& [id, p] : catalogue_)
            list.push_back(
                {{"id", id}, {"sku", p.sku}, {"price", p.price}, {"offPrice", p.offPrice}, {"onetime", p.onetime}});
        return Reply(call, 200, Json{{"products", list}});
    }
    if (req.path == "/orders") {
        if (post) return createOrder(req, call);
        if (get) return listOrders(req, call);
    } else if (req.path.rfind("/orders/", 0) == 0 && req.path.size() > 8) {
        // /orders/<id>, /orders/<id>/pay, /orders/<id>/ack
        const std::string rest = req.path.substr(8);
        // "/orders/o7/pay" splits into id "o7" and tail "/pay". The tail keeps its slash, so
        // "/orders/o7/" has the tail "/", matches no route and gets the 404.
        const auto slash = rest.find('/');
        const std::string tail = slash == std::string::npos ? std::string() : rest.substr(slash);
        req.id = rest.substr(0, slash);
        if (!req.id.empty()) {
            if (post && tail == "/pay") return pay(req, call);
            if (post && tail == "/ack") return ack(req, call);
            if (get && tail.empty()) return showOrder(req, call);
        }
    } else if (!options_.controlToken.empty() && post && (req.path == "/control" || req.path == "/control/wallet")) {
        // Reached only when a token is configured. Without one the control paths fall through to
        // the same 404 as an unknown route.
        if (!SameToken(call.controlToken, options_.controlToken))
            return Refuse(call, 403, "the control routes need this run's X-Control-Token");
        return req.path == "/control" ? control(req, call) : controlWallet(req, call);
    }
    Refuse(call, 404, "no such route");
}

std::string StoreServer::discountRefusal(const Json& body, const std::string& wallet, const Product& p,
                                         std::int64_t t) {
    // The caller has made sure the wallet exists; otherwise this lookup would create it.
    Wallet& w = wallets_[wallet];
    const bool running = w.dealProduct >= 0 && t < w.dealExpires;
    if (running && w.dealProduct == p.id) return {};
    const std::string none = "no discount deal runs for product " + std::to_string(p.id);
    // A new deal, as the game announces it: how long it runs and has left.
    auto deal = body.find("deal");
    // `left` is the lower bound for `length`, so a deal cannot have more time remaining than it
    // runs in total.
    std::int64_t left = 0, length = 0;
    if (deal == body.end() || !deal->is_object() || !IntMember(*deal, "secondsLeft", 1, kMaxDealSeconds, left) ||
        !IntMember(*deal, "length", left, kMaxDealSeconds, length))
        return none;
    if (running && !w.dealBought) return none + " (another product's deal runs)";
    // The game starts at most one deal a day, and a new one when the last was bought.
    if (!w.dealBought && w.dealPrevStarted >= 0 && t - w.dealPrevStarted < kDay)
        return none + " (no new deal is due yet)";
    // Everything above returns without changing the wallet; from here on the deal is started in
    // memory, and the caller has to save it or restore the wallet.
    w.dealPrevStarted = w.dealStarted;
    // The start is set back by the part already elapsed: at t = 10000 with length 3600 and 600
    // left, the deal started at 7000 and expires at 10600.
    w.dealStarted = t - (length - left);
    w.dealExpires = t + left;
    w.dealProduct = p.id;
    w.dealBought = false;
    return {};
}

// Input is checked before the lock is taken, so a bad request holds up nobody.
void StoreServer::createOrder(const Request& req, Call& res) {
    Json body;
    std::string wallet;
    if (!Body(req.call, res, body) || !WalletOf(body, res, wallet)) return;
    std::int64_t productId = 0, amount = 0;
    if (!IntMember(body, "product", 0, INT32_MAX, productId))
        return Refuse(res, 400, "\"product\" must be a product id");
    if (!IntMember(body, "amount", 1, kMaxAmount, amount))
        return Refuse(res, 400, "\"amount\" must be a whole number of fen above 0");
    std::lock_guard lock(mutex_);
    const Product* p = product(static_cast<std::int32_t>(productId));
    if (!p) return Refuse(res, 404, "no product " + std::to_string(productId));
    if (!wallets_.count(wallet)) return Refuse(res, 404, "no wallet " + wallet);
    const std::int64_t t = now();
    // Comes before the count below, so that expired orders do not use up places.
    evictUnpaid(t);
    // discountRefusal may start a deal in memory. Later refusals put this copy back, so a request
    // that made no order leaves no deal behind.
    const Wallet walletBefore = wallets_[wallet];
    if (amount != p->price) {
        if (p->offPrice == 0 || amount != p->offPrice)
            return Refuse(res, 400,
                          "amount " + std::to_string(amount) + " is not the price of product " + std::to_string(p->id));
        if (std::string why = discountRefusal(body, wallet, *p, t); !why.empty()) return Refuse(res, 400, why);
    }
    std::size_t unpaid = 0;
    // Counts the unpaid orders of all wallets together; the limit is for the whole store.
    for (const auto& [key, o] : orders_) unpaid += o.status == "created" && !o.acked ? 1 : 0;
    if (unpaid >= options_.maxUnpaidOrders) {
        wallets_[wallet] = walletBefore;
        return Refuse(res, 503, "too many unpaid orders; try again later");
    }
    const std::string id = "o" + std::to_string(nextOrder_);
    Order order;
    order.wallet = wallet;
    order.product = p->id;
    order.amount = amount;
    order.created = t;
    std::string error;
    // The order, the raised counter and the wallet go into one transaction. If the counter were
    // saved separately, a crash in between could hand out the same id again after a restart.
    const bool saved = save(
        [&](Db& db) {
            return db.putOrder(id, order) && db.putNext(nextOrder_ + 1) && db.putWallet(wallet, wallets_[wallet]);
        },
        false, error);
    if (!saved) {
        wallets_[wallet] = walletBefore;
        return Refuse(res, 500, error);
    }
    // Advances only after the save, so a failed attempt leaves the number for the next order.
    ++nextOrder_;
    orders_[id] = order;
    Reply(res, 200, orderJson(id, order));
}

void StoreServer::pay(const Request& req, Call& res) {
    Json body;
    std::string wallet;
    const std::string& id = req.id;
    if (!ValidOrderId(id)) return Refuse(res, 400, "not an order id");
    if (!Body(req.call, res, body) || !WalletOf(body, res, wallet)) return;
    std::unique_lock lock(mutex_);
    auto found = orders_.find(id);
    if (found == orders_.end() || found->second.wallet != wallet)
        return Refuse(res, 404, "no order " + id + " of " + wallet);
    // Taken once, under the lock. control() may change the mode while this payment sleeps, and the
    // payment should finish under the mode it started with.
    const PayMode mode = mode_;
    if (found->second.status == "created" && mode == PayMode::Delay) {
        const int ms = delayMs_;
        // Other requests must go on during the wait. Meanwhile the order may be paid, closed or
        // erased, so it is looked up again by id and its status is tested again below.
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        lock.lock();
        found = orders_.find(id);
        if (found == orders_.end()) return Refuse(res, 404, "no order " + id + " of " + wallet);
    }
    Order& order = found->second;
    // The wallet is charged only while the status is "created". Of two payments for one order
    // waking from their delay, the second sees the result of the first and charges nothing.
    if (order.status != "created") return Reply(res, 200, orderJson(id, order));  // a repeated request
    const std::int64_t t = now();
    if (t - order.created >= options_.unpaidOrderSeconds) {
        // May erase the order that `order` refers to, so only the id and the wallet name are used
        // after it.
        evictUnpaid(t);
        return Refuse(res, 404, "no order " + id + " of " + wallet + " (it waited too long to be paid)");
    }

    // Both copies are for undoing the change if it cannot be saved.
    const Order before = order;
    Wallet& w = wallets_[wallet];
    const Wallet walletBefore = w;
    const Product* p = product(order.product);
    // The first reason that applies wins, so "declined" shows up only for a payment that would
    // have gone through. With a gap of 5 seconds and a last payment at 100, an attempt at 104 is
    // "busy" and one at 105 is not. Declined attempts leave lastPayment alone and do not extend
    // the gap.
    order.status = "declined";
    if (!p) order.reason = "unknown product";
    else if (w.lastPayment >= 0 && t - w.lastPayment < options_.paymentGapSeconds) order.reason = "busy";
    else if (p->onetime && w.owned.count(p->id)) order.reason = "owned";
    else if (w.balance < order.amount) order.reason = "funds";
    else if (mode == PayMode::Decline) order.reason = "declined";
    else {
        order.status = "approved";
        // The funds test above keeps the balance from going below zero.
        w.balance -= order.amount;
        if (p->onetime) w.owned.insert(p->id);
        w.lastPayment = t;
        // Marks the deal as bought only for a payment at a discount price that differs from the
        // normal one, and only if the wallet's deal is for this product. discountRefusal then lets
        // another product's deal begin before this one expires.
        if (p->offPrice != 0 && order.amount == p->offPrice && order.amount != p->price && w.dealProduct == p->id)
            w.dealBought = true;
    }
    std::string error;
    // Also chooses durable writing: an approved payment must outlive a power cut, while a declined
    // one took no money.
    const bool approved = order.status == "approved";
    if (!save([&](Db& db) { return db.putOrder(id, order) && db.putWallet(wallet, w); }, approved, error)) {
        order = before;
        w = walletBefore;
        return Refuse(res, 500, error);
    }
    if (approved && mode == PayMode::Crash) {
        // The payment is committed by now but the client hears nothing. After a restart the order
        // is found approved. _Exit skips destructors and cleanup, as a real crash would.
        std::fprintf(stderr, "store server: crashing after approving %s, as told\n", id.c_str());
        std::_Exit(3);
    }
    if (approved && mode == PayMode::Drop) {
        // Approved and saved, but the answer breaks off. The client can learn the outcome by
        // paying again, which charges nothing, or by asking for the order.
        res.status = 200;
        res.cut = true;
        return;
    }
    Reply(res, 200, orderJson(id, order));
}

void StoreServer::ack(const Request& req, Call& res) {
    Json body;
    std::string wallet;
    const std::string& id = req.id;
    if (!ValidOrderId(id)) return Refuse(res, 400, "not an order id");
    if (!Body(req.call, res, body) || !WalletOf(body, res, wallet)) return;
    std::lock_guard lock(mutex_);
    auto found = orders_.find(id);
    if (found == orders_.end() || found->second.wallet != wallet)
        return Refuse(res, 404, "no order " + id + " of " + wallet);
    Order& order = found->second;
    const Order before = order;
    // Closing an order never paid cancels it.
    if (order.status == "created") order.status = "cancelled";
    // Repeating an acknowledgement changes nothing: the status was settled the first time and the
    // flag is already set.
    order.acked = true;
    const Json answer = orderJson(id, order);
    // The oldest closed orders beyond those kept go in the same step.
    std::vector<std::string> forgotten;
    std::size_t closed = 0;
    // Includes the order being closed now.
    for (const auto& [key, o] : orders_) closed += o.acked ? 1 : 0;
    // Walks from the front of the map until the count fits: with 1003 closed orders, the first
    // three closed ones other than this go. This one is spared so that its acknowledgement can be
    // repeated.
    for (auto it = orders_.begin(); closed > kClosedKept && it != orders_.end(); ++it)
        if (it->second.acked && it->first != id) {
            forgotten.push_back(it->first);
            --closed;
        }
    std::string error;
    const bool saved = save(
        [&](Db& db) {
            if (!db.putOrder(id, order)) return false;
            for (const std::string& old : forgotten)
                if (!db.deleteOrder(old)) return false;
            return true;
        },
        false, error);
    // Only this order has to be put back, since the forgotten ones are still in the map until the
    // save has worked.
    if (!saved) {
        order = before;
        return Refuse(res, 500, error);
    }
    for (const std::string& old : forgotten) orders_.erase(old);
    Reply(res, 200, answer);
}

void StoreServer::listOrders(const Request& req, Call& res) {
    const auto w = req.query.find("wallet");
    // A missing parameter becomes an empty name, which ValidWallet turns away.
    const std::string wallet = w == req.query.end() ? std::string() : w->second;
    if (!ValidWallet(wallet)) return Refuse(res, 400, "?wallet= must name a wallet");
    Json list = Json::array();
    std::size_t unpaid = 0;
    std::lock_guard lock(mutex_);
    // Every paid or declined order waits for its acknowledgement; of the unpaid, the newest.
    for (auto it = orders_.rbegin(); it != orders_.rend(); ++it) {
        const Order& o = it->second;
        if (o.wallet != wallet || o.acked) continue;
        // Unpaid orders past the limit are skipped without ending the loop, because older paid or
        // declined ones must still be listed.
        if (o.status == "created" && ++unpaid > kUnpaidListed) continue;
        list.push_back(orderJson(it->first, o));
    }
    auto found = wallets_.find(wallet);
    // An unknown wallet gets an empty list and a balance of 0, not a 404.
    Reply(res, 200, Json{{"orders", list}, {"balance", found == wallets_.end() ? 0 : found->second.balance}});
}

void StoreServer::showOrder(const Request& req, Call& res) {
    const std::string& id = req.id;
    const auto w = req.query.find("wallet");
    const std::string wallet = w == req.query.end() ? std::string() : w->second;
    if (!ValidOrderId(id)) return Refuse(res, 400, "not an order id");
    if (!ValidWallet(wallet)) return Refuse(res, 400, "?wallet= must name a wallet");
    std::lock_guard lock(mutex_);
    // Finds closed orders too, for as long as ack() keeps them. An order of another wallet gets
    // the same 404 as one that does not exist.
    auto found = orders_.find(id);
    if (found == orders_.end() || found->second.wallet != wallet)
        return Refuse(res, 404, "no order " + id + " of " + wallet);
    Reply(res, 200, orderJson(id, found->second));
}

void StoreServer::control(const Request& req, Call& res) {
    Json body;
    if (!Body(req.call, res, body)) return;
    std::string modeText;
    PayMode mode = PayMode::Normal;
    if (!TextMember(body, "mode", modeText) || !ParseMode(modeText, mode))
        return Refuse(res, 400, "\"mode\" must be normal, decline, delay, drop or crash");
    // Without "delayMs" the delay becomes 0; the earlier value is not kept.
    std::int64_t delay = 0;
    if (body.contains("delayMs") && !IntMember(body, "delayMs", 0, 600000, delay))
        return Refuse(res, 400, "\"delayMs\" must be 0 to 600000");
    // pay() reads both settings under the same lock, so it gets a matching pair. They are not
    // saved, and a restart goes back to the options.
    std::lock_guard lock(mutex_);
    mode_ = mode;
    delayMs_ = static_cast<int>(delay);
    Reply(res, 200, Json{{"mode", ModeName(mode)}, {"delayMs", delay}});
}

void StoreServer::controlWallet(const Request& req, Call& res) {
    Json body;
    std::string wallet;
    if (!Body(req.call, res, body) || !WalletOf(body, res, wallet)) return;
    std::int64_t balance = 0;
    if (!IntMember(body, "balance", 0, kMaxAmount, balance))
        return Refuse(res, 400, "\"balance\" must be 0 or more fen");
    std::lock_guard lock(mutex_);
    // Works on a copy and stores it after the save, so a failure needs no undoing. An existing
    // wallet keeps its products, deal and last payment; an unknown one is created.
    Wallet changed = wallets_.count(wallet) ? wallets_[wallet] : Wallet{};
    changed.balance = balance;
    std::string error;
    if (!save([&](Db& db) { return db.putWallet(wallet, changed); }, false, error)) return Refuse(res, 500, error);
    wallets_[wallet] = changed;
    Reply(res, 200, Json{{"wallet", wallet}, {"balance", balance}});
}

std::string StoreServer::bind() {
    std::string error = transport_->bind(options_.host, options_.port);
    // The port really in use, which differs from the option when that is 0.
    if (error.empty()) port_ = transport_->port();
    return error;
}

// Serves on a background thread, whereas run() serves on the caller's and blocks. Use one of them,
// after bind() has succeeded.
void StoreServer::start() {
    thread_ = std::thread([this] { transport_->run(); });
}

bool StoreServer::run() {
    transport_->run();
    return true;
}

void StoreServer::stop() {
    // Must come before the join, since the thread stays in the transport's run() until the
    // transport stops. Calling stop() again, as the destructor does, finds nothing left to join.
    transport_->stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace ardenfall_tools
