#pragma once
// Bounds on what other devices send (loadouts, frame commands, side snapshots), taken from
// the game's settings file.

#include "battle/core/match/frame_command.h"
#include "battle/core/match/loadout.h"
#include "battle/core/match/team_snapshot.h"
#include "platform/fwd.h"

namespace ardenfall {

LoadoutLimits LoadoutLimitsFromSettings(const platform::Settings& settings);
FrameCommandLimits FrameCommandLimitsFromSettings(const platform::Settings& settings);
SnapshotLimits SnapshotLimitsFromSettings(const platform::Settings& settings);

}  // namespace ardenfall
