#pragma once
// What the catalog needs of HTTP: fetch a small text (the catalog) and stream a file to
// disk, resuming from a byte offset. Calls block; the catalog makes them on its workers.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/result.h"

namespace platform {

class ContentFetcher {
public:
    virtual ~ContentFetcher() = default;
    virtual Result<std::string> fetchText(const std::string& url, int timeoutMs) = 0;
    // Appends the bytes from `offset` on to the file at `path` (the server may ignore the
    // offset and send everything: then the file is rewritten). `progress` gets the file's
    // size so far. Returns the final size.
    virtual Result<std::int64_t> fetchFile(const std::string& url, const std::string& path, std::int64_t offset,
                                           const std::function<void(std::int64_t)>& progress, int timeoutMs) = 0;
};

// libcurl easy handles, one per call.
std::unique_ptr<ContentFetcher> makeCurlContentFetcher();

}  // namespace platform
