#pragma once
// A driver's input and output for a match without a player: frame commands sent at fixed
// logic frames, read from a script, and the state hash of every logic frame written to a log.
//
// Script lines: "<logic frame> <frame command as a JSON object>"; blank lines and lines
// starting with '#' are skipped. The command is sent as the local player's (its side and
// player id are the sender's), once the match has reached that frame. Three more forms drive
// what a player or a misbehaving peer does at a frame:
//   "<frame> surrender"        the local player gives the match up;
//   "<frame> say TEXT"         a control text to the other devices of the room;
//   "<frame> forge {command}"  the command sent as written, but naming the other side's
//                              "Team" and "playerid" (a peer lying about whose command it is).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/result.h"

namespace ardenfall {

struct ScriptedCommand {
    enum class Kind { Command, Surrender, Say, Forge };
    std::int32_t frame = 0;
    nlohmann::json command;
    Kind kind = Kind::Command;
    std::string text;  // what "say" sends
};

// The commands of a script text, in frame order (stable); an unreadable line is an error
// naming its line number.
engine::Result<std::vector<ScriptedCommand>> ReadMatchScript(const std::string& text);

class MatchScript {
public:
    MatchScript() = default;
    MatchScript(const MatchScript&) = delete;
    MatchScript& operator=(const MatchScript&) = delete;
    ~MatchScript();

    // Reads the script file and opens the hash log (either may be ""), and installs the
    // match loop's per-frame hook until destroyed.
    engine::Status Open(const std::string& scriptPath, const std::string& hashLogPath);
    // After each engine frame: sends the commands that are due in the running match.
    void AfterFrame();
    // The last logic frame of a match and, with a log, its hash (0 before any).
    std::int32_t lastFrame() const { return lastFrame_; }
    std::uint64_t lastHash() const { return lastHash_; }
    // The logic frame at which the script gave the match up (0: it did not).
    std::int32_t surrenderedAt() const { return surrenderedAt_; }
    // The side the local player played when it gave up.
    std::int32_t surrenderedTeam() const { return surrenderedTeam_; }

private:
    std::vector<ScriptedCommand> commands_;
    std::size_t next_ = 0;
    std::FILE* log_ = nullptr;
    std::int32_t lastFrame_ = 0;
    std::uint64_t lastHash_ = 0;
    std::int32_t surrenderedAt_ = 0;
    std::int32_t surrenderedTeam_ = 0;
};

}  // namespace ardenfall
