#pragma once
// UTF-8 checks for text that arrives from outside (replies, replays, saved texts).
#include <string_view>

namespace platform {

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values
// beyond U+10FFFF).
bool isValidUtf8(std::string_view text);

}  // namespace platform
