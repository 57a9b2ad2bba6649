#pragma once

namespace ardenfall {

// The giant boss level and its closing scene; idempotent.
void RegisterGiantBossLevels();

}  // namespace ardenfall
