#pragma once
// Reading a stored replay record back (FightBack::ToJson's form). A record may come from
// outside (downloaded, shared by a friend), so it is not trusted: a record that is cut
// off, far too large or not of this form is refused with a reason, and the commands of a
// readable record that the frame-command reader refuses are dropped, counted and logged
// once, as the match loop would refuse them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "battle/core/match/fight_back.h"
#include "battle/core/match/frame_command.h"
#include "platform/fwd.h"

namespace ardenfall {

struct FightBackLimits {
    // A record of a long match (an hour of busy play) stays well under this.
    std::size_t maxTextBytes = 8u << 20;
    // The last logic frame a record may hold commands for: two hours at 20 frames a second.
    std::int32_t maxFrame = 20 * 60 * 60 * 2;
    // Commands of one logic frame (a relay frame carries a handful).
    std::size_t maxCommandsPerFrame = 64;
    // Longest replay, in seconds (the same two hours).
    std::int32_t maxGameTime = 60 * 60 * 2;
    FrameCommandLimits commands;
    // A record of another online protocol version is refused: its commands would play into
    // a different match. Only the index's rebuild reads such records (for their entries).
    bool anyVersion = false;
};

struct FightBackRead {
    std::optional<FightBack> record;  // none: refused
    std::string problem;              // why it was refused
    // Commands dropped from a readable record, and frame keys that were not frames.
    std::int32_t refusedCommands = 0;
    std::int32_t skippedKeys = 0;
};

// Reads a record's text.
FightBackRead ReadFightBack(std::string_view text, const FightBackLimits& limits = {});
// Reads the record stored under "FightBack" + id; "latest" is the last one of the replay
// list ("FightBackListv1").
FightBackRead ReadStoredFightBack(const platform::PreferencesStore& store, std::string_view id,
                                  const FightBackLimits& limits = {});

}  // namespace ardenfall
