#pragma once
// What the command line asks the game to start on (a level, a screen, a watched battle, a
// match or a replay), shared by the windowed and the headless loop.
#include <memory>

#include "app/window_loop.h"
#include "startup/fwd.h"

namespace engine {
class World;
}

namespace ardenfall {

class GameSession;

// Starts the game's start-up in `world` with what `options` ask for. Returns 0, or the exit
// code of a request that cannot be played (the reason is printed), in which case nothing started.
int BeginGame(const LoopOptions& options, GameSettings& settings, engine::World& world,
              std::unique_ptr<GameSession>& game);

// Once per frame after the engine's step: what a request needs done as battles start. Returns
// 0, or the exit code of a request that can no longer be played.
int AfterFrame(const LoopOptions& options);

}  // namespace ardenfall
