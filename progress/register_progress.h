#pragma once
// The progress layer's component types: the shop's data and the skin store's records.
namespace ardenfall {

void RegisterProgressComponents();

}  // namespace ardenfall
