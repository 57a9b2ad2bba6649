/*
 * Draws a unit AI's random offsets, stores its waypoint and tells whether the unit counts as being
 * in formation.
 */
#include "battle/core/units/ai.h"

#include "battle/core/match/match_handle.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"

namespace ardenfall {

Ai::Ai(Unit* unit_) : unit(unit_) {
    safetyOffset = MatchHandle::Range(0.0f, 3.0f);
    middleOffsetX = MatchHandle::Range(-1.0f, 1.0f);
    middleOffsetY = MatchHandle::Range(-1.0f, 1.0f);
}

void Ai::SetWaypoint(float x, float y) {
    waypointX = x;
    waypointY = y;
    // Setting a waypoint restarts the walk, even when the point is unchanged.
    hasReachedWaypoint = false;
}

bool Ai::IsInTheFormation() const {
    if (alwaysAttacks) return false;
    if (hasReachedFormation) return true;
    return unit && unit->team && unit->team->militaryPopulation < 10;
}

}  // namespace ardenfall
