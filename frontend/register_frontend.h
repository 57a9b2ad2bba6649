#pragma once
// The front end's component types.
namespace ardenfall {

void RegisterFrontendComponents();

}  // namespace ardenfall
