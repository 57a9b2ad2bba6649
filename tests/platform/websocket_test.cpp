/*
 * Runs WebSocket against a real Beast server in the same process and checks parseWebSocketUrl
 * separately. The server does blocking I/O on its own threads, and the text a test sends it
 * selects how it answers or how the connection ends. On the client side a test sets handlers,
 * calls connect, then pumps frames that drain the main-thread queue and dispatch the socket's
 * messages. Because the other end runs in real time, the tests wait for a condition with a
 * deadline instead of counting frames.
 */
#include "platform/net/websocket.h"

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <gtest/gtest.h>

#include "engine/core/main_thread.h"

namespace platform {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;

// A Beast WebSocket server on an ephemeral loopback port. Each connection echoes
// "echo:" + text and obeys a few commands:
//   "close"  - closes cleanly with code 1001 "going away"
//   "drop"   - drops the TCP connection without a close frame
//   "half"   - sends the start of a 100-byte frame, then drops the connection
//   "burst N" - sends N numbered messages
class TestServer {
public:
    // Port 0 lets the system choose a free port, which is read back before the accept thread
    // starts. The io_context is never run, because the server uses only blocking calls.
    TestServer() : acceptor_(io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        port_ = acceptor_.local_endpoint().port();
        thread_ = std::thread([this] { acceptLoop(); });
    }
    // The order matters. stopping_ is set before the poke so that the woken accept loop sees it,
    // and joining that thread first means connections_ can no longer grow while it is walked. The
    // sockets are shut down before the joins, since a serve thread blocked in a read would not
    // return otherwise. The lock is released before the joins because serve takes the same mutex
    // on its way out and would deadlock.
    ~TestServer() {
        stopping_ = true;
        beast::error_code ignored;
        // Wake the blocking accept with a throwaway connection.
        tcp::socket poke(io_);
        poke.connect(acceptor_.local_endpoint(), ignored);
        thread_.join();
        {
            std::lock_guard lock(mutex_);
            // A shutdown of the descriptor wakes the connection's blocking read; closing the
            // socket object here would race with that read, which still uses it.
            for (auto* socket : open_) ::shutdown(socket->native_handle(), SHUT_RDWR);
        }
        for (auto& t : connections_) t.join();
    }
    std::string url() const { return "ws://127.0.0.1:" + std::to_string(port_) + "/wss/v1"; }
    unsigned short port() const { return port_; }
    std::vector<std::string> received() {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    void acceptLoop() {
        for (;;) {
            tcp::socket socket(io_);
            beast::error_code ec;
            acceptor_.accept(socket, ec);
            if (stopping_ || ec) return;
            // The lambda is mutable because it moves its captured socket on into serve; a const
            // capture of this move-only type could not be passed.
            connections_.emplace_back([this, s = std::move(socket)]() mutable { serve(std::move(s)); });
        }
    }

    // Runs one connection from handshake to end on its own thread. The socket is listed in open_
    // before the handshake, so the destructor can also wake a thread that is blocked in accept.
    void serve(tcp::socket socket) {
        beast::error_code ec;
        websocket::stream<tcp::socket> ws(std::move(socket));
        {
            std::lock_guard lock(mutex_);
            open_.push_back(&ws.next_layer());
        }
        // A failed handshake, such as a TLS client's first bytes, sets ec, so the loop is skipped
        // and only the cleanup below runs.
        ws.accept(ec);
        while (!ec) {
            beast::flat_buffer buffer;
            ws.read(buffer, ec);
            if (ec) break;
            std::string text = beast::buffers_to_string(buffer.data());
            {
                std::lock_guard lock(mutex_);
                received_.push_back(text);
            }
            if (text == "close") {
                ws.close(websocket::close_reason(websocket::close_code::going_away, "going away"), ec);
                break;
            }
            if (text == "drop") {
                ws.next_layer().close(ec);
                break;
            }
            if (text == "half") {
                // Server frames are unmasked, so the second byte is simply the length. Only 10 of
                // the 100 announced bytes follow, which leaves the client 90 short when the
                // connection ends.
                const unsigned char header[2] = {0x81, 100};  // final text frame of 100 bytes
                asio::write(ws.next_layer(), asio::buffer(header, 2), ec);
                asio::write(ws.next_layer(), asio::buffer(std::string(10, 'x')), ec);
                ws.next_layer().close(ec);
                break;
            }
            // rfind with position 0 is a prefix test. "burst 200" leaves "200" after the six
            // characters, and the replies run from m0 to m199. The rest must be a number, because
            // stoi throws otherwise.
            if (text.rfind("burst ", 0) == 0) {
                int n = std::stoi(text.substr(6));
                for (int i = 0; i < n && !ec; ++i) ws.write(asio::buffer("m" + std::to_string(i)), ec);
                continue;
            }
            if (text == "big") {
                ws.write(asio::buffer(std::string(64 * 1024, 'b')), ec);
                continue;
            }
            ws.write(asio::buffer("echo:" + text), ec);
        }
        // The entry is removed under the lock while ws still exists, so the destructor cannot find
        // a pointer to a stream that is already gone.
        std::lock_guard lock(mutex_);
        open_.erase(std::remove(open_.begin(), open_.end(), &ws.next_layer()), open_.end());
    }

    // Declared before the acceptor, which is built on it and must be destroyed first.
    asio::io_context io_;
    tcp::acceptor acceptor_;
    unsigned short port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::vector<std::thread> connections_;
    std::mutex mutex_;
    // Borrowed pointers to sockets owned by the streams in serve; use them only while holding
    // mutex_.
    std::vector<tcp::socket*> open_;
    std::vector<std::string> received_;
};

// What a socket's handlers saw, in order, as the game's per-frame code would see it.
struct Recorder {
    // There is no lock, so this relies on the handlers running on the thread that pumps the
    // frames.
    std::vector<std::string> events;
    // The handlers capture this recorder, so it must stay in place while the socket can still call
    // them. The error text goes to lastError and the close reason is dropped, which keeps the
    // event list comparable word for word.
    void attach(WebSocket& socket) {
        socket.onOpen = [this] { events.push_back("open"); };
        socket.onError = [this](const std::string& e) { events.push_back("error"); lastError = e; };
        socket.onClose = [this](int code, const std::string&) { events.push_back("close " + std::to_string(code)); };
        socket.onMessage = [this](const std::string& text) { events.push_back("message " + text); };
    }
    std::string lastError;
};

// One frame: the engine drains its queue, then the socket's messages are dispatched.
void frame(WebSocket& socket) {
    engine::MainThreadQueue::instance().drain();
    socket.dispatchMessageQueue();
}

// Tests the condition before the first frame and once more after the deadline, so success in the
// last frame still counts. A condition that never comes true yields false after the limit instead
// of hanging the run.
template <class Predicate>
bool runFramesUntil(WebSocket& socket, Predicate done, std::chrono::milliseconds limit = 10s) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        frame(socket);
        std::this_thread::sleep_for(2ms);
    }
    return done();
}

