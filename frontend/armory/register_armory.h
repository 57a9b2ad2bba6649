#pragma once
namespace ardenfall {

// The armory's component types, once.
void RegisterArmoryComponents();

}  // namespace ardenfall
