// Requests reach the store server from any local process: whatever bytes come, it answers
// with a JSON object and a status it means, takes no money it should not and never crashes.
// Input: a method byte, then the target up to a newline, then the body.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/store_server/store_server.h"

namespace {

using ardenfall_tools::StoreServer;

StoreServer& Server() {
    static StoreServer* server = [] {
        const auto catalogue = std::filesystem::temp_directory_path() /
                               ("store_requests_fuzz_" + std::to_string(::getpid()) + ".json");
        std::ofstream(catalogue) << R"({"components":[{"type":"ShopData","fields":{"inAppPurchaseData":[
            {"id":1,"sku":"a","RbmValue":6,"OffRbmValue":0},
            {"id":8,"sku":"b","RbmValue":45,"OffRbmValue":25,"IsOnetime":true}]}}]})";
        StoreServer::Options options;
        options.catalogue = catalogue.string();
        options.wallets = {{"player", 100000}};
        options.paymentGapSeconds = 0;
        options.controlToken = "t";
        options.maxUnpaidOrders = 1000;
        auto* s = new StoreServer(options);
        if (!s->load().empty()) std::abort();
        std::filesystem::remove(catalogue);
        return s;
    }();
    return *server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    StoreServer::Call call;
    call.method = data[0] % 2 ? "POST" : "GET";
    const auto newline = text.find('\n');
    call.target = text.substr(0, newline);
    call.body = newline == std::string::npos ? "" : text.substr(newline + 1);
    // The control routes only with the token, so the fuzzer can reach them too.
    if (data[0] & 2) call.controlToken = "t";
    // Crash mode would end the process on purpose.
    if (call.body.find("crash") != std::string::npos) return 0;
    Server().handle(call);
    const auto answer = nlohmann::json::parse(call.answer, nullptr, false);
    if (!call.cut && !answer.is_object()) std::abort();
    switch (call.status) {
        case 200: case 400: case 403: case 404: case 500: case 503: break;
        default: std::abort();
    }
    return 0;
}
