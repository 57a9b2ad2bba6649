// What the relay (or anything at its address) sends reaches the relay client's decoder:
// whatever bytes come, it refuses them or gives an event within its caps, never crashing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "online/relay_client/relay_event.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ardenfall::RelayEventLimits limits;
    ardenfall::RelayEvent event;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!ardenfall::decodeRelayEvent(text, limits, event).empty()) return 0;
    if (event.frames.size() > limits.maxFrames) std::abort();
    for (const ardenfall::RelayFrame& frame : event.frames) {
        if (frame.frameId < 1 || frame.entries.size() > limits.maxEntriesPerFrame) std::abort();
        for (const auto& entry : frame.entries)
            if (entry.seat < 0 || entry.data.size() > limits.maxTextsPerEntry) std::abort();
    }
    if (event.text.size() > limits.maxTextBytes || event.room.players.size() > limits.maxEntriesPerFrame) std::abort();
    return 0;
}
