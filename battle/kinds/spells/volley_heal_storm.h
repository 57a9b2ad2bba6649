#pragma once
// The spells that act on many units at once: the arrow volley, the heal and the lightning
// storm (arrow_volley.h, heal_spell.h, lightning_storm.h).
#include "battle/kinds/spells/arrow_volley.h"
#include "battle/kinds/spells/heal_spell.h"
#include "battle/kinds/spells/lightning_storm.h"

namespace ardenfall {

// Their components, for the spell templates.
void RegisterVolleyHealStorm();

}  // namespace ardenfall
