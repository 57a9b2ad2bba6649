#pragma once
// Registers the unit kinds' components and their template fields, so the kinds' templates
// and scenes can make them by name.
namespace ardenfall {

// The unit kinds' own unit classes, after the unit's components (registerUnitComponents):
// what a battle needs to read the unit templates.
void RegisterKindUnitComponents();
// Everything of the kinds: their unit classes and the components of their figures (the
// voltaic charge gauge).
void RegisterKindComponents();
// The kinds whose folder registers itself (battle/kinds/<kind>/register_<kind>.cpp), in folder
// order; the list is generated from the folders.
void RegisterKindFolders();

}  // namespace ardenfall
