/*
 * Carries one WebSocket connection from name lookup to its close event, for plain and TLS streams.
 * start() begins a chain in which each completion handler launches the next step: resolve,
 * connect, TLS handshake (skipped for plain), WebSocket handshake, then a loop of reads. Writes
 * form a second chain fed from outbox_, and the close frame waits until that chain is empty.
 * Errors go through failWith() and endings through finish(), whose finished_ flag lets only the
 * first one report. The socket's owner sees results through Shared alone.
 */
#pragma once
// Inside of the WebSocket client: the connection state shared with the I/O thread and
// the Beast session, compiled once for plain and once for TLS streams (two files, so
// neither build carries both).
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "platform/net/websocket.h"

namespace platform {

struct WebSocket::Shared {
    // Written by connect() and later by the session, read on both threads without the mutex, hence
    // atomic.
    std::atomic<State> state{State::Closed};
    std::mutex mutex;
    std::deque<std::string> inbox;
    WebSocket* owner = nullptr;  // main thread only; cleared when the socket goes away
    std::function<void()> activity;  // WebSocketOptions::onActivity
};

namespace websocket_detail {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

using Shared = WebSocket::Shared;

// Runs `event` on the main thread with the socket, unless it is gone by then.
inline void postEvent(const std::shared_ptr<Shared>& shared, std::function<void(WebSocket&)> event) {
    // With an activity callback the event itself is dropped; the owner learns of a change from
    // state(), so the new state must be stored before this call.
    if (shared->activity) return shared->activity();
    // The closure holds Shared, so the owner test still works after the socket is destroyed; both
    // happen on the main thread and need no lock.
    engine::MainThreadQueue::instance().post([shared, event = std::move(event)] {
        if (shared->owner) event(*shared->owner);
    });
}

class SessionBase {
public:
    virtual ~SessionBase() = default;
    virtual void start() = 0;
    virtual void send(std::string text) = 0;
    virtual void close(int code, std::string reason) = 0;
    virtual void abort() = 0;
};

// One connection; every member runs on the connection thread.
template <bool Secure>
class Session final : public SessionBase, public std::enable_shared_from_this<Session<Secure>> {
    using Stream = std::conditional_t<Secure, websocket::stream<beast::ssl_stream<beast::tcp_stream>>,
                                      websocket::stream<beast::tcp_stream>>;

public:
    Session(asio::io_context& io, ssl::context* tls, WebSocketUrl url, WebSocketOptions options,
            std::shared_ptr<Shared> shared)
        : resolver_(io), url_(std::move(url)), options_(std::move(options)), shared_(std::move(shared)) {
        if constexpr (Secure)
            ws_ = std::make_unique<Stream>(io, *tls);
        else
            ws_ = std::make_unique<Stream>(io);
    }

    void start() override {
        // The handler holds self, so the session lives as long as the operation is pending; the
        // later steps do the same.
        resolver_.async_resolve(url_.host, url_.port,
                                [self = this->shared_from_this()](beast::error_code ec, tcp::resolver::results_type r) {
                                    self->onResolve(ec, std::move(r));
                                });
    }

    void send(std::string text) override {
        if (finished_ || shared_->state != WebSocket::State::Open) return;
        outbox_.push_back(std::move(text));
        // Beast allows one async_write at a time; a text added during a write is picked up by
        // onWrite().
        if (!writing_) writeNext();
    }

    void close(int code, std::string reason) override {
        if (finished_) return;
        closeText_ = std::move(reason);
        closeReason_ = websocket::close_reason(static_cast<websocket::close_code>(code), beast::string_view(closeText_));
        if (!opened_) {
            // Not open yet: there is no handshake to close; just stop.
            abort();
            // finished_ is set before the handlers cancelled by abort() run, so their errors
            // produce no second event.
            finish(closeReason_.code, "closed before it opened");
            return;
        }
        shared_->state = WebSocket::State::Closing;
        closing_ = true;
        // During a write, onWrite() starts the close after the last queued text, since no message
        // may follow a close frame.
        if (!writing_) startClose();
    }

    // Closes the TCP socket without a closing handshake; pending operations then complete with an
    // error. It posts no event itself, so callers follow with finish() where one is due.
    void abort() override {
        beast::error_code ignored;
        beast::get_lowest_layer(*ws_).socket().close(ignored);
        resolver_.cancel();
    }

private:
    auto& lowest() { return beast::get_lowest_layer(*ws_); }

    void onResolve(beast::error_code ec, tcp::resolver::results_type results) {
        if (ec) return failWith("cannot resolve " + url_.host, ec);
        lowest().expires_after(std::chrono::milliseconds(options_.connectTimeoutMs));
        lowest().async_connect(results, [self = this->shared_from_this()](beast::error_code ec, const tcp::endpoint&) {
            self->onConnect(ec);
        });
    }

    void onConnect(beast::error_code ec) {
        if (ec) return failWith("cannot connect to " + url_.host + ":" + url_.port, ec);
        if constexpr (Secure) {
            // Sent in the handshake so that a server with several names can choose its
            // certificate; it must be set before async_handshake.
            if (!SSL_set_tlsext_host_name(ws_->next_layer().native_handle(), url_.host.c_str()))
                return failWith("TLS server name", beast::error_code(static_cast<int>(::ERR_get_error()),
                                                                     asio::error::get_ssl_category()));
            ws_->next_layer().set_verify_callback(ssl::host_name_verification(url_.host));
            lowest().expires_after(std::chrono::milliseconds(options_.connectTimeoutMs));
            ws_->next_layer().async_handshake(ssl::stream_base::client,
                                              [self = this->shared_from_this()](beast::error_code ec) {
                                                  self->onTls(ec);
                                              });
        } else {
            onTls({});
        }
    }

