#pragma once
// Standard Base64 (RFC 4648 alphabet, with padding, no line breaks) through libsodium.
#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform {

std::string base64Encode(std::string_view bytes);
// Strict: any character outside the alphabet, a missing pad or a stray byte fails.
Result<std::string> base64Decode(std::string_view text);

}  // namespace platform
