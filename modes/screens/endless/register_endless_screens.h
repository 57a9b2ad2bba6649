#pragma once

namespace ardenfall {

// The endless nights' menus, intro, end screen and alerts; idempotent.
void RegisterEndlessScreens();

}  // namespace ardenfall
