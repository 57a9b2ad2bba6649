#pragma once
// Registers the unit's components and their template fields (the unit, its health bar,
// its health ticks and the skeleton runtime's figure), so unit templates can be read.
namespace ardenfall {

void registerUnitComponents();

}  // namespace ardenfall
