// Any local process may send the relay a message: whatever bytes come, the decoder either
// refuses them with a reason or gives a request whose every field keeps within its cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tools/relay_server/relay_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ardenfall_tools::relay;
    static const Limits limits;
    Request request;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string error = decodeRequest(text, limits, request);
    if (!error.empty()) return 0;
    if (jsonDepth(text, limits.maxDepth) > limits.maxDepth) std::abort();
    for (const std::string* id :
         {&request.appId, &request.clientId, &request.clientSecret, &request.openId, &request.token, &request.rule,
          &request.rankLevel, &request.roomId, &request.roomCode, &request.ownerId})
        if (id->size() > limits.maxIdBytes) std::abort();
    if (request.data.size() > static_cast<std::size_t>(limits.maxCommandsPerFrame) * 4) std::abort();
    if (request.op == Op::JoinRoom && request.roomId.empty() == request.roomCode.empty()) std::abort();
    if (request.op == Op::ResetFrame && request.frame < 1) std::abort();
    return 0;
}
