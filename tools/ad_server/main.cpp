// ardenfall-ad-server: the local ad network the game's rewarded videos play on. Prints
// "ad server on HOST:PORT" once it listens (with --port 0, the port it was given) and runs
// until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <CLI/CLI.hpp>

#include "tools/ad_server/ad_server.h"

int main(int argc, char** argv) {
    CLI::App app{"Plays rewarded videos for a local Ardenfall"};
    ardenfall_tools::AdServer::Options options;
    std::string outcome = "success";
    app.add_option("--host", options.host, "address to listen on (default 127.0.0.1)");
    app.add_option("--port", options.port, "port (0 = any free port)");
    app.add_option("--video-ms", options.videoLengthMs, "length of a video in milliseconds");
    app.add_option("--outcome", outcome, "how videos end: success, failure or nofill");
    CLI11_PARSE(app, argc, argv);
    const auto parsed = ardenfall_tools::AdServer::ParseOutcome(outcome);
    if (!parsed) {
        std::fprintf(stderr, "ardenfall-ad-server: unknown outcome %s\n", outcome.c_str());
        return 2;
    }
    options.outcome = *parsed;
    // The control route's token comes from the environment, never the command line (which
    // other users can read).
    if (const char* token = std::getenv("ARDENFALL_AD_CONTROL_TOKEN")) options.controlToken = token;

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before the server's threads start, so only sigwait below takes them.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    ardenfall_tools::AdServer server(options);
    if (auto started = server.start(); !started) {
        std::fprintf(stderr, "ardenfall-ad-server: %s\n", started.error().c_str());
        return 1;
    }
    std::printf("ad server on %s:%d\n", options.host.c_str(), server.port());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
    return 0;
}