bool contains(const std::vector<std::string>& events, const std::string& what) {
    return std::find(events.begin(), events.end(), what) != events.end();
}

TEST(WebSocket, OpensSendsReceivesAndClosesCleanly) {
    TestServer server;
    WebSocket socket(server.url());
    Recorder seen;
    seen.attach(socket);
    EXPECT_FALSE(socket.send("too early")) << "nothing is sent before the socket is open";
    socket.connect();
    EXPECT_EQ(socket.state(), WebSocket::State::Connecting);
    ASSERT_TRUE(runFramesUntil(socket, [&] { return contains(seen.events, "open"); }));
    EXPECT_EQ(socket.state(), WebSocket::State::Open);
    EXPECT_TRUE(socket.send(R"({"code":101,"info":{"id":"u1"}})"));
    EXPECT_TRUE(socket.send("你好"));
    ASSERT_TRUE(runFramesUntil(socket, [&] { return contains(seen.events, "message echo:你好"); }));
    socket.close();
    ASSERT_TRUE(runFramesUntil(socket, [&] { return contains(seen.events, "close 1000"); }));
    EXPECT_EQ(socket.state(), WebSocket::State::Closed);
    EXPECT_EQ(seen.events, (std::vector<std::string>{"open", "message echo:{\"code\":101,\"info\":{\"id\":\"u1\"}}",
                                                     "message echo:你好", "close 1000"}));
    // "too early" is absent here, which shows that the refused send was dropped and not queued for
    // later.
    EXPECT_EQ(server.received(), (std::vector<std::string>{R"({"code":101,"info":{"id":"u1"}})", "你好"}));
    EXPECT_FALSE(socket.send("after close"));
}

