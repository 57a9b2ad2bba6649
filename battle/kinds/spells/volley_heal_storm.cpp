/*
 * Registers the components of the three many-unit spells in one call, for RegisterSpellKinds.
 */
#include "battle/kinds/spells/volley_heal_storm.h"

namespace ardenfall {

void RegisterVolleyHealStorm() {
    ArrowVolley::registerComponents();
    HealSpell::registerComponents();
    LightningStorm::registerComponents();
}

}  // namespace ardenfall
