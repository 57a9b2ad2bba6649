#pragma once
// A WebSocket client (ws:// and wss://) on Boost.Beast. The connection runs on its own
// thread and never blocks the frame. Open, error and close events are posted to the
// engine's main-thread queue; received text messages wait in the socket's own queue
// until dispatchMessageQueue() hands them out on the main thread, once per frame.
// After an abnormal end (refused, dropped, broken frame) an error event comes first,
// then the close event; a clean close gives the close event alone. Exactly one close
// event ends every connect().
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/result.h"

namespace platform {

struct WebSocketOptions {
    int connectTimeoutMs = 10000;
    std::size_t maxMessageBytes = 4u * 1024 * 1024;
    std::string caFile;  // extra trusted certificates for wss:// (PEM); "" = the system's
    // For a socket driven from a thread of its owner instead of the frame loop: when set, no
    // event goes to the main-thread queue; this runs on the connection thread whenever a
    // message arrives or the state changes, and the owner then reads state() and calls
    // dispatchMessageQueue() on its own thread. Must be cheap and thread-safe.
    std::function<void()> onActivity;
};

struct WebSocketUrl {
    bool secure = false;
    std::string host;
    std::string port;
    std::string target;  // path and query, at least "/"
};

// Splits ws://host[:port][/path][?query] (or wss://); other schemes are errors.
Result<WebSocketUrl> parseWebSocketUrl(const std::string& url);

class WebSocket {
public:
    enum class State { Connecting, Open, Closing, Closed };

    std::function<void()> onOpen;
    std::function<void(const std::string& error)> onError;
    std::function<void(int code, const std::string& reason)> onClose;  // 1006 = ended abnormally
    std::function<void(const std::string& text)> onMessage;

    explicit WebSocket(std::string url, WebSocketOptions options = {});
    // Drops the connection at once; no event of this socket runs afterwards.
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    // Starts connecting and returns at once. Once per socket.
    void connect();
    // Queues one text message; false (and nothing is sent) unless the state is Open.
    bool send(std::string text);
    // Starts the closing handshake; the close event follows.
    void close(int code = 1000, std::string reason = {});

    State state() const;
    const std::string& url() const { return url_; }

    // Runs onMessage for every message received so far, in order; returns how many.
    // Main thread, once per frame.
    int dispatchMessageQueue();

    struct Shared;  // state shared with the connection thread (defined in the .cpp)
    struct Worker;  // the connection thread and its I/O

private:
    std::string url_;
    WebSocketOptions options_;
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<Worker> worker_;
    bool connectCalled_ = false;
};

}  // namespace platform
