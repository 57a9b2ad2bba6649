#pragma once

namespace ardenfall {

// Registers the statue, its sash, crowns and auras, the tower, barricade and shield for
// templates and scene files.
void registerStructureComponents();

}  // namespace ardenfall
