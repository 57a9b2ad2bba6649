#pragma once
// What every local HTTP server of ours does to listen: bind 127.0.0.1 (a free port for 0),
// then serve on a thread of its own (tests) or on the caller's (the programs).
#include <chrono>
#include <string>
#include <thread>

#include <httplib.h>

#include "platform/result.h"

namespace ardenfall_tools {

// Binds `port` (0: any free one) and gives the port bound.
inline platform::Status BindLocal(httplib::Server& server, const std::string& host, int port, int& bound) {
    if (port == 0) {
        bound = server.bind_to_any_port(host.c_str());
        if (bound <= 0) return platform::fail(host + ": cannot bind a port");
    } else {
        if (!server.bind_to_port(host.c_str(), port)) return platform::fail(host + ":" + std::to_string(port) + ": cannot bind");
        bound = port;
    }
    return {};
}

// Serves a bound server on `thread`, returning once it listens (or after a second).
inline void ServeOnThread(httplib::Server& server, std::thread& thread) {
    thread = std::thread([&server] { server.listen_after_bind(); });
    for (int i = 0; i < 200 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Serves a bound server on the caller's thread until it is stopped.
inline platform::Status ServeHere(httplib::Server& server) {
    if (!server.listen_after_bind()) return platform::fail("server stopped with an error");
    return {};
}

}  // namespace ardenfall_tools
