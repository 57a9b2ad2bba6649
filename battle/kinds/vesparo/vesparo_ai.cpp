/*
 * Runs UnitAi::Update only on updates where GuardPasses returns true.
 */
#include "battle/kinds/vesparo/vesparo_ai.h"

namespace ardenfall {

void VesparoAi::Update() {
    if (!GuardPasses()) return;
    UnitAi::Update();
}

}  // namespace ardenfall
