// The ad network's answers are outside input: whatever bytes come, reading them never
// crashes, and a video it takes has an id and a token of plain letters and digits (they go
// into a path and a header) and a bounded length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "services/ads/http_rewarded_video.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using ardenfall::HttpRewardedVideo;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto start = HttpRewardedVideo::ReadVideoAnswer(text); start && start->playing) {
        for (const std::string* part : {&start->video, &start->token})
            for (const char c : *part)
                if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) std::abort();
        if (start->video.empty() || start->token.empty() || start->lengthMs < 0 || start->lengthMs > 600000)
            std::abort();
    }
    HttpRewardedVideo::ReadWatchedAnswer(text, "v1");
    return 0;
}
