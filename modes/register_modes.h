#pragma once

namespace ardenfall {

// The level kinds and scene components of the game modes; idempotent.
void RegisterModeComponents();

}  // namespace ardenfall
