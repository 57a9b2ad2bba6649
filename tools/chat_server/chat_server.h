#pragma once
// A minimal chat socket standing in for the publisher's chat until the social service comes:
// plain WebSocket on 127.0.0.1, JSON messages. A connection names itself once with
// {"type":"hello","userID":ID}; a chat message {"type":4,"msg":{…,"toUserID":T}} goes to the
// connection named T, or to every other connection when T is "". The server writes the
// sender's own name into "userID" of what it forwards, so nobody speaks as another
// connection. There is no login: it is a local test service, never exposed. One I/O thread.
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

namespace ardenfall_tools {

class ChatServer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;  // 0 = any free port
        // A shared replay's message is at most 1 MiB; the envelope adds a little.
        std::size_t maxMessageBytes = (1u << 20) + (16u << 10);
    };

    explicit ChatServer(Options options);
    ~ChatServer();
    ChatServer(const ChatServer&) = delete;
    ChatServer& operator=(const ChatServer&) = delete;

    // Binds and serves on a thread of its own; "" or the reason it cannot.
    std::string start();
    void stop();
    int port() const { return port_; }
    // Messages forwarded and refused so far (any thread).
    int forwarded() const;
    int refused() const;

    struct State;

private:
    Options options_;
    std::unique_ptr<State> state_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace ardenfall_tools
