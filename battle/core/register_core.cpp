/*
 * Runs the structure registration, then the spell one, which adds Spell and its four fields to the
 * registry.
 */
#include "battle/core/register_core.h"

#include "battle/core/spells/spell.h"
#include "battle/core/structures/structure_components.h"
#include "engine/core/component_registry.h"

namespace ardenfall {

void RegisterCoreComponents() {
    registerStructureComponents();  // with the unit components
    Spell::registerComponents();
}

}  // namespace ardenfall