TEST(WebSocket, ReceivedMessagesWaitForTheFrameDispatchInOrder) {
    TestServer server;
    WebSocket socket(server.url());
    Recorder seen;
    seen.attach(socket);
    socket.connect();
    ASSERT_TRUE(runFramesUntil(socket, [&] { return contains(seen.events, "open"); }));
    // Removes "open" so that the count below covers messages only.
    seen.events.clear();
    socket.send("burst 200");
    // Let everything arrive without dispatching: nothing reaches the game yet.
    std::this_thread::sleep_for(300ms);
    // Drains the queue without calling dispatchMessageQueue, so a message delivered by the drain
    // alone would show up in the next check.
    engine::MainThreadQueue::instance().drain();
    EXPECT_TRUE(seen.events.empty());
    // Waits for at least 200 and then requires exactly 200, so duplicates delivered in the same
    // frame are caught.
    ASSERT_TRUE(runFramesUntil(socket, [&] { return seen.events.size() >= 200; }));
    ASSERT_EQ(seen.events.size(), 200u);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(seen.events[i], "message m" + std::to_string(i));
}

struct Ending {
    const char* command;
    // For "close" the tail reaches back to "open", which proves that no error came between. The
    // other cases start at the error.
    std::vector<std::string> tail;  // the last events
};

// Lets GoogleTest name a failing case by its command instead of dumping the struct's bytes.
void PrintTo(const Ending& e, std::ostream* out) { *out << e.command; }

class WebSocketEndings : public ::testing::TestWithParam<Ending> {};

TEST_P(WebSocketEndings, ServerSideEndsGiveErrorAndCloseEvents) {
    TestServer server;
    WebSocketOptions options;
    options.maxMessageBytes = 16 * 1024;  // "big" sends 64 KiB
    WebSocket socket(server.url(), options);
    Recorder seen;
    seen.attach(socket);
    socket.connect();
    ASSERT_TRUE(runFramesUntil(socket, [&] { return contains(seen.events, "open"); }));
    socket.send(GetParam().command);
    // Waits for the state and the final event together so that the tail is complete. Matching only
    // the prefix "close" lets a wrong code appear as a readable mismatch below instead of a
    // timeout.
    ASSERT_TRUE(runFramesUntil(socket, [&] { return socket.state() == WebSocket::State::Closed &&
                                                    !seen.events.empty() && seen.events.back().rfind("close", 0) == 0; }));
    // "open" and a close event have been seen by now, so there are at least the two entries that
    // each tail needs. The cast makes the size signed before it is negated.
    std::vector<std::string> tail(seen.events.end() - static_cast<long>(GetParam().tail.size()), seen.events.end());
    EXPECT_EQ(tail, GetParam().tail);
    EXPECT_FALSE(contains(seen.events, "message " + std::string(10, 'x'))) << "a broken frame is never delivered";
}

INSTANTIATE_TEST_SUITE_P(Cases, WebSocketEndings,
                         ::testing::Values(Ending{"close", {"open", "close 1001"}},
                                           Ending{"drop", {"error", "close 1006"}},
                                           Ending{"half", {"error", "close 1006"}},
                                           Ending{"big", {"error", "close 1006"}}));

