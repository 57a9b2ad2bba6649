#include "modes/campaign/giant/register_giant_levels.h"

namespace ardenfall {

void RegisterGiantBossLevels() {}

}  // namespace ardenfall
