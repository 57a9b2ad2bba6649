/*
 * Implements the melee AIs' shared guard and range tests, cutting each coordinate to the 1/4096
 * grid before comparing, so that a float difference is never what decides.
 */
#include "battle/ai/melee_ai.h"

#include <cstdlib>

#include "battle/core/battle.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_place.h"

namespace ardenfall {

bool MeleeAi::BattleIsSetUp() { return Battle::Current().inited(); }

bool MeleeAi::GuardPasses(bool checkStone) const {
    // The null check comes first because the stone test below dereferences the unit.
    if (!unit || !BattleIsSetUp()) return false;
    return !checkStone || !unit->IsInStone();
}

std::int32_t MeleeAi::Q12(float v) { return static_cast<std::int32_t>(FixedPoint::FloatToQ12(v)); }

std::int32_t MeleeAi::XDistance(const Unit& a, const Unit& b) {
    return std::abs(Q12(PlaceOf(a).x) - Q12(PlaceOf(b).x));
}

std::int32_t MeleeAi::YDistance(const Unit& a, const Unit& b) {
    return std::abs(Q12(PlaceOf(a).y) - Q12(PlaceOf(b).y));
}

bool MeleeAi::TargetInBand(const Unit* t, std::int32_t minX, std::int32_t maxX, std::int32_t maxDy) const {
    if (!unit || !t) return false;
    const std::int32_t dx = XDistance(*t, *unit);
    return dx >= minX && dx <= maxX && YDistance(*t, *unit) < maxDy;
}

bool MeleeAi::FacesTarget(const Unit* t) const {
    if (!unit || !t) return false;
    // A target at the same x counts as being to the right, so a unit facing left does not face it.
    const int toTarget = Q12(PlaceOf(t).x) - Q12(PlaceOf(unit).x) >= 0 ? 1 : -1;
    const int facing = unit->directionFacing >= 0.0f ? 1 : -1;
    return toTarget == facing;
}

// Also null for a unit that has no side.
Team* MeleeAi::EnemySide() const { return unit && unit->team ? unit->team->enemyTeam : nullptr; }

}  // namespace ardenfall
