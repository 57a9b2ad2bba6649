#pragma once
// Loadout bounds taken from the game's settings file.

#include "battle/core/match/loadout.h"

namespace platform {
struct Settings;
}

namespace ardenfall {

LoadoutLimits LoadoutLimitsFromSettings(const platform::Settings& settings);

}  // namespace ardenfall
