/*
 * Parses WebSocket addresses and runs the owner's side of a socket, leaving the network work to a
 * session on a thread of its own. connect() builds the worker; send() and close() only post to its
 * io_context, so the session's members need no lock. Results come back through the Shared block:
 * an atomic state, a locked inbox emptied by dispatchMessageQueue(), and events that find the
 * socket through the owner pointer.
 */
#include "platform/net/websocket.h"

#include <optional>
#include <thread>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include "platform/net/websocket_session.h"

namespace platform {

namespace asio = boost::asio;
using websocket_detail::postEvent;
using websocket_detail::SessionBase;

Result<WebSocketUrl> parseWebSocketUrl(const std::string& url) {
    WebSocketUrl out;
    std::string rest;
    if (url.rfind("wss://", 0) == 0) {
        out.secure = true;
        rest = url.substr(6);
    } else if (url.rfind("ws://", 0) == 0) {
        rest = url.substr(5);
    } else {
        return fail("WebSocket address \"" + url + "\" must begin with ws:// or wss://");
    }
    // The host part ends at the first / or ?, so host?x=1 splits into the host and the target
    // /?x=1.
    std::size_t slash = rest.find_first_of("/?");
    std::string authority = rest.substr(0, slash);
    out.target = slash == std::string::npos ? "/" : rest.substr(slash);
    if (out.target[0] == '?') out.target = "/" + out.target;
    if (authority.empty()) return fail("WebSocket address \"" + url + "\" has no host");
    std::size_t colon = std::string::npos;
    // Brackets keep the colons of an IPv6 host apart from the port's: [::1]:8080 has its ] at 4,
    // so the host is ::1 and the port follows the colon at 5.
    if (authority[0] == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string::npos) return fail("WebSocket address \"" + url + "\" has a broken IPv6 host");
        out.host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') return fail("WebSocket address \"" + url + "\" has a broken port");
            colon = close + 1;
        }
    } else {
        colon = authority.find(':');
        out.host = authority.substr(0, colon);
    }
    out.port = colon == std::string::npos ? (out.secure ? "443" : "80") : authority.substr(colon + 1);
    bool digits = !out.port.empty() && out.port.size() <= 5 &&
                  out.port.find_first_not_of("0123456789") == std::string::npos;
    // digits is tested before std::stoi, so the conversion sees one to five digits and cannot
    // throw; 99999 converts and then fails the range check.
    if (out.host.empty() || !digits || std::stoi(out.port) < 1 || std::stoi(out.port) > 65535)
        return fail("WebSocket address \"" + url + "\" has a bad host or port");
    return out;
}

// Members are destroyed in reverse order, so io outlives the session and the work guard that use
// it.
struct WebSocket::Worker {
    asio::io_context io;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    std::shared_ptr<SessionBase> session;
    std::thread thread;
};

WebSocket::WebSocket(std::string url, WebSocketOptions options)
    : url_(std::move(url)), options_(std::move(options)), shared_(std::make_shared<Shared>()) {
    shared_->owner = this;
    shared_->activity = options_.onActivity;
}

WebSocket::~WebSocket() {
    shared_->owner = nullptr;  // events already posted find no socket
    if (!worker_) return;
    auto session = worker_->session;
    asio::post(worker_->io, [session] { session->abort(); });
    worker_->work.reset();
    // stop() makes run() return without waiting for pending network operations, and join() must
    // finish before worker_ frees the io_context the thread runs on.
    worker_->io.stop();
    worker_->thread.join();
}

void WebSocket::connect() {
    if (connectCalled_) return;
    connectCalled_ = true;
    shared_->state = State::Connecting;
    Result<WebSocketUrl> parsed = parseWebSocketUrl(url_);
    if (!parsed.ok()) {
        shared_->state = State::Closed;
        std::string message = parsed.error();
        postEvent(shared_, [message](WebSocket& socket) {
            // Called through a copy, because the handler may destroy the socket and with it
            // onError.
            auto handler = socket.onError;
            if (handler) handler(message);
        });
        postEvent(shared_, [message](WebSocket& socket) {
            auto handler = socket.onClose;
            if (handler) handler(1006, message);
        });
        return;
    }
    worker_ = std::make_unique<Worker>();
    worker_->work.emplace(worker_->io.get_executor());
    worker_->session = parsed->secure
                           ? websocket_detail::makeTlsSession(worker_->io, parsed.value(), options_, shared_)
                           : websocket_detail::makePlainSession(worker_->io, parsed.value(), options_, shared_);
    auto session = worker_->session;
    asio::post(worker_->io, [session] { session->start(); });
    Worker* worker = worker_.get();
    worker_->thread = std::thread([worker] { worker->io.run(); });
}

bool WebSocket::send(std::string text) {
    // true means queued, not delivered: the session tests the state again on its own thread and
    // drops the text if closing began meanwhile.
    if (!worker_ || state() != State::Open) return false;
    auto session = worker_->session;
    asio::post(worker_->io, [session, text = std::move(text)]() mutable { session->send(std::move(text)); });
    return true;
}

void WebSocket::close(int code, std::string reason) {
    if (!worker_) return;
    auto session = worker_->session;
    asio::post(worker_->io, [session, code, reason = std::move(reason)]() mutable { session->close(code, std::move(reason)); });
}

WebSocket::State WebSocket::state() const { return shared_->state; }

int WebSocket::dispatchMessageQueue() {
    std::deque<std::string> batch;
    {
        std::lock_guard lock(shared_->mutex);
        // Swapping holds the lock only briefly; handlers run without it, and messages that arrive
        // meanwhile wait for the next call.
        batch.swap(shared_->inbox);
    }
    // A handler may close or even destroy this socket; keep what we need.
    std::shared_ptr<Shared> shared = shared_;
    int count = 0;
    for (std::string& text : batch) {
        // A handler that destroys the socket clears owner, and the rest of the batch is dropped.
        if (!shared->owner) break;
        auto handler = shared->owner->onMessage;
        ++count;
        if (handler) handler(text);
    }
    return count;
}

}  // namespace platform
