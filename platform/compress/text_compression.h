#pragma once
// "Compress to text": the UTF-8 bytes of a text gzip-compressed and carried as Base64,
// the form replays and state snapshots travel in. "" maps to "" both ways.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/compress/gzip.h"
#include "platform/result.h"
#include "platform/utf8.h"

namespace platform {

std::string compressToText(std::string_view text, int level = kDefaultCompressionLevel);

// Fails on text that is not Base64, bytes that are not gzip, a result beyond `maxBytes`
// (a setting) or a result that is not valid UTF-8.
Result<std::string> decompressFromText(std::string_view text, std::size_t maxBytes = maxDecompressedBytes());

}  // namespace platform
