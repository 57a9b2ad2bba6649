/*
 * Accepts WebSocket connections and relays JSON chat messages between them on one io_context
 * thread. An accept makes a Conn, stores it in State::conns and starts its handshake; after that
 * the Conn keeps one read running and hands each text to State::onMessage, which queues the result
 * on the receivers through Conn::send. Pending handlers hold a shared_ptr to their Conn, so
 * erasing it from conns ends new deliveries while the object lives until its last handler is gone.
 * conns has no lock, so stop joins the thread before clearing it.
 */
#include "tools/chat_server/chat_server.h"

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <set>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>

namespace ardenfall_tools {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Json = nlohmann::json;

namespace {

class Conn : public std::enable_shared_from_this<Conn> {
public:
    Conn(tcp::socket socket, ChatServer::State& state) : ws_(std::move(socket)), state_(state) {}
    void start(std::size_t maxBytes);
    void send(std::string text);
    std::string user;

private:
    void readNext();
    void writeNext();
    websocket::stream<beast::tcp_stream> ws_;
    ChatServer::State& state_;
    beast::flat_buffer buffer_;
    std::deque<std::string> out_;
    // True while an async_write is under way; the stream allows just one at a time.
    bool writing_ = false;
};

}  // namespace

// Everything runs on the one I/O thread: no locks beyond the counters.
struct ChatServer::State {
    asio::io_context io;
    tcp::acceptor acceptor{io};
    std::set<std::shared_ptr<Conn>> conns;
    std::atomic<int> forwarded{0};
    std::atomic<int> refused{0};
    std::function<void()> acceptLoop;

    void onMessage(const std::shared_ptr<Conn>& from, const std::string& text) {
        Json message = Json::parse(text, nullptr, false);
        // The parse throws nothing and yields a discarded value on bad text, which is no object
        // either, so broken JSON is refused here like a bare array or number.
        if (!message.is_object()) return (void)++refused;
        if (message.value("type", Json()) == "hello" && message.contains("userID") && message["userID"].is_string()) {
            // A name is taken once per connection.
            if (from->user.empty()) from->user = message["userID"].get<std::string>();
            return;
        }
        if (from->user.empty() || message.value("type", Json()) != 4 || !message.contains("msg") ||
            !message["msg"].is_object())
            return (void)++refused;
        Json& chat = message["msg"];
        chat["userID"] = from->user;
        const std::string to = chat.value("toUserID", std::string());
        const std::string out = message.dump();
        for (const auto& conn : conns) {
            // Skipping unnamed connections also keeps sends away from one whose handshake is still
            // running, since a name can only come from a message read after it.
            if (conn == from || conn->user.empty()) continue;
            if (!to.empty() && conn->user != to) continue;
            conn->send(out);
            // Counts deliveries, not messages: a broadcast that goes to three connections adds 3.
            ++forwarded;
        }
    }
};

void Conn::start(std::size_t maxBytes) {
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    ws_.read_message_max(maxBytes);
    ws_.async_accept([self = shared_from_this()](beast::error_code ec) {
        if (ec) {
            self->state_.conns.erase(self);
            return;
        }
        self->readNext();
    });
}

void Conn::readNext() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
        if (ec) {
            if (ec == websocket::error::message_too_big) ++self->state_.refused;
            self->state_.conns.erase(self);
            return;
        }
        const std::string text = beast::buffers_to_string(self->buffer_.data());
        // async_read appends to the buffer, so without this the next text would begin with the old
        // one.
        self->buffer_.consume(self->buffer_.size());
        self->state_.onMessage(self, text);
        self->readNext();
    });
}

void Conn::send(std::string text) {
    // Adding at the end of a deque leaves references to its elements valid, so the text being
    // written stays in place.
    out_.push_back(std::move(text));
    if (!writing_) writeNext();
}

void Conn::writeNext() {
    writing_ = true;
    ws_.text(true);
    ws_.async_write(asio::buffer(out_.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
        self->writing_ = false;
        if (ec) {
            self->state_.conns.erase(self);
            return;
        }
        self->out_.pop_front();
        if (!self->out_.empty()) self->writeNext();
    });
}

ChatServer::ChatServer(Options options) : options_(std::move(options)) {}

ChatServer::~ChatServer() { stop(); }

std::string ChatServer::start() {
    state_ = std::make_unique<State>();
    State& st = *state_;
    beast::error_code ec;
    const auto address = asio::ip::make_address(options_.host, ec);
    if (ec) return "bad host " + options_.host;
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(options_.port));
    st.acceptor.open(endpoint.protocol(), ec);
    if (!ec) st.acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) st.acceptor.bind(endpoint, ec);
    if (!ec) st.acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) return "cannot listen on " + options_.host + ":" + std::to_string(options_.port) + ": " + ec.message();
    // With port 0 the system picks the port, so it is read back from the socket.
    port_ = st.acceptor.local_endpoint().port();
    const std::size_t maxBytes = options_.maxMessageBytes;
    st.acceptLoop = [&st, maxBytes] {
        st.acceptor.async_accept([&st, maxBytes](beast::error_code error, tcp::socket socket) {
            if (error) return;
            auto conn = std::make_shared<Conn>(std::move(socket), st);
            st.conns.insert(conn);
            conn->start(maxBytes);
            st.acceptLoop();
        });
    };
    // The first accept is queued before the thread starts; with no work pending, io.run() would
    // return at once.
    st.acceptLoop();
    thread_ = std::thread([&st] { st.io.run(); });
    return {};
}

// state_ is kept so the counters stay readable afterwards. After a failed start, or on a second
// call from the destructor, the thread is not joinable and nothing happens.
void ChatServer::stop() {
    if (!state_ || !thread_.joinable()) return;
    state_->io.stop();
    thread_.join();
    state_->conns.clear();
}

int ChatServer::forwarded() const { return state_ ? state_->forwarded.load() : 0; }
int ChatServer::refused() const { return state_ ? state_->refused.load() : 0; }

}  // namespace ardenfall_tools
