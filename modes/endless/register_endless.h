#pragma once

namespace ardenfall {

// The endless nights' level kinds; idempotent.
void RegisterEndlessLevels();

}  // namespace ardenfall
