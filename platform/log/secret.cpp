/*
 * Builds a loggable copy of a URL in one left-to-right pass over its query, testing each key
 * against a word list and copying everything it does not redact unchanged.
 */
#include "platform/log/secret.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace platform {
namespace {

// A substring match on the lower-cased key, so "access_token" and "ApiKey" are caught, and so is a
// harmless "monkey". New words must be in lower case.
bool isCredentialKey(std::string_view key) {
    std::string lower(key);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    static constexpr std::array<std::string_view, 8> kWords = {"secret", "token", "password", "passwd",
                                                               "key",    "sign",  "auth",     "openid"};
    return std::any_of(kWords.begin(), kWords.end(),
                       [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

}  // namespace

// "/p?token=abc&x=1#f" gives "/p?", then "token=[redacted]", "&x=1" and "#f". A URL without '?'
// comes back as it is.
std::string redactUrl(std::string_view url) {
    std::size_t query = url.find('?');
    if (query == std::string_view::npos) return std::string(url);
    std::size_t fragment = url.find('#', query);
    std::string out(url.substr(0, query + 1));
    std::string_view rest = url.substr(query + 1, fragment == std::string_view::npos ? url.npos : fragment - query - 1);
    bool first = true;
    while (!rest.empty() || first) {
        std::size_t amp = rest.find('&');
        std::string_view pair = rest.substr(0, amp);
        if (!first) out += '&';
        first = false;
        std::size_t eq = pair.find('=');
        // A pair without '=' has no value to hide and is copied whole.
        if (eq != std::string_view::npos && isCredentialKey(pair.substr(0, eq))) {
            out.append(pair.substr(0, eq + 1));
            out.append(kRedacted);
        } else {
            out.append(pair);
        }
        if (amp == std::string_view::npos) break;
        rest = rest.substr(amp + 1);
    }
    if (fragment != std::string_view::npos) out.append(url.substr(fragment));
    return out;
}

}  // namespace platform
