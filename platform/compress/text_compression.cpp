/*
 * Chains gzip and Base64 one way and undoes them in reverse order the other way, passing the first
 * failure up under a "compressed text: " prefix.
 */
#include "platform/compress/text_compression.h"

#include "platform/compress/base64.h"

namespace platform {

std::string compressToText(std::string_view text, int level) {
    if (text.empty()) return {};
    return base64Encode(gzipCompress(text, level));
}

Result<std::string> decompressFromText(std::string_view text, std::size_t maxBytes) {
    if (text.empty()) return std::string();
    Result<std::string> bytes = base64Decode(text);
    if (!bytes.ok()) return fail("compressed text: " + bytes.error());
    Result<std::string> plain = gzipDecompress(bytes.value(), maxBytes);
    if (!plain.ok()) return fail("compressed text: " + plain.error());
    // Tested last, since gzip's own checksum says nothing about the encoding.
    if (!isValidUtf8(plain.value())) return fail("compressed text: the result is not UTF-8 text");
    return plain;
}

}  // namespace platform
