#pragma once

namespace ardenfall {

// The saga mission level kinds; idempotent.
void RegisterSagaLevels();

}  // namespace ardenfall
