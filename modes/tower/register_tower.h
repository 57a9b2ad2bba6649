#pragma once
#include <cstdint>

namespace ardenfall {

// Levels in the tower chain (the tower map's nodes per chapter).
inline constexpr std::int32_t kTowerLevelCount = 9;

// The tower level kinds; idempotent.
void RegisterTowerLevels();

}  // namespace ardenfall
