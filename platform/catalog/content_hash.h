#pragma once
// SHA-256 of asset contents, written as 64 lower-case hex digits. The catalog names every
// file by it, and downloads are checked against it before they are installed.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform {

std::string contentHash(std::string_view bytes);
Result<std::string> fileContentHash(const std::string& path);

// Streaming form for downloads written piece by piece.
class ContentHasher {
public:
    ContentHasher();
    void add(std::string_view bytes);
    std::string finish();

private:
    alignas(64) unsigned char state_[512];
};

}  // namespace platform
