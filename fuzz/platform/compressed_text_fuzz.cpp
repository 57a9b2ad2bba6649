// Replays and snapshots arrive as compressed text from other players: decoding must
// give text or an error for any input, stay under the size cap, and round-trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/compress/base64.h"
#include "platform/compress/text_compression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace platform;
    constexpr std::size_t kCap = 1 << 20;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    auto text = decompressFromText(input, kCap);
    if (text.ok()) {
        if (text->size() > kCap) std::abort();
        auto back = decompressFromText(compressToText(text.value()), kCap);
        if (!back.ok() || back.value() != text.value()) std::abort();
    }
    // The raw bytes as a gzip stream too, so the fuzzer reaches the inflater directly.
    auto raw = decompressFromText(base64Encode(input), kCap);
    if (raw.ok() && raw->size() > kCap) std::abort();
    return 0;
}
