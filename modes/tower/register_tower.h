#pragma once

namespace ardenfall {

// The tower level kinds; idempotent.
void RegisterTowerLevels();

}  // namespace ardenfall
