#pragma once
// Version history received from the host: entries separated by "|", fields by "#".
#include <string>

namespace ardenfall {

class VersionInfo {
public:
    static inline std::string history;
    // The history as rich text: each entry's version in blue, its notes in red bullets.
    static std::string FormatVersioninfo();
};

}  // namespace ardenfall
