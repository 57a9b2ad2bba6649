// ardenfall-content-server: serves a staged content folder (see ardenfall-catalog) so the
// game can check for and download catalog updates.
#include <cstdio>

#include <CLI/CLI.hpp>

#include "tools/content_server/content_server.h"

int main(int argc, char** argv) {
    CLI::App app{"Serves an Ardenfall content folder"};
    ardenfall_tools::ContentServer::Options options;
    app.add_option("--root", options.root, "content folder with catalog.json")->required();
    app.add_option("--host", options.host, "address to listen on (default 127.0.0.1)");
    app.add_option("--port", options.port, "port (0 = any free port)");
    CLI11_PARSE(app, argc, argv);
    ardenfall_tools::ContentServer server(options);
    std::printf("serving %s on %s:%d\n", options.root.c_str(), options.host.c_str(), options.port);
    std::fflush(stdout);
    if (auto ran = server.run(); !ran) {
        std::fprintf(stderr, "ardenfall-content-server: %s\n", ran.error().c_str());
        return 1;
    }
    return 0;
}
