/*
 * Forwards endless-mode registration to EndlessGhouls, which registers its own components.
 */
#include "modes/endless/register_endless.h"

#include "modes/endless/endless_ghouls.h"

namespace ardenfall {

void RegisterEndlessLevels() { EndlessGhouls::registerComponents(); }

}  // namespace ardenfall
