#pragma once

namespace ardenfall {

// The tower map's components; idempotent.
void RegisterTowerScreens();

}  // namespace ardenfall
