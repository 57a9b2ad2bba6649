// ardenfall-publisher-server: the local publisher servers over HTTPS. Writes the throwaway
// CA's certificate to RUN_DIR/publisher-ca.pem, prints "publisher server on HOST:PORT" once
// it listens and runs until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "tools/publisher_server/publisher_server.h"

// Runs the publisher servers as a program: options and the control token fill
// PublisherServer::Options, the server starts on its own threads, and the main thread waits for a
// stop signal before calling stop(). The signals are blocked before start(), an order the shutdown
// depends on.
int main(int argc, char** argv) {
    CLI::App app{"Publisher servers for a local Ardenfall"};
    ardenfall_tools::PublisherServer::Options options;
    app.add_option("--host", options.host, "address to listen on (default 127.0.0.1)");
    app.add_option("--port", options.port, "port (0 = any free port)");
    app.add_option("--run-dir", options.runDir, "folder for the CA certificate");
    app.add_option("--ad-config", options.adConfig, "the partner's \"|\" ad configuration text");
    app.add_option("--ad-origin", options.adOrigin, "the answer to an ad-API report of kind 1");
    app.add_option("--words", options.words, "the extra banned-word list");
    std::string recordFile;
    app.add_option("--record", recordFile, "append every request to this file as one JSON line");
    CLI11_PARSE(app, argc, argv);
    std::FILE* record = recordFile.empty() ? nullptr : std::fopen(recordFile.c_str(), "a");
    if (record)
        options.onRecord = [record](const ardenfall_tools::PublisherServer::Record& r) {
            nlohmann::ordered_json query = nlohmann::ordered_json::object();
            // Keeps the order in which keys were sent; a repeated key keeps its last value.
            for (const auto& [k, v] : r.query) query[k] = v;
            // Decoded query text may hold bytes that are not valid UTF-8. The replace handler
            // substitutes them, where the default would throw.
            const std::string line =
                nlohmann::ordered_json{{"method", r.method}, {"route", r.route}, {"query", query}, {"status", r.status}}
                    .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            std::fprintf(record, "%s\n", line.c_str());
            std::fflush(record);
        };
    // The control route's token comes from the environment, never the command line.
    if (const char* token = std::getenv("ARDENFALL_PUBLISHER_CONTROL_TOKEN")) options.controlToken = token;

    // Threads inherit the signal mask, so blocking here, before the server creates any, leaves
    // SIGINT and SIGTERM pending for sigwait() below instead of killing the process.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    ardenfall_tools::PublisherServer server(options);
    std::string error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "ardenfall-publisher-server: %s\n", error.c_str());
        return 1;
    }
    std::printf("publisher server on %s (CA %s)\n", server.hostSetting().c_str(), server.caFile().c_str());
    // Lets a program reading through a pipe see the address at once.
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
    return 0;
}
