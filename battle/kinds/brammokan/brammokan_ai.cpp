#include "battle/kinds/brammokan/brammokan_ai.h"

#include "battle/core/units/unit.h"
#include "battle/kinds/brammokan/brammokan.h"

namespace ardenfall {

Brammokan* BrammokanAi::Knight() const { return dynamic_cast<Brammokan*>(unit); }

void BrammokanAi::Update() {
    // No common guard: the base step has its own.
    UnitAi::Update();
    Brammokan* knight = Knight();
    if (!knight || knight->IsInStone()) return;
    if (ShouldRunToTarget() && knight->CanCharge()) knight->Charge();
}

}  // namespace ardenfall
