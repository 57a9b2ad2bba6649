#pragma once

namespace ardenfall {

// The saga map's scroll, culling and pop-in components; idempotent.
void RegisterSagaMapScreens();

}  // namespace ardenfall
