// The store server's state file is read at every start, an old JSON one migrated: any bytes
// there give a loaded store or an error that leaves the file as it was, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/store_server/store_server.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using ardenfall_tools::StoreServer;
    namespace fs = std::filesystem;
    static const fs::path dir = [] {
        const fs::path d = fs::temp_directory_path() / ("store_state_fuzz_" + std::to_string(::getpid()));
        fs::create_directories(d);
        std::ofstream(d / "catalogue.json")
            << R"({"components":[{"type":"ShopData","fields":{"inAppPurchaseData":[{"id":1,"sku":"a","RbmValue":6}]}}]})";
        return d;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const fs::path state = dir / "state.db";
    for (const char* suffix : {"", "-wal", "-shm", ".json-old", ".migrating"})
        fs::remove(state.string() + suffix);
    std::ofstream(state, std::ios::binary) << text;
    StoreServer::Options options;
    options.catalogue = (dir / "catalogue.json").string();
    options.stateFile = state.string();
    options.wallets = {{"player", 100}};
    StoreServer server(options);
    if (server.load().empty()) {
        StoreServer::Call call;
        call.method = "GET";
        call.target = "/orders?wallet=player";
        server.handle(call);
        if (call.status != 200) std::abort();
    } else {
        std::ifstream in(state, std::ios::binary);
        if (std::string(std::istreambuf_iterator<char>(in), {}) != text) std::abort();
    }
    return 0;
}
