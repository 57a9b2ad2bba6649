#pragma once
// Bounds on what other devices send (loadouts, frame commands), taken from the game's
// settings file.

#include "battle/core/match/frame_command.h"
#include "battle/core/match/loadout.h"

namespace platform {
struct Settings;
}

namespace ardenfall {

LoadoutLimits LoadoutLimitsFromSettings(const platform::Settings& settings);
FrameCommandLimits FrameCommandLimitsFromSettings(const platform::Settings& settings);

}  // namespace ardenfall
