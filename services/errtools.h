#pragma once
// Error reports to the log.
#include <string>

namespace ardenfall {

class Errtools {
public:
    // One log line: the unscaled engine time, a marker and the message.
    static void ShowErrImportant(const std::string& msg);
};

}  // namespace ardenfall
