#pragma once
// gzip (RFC 1952) of byte strings through zlib.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform {

// Default cap on what one decompression may produce; replays and snapshots are far
// smaller, a "gzip bomb" far larger. The setting limits.maxDecompressedBytes replaces it
// at start-up.
constexpr std::size_t kDefaultMaxDecompressedBytes = 64u * 1024u * 1024u;

// The cap of a decompression that names none (safe from any thread).
std::size_t maxDecompressedBytes();
void setMaxDecompressedBytes(std::size_t maxBytes);

// zlib levels: the default trades speed for size; the fastest is for data sent while a
// match runs.
constexpr int kDefaultCompressionLevel = -1;
constexpr int kFastestCompressionLevel = 1;

std::string gzipCompress(std::string_view bytes, int level = kDefaultCompressionLevel);

// Fails on a stream that is not gzip, is truncated, fails its checksum, has trailing
// bytes, or would produce more than `maxBytes`.
Result<std::string> gzipDecompress(std::string_view gzip, std::size_t maxBytes = maxDecompressedBytes());

}  // namespace platform
