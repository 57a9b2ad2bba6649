#pragma once
// The battle controller's component types (the level). Called once by the composition root.
namespace ardenfall {

void RegisterControlComponents();

}  // namespace ardenfall
