#include "battle/kinds/element_fire_storm/element_fire_storm_ai.h"

#include <cstdint>
#include <cstdlib>

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/element_fire_storm/element_fire_storm.h"

namespace ardenfall {

namespace {

using FixedPoint::Q64;

}  // namespace

ElementFireStorm* ElementFireStormAi::Dragon() const { return dynamic_cast<ElementFireStorm*>(unit); }

bool ElementFireStormAi::InBreathBand(const Unit& enemy) const {
    if (!unit) return false;
    const std::int64_t dx = Q64(enemy.Position().x) - Q64(unit->Position().x);
    const std::int64_t side = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    if (FixedPoint::TruncToInt32(unit->directionFacing) != side) return false;
    const std::int64_t gap = std::llabs(dx);
    return gap >= kBreathNear && gap <= kBreathFar;
}

void ElementFireStormAi::Update() {
    ElementAi::Update();
    // The guard of the elemental's step holds for the breath too, as does a switched-off AI.
    if (!GuardPasses() || unit->IsAiDisabled() || unit->hasBeenFrozen) return;
    ElementFireStorm* dragon = Dragon();
    if (!dragon || !dragon->CanFireBreath()) return;
    Team* enemy = EnemySide();
    if (!enemy) return;
    // The first breath that starts begins the cooldown, which turns the later calls away.
    for (Unit* u : enemy->units) {
        if (u && InBreathBand(*u)) dragon->FireBreath();
    }
}

}  // namespace ardenfall
