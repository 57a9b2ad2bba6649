#pragma once

namespace ardenfall {

// The store screens' components, for their scenes and templates.
void RegisterStoreScreenComponents();

}  // namespace ardenfall
