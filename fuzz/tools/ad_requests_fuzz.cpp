// Video requests reach the ad network from any local process: whatever bytes come, the shape
// check answers without crashing, and a body it takes has exactly the three typed keys.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/ad_server/ad_server.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    if (!ardenfall_tools::AdServer::CheckVideoRequest(body).empty()) return 0;
    const auto taken = nlohmann::ordered_json::parse(body, nullptr, false);
    if (taken.is_discarded() || taken.size() != 3 || !taken["device"].is_string() ||
        !taken["place"].is_number_integer() || !taken["reward"].is_number_integer())
        std::abort();
    return 0;
}
