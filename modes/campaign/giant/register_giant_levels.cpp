/*
 * Forwards to GiantBossLevel::registerComponents, which skips a name already registered.
 */
#include "modes/campaign/giant/register_giant_levels.h"

#include "modes/campaign/giant/giant_boss_level.h"

namespace ardenfall {

void RegisterGiantBossLevels() { GiantBossLevel::registerComponents(); }

}  // namespace ardenfall
