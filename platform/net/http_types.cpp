/*
 * Builds URL query strings and form bodies by percent-encoding bytes and joining fields with & and
 * =.
 */
#include "platform/net/http_types.h"

namespace platform {

std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // Read as unsigned, since a negative char would index before kHex: byte 0xE9 must give 14 and
    // 9, hence %E9.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The key goes in as given and must already fit a URL; only the value is encoded.
std::string appendQuery(std::string url, std::string_view key, std::string_view value) {
    url += url.find('?') == std::string::npos ? '?' : '&';
    url += key;
    url += '=';
    url += percentEncode(value);
    return url;
}

std::string formEncode(const HttpFields& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        if (!out.empty()) out += '&';
        out += percentEncode(key);
        out += '=';
        out += percentEncode(value);
    }
    return out;
}

}  // namespace platform
