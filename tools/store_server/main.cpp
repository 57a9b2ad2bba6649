// ardenfall-store-server: the local store the game buys paid products from (see
// store_server.h). Prints "store server listening on HOST:PORT" once it accepts requests.

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "tools/control_token.h"
#include "tools/store_server/store_server.h"

// Turns the command line into a StoreServer::Options, then loads, binds and runs one server on it.
// CLI11 writes most values straight into the options, so an option left out keeps the default set
// there; the mode, wallets, token file and clock offset go through locals first and are converted
// after parsing. The options must be complete before the server is constructed from them. Values
// rejected after parsing exit with 2, and failures of the token file, load, bind or run exit with
// 1.
int main(int argc, char** argv) {
    CLI::App app{"The local Ardenfall store for paid products"};
    ardenfall_tools::StoreServer::Options options;
    std::vector<std::string> wallets;
    std::string mode = "normal";
    // Has no TakeLast policy, unlike the other single-valued options, so CLI11 rejects a second
    // --catalogue instead of letting it override the first.
    app.add_option("--catalogue", options.catalogue,
                   "the game's shop data template (assets/templates/ShopData.template)")
        ->required();
    std::string tokenFile;
    std::int64_t clockOffset = 0;
    app.add_option("--state", options.stateFile,
                   "state database (orders and wallets); kept across restarts. An old JSON state file there is "
                   "migrated and kept as FILE.json-old")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--host", options.host, "address to listen on (default 127.0.0.1)")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--port", options.port, "port (0 = any free port, printed)")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // Bound to a vector, so repeated uses add up; TakeLast here would drop all but the last
    // wallet.
    app.add_option("--wallet", wallets,
                   "NAME=FEN: a test wallet with that balance, when the state has none (repeatable)");
    app.add_option("--payment-gap", options.paymentGapSeconds, "seconds between two payments of a wallet (default 35)")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--mode", mode, "normal, decline, delay, drop or crash: what payments meet")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--delay-ms", options.delayMs, "the wait of --mode delay")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--control-token-file", tokenFile,
                   "turns the control routes on (tests): a fresh random token is written to FILE (mode 0600) and "
                   "every control request must carry it in X-Control-Token")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--unpaid-order-seconds", options.unpaidOrderSeconds,
                   "an order never paid is forgotten after this long (default 1800)")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--max-connections", options.maxConnections, "connections served at once (default 64)")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--header-timeout-ms", options.headerTimeoutMs,
                   "time a connection has to send a whole request (default 5000)")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--clock-offset-seconds", clockOffset, "developer: shifts the server's clock (tests)")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // A later option wins, so a caller can override what a wrapper passed first.
    CLI11_PARSE(app, argc, argv);
    if (!ardenfall_tools::StoreServer::ParseMode(mode, options.mode)) {
        std::fprintf(stderr, "ardenfall-store-server: --mode %s: not a mode\n", mode.c_str());
        return 2;
    }
    // Splits at the first '=', and a name given twice ends with its last balance.
    for (const std::string& w : wallets) {
        const auto eq = w.find('=');
        try {
            if (eq == std::string::npos) throw std::invalid_argument(w);
            std::size_t used = 0;
            const long long fen = std::stoll(w.substr(eq + 1), &used);
            // stoll stops quietly at the first non-digit, so the whole tail must have been used.
            // "test=500" has eq 4 and size 8, and used 3 equals 8 - 4 - 1; "test=5x0" gives used 1
            // and is refused.
            if (used != w.size() - eq - 1) throw std::invalid_argument(w);
            options.wallets[w.substr(0, eq)] = fen;
        } catch (const std::exception&) {
            std::fprintf(stderr, "ardenfall-store-server: --wallet %s: expected NAME=FEN\n", w.c_str());
            return 2;
        }
    }
    if (options.unpaidOrderSeconds < 1 || options.maxConnections < 1 || options.headerTimeoutMs < 100) {
        std::fprintf(stderr, "ardenfall-store-server: --unpaid-order-seconds, --max-connections and "
                             "--header-timeout-ms must be at least 1, 1 and 100\n");
        return 2;
    }
    // Without an offset options.clock is left as it was. The lambda holds its own copy of the
    // offset and adds it to the Unix time in seconds: 3600 puts the server an hour ahead, a
    // negative value puts it behind.
    if (clockOffset != 0)
        options.clock = [clockOffset] {
            return std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count() +
                   clockOffset;
        };
    // Must come before the server is constructed, since the token reaches it through
    // options.controlToken.
    if (!tokenFile.empty()) {
        if (std::string error = ardenfall_tools::WriteControlToken(tokenFile, options.controlToken); !error.empty()) {
            std::fprintf(stderr, "ardenfall-store-server: %s\n", error.c_str());
            return 1;
        }
    }
    ardenfall_tools::StoreServer server(options);
    // Loading comes before binding, so a state or catalogue error ends the program before the
    // ready line is printed.
    if (std::string error = server.load(); !error.empty()) {
        std::fprintf(stderr, "ardenfall-store-server: %s\n", error.c_str());
        return 1;
    }
    if (std::string error = server.bind(); !error.empty()) {
        std::fprintf(stderr, "ardenfall-store-server: %s\n", error.c_str());
        return 1;
    }
    // Takes the port from the server, not the options, because --port 0 is only resolved by
    // bind().
    std::printf("store server listening on %s:%d\n", options.host.c_str(), server.port());
    // Stdout is block-buffered when piped, so without the flush a caller waiting for this line
    // might not see it while run() is serving.
    std::fflush(stdout);
    return server.run() ? 0 : 1;
}
