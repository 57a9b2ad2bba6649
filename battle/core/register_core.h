#pragma once
// The battle core's component types: units, structures and the base spell of the catalogue's
// template-only items. Called once by the composition root; calling again changes nothing.
namespace ardenfall {

void RegisterCoreComponents();

}  // namespace ardenfall
