#pragma once
// --watch: the computer plays both sides while the player looks on. A watched battle is not
// the player's: whatever it would pay (gems, unlocks, stars, achievements) stays in a copy
// of the preferences in memory, so the player's saved progress does not change.
#include "startup/fwd.h"

namespace ardenfall {

// Before the game's start: both sides to the computer, the saves kept in memory.
void StartWatching(GameSettings& game);

}  // namespace ardenfall
