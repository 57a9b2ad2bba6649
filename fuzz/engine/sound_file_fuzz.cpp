// Sound files come from the asset catalog and downloads: their headers must never crash
// the reader, whatever bytes they hold.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio/sound_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto info = engine::inspectSoundBytes(std::span<const uint8_t>(data, size), "fuzz");
    if (info.ok() && info->length < 0.0f) __builtin_trap();
    return 0;
}
