// ardenfall-ad-server: the local ad network the game's rewarded videos play on.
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
    ardenfall_tools::AdServer server(options);
    std::printf("ad server on %s:%d\n", options.host.c_str(), options.port);
    std::fflush(stdout);
    if (auto ran = server.run(); !ran) {
        std::fprintf(stderr, "ardenfall-ad-server: %s\n", ran.error().c_str());
        return 1;
    }
    return 0;
}
