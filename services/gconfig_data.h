#pragma once
// Configuration constants of the channel layer and the start-up preload.
#include <string>

namespace ardenfall {

class GConfigdata {
public:
    // The current version id of the channel layer (the build's version text).
    static inline std::string versionId = "2024.1.5";
    // "V" + the current version id.
    static std::string GetVersionShow() { return "V" + versionId; }
};

}  // namespace ardenfall
