// The pay query's reply is outside input: whatever bytes come, reading it never crashes and
// every code it gives appears in the reply as written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "services/http_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    for (const std::int32_t code : ardenfall::HttpClient::PayCodesOf(reply))
        if (reply.find(std::to_string(code)) == std::string::npos) std::abort();
    return 0;
}
