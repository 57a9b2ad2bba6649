/*
 * Puts the quake decision in front of the inherited step: a hit giant whose target stands near
 * enough in x casts first, and the base update still runs afterwards in the same call.
 */
#include "battle/kinds/giant/giant_ai.h"

#include <cstdint>
#include <cstdlib>

#include "battle/core/units/unit.h"
#include "battle/kinds/giant/giant.h"

namespace ardenfall {

Giant* GiantAi::AsGiant() const { return dynamic_cast<Giant*>(unit); }

bool GiantAi::ShouldQuake() {
    const Giant* giant = AsGiant();
    if (!giant || giant->HitNumber() == 0 || !target) return false;
    const std::int64_t spot = Q12(GetTargetAttackSpot().x);
    return std::llabs(spot - std::int64_t{Q12(unit->Position().x)}) <= kQuakeReach;
}

void GiantAi::Update() {
    if (!GuardPasses()) return;
    if (ShouldQuake()) AsGiant()->CastStun();
    UnitAi::Update();
}

}  // namespace ardenfall
