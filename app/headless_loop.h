#pragma once
// The game without a window, for drivers and tests across processes: the headless devices,
// fixed 1/60 s frames as fast as they run, an optional frame-command script and state hash log.
#include "app/window_loop.h"

namespace ardenfall {

// Runs until --frames, --logic-frames of a match, or until a battle has ended and settled. Returns the exit code.
int runHeadlessLoop(const LoopOptions& options, GameSettings& game);

}  // namespace ardenfall
