#pragma once
// Registers the effect, lightning and animation-helper components (and the engine's
// animation players they work with) for templates and scene files. Idempotent.
namespace ardenfall {

void registerEffectComponents();

}  // namespace ardenfall