    void onTls(beast::error_code ec) {
        if (ec) return failWith("TLS handshake with " + url_.host, ec);
        // The websocket stream has its own timers; the deadline set for the previous step would
        // otherwise still cut the connection.
        lowest().expires_never();
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = std::chrono::milliseconds(options_.connectTimeoutMs);
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        ws_->set_option(timeouts);
        // A longer message fails the read and ends the connection through onRead().
        ws_->read_message_max(options_.maxMessageBytes);
        ws_->set_option(websocket::stream_base::decorator(
            [](websocket::request_type& request) { request.set(beast::http::field::user_agent, "Ardenfall/0.1"); }));
        std::string hostHeader = url_.host + ":" + url_.port;
        ws_->async_handshake(hostHeader, url_.target, [self = this->shared_from_this()](beast::error_code ec) {
            self->onHandshake(ec);
        });
    }

    void onHandshake(beast::error_code ec) {
        if (ec) return failWith("WebSocket handshake with " + url_.host, ec);
        opened_ = true;
        // The state comes first, so onOpen may call send() at once.
        shared_->state = WebSocket::State::Open;
        postEvent(shared_, [](WebSocket& socket) {
            auto handler = socket.onOpen;
            if (handler) handler();
        });
        readNext();
    }

    // One read is kept pending for the whole connection, also because Beast handles incoming pings
    // and the peer's close frame during reads.
    void readNext() {
        ws_->async_read(buffer_, [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
            self->onRead(ec);
        });
    }

    void onRead(beast::error_code ec) {
        if (finished_) return;
        if (ec == websocket::error::closed) {
            // The peer's close frame (or the end of our own closing handshake).
            const auto& reason = ws_->reason();
            // 1005 is the standard code for a close frame without a status.
            return finish(reason.code == websocket::close_code::none ? 1005 : reason.code,
                          std::string(reason.reason.c_str()));
        }
        if (ec) {
            // Our own async_close can cancel the read; its handler reports the end, so this one
            // keeps quiet.
            if (closing_ && ec == asio::error::operation_aborted) return;
            return failWith("connection lost", ec);
        }
        std::string text = beast::buffers_to_string(buffer_.data());
        // async_read appends to the buffer; without consuming, the next text would begin with this
        // one.
        buffer_.consume(buffer_.size());
        {
            std::lock_guard lock(shared_->mutex);
            shared_->inbox.push_back(std::move(text));
        }
        if (shared_->activity) shared_->activity();
        readNext();
    }

    void writeNext() {
        writing_ = true;
        ws_->text(true);
        // Beast reads from the front string until the write completes; push_back on a deque leaves
        // it in place, and onWrite() pops it.
        ws_->async_write(asio::buffer(outbox_.front()), [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
            self->onWrite(ec);
        });
    }

    void onWrite(beast::error_code ec) {
        writing_ = false;
        if (finished_) return;
        if (ec) return failWith("send failed", ec);
        outbox_.pop_front();
        if (!outbox_.empty())
            writeNext();
        else if (closing_)
            startClose();
    }

    void startClose() {
        if (closeStarted_) return;
        closeStarted_ = true;
        ws_->async_close(closeReason_, [self = this->shared_from_this()](beast::error_code ec) {
            // closed is the expected result of a finished handshake, not a failure.
            if (ec && ec != websocket::error::closed) return self->failWith("closing", ec);
            self->finish(self->closeReason_.code, std::string(self->closeReason_.reason.c_str()));
        });
    }

    void failWith(const std::string& what, beast::error_code ec) {
        if (finished_) return;
        std::string message = what + ": " + ec.message();
        engine::logger("net")->warn("WebSocket {}: {}", url_.host, message);
        postEvent(shared_, [message](WebSocket& socket) {
            auto handler = socket.onError;
            if (handler) handler(message);
        });
        abort();
        finish(1006, message);
    }

    // Takes effect once: the read and close handlers can both arrive here, and the first one
    // decides whether the peer's code or our own is reported.
    void finish(int code, std::string reason) {
        if (finished_) return;
        finished_ = true;
        shared_->state = WebSocket::State::Closed;
        postEvent(shared_, [code, reason = std::move(reason)](WebSocket& socket) {
            auto handler = socket.onClose;
            if (handler) handler(code, reason);
        });
    }

    tcp::resolver resolver_;
    std::unique_ptr<Stream> ws_;
    WebSocketUrl url_;
    WebSocketOptions options_;
    std::shared_ptr<Shared> shared_;
    beast::flat_buffer buffer_;
    // While writing_ is set, the front is the text on its way.
    std::deque<std::string> outbox_;
    std::string closeText_;
    websocket::close_reason closeReason_;
    bool opened_ = false;
    bool writing_ = false;
    // close() was accepted on an open connection; the close frame goes out once outbox_ is empty.
    bool closing_ = false;
    bool closeStarted_ = false;
    bool finished_ = false;
};


std::shared_ptr<SessionBase> makePlainSession(asio::io_context& io, WebSocketUrl url, WebSocketOptions options,
                                              std::shared_ptr<Shared> shared);
// Owns its TLS context.
std::shared_ptr<SessionBase> makeTlsSession(asio::io_context& io, WebSocketUrl url, WebSocketOptions options,
                                            std::shared_ptr<Shared> shared);

}  // namespace websocket_detail
}  // namespace platform
