#pragma once

namespace ardenfall {

// The saga menu's and start panel's components; idempotent.
void RegisterSagaMenuScreens();

}  // namespace ardenfall
