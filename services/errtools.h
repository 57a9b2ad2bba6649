#pragma once
// Error hooks of the game's code. Only the important one reaches the log; the others take
// their diagnostic texts and keep nothing.
#include <string>

namespace ardenfall {

class Errtools {
public:
    enum class ERRCODE { NOTRANS, IENUMERATOR, ADDRESS, CALCULATE, LOGIC, STUDY, CTOR, NEEDADD, ACTION, ENUMINIT, CHECK };
    static void showErr(ERRCODE, const std::string&) {}
    static void Import(const std::string&) {}
    static void ShowErrUnimportant(const std::string&) {}
    // One log line: the unscaled engine time, a marker and the message.
    static void ShowErrImportant(const std::string& msg);
};

}  // namespace ardenfall