TEST(WebSocket, FailedConnectionsReportErrorThenCloseAndNeverOpen) {
    unsigned short freePort;
    {
        // The probe's listener is gone when this scope ends, so a connection to its port is
        // refused.
        TestServer probe;
        freePort = probe.port();
    }
    std::string refused = "ws://127.0.0.1:" + std::to_string(freePort) + "/";
    // Covers a refused connection, a wrong scheme, a missing host, a port above 65535 and a TLS
    // address with no server expected. Malformed addresses must report through the same two events
    // as network failures.
    for (const std::string& url : {refused, std::string("http://127.0.0.1/"), std::string("ws://"),
                                   std::string("ws://host:99999/"), std::string("wss://127.0.0.1:1/")}) {
        SCOPED_TRACE(url);
        WebSocket socket(url);
        Recorder seen;
        seen.attach(socket);
        socket.connect();
        ASSERT_TRUE(runFramesUntil(socket, [&] { return contains(seen.events, "close 1006"); }));
        EXPECT_EQ(seen.events, (std::vector<std::string>{"error", "close 1006"}));
        EXPECT_FALSE(seen.lastError.empty());
        EXPECT_EQ(socket.state(), WebSocket::State::Closed);
    }
}

TEST(WebSocket, SecureAddressAgainstAPlainServerFailsInTheTlsHandshake) {
    TestServer server;
    // Built by hand because url() gives a ws address. The server reads the TLS greeting as a
    // broken HTTP request and ends the connection.
    WebSocket socket("wss://127.0.0.1:" + std::to_string(server.port()) + "/wss/v1");
    Recorder seen;
    seen.attach(socket);
    socket.connect();
    ASSERT_TRUE(runFramesUntil(socket, [&] { return contains(seen.events, "close 1006"); }));
    EXPECT_EQ(seen.events.front(), "error");
    EXPECT_NE(seen.lastError.find("TLS handshake"), std::string::npos) << seen.lastError;
}

TEST(WebSocket, DestroyingTheSocketStopsItsEventsEvenFromInsideAHandler) {
    TestServer server;
    auto socket = std::make_unique<WebSocket>(server.url());
    int after = 0;
    socket->onOpen = [&] { socket->send("burst 50"); };
    socket->onMessage = [&](const std::string&) {
        // Counts before the reset, because the reset destroys the socket that holds this handler
        // and its captures.
        ++after;
        socket.reset();  // the game drops its socket inside a handler
    };
    socket->onClose = [&](int, const std::string&) { ++after; };
    socket->connect();
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (socket && std::chrono::steady_clock::now() < deadline) {
        engine::MainThreadQueue::instance().drain();
        if (socket) socket->dispatchMessageQueue();
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_FALSE(socket);
    // Pumps for at least 40 ms more, so that work still queued for the destroyed socket would
    // surface. The count of 1 means that 49 of the 50 messages and the close event stayed
    // undelivered.
    for (int i = 0; i < 20; ++i) {
        engine::MainThreadQueue::instance().drain();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(after, 1) << "no event after the socket is gone";

    // And while still connecting.
    WebSocket* raw = new WebSocket(server.url());
    raw->onOpen = [&] { ++after; };
    raw->connect();
    // No frame has run since connect, so the socket goes away before onOpen could be delivered.
    delete raw;
    for (int i = 0; i < 20; ++i) {
        engine::MainThreadQueue::instance().drain();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(after, 1);
}

TEST(WebSocketUrl, SplitsHostPortAndTarget) {
    auto a = parseWebSocketUrl("wss://game.example.org/wss/v1");
    ASSERT_TRUE(a.ok());
    EXPECT_TRUE(a->secure);
    EXPECT_EQ(a->host, "game.example.org");
    EXPECT_EQ(a->port, "443");
    EXPECT_EQ(a->target, "/wss/v1");
    // Without a port in the address the scheme supplies one, and a missing path becomes "/". In
    // the next case the brackets are stripped from the IPv6 host and the bare query gains a
    // leading slash.
    auto b = parseWebSocketUrl("ws://dev.example:7679");
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(b->port, "7679");
    EXPECT_EQ(b->target, "/");
    auto c = parseWebSocketUrl("ws://[::1]:9000?x=1");
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c->host, "::1");
    EXPECT_EQ(c->target, "/?x=1");
    for (const char* bad : {"ftp://x/", "ws://:80/", "ws://h:0/", "ws://h:abc/", "ws://[::1/", "wss://"})
        EXPECT_FALSE(parseWebSocketUrl(bad).ok()) << bad;
}

}  // namespace
}  // namespace platform
