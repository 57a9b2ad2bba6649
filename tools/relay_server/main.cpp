// ardenfall-relay-server: our relay for online battles (see relay_server.h and README.md).
// Prints "relay server listening on HOST:PORT" once it accepts connections.
#include <sodium.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "tools/control_token.h"
#include "tools/relay_server/relay_server.h"

namespace {

void onSignal(int) {
    // Only async-signal-safe work here: end the process; the OS closes the sockets.
    std::_Exit(0);
}

// Overlays the file's values on o and returns an empty string on success, otherwise a message for
// the user. A key that is absent leaves its field as the caller set it. After a wrong type, the
// fields read before it have already changed, so the caller must drop o when the result is not
// empty.
std::string readSettings(const std::string& file, ardenfall_tools::RelayServer::Options& o) {
    std::ifstream in(file);
    if (!in) return "settings file " + file + " cannot be read";
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, broken text gives a discarded value. That is not an object
    // either, so a syntax error and a top-level array end in the same message.
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (!j.is_object()) return "settings file " + file + " is not a JSON object";
    // The game's own settings file works too: its "multiplayer" section names the account.
    if (j.contains("multiplayer") && j["multiplayer"].is_object()) j = j["multiplayer"];
    try {
        // get throws when the value has another type, null included; the handler below turns that
        // into the returned message.
        auto text_ = [&](const char* k, std::string& v) {
            if (j.contains(k)) v = j.at(k).get<std::string>();
        };
        // Numbers are converted to int, so 50.9 is stored as 50. No range is checked here; main
        // does that once file and flags are merged.
        auto num = [&](const char* k, int& v) {
            if (j.contains(k)) v = j.at(k).get<int>();
        };
        text_("appId", o.appId);
        text_("clientId", o.clientId);
        text_("clientSecret", o.clientSecret);
        text_("randomMatchRule", o.randomMatchRule);
        text_("generalMatchRule", o.generalMatchRule);
        text_("roomNumberMatchRule", o.roomNumberMatchRule);
        num("tickMs", o.tickMs);
        num("matchTimeoutMs", o.matchTimeoutMs);
        num("heartbeatTimeoutMs", o.heartbeatTimeoutMs);
        num("reconnectGraceMs", o.reconnectGraceMs);
    } catch (const nlohmann::json::exception&) {
        return "settings file " + file + " has a value of the wrong type";
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"The local Ardenfall relay for online battles"};
    ardenfall_tools::RelayServer::Options options;
    std::string settingsFile, tokenFile;
    app.add_option("--settings", settingsFile,
                   "JSON settings: appId, clientId, clientSecret, the three rule codes, tickMs, matchTimeoutMs, "
                   "heartbeatTimeoutMs, reconnectGraceMs (or a game settings file with a \"multiplayer\" section); "
                   "flags win over it");
    app.add_option("--host", options.host, "address to listen on (default 127.0.0.1)");
    app.add_option("--port", options.port, "port (0 = any free port, printed)");
    app.add_option("--tick-ms", options.tickMs, "one relay frame per this many ms (default 50)");
    app.add_option("--app-id", options.appId, "the application id clients must present");
    app.add_option("--client-id", options.clientId, "the client id clients must present");
    app.add_option("--random-rule", options.randomMatchRule, "the random-match rule code");
    app.add_option("--general-rule", options.generalMatchRule, "the general rule code");
    app.add_option("--room-number-rule", options.roomNumberMatchRule, "the room-number rule code");
    app.add_option("--match-timeout-ms", options.matchTimeoutMs,
                   "matchmaking gives up after this long (default 30000)");
    app.add_option("--heartbeat-timeout-ms", options.heartbeatTimeoutMs,
                   "a silent client counts as gone (default 15000)");
    app.add_option("--reconnect-grace-ms", options.reconnectGraceMs, "a dropped player may come back (default 60000)");
    app.add_option("--room-log-dir", options.roomLogDir,
                   "writes each room's frames and commands to DIR/room-<id>.json when its sync stops or it closes");
    app.add_option("--control-token-file", tokenFile,
                   "turns the test controls on: a fresh random token is written to FILE (mode 0600) and every control "
                   "message must carry it");
    // The secret never goes on a command line, where other users of the machine could read it.
    app.footer("The client secret comes from the settings file or the environment variable ARDENFALL_CLIENT_SECRET.");
    // Runs inside app.parse once the flags are stored, so app.count is already right and a thrown
    // ValidationError is reported like any other bad argument.
    app.parse_complete_callback([&] {
        if (!settingsFile.empty()) {
            // The file is read into a copy so that the flag values survive in options. Starting
            // from options also means that a key missing from the file copies back the value
            // already there.
            ardenfall_tools::RelayServer::Options fromFile = options;
            if (std::string error = readSettings(settingsFile, fromFile); !error.empty())
                throw CLI::ValidationError(error);
            // Flags given on the command line win over the file.
            auto keep = [&](const char* flag, auto& field, const auto& fileValue) {
                // With --tick-ms 20 and a file saying 100, the count is 1 and 20 stays; without
                // the flag the count is 0 and 100 is taken. A new setting needs a line below as
                // well as one in readSettings, or its file value is lost with the copy.
                if (app.count(flag) == 0) field = fileValue;
            };
            keep("--tick-ms", options.tickMs, fromFile.tickMs);
            keep("--app-id", options.appId, fromFile.appId);
            keep("--client-id", options.clientId, fromFile.clientId);
            keep("--random-rule", options.randomMatchRule, fromFile.randomMatchRule);
            keep("--general-rule", options.generalMatchRule, fromFile.generalMatchRule);
            keep("--room-number-rule", options.roomNumberMatchRule, fromFile.roomNumberMatchRule);
            keep("--match-timeout-ms", options.matchTimeoutMs, fromFile.matchTimeoutMs);
            keep("--heartbeat-timeout-ms", options.heartbeatTimeoutMs, fromFile.heartbeatTimeoutMs);
            keep("--reconnect-grace-ms", options.reconnectGraceMs, fromFile.reconnectGraceMs);
            // No flag exists for the secret, so there is nothing to compare and the file's value
            // is taken as it is.
            options.clientSecret = fromFile.clientSecret;
        }
    });
    // This macro returns from main after a parse error or a help request, so the code below sees
    // only options that were parsed in full.
    CLI11_PARSE(app, argc, argv);
    // Coming after the merge, the environment variable wins over the file. A variable that is set
    // but empty is ignored.
    if (const char* secret = std::getenv("ARDENFALL_CLIENT_SECRET"); secret && *secret) options.clientSecret = secret;
    // Checked after the merge, so values from flags and from the file pass the same test. A grace
    // of 0 is accepted; the other three need at least 1.
    if (options.tickMs < 1 || options.matchTimeoutMs < 1 || options.heartbeatTimeoutMs < 1 ||
        options.reconnectGraceMs < 0) {
        std::fprintf(stderr, "ardenfall-relay-server: tick, time-outs and grace must be positive\n");
        return 2;
    }
    // Without a usable secret every client would be refused; say so at once instead.
    const bool secretUsable = options.clientSecret.size() == 64 &&
                              options.clientSecret.find_first_not_of("0123456789ABCDEF") == std::string::npos;
    // Lower-case digits or a trailing newline are refused too. Unusable settings exit with 2,
    // failures while starting up with 1.
    if (!secretUsable) {
        std::fprintf(stderr,
                     "ardenfall-relay-server: the client secret must be 64 upper-case hexadecimal digits "
                     "(the settings file's clientSecret or ARDENFALL_CLIENT_SECRET)\n");
        return 2;
    }
    // This compares the text of the host, so just these two spellings may be combined with a token
    // file. It comes before the token is written, so a refused start leaves no new file behind.
    if (options.host != "127.0.0.1" && options.host != "localhost" && !tokenFile.empty()) {
        std::fprintf(stderr, "ardenfall-relay-server: the test controls are for loopback only\n");
        return 2;
    }
    if (options.host == "localhost") options.host = "127.0.0.1";
    // libsodium must be initialised before its other functions are used. It returns 1 when that
    // was already done, so only a negative result is a failure.
    if (sodium_init() < 0) {
        std::fprintf(stderr, "ardenfall-relay-server: no secure random source\n");
        return 1;
    }
    // This must come before the server is built, because the server is constructed from options
    // and controlToken has to be settled by then.
    if (!tokenFile.empty()) {
        if (std::string error = ardenfall_tools::WriteControlToken(tokenFile, options.controlToken); !error.empty()) {
            std::fprintf(stderr, "ardenfall-relay-server: %s\n", error.c_str());
            return 1;
        }
    }
    ardenfall_tools::RelayServer server(options);
    if (std::string error = server.start(); !error.empty()) {
        std::fprintf(stderr, "ardenfall-relay-server: %s\n", error.c_str());
        return 1;
    }
    // Until this point both signals keep their default action. Afterwards they end the process
    // with status 0 and without running destructors or flushing stdio.
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    // The port comes from the server and not from options, since port 0 asks for any free one and
    // the caller needs the real number.
    std::printf("relay server listening on %s:%d\n", options.host.c_str(), server.port());
    // Output to a pipe is buffered in full, so without the flush a program waiting for this line
    // would see nothing while wait() blocks.
    std::fflush(stdout);
    server.wait();
    return 0;
}
