// ardenfall-host-standin: our stand-in for the host app's channel SDK (see README.md).
// Prints "host stand-in on ws://HOST:PORT" once it accepts connections. The pairing token
// comes from ARDENFALL_HOST_TOKEN and is never printed.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <CLI/CLI.hpp>

#include "tools/host_standin/host_standin.h"

namespace {

void onSignal(int) { std::_Exit(0); }

using ardenfall_tools::HostStandin;

// METHOD=refuse | delay:MS | drop | malformed:non-integer|few-fields|field5|overlong|empty-version|hash-only|short-note
bool parseFault(const std::string& text, std::string& method, HostStandin::Fault& fault) {
    // Splits at the first '=': "GetChannelState=delay:250" gives the method "GetChannelState" and
    // the kind "delay:250". An empty method name is refused, while "*" passes as an ordinary name.
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    // Both outputs are written while parsing goes on, so after a false return they may be half
    // filled and must not be used.
    method = text.substr(0, eq);
    const std::string kind = text.substr(eq + 1);
    if (kind == "refuse") fault.kind = HostStandin::FaultKind::Refuse;
    else if (kind == "drop") fault.kind = HostStandin::FaultKind::Drop;
    else if (kind.rfind("delay:", 0) == 0) {
        fault.kind = HostStandin::FaultKind::Delay;
        // stoi throws when there is no leading number and when the value does not fit an int; both
        // turn into false here. For "delay:250", substr(6) leaves "250".
        try {
            fault.delayMs = std::stoi(kind.substr(6));
        } catch (...) {
            return false;
        }
        if (fault.delayMs < 0) return false;
    } else if (kind.rfind("malformed:", 0) == 0) {
        fault.kind = HostStandin::FaultKind::Malformed;
        // The shape must match exactly: an unknown one fails the whole option instead of falling
        // back to a default shape.
        const std::string what = kind.substr(10);
        if (what == "non-integer") fault.malformed = HostStandin::Malformed::NonInteger;
        else if (what == "few-fields") fault.malformed = HostStandin::Malformed::FewFields;
        else if (what == "field5") fault.malformed = HostStandin::Malformed::UnreadableField5;
        else if (what == "overlong") fault.malformed = HostStandin::Malformed::Overlong;
        else if (what == "empty-version") fault.malformed = HostStandin::Malformed::EmptyVersion;
        else if (what == "hash-only") fault.malformed = HostStandin::Malformed::HashOnly;
        else if (what == "short-note") fault.malformed = HostStandin::Malformed::ShortNote;
        else return false;
    } else {
        return false;
    }
    return true;
}

// The control of a running mini-game stand-in: pairs with the run's token like any client
// and asks it to send one mini-game message ("MiniGamePost"). Loopback only.
int sendToStandin(int port, const std::string& token, const std::string& what) {
    namespace beast = boost::beast;
    namespace net = boost::asio;
    // Only the first '=' separates, so "SomeMethod=a=b" sends the argument "a=b". An argument may
    // be empty, a method name may not.
    const auto eq = what.find('=');
    if (eq == std::string::npos || eq == 0) {
        std::fprintf(stderr, "host stand-in: --send is METHOD=ARG\n");
        return 2;
    }
    // Checked before connecting, because the pairing message below is built from the token.
    if (token.empty()) {
        std::fprintf(stderr, "host stand-in: --send needs ARDENFALL_HOST_TOKEN\n");
        return 2;
    }
    try {
        net::io_context io;
        beast::websocket::stream<net::ip::tcp::socket> ws(io);
        // These calls block and report failure by throwing, so a refused connection or a failed
        // handshake ends in the catch below with exit code 1.
        ws.next_layer().connect({net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
        ws.handshake("127.0.0.1:" + std::to_string(port), "/");
        beast::flat_buffer buffer;
        // Reads one message. read() appends to the buffer, so the previous message has to be
        // consumed first or the two would be parsed as one text. Bad JSON gives a discarded value
        // rather than an exception.
        auto next = [&] {
            buffer.consume(buffer.size());
            ws.read(buffer);
            return nlohmann::json::parse(beast::buffers_to_string(buffer.data()), nullptr, false);
        };
        ws.write(net::buffer(nlohmann::json{{"pair", token}}.dump()));
        // The first message after "pair" is taken as the answer to it. If it is not a JSON object,
        // value() throws and the catch below handles it.
        if (next().value("paired", false) != true) {
            std::fprintf(stderr, "host stand-in: the pairing was refused\n");
            return 1;
        }
        // The wanted method and its argument travel as the two strings in "args"; the called
        // method itself is "MiniGamePost".
        const nlohmann::json call = {{"id", 1}, {"method", "MiniGamePost"}, {"args", {what.substr(0, eq), what.substr(eq + 1)}}};
        ws.write(net::buffer(call.dump()));
        // Other messages can arrive ahead of the answer, so reading goes on until one carries id
        // 1, the id of the call above.
        for (auto reply = next();; reply = next()) {
            if (!reply.is_object() || reply.value("id", 0) != 1) continue;  // host messages meant for the game
            if (reply.contains("error")) {
                std::fprintf(stderr, "host stand-in: %s\n", reply["error"].dump().c_str());
                return 1;
            }
            break;
        }
        // By now the call has been answered, so an error while closing is dropped and does not
        // change the result.
        beast::error_code ec;
        ws.close(beast::websocket::close_code::normal, ec);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "host stand-in: cannot reach the stand-in on port %d: %s\n", port, e.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Ardenfall's stand-in for the host app's channel SDK (loopback WebSocket)"};
    HostStandin::Options options;
    options.port = 7695;
    // Sample notes of our own, so the version panel has something to show.
    options.versionInfo = "2026.12.0#新的模式：无尽之夜与夺塔之战#战役地图上的新关卡与奖励#修正伙伴们反馈的问题";
    std::vector<std::string> faults;
    std::string recordFile;
    HostStandin::AdOptions adOptions;
    std::string adFault = "none";
    // CLI11 writes into the bound variables while parsing, so an option that is not given leaves
    // the default set above or in the Options struct.
    app.add_option("--port", options.port, "port on 127.0.0.1 (0: any free port)");
    app.add_option("--channel-state", options.channelState, "the \"#\" channel-state text GetChannelState answers");
    app.add_option("--usercode", options.usercode, "the user code GetAndroidUsercode answers");
    app.add_option("--version-info", options.versionInfo, "the text GetNewVersionInfo answers");
    app.add_option("--fault", faults, "METHOD=refuse|delay:MS|drop|malformed:KIND (METHOD * = every method)");
    app.add_option("--record", recordFile, "append every call to this file as one JSON line");
    app.add_option("--ad-result-ms", adOptions.resultDelayMs, "milliseconds a shown ad plays before its result");
    app.add_option("--ad-control-word", adOptions.controlWord, "the ad control word GetQvControlPara answers");
    app.add_option("--ad-fault", adFault, "none|refuse|flag-zero|flag-fail|drop|duplicate");
    app.add_flag("--mini-game", options.miniGame,
                 "answer as the WeChat mini-game host: results to \"JSCall\", mini-game messages on request");
    app.add_option("--login-data", options.loginData,
                   "mini-game mode: the login data (\"#\" fields) sent as \"ClaimOpenid\" when a client pairs");
    app.add_option("--open-id", options.openId, "mini-game mode: the open id sent as \"ClaimWxOpenid\" when a client pairs");
    std::string send;
    app.add_option("--send", send,
                   "METHOD=ARG: ask the mini-game stand-in running on --port to send that message, then exit");
    std::string purchaseFault = "none";
    app.add_option("--store-url", options.purchases.storeUrl, "the local store that settles purchases");
    app.add_option("--wallet", options.purchases.wallet, "the player's wallet at the store");
    app.add_option("--orders-file", options.purchases.ordersFile, "where unfinished orders are kept across runs");
    app.add_option("--purchase-fault", purchaseFault,
                   "none|decline|drop|duplicate|unknown|non-integer|few-fields|link-drop");
    CLI11_PARSE(app, argc, argv);
    if (!send.empty()) {
        const char* token = std::getenv("ARDENFALL_HOST_TOKEN");
        return sendToStandin(options.port, token ? token : "", send);
    }
    const std::pair<const char*, HostStandin::AdFault> kAdFaults[] = {
        {"none", HostStandin::AdFault::None},         {"refuse", HostStandin::AdFault::Refuse},
        {"flag-zero", HostStandin::AdFault::FlagZero}, {"flag-fail", HostStandin::AdFault::FlagFail},
        {"drop", HostStandin::AdFault::Drop},         {"duplicate", HostStandin::AdFault::Duplicate}};
    bool adFaultKnown = false;
    HostStandin::AdFault adFaultKind = HostStandin::AdFault::None;
    // The flag is needed beside the kind because "none" is a valid choice with the same kind as
    // the starting value.
    for (const auto& [name, kind] : kAdFaults)
        if (adFault == name) adFaultKnown = true, adFaultKind = kind;
    if (!adFaultKnown || adOptions.resultDelayMs < 0) {
        std::fprintf(stderr, "host stand-in: --ad-fault is none|refuse|flag-zero|flag-fail|drop|duplicate\n");
        return 2;
    }

    // A variable that is set but empty counts as not set, and the token in options keeps its
    // default.
    if (const char* token = std::getenv("ARDENFALL_HOST_TOKEN"); token && *token) options.pairingToken = token;
    std::ofstream record;
    std::mutex recordMutex;
    if (!recordFile.empty()) {
        record.open(recordFile, std::ios::app);
        if (!record) {
            std::fprintf(stderr, "host stand-in: cannot write %s\n", recordFile.c_str());
            return 1;
        }
        options.onCall = [&](const HostStandin::Call& call) {
            // Keeps each JSON line whole if calls are reported from more than one thread. The
            // flush puts the line in the file at once, which matters because a signal ends the
            // process without closing the stream.
            std::lock_guard lock(recordMutex);
            record << nlohmann::json{{"connection", call.connection}, {"method", call.method}, {"args", call.args},
                                     {"accepted", call.accepted}}
                          .dump()
                   << '\n'
                   << std::flush;
        };
    }
    HostStandin standin(options);
    // Ad, purchase and method faults are all in place before start(), so the first client already
    // meets them.
    standin.setAdOptions(adOptions);
    standin.setAdFault(adFaultKind);
    if (auto f = ardenfall_tools::PurchaseDesk::ParseFault(purchaseFault)) {
        standin.purchases().setFault(*f);
    } else {
        std::fprintf(stderr, "ardenfall-host-standin: unknown purchase fault %s\n", purchaseFault.c_str());
        return 2;
    }
    // The Fault is created anew for each option, so a delay from one --fault does not leak into
    // the next.
    for (const std::string& text : faults) {
        std::string method;
        HostStandin::Fault fault;
        if (!parseFault(text, method, fault)) {
            std::fprintf(stderr, "host stand-in: --fault %s is not METHOD=refuse|delay:MS|drop|malformed:KIND\n",
                         text.c_str());
            return 2;
        }
        standin.setFault(method, fault);
    }
    std::string error;
    if (!standin.start(&error)) {
        std::fprintf(stderr, "host stand-in: %s\n", error.c_str());
        return 1;
    }
    // Installed only after a successful start; until then the signals keep their default action,
    // which also ends the process.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("host stand-in on %s\n", standin.address().c_str());
    // Output to a pipe is buffered in blocks, so without the flush a program waiting for this line
    // would not see it while the process sleeps below.
    std::fflush(stdout);
    while (true) ::pause();
}
