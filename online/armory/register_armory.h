#pragma once
// The armory's card, unlock panel and unit-team editor component types.
namespace ardenfall {

void RegisterArmoryCards();

}  // namespace ardenfall
