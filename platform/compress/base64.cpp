/*
 * Converts between bytes and Base64 text with libsodium, sizing the output string first and
 * trimming it to what was really written.
 */
#include "platform/compress/base64.h"

#include <sodium.h>

#include "platform/prefs/secret_key.h"

namespace platform {

std::string base64Encode(std::string_view bytes) {
    ensureSodium();
    constexpr int variant = sodium_base64_VARIANT_ORIGINAL;
    std::string out(sodium_base64_encoded_len(bytes.size(), variant), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      variant);
    // The encoded length counts the NUL, so 3 bytes give a size of 5 that is cut to 4.
    out.resize(out.size() - 1);  // the terminating NUL
    return out;
}

Result<std::string> base64Decode(std::string_view text) {
    ensureSodium();
    if (text.size() % 4 != 0)
        return fail("base64: length " + std::to_string(text.size()) + " is not a multiple of 4");
    // Room for the unpadded case: "TQ==" reserves 3 bytes and writes 1.
    std::string out(text.size() / 4 * 3, '\0');
    size_t written = 0;
    const char* end = nullptr;
    // Given an end pointer, libsodium can stop early at a bad character and still return success,
    // so the end is compared with the text's length too.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                          &written, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        std::size_t at = end ? static_cast<std::size_t>(end - text.data()) : 0;
        return fail("base64: invalid character or padding at offset " + std::to_string(at));
    }
    out.resize(written);
    return out;
}

}  // namespace platform
