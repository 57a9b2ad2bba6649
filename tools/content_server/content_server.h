#pragma once
// Serves a staged content folder over HTTP: GET /catalog.json and GET /files/<path>
// (byte ranges supported, so interrupted downloads resume). Test options slow the answers
// down or cut file transfers short.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "platform/result.h"

namespace httplib {
class Server;
}

namespace ardenfall_tools {

class ContentServer {
public:
    struct Options {
        std::string root;  // folder with catalog.json
        std::string host = "127.0.0.1";
        int port = 0;      // 0 = any free port
        int delayMs = 0;   // wait before every answer
        std::int64_t dropAfterBytes = -1;  // cut each file transfer after this many bytes
    };

    explicit ContentServer(Options options);
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // Binds and serves on a thread of its own.
    platform::Status start();
    // Blocks serving (the command-line tool).
    platform::Status run();
    void stop();
    int port() const { return port_; }
    std::string url() const;
    // Changes take effect for the next request.
    void setDropAfterBytes(std::int64_t bytes) { dropAfterBytes_ = bytes; }
    void setDelayMs(int ms) { delayMs_ = ms; }

private:
    platform::Status bind();
    void routes();

    Options options_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<std::int64_t> dropAfterBytes_;
    std::atomic<int> delayMs_;
};

}  // namespace ardenfall_tools
