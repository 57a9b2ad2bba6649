// ardenfall-chat-server: the local chat socket replays are shared over (see chat_server.h).
#include <csignal>
#include <cstdio>
#include <thread>

#include <CLI/CLI.hpp>

#include "tools/chat_server/chat_server.h"

namespace {
// A signal handler can interrupt the program anywhere, so it only sets a flag of the type the
// standard allows for this, and main polls it.
volatile std::sig_atomic_t stopping = 0;
void Stop(int) { stopping = 1; }
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Ardenfall's local chat socket"};
    ardenfall_tools::ChatServer::Options options;
    app.add_option("--port", options.port, "port on 127.0.0.1 (0 = any free one, printed)");
    CLI11_PARSE(app, argc, argv);
    ardenfall_tools::ChatServer server(options);
    if (const std::string error = server.start(); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("chat on ws://127.0.0.1:%d/\n", server.port());
    // Piped output is buffered, so a program waiting to read the port would see nothing without
    // the flush.
    std::fflush(stdout);
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    return 0;
}
