/*
 * Answers the game's publisher requests over TLS and keeps a record of them. start() makes a
 * certificate, binds and launches acceptLoop(), which gives every connection a worker thread
 * running serve(). serve() reads requests in a loop and passes each to handle(), which picks a
 * route, applies the route's fault, checks the request's shape and builds an Answer. The setters
 * and control() change the answers while the server runs, so the state they share with handle() is
 * guarded by mutex_. stop() wakes the blocked threads by shutting their sockets down and then
 * joins them.
 */
#include "tools/publisher_server/publisher_server.h"

#include <sys/socket.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>
#include <openssl/rand.h>

#include "tools/publisher_server/throwaway_ca.h"

namespace ardenfall_tools {

namespace asio = boost::asio;
namespace ssl = boost::asio::ssl;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

// The context comes first so that it is destroyed last: the acceptor below is tied to it.
struct PublisherServer::Io {
    asio::io_context context;
    std::unique_ptr<ssl::context> tls;
    std::unique_ptr<tcp::acceptor> acceptor;
};

namespace {

// When records_ reaches this size, serve() drops the oldest half, 10000 entries, in one go, so the
// costly erase at the front is rare.
constexpr std::size_t kMaxRecords = 20000;

// 128 bits from the system's secure source, as hex; "" when it fails.
std::string RandomToken() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    static const char* kHex = "0123456789abcdef";
    std::string out;
    // Each byte gives two digits, high half first: 0xaf becomes "af". Sixteen bytes make 32
    // characters.
    for (unsigned char b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The whole text must be one number that fits 64 bits: "-5" passes, while "", "5x", "+5" and " 5"
// do not.
bool isInteger(const std::string& s) {
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// The keys of `query` are exactly `keys`, in that order.
bool keysAre(const PublisherServer::Query& query, std::initializer_list<const char*> keys) {
    // Comparing sizes first keeps the index below within the query, and it also rejects extra or
    // repeated keys.
    if (query.size() != keys.size()) return false;
    std::size_t i = 0;
    for (const char* k : keys)
        if (query[i++].first != k) return false;
    return true;
}

// The first match wins. A missing key and an empty value both give "", so callers check the keys
// with keysAre() where the difference matters.
std::string value(const PublisherServer::Query& query, const std::string& key) {
    for (const auto& [k, v] : query)
        if (k == key) return v;
    return "";
}

// The "|" ad configuration with field `index` replaced (fields added as needed).
std::string withField(const std::string& config, std::size_t index, const std::string& value) {
    // Splits on every '|', keeping empty fields. For "a|b", index 3 and value "x", the list grows
    // to a, b, an empty field and x, which joins to "a|b||x".
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = config.find('|', start);
        fields.push_back(config.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    if (fields.size() <= index) fields.resize(index + 1);
    fields[index] = value;
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? "|" : "") + fields[i];
    return out;
}

std::string fieldOf(const std::string& config, std::size_t index) {
    // Steps over `index` bars: in "a|b|c" index 1 starts after the first bar and gives "b". Too
    // few bars give "".
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        start = config.find('|', start);
        if (start == std::string::npos) return "";
        ++start;
    }
    // For the last field find() returns npos, and the resulting huge count is cut by substr() at
    // the end of the text.
    return config.substr(start, config.find('|', start) - start);
}

// Turns the answer `good` into a broken one of the named shape. A name that is not listed gives an
// empty body.
std::string malformedBody(const std::string& shape, const std::string& good) {
    if (shape == "html") return "<html><body>Sign in</body></html>";
    // Shapes of the partner's ad configuration: close-button offsets too few or unreadable,
    // a promotion entry without a name, a promotion list far beyond what a game shows.
    if (shape == "few-offsets") return withField(good, 9, "0,0,5");
    if (shape == "bad-offsets") return withField(withField(good, 9, "4,x,4,4"), 10, "a,b,c,d");
    if (shape == "unnamed-entry") {
        // Entries are joined with '@' and their fields with '#'. The added entry has nothing
        // between its first two '#', so its second field is empty; an empty list gets no leading
        // '@'.
        const std::string list = fieldOf(good, 11);
        return withField(good, 11, list + (list.empty() ? "" : "@") + "wxnoname##no name#9");
    }
    if (shape == "long-list") {
        std::string list;
        for (int i = 1; i <= 200; ++i)
            list += (i > 1 ? "@" : "") + ("wxl" + std::to_string(i)) + "#Game " + std::to_string(i) + "#tip#" +
                    std::to_string(i);
        return withField(good, 11, list);
    }
    // Cuts at half the bytes, which may fall inside a field or a multi-byte character.
    if (shape == "truncated") return good.substr(0, good.size() / 2);
    // Twenty MiB, 20971520 bytes, built in memory for each such answer.
    if (shape == "overlong") return std::string(20u * 1024 * 1024, 'x');
    if (shape == "separators") {
        std::string out = good;
        for (char& c : out)
            if (c == '|' || c == ',') c = ';';
        return out;
    }
    return "";
}

}  // namespace

PublisherServer::PublisherServer(Options options) : options_(std::move(options)), io_(std::make_unique<Io>()) {}

// stop() returns at once when no accept thread was started, so destroying a server whose start()
// failed or was never called is fine.
PublisherServer::~PublisherServer() { stop(); }

// nullopt marks an unknown name, which control() answers with 400; "none" is a real kind that
// setFault() uses to remove a fault.
std::optional<PublisherFault> PublisherServer::ParseFault(const std::string& text) {
    static const std::pair<const char*, PublisherFault> kKinds[] = {
        {"none", PublisherFault::None},     {"refuse", PublisherFault::Refuse},
        {"delay", PublisherFault::Delay},   {"drop", PublisherFault::Drop},
        {"dropmid", PublisherFault::DropMidBody}, {"malformed", PublisherFault::Malformed},
        {"duplicate", PublisherFault::Duplicate}};
    for (const auto& [name, kind] : kKinds)
        if (text == name) return kind;
    return std::nullopt;
}

std::string PublisherServer::PercentDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text. "a%20b" becomes "a b", while "%4" and "%zz" are
        // copied unchanged. A '+' is not turned into a space.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                // Skips the two digits; the loop's own increment skips the '%'.
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

PublisherServer::Query PublisherServer::ParseQuery(const std::string& text) {
    Query out;
    if (text.empty()) return out;
    std::size_t start = 0;
    // The bound is inclusive so that a trailing '&' yields one more pair with empty key and value:
    // "a=1&" gives two pairs. Only an empty text gives none.
    while (start <= text.size()) {
        const std::size_t amp = text.find('&', start);
        const std::string pair = text.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        const std::size_t eq = pair.find('=');
        // Splitting happens before decoding, so an encoded '&' or '=' stays part of its key or
        // value. A key without '=' gets an empty value.
        if (eq == std::string::npos) out.emplace_back(PercentDecode(pair), "");
        else out.emplace_back(PercentDecode(pair.substr(0, eq)), PercentDecode(pair.substr(eq + 1)));
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    return out;
}

bool PublisherServer::start(std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    const ThrowawayCa ca = MakeThrowawayCa();
    if (ca.caPem.empty()) return fail("the throwaway CA could not be made");
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path dir = options_.runDir;
    // Without a run folder, the process id and this object's address make the folder name, which
    // keeps servers living at the same time apart.
    if (dir.empty()) {
        dir = fs::temp_directory_path(ec) / ("ardenfall-publisher-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    }
    // An error here is not reported by itself; it shows up when the certificate cannot be written
    // below.
    fs::create_directories(dir, ec);
    caFile_ = (dir / "publisher-ca.pem").string();
    {
        // Earlier changes are loaded before the port opens, so the first request already continues
        // their numbering.
        std::lock_guard lock(mutex_);
        loadChanges();
    }
    {
        std::ofstream out(caFile_, std::ios::binary | std::ios::trunc);
        out << ca.caPem;
        if (!out) return fail("cannot write " + caFile_);
    }
    io_->tls = std::make_unique<ssl::context>(ssl::context::tls_server);
    beast::error_code bec;
    // The key is loaded only after the certificate succeeded, so that bec still holds the first
    // error when it is reported.
    io_->tls->use_certificate_chain(asio::buffer(ca.leafPem), bec);
    if (!bec) io_->tls->use_private_key(asio::buffer(ca.leafKeyPem), ssl::context::pem, bec);
    if (bec) return fail("the leaf certificate does not load: " + bec.message());
    try {
        io_->acceptor = std::make_unique<tcp::acceptor>(io_->context);
        const tcp::endpoint at(asio::ip::make_address(options_.host), static_cast<unsigned short>(options_.port));
        io_->acceptor->open(at.protocol());
        // Has to be set before bind() to matter: it lets a restarted server take a port whose old
        // connections are still winding down.
        io_->acceptor->set_option(asio::socket_base::reuse_address(true));
        io_->acceptor->bind(at);
        io_->acceptor->listen();
        // With port 0 the system picks the port, so the real one is read back here for
        // hostSetting().
        port_ = io_->acceptor->local_endpoint().port();
    } catch (const std::exception& e) {
        return fail(options_.host + ":" + std::to_string(options_.port) + ": " + e.what());
    }
    // Reset before the thread starts, because acceptLoop() leaves as soon as it sees the flag set.
    stopping_ = false;
    acceptThread_ = std::thread([this] { acceptLoop(); });
    return true;
}

void PublisherServer::stop() {
    if (!acceptThread_.joinable()) return;
    // Set before the sockets are shut down, so that a thread woken by the shutdown sees it and
    // ends its loop.
    stopping_ = true;
    beast::error_code ec;
    // Wakes the blocking accept.
    ::shutdown(io_->acceptor->native_handle(), SHUT_RDWR);
    {
        // Shutting a socket down ends a worker's blocking read without closing the descriptor;
        // closing stays the worker's task.
        std::lock_guard lock(mutex_);
        for (int fd : openFds_) ::shutdown(fd, SHUT_RDWR);
    }
    // The accept thread is joined first: after that no worker can be added, and the list taken
    // below is complete.
    acceptThread_.join();
    std::vector<std::thread> workers;
    {
        // The workers are moved out and joined without the lock, since each needs the mutex to
        // remove its descriptor before it ends.
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    for (auto& w : workers) w.join();
    io_->acceptor->close(ec);
}

// Holds the bound port, so it is meaningful only after start() succeeded.
std::string PublisherServer::hostSetting() const { return options_.host + ":" + std::to_string(port_); }

void PublisherServer::acceptLoop() {
    while (!stopping_) {
        beast::error_code ec;
        tcp::socket socket(io_->context);
        io_->acceptor->accept(socket, ec);
        if (ec || stopping_) break;
        ++connections_;
        // release() hands the descriptor over without closing it; serve() wraps it in a socket of
        // its own.
        const int fd = socket.release();
        std::lock_guard lock(mutex_);
        // Entered before the worker starts, so that its erase at the end finds the entry.
        openFds_.push_back(fd);
        workers_.emplace_back([this, fd] { serve(fd); });
    }
}

// Serves one connection until it ends: one TLS handshake, then one request after another while the
// client keeps the connection alive and no error or stop comes.
void PublisherServer::serve(int fd) {
    beast::error_code ec;
    {
        tcp::socket socket(io_->context, tcp::v4(), fd);
        // Answers go out at once, not after the peer's delayed acknowledgement.
        socket.set_option(tcp::no_delay(true), ec);
        ssl::stream<tcp::socket> stream(std::move(socket), *io_->tls);
        stream.handshake(ssl::stream_base::server, ec);
        beast::flat_buffer buffer;
        while (!ec && !stopping_) {
            // A parser holds a single message, so each request needs a new one. The buffer lives
            // outside the loop because it may already hold bytes of the next request.
            http::request_parser<http::string_body> parser;
            parser.body_limit(options_.maxRequestBytes);
            parser.header_limit(16 * 1024);
            http::read(stream, buffer, parser, ec);
            if (ec) break;
            const auto& request = parser.get();
            Record record;
            record.method = std::string(request.method_string());
            record.target = std::string(request.target());
            const Answer a = handle(record.method, record.target, request.body(),
                                    std::string(request["X-Control-Token"]), record,
                                    std::string(request["X-Session-Token"]));
            // Status 0 in a record marks a request that got no answer.
            record.status = a.drop ? 0 : a.status;
            {
                std::lock_guard lock(mutex_);
                // A long run keeps its newest requests only.
                if (records_.size() >= kMaxRecords) records_.erase(records_.begin(), records_.begin() + kMaxRecords / 2);
                records_.push_back(record);
                // Runs with the mutex held, so reports from different connections do not overlap,
                // and a slow callback holds up other requests.
                if (options_.onRecord) options_.onRecord(record);
            }
            if (a.drop) break;
            if (a.dropMid) {
                // Headers promise the whole body; half of it comes, then the connection ends.
                const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                         std::to_string(a.body.size()) + "\r\n\r\n" + a.body.substr(0, a.body.size() / 2);
                // For "1234" the header announces 4 bytes and 2 follow, so the client sees the
                // body break off.
                asio::write(stream, asio::buffer(head), ec);
                break;
            }
            http::response<http::string_body> response{static_cast<http::status>(a.status), request.version()};
            response.set(http::field::content_type, a.contentType);
            response.keep_alive(request.keep_alive());
            response.body() = a.body;
            response.prepare_payload();
            http::write(stream, response, ec);
            // The client's choice was copied into the response above; here it ends the loop.
            if (!request.keep_alive()) break;
        }
        stream.lowest_layer().shutdown(tcp::socket::shutdown_both, ec);
        // Closing the socket here also closes fd.
        std::lock_guard lock(mutex_);
        // Removed before the stream's destructor closes the descriptor. Otherwise stop() could
        // shut down a number the system had already given to another socket.
        std::erase(openFds_, fd);
    }
}

// A route's own fault goes before the "*" one, and a default Fault is returned when neither
// exists. The copy lets handle() sleep without the lock.
PublisherServer::Fault PublisherServer::faultOf(const std::string& route) const {
    std::lock_guard lock(mutex_);
    if (auto it = faults_.find(route); it != faults_.end()) return it->second;
    if (auto it = faults_.find("*"); it != faults_.end()) return it->second;
    return {};
}

std::vector<PublisherServer::UserDataChange> PublisherServer::userDataChanges() const {
    std::lock_guard lock(mutex_);
    return changes_;
}

// Does nothing without a run folder, so changes then live in memory only. handle() calls it with
// the mutex held.
void PublisherServer::saveChanges() const {
    if (options_.runDir.empty()) return;
    nlohmann::json all = nlohmann::json::array();
    for (const UserDataChange& c : changes_)
        all.push_back({{"id", c.id}, {"userId", c.userId}, {"type", c.type}, {"data", c.data}});
    const std::string file = options_.runDir + "/userdata-changes.json";
    // Written beside the real file and then renamed over it, so a reader finds the old or the new
    // list and not a half-written one.
    std::ofstream out(file + ".tmp", std::ios::trunc);
    out << all.dump();
    out.close();
    std::rename((file + ".tmp").c_str(), file.c_str());
}

void PublisherServer::loadChanges() {
    if (options_.runDir.empty()) return;
    std::ifstream in(options_.runDir + "/userdata-changes.json");
    if (!in) return;
    const nlohmann::json all = nlohmann::json::parse(in, nullptr, false);
    if (!all.is_array()) return;
    for (const nlohmann::json& c : all) {
        // Entries with a missing key or a wrong type are skipped one by one, so a damaged entry
        // does not cost the others.
        if (!c.is_object() || !c.contains("id") || !c.contains("userId") || !c.contains("type") || !c.contains("data"))
            continue;
        if (!c["id"].is_number_integer() || !c["userId"].is_string() || !c["type"].is_number_integer() ||
            !c["data"].is_string())
            continue;
        changes_.push_back({c["id"].get<std::int64_t>(), c["userId"].get<std::string>(), c["type"].get<std::int32_t>(),
                            c["data"].get<std::string>()});
    }
}

// Fills record.query, record.route and record.form as it goes, so a refused request is recorded
// with what was read from it.
PublisherServer::Answer PublisherServer::handle(const std::string& method, const std::string& target,
                                                const std::string& body, const std::string& controlToken,
                                                Record& record, const std::string& sessionToken) {
    const std::size_t q = target.find('?');
    // Without a '?', q is npos and substr() returns the whole target.
    const std::string path = target.substr(0, q);
    record.query = ParseQuery(q == std::string::npos ? "" : target.substr(q + 1));
    const Query& query = record.query;
    auto bad = [](const std::string& why) { return Answer{400, why}; };

    if (path == "/control" && method == "POST") {
        // An empty configured token switches the control route off instead of letting an empty
        // header match it.
        if (options_.controlToken.empty() || controlToken != options_.controlToken) return Answer{403, "forbidden"};
        return control(body);
    }
    std::string route;
    if (path == "/ardenfall/ardenfall.php") route = "report";
    else if (path == "/ardenfall/AdvApiClient.php") route = "advapi";
    else if (path == "/ardenfall/IllegalWord.php") route = "illegalword";
    else if (path == "/serv/ardenfall.php") route = "qvadv";
    else if (path == "/ardenfall/fightback.php") route = "fightback";
    else if (path == "/social/session") route = "session";
    else if (path == "/social/userdata") route = "userdata";
    else if (path == "/wxpay/wxUserSelectPayInfo.php") route = value(query, "type") == "del" ? "paydel" : "payselect";
    // Stored before the checks below, so requests(route) also finds refused ones. Control requests
    // and unknown pages are recorded with an empty route.
    record.route = route;
    if (route.empty()) return Answer{404, "no such page"};

    // Delay waits and then answers normally. Refuse and Drop end here, before the shape is
    // checked; the other kinds act further down.
    const Fault fault = faultOf(route);
    if (fault.kind == PublisherFault::Delay) std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs));
    if (fault.kind == PublisherFault::Refuse) return Answer{500, "server error"};
    if (fault.kind == PublisherFault::Drop) {
        Answer a;
        a.drop = true;
        return a;
    }

    // Each branch below checks the request and fills this answer. A wrong shape returns at once,
    // so the Malformed and DropMidBody steps at the end touch only answers to well-formed
    // requests.
    Answer good;
    if (route == "report") {
        if (method != "GET" || !keysAre(query, {"type", "action", "id", "system", "remark", "scene", "query"}) ||
            value(query, "type") != "action" || !isInteger(value(query, "action")) || !isInteger(value(query, "id")) ||
            !isInteger(value(query, "system")))
            return bad("report: wrong shape");
        good.body = "1";
    } else if (route == "advapi") {
        if (method != "GET" || !keysAre(query, {"type", "usercode", "data", "channel"}) ||
            !isInteger(value(query, "type")))
            return bad("advapi: wrong shape");
        // Locked because control() may change the texts while other connections read them.
        std::lock_guard lock(mutex_);
        good.body = value(query, "type") == "1" ? options_.adOrigin : "1";
    } else if (route == "illegalword") {
        if (method != "GET" || !keysAre(query, {"type"}) || value(query, "type") != "1") return bad("words: wrong shape");
        std::lock_guard lock(mutex_);
        good.body = options_.words;
    } else if (route == "qvadv") {
        if (method != "GET" || !keysAre(query, {"type", "appid", "data"}) || value(query, "type") != "qvadv")
            return bad("qvadv: wrong shape");
        std::lock_guard lock(mutex_);
        good.body = options_.adConfig;
    } else if (route == "fightback") {
        if (!keysAre(query, {"type", "id"}) || value(query, "id").empty()) return bad("fightback: wrong shape");
        std::lock_guard lock(mutex_);
        if (method == "POST") {
            if (value(query, "type") != "upload") return bad("fightback: upload only");
            // The form is parsed like a query string and must hold "data" and then "info", in that
            // order.
            record.form = ParseQuery(body);
            if (!keysAre(record.form, {"data", "info"})) return bad("fightback: form fields data, info");
            // A second upload under the same id replaces the first.
            replays_[value(query, "id")] = {value(record.form, "data"), value(record.form, "info")};
            good.body = "1";
        } else {
            auto it = replays_.find(value(query, "id"));
            // An unknown id is not an error: the answer is 200 with an empty body. Reads return
            // only the data part.
            good.body = it == replays_.end() ? "" : it->second.first;
        }
    } else if (route == "session" || route == "userdata") {
        if (method != "POST" || !query.empty() || body.size() > 4096) return bad(route + ": wrong shape");
        const nlohmann::json tree = nlohmann::json::parse(body, nullptr, false);
        if (tree.is_discarded() || !tree.is_object()) return bad(route + ": not a JSON object");
        good.contentType = "application/json";
        std::lock_guard lock(mutex_);
        if (route == "session") {
            const auto user = tree.find("userId");
            // The object must hold "userId" alone, a string of 1 to 64 bytes.
            if (tree.size() != 1 || user == tree.end() || !user->is_string() || user->get<std::string>().empty() ||
                user->get<std::string>().size() > 64)
                return bad("session: userId");
            const std::string token = RandomToken();
            if (token.empty()) return Answer{500, "no random source"};
            // Several tokens may stand for one user; each new session adds one and leaves the
            // earlier ones valid.
            sessions_[token] = user->get<std::string>();
            good.body = nlohmann::json{{"token", token}}.dump();
        } else {
            // The user comes from the session token, not from the body, so a change is filed under
            // the name the session was opened with.
            const auto who = sessions_.find(sessionToken);
            if (sessionToken.empty() || who == sessions_.end()) return Answer{401, "no session"};
            const auto type = tree.find("type");
            const auto data = tree.find("data");
            if (tree.size() != 2 || type == tree.end() || !type->is_number_integer() || data == tree.end() ||
                !data->is_object() || data->size() > 16)
                return bad("userdata: type and data");
            const std::int32_t kind = type->get<std::int32_t>();
            if (kind == 14) {
                // A ranking change: its kind and its number.
                const auto rank = data->find("rankType");
                const auto value = data->find("singleRankData");
                if (data->size() != 2 || rank == data->end() || !rank->is_string() || rank->get<std::string>().size() > 32 ||
                    value == data->end() || !value->is_number())
                    return bad("userdata: a ranking change is rankType and singleRankData");
            }
            // Under Duplicate nothing is stored and the id of the latest change is given again.
            // The empty() test lets the very first change through, which back() below relies on.
            if (fault.kind != PublisherFault::Duplicate || changes_.empty()) {
                UserDataChange change;
                // Ids count from 1 and include the changes loaded at start: after three loaded
                // ones the next is 4.
                change.id = static_cast<std::int64_t>(changes_.size()) + 1;
                change.userId = who->second;
                change.type = kind;
                change.data = data->dump();
                changes_.push_back(std::move(change));
                saveChanges();
            }
            good.body = nlohmann::json{{"ok", true}, {"id", changes_.back().id}}.dump();
        }
    } else {
        if (method != "GET" || !keysAre(query, {"openid", "type"}) || value(query, "openid").empty())
            return bad("pay: wrong shape");
        std::lock_guard lock(mutex_);
        // Looking up an openid creates an empty list for it, so an unknown one gets "[]".
        auto& list = unpaid_[value(query, "openid")];
        if (route == "paydel") {
            // Under Duplicate the deletion is confirmed but the codes stay, so the next select
            // returns them again.
            if (fault.kind != PublisherFault::Duplicate) list.clear();
            good.body = "1";
        } else {
            nlohmann::json codes = nlohmann::json::array();
            // Codes go out as JSON strings: 3 and 7 become ["3","7"].
            for (std::int32_t c : list) codes.push_back(std::to_string(c));
            good.body = codes.dump();
        }
    }
    if (fault.kind == PublisherFault::Malformed) {
        // Built from the good body, so shapes such as "truncated" depend on the route's current
        // answer.
        good.body = malformedBody(fault.shape, good.body);
        if (fault.shape == "html") good.contentType = "text/html; charset=utf-8";
    }
    if (fault.kind == PublisherFault::DropMidBody) {
        good.dropMid = true;
        // Half of a one-byte body is nothing, so short answers such as "1" are replaced to leave
        // something to send before the break.
        if (good.body.size() < 2) good.body = "1234";
    }
    return good;
}

// Applies the parts in order through the setters, which each take the lock. A bad fault returns
// 400 before any other part is applied; keys that are absent or of the wrong type are passed over.
PublisherServer::Answer PublisherServer::control(const std::string& body) {
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object()) return Answer{400, "not a JSON object"};
    if (j.contains("fault")) {
        const auto& f = j["fault"];
        const auto kind = ParseFault(f.value("kind", std::string("none")));
        if (!kind || !f.contains("route")) return Answer{400, "fault: route and kind"};
        setFault(f["route"].get<std::string>(), Fault{*kind, f.value("delayMs", 0), f.value("shape", std::string())});
    }
    if (j.contains("adConfig") && j["adConfig"].is_string()) setAdConfig(j["adConfig"].get<std::string>());
    if (j.contains("adOrigin") && j["adOrigin"].is_string()) setAdOrigin(j["adOrigin"].get<std::string>());
    if (j.contains("words") && j["words"].is_string()) setWords(j["words"].get<std::string>());
    // Codes are added to those already waiting, not put in their place, and entries that are not
    // integers are skipped.
    if (j.contains("unpaid") && j["unpaid"].is_object())
        for (auto& [openid, codes] : j["unpaid"].items())
            if (codes.is_array())
                for (const auto& c : codes)
                    if (c.is_number_integer()) addUnpaid(openid, c.get<std::int32_t>());
    return Answer{200, "ok"};
}

void PublisherServer::setFault(const std::string& route, Fault fault) {
    std::lock_guard lock(mutex_);
    // None removes the route's entry, so a fault set for "*" applies to that route again.
    if (fault.kind == PublisherFault::None) faults_.erase(route);
    else faults_[route] = std::move(fault);
}

void PublisherServer::clearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

void PublisherServer::setAdConfig(std::string text) {
    std::lock_guard lock(mutex_);
    options_.adConfig = std::move(text);
}

void PublisherServer::setAdOrigin(std::string text) {
    std::lock_guard lock(mutex_);
    options_.adOrigin = std::move(text);
}

void PublisherServer::setWords(std::string text) {
    std::lock_guard lock(mutex_);
    options_.words = std::move(text);
}

void PublisherServer::addUnpaid(const std::string& openid, std::int32_t code) {
    std::lock_guard lock(mutex_);
    unpaid_[openid].push_back(code);
}

std::vector<std::int32_t> PublisherServer::unpaid(const std::string& openid) const {
    std::lock_guard lock(mutex_);
    auto it = unpaid_.find(openid);
    // Uses find() so that asking about an unknown openid does not add it.
    return it == unpaid_.end() ? std::vector<std::int32_t>{} : it->second;
}

// Returns a copy, so the caller can go through it while new requests come in.
std::vector<PublisherServer::Record> PublisherServer::requests() const {
    std::lock_guard lock(mutex_);
    return records_;
}

std::vector<PublisherServer::Record> PublisherServer::requests(const std::string& route) const {
    std::vector<Record> out;
    // Filters the copy made by requests(), so the lock is no longer held here.
    for (auto& r : requests())
        if (r.route == route) out.push_back(r);
    return out;
}

void PublisherServer::clearRequests() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

}  // namespace ardenfall_tools
