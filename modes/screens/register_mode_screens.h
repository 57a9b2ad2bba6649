#pragma once

namespace ardenfall {

// The modes' screens: tower map, saga menu and map, endless nights; idempotent.
void RegisterModeScreenComponents();

}  // namespace ardenfall
