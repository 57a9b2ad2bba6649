#pragma once
// The steps of the stance controls, a battle rule: offline the interface runs them at once,
// in a match every device runs them from the frame command. They read no interface state.
#include <cstdint>

#include "battle/core/fwd.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit_type.h"

namespace ardenfall {

// One unit, one step (1 forward, any other value back) from the given centre flag; the
// unit then stands alone and its side lays out its formation again.
void StepUnitStance(std::int32_t step, Unit& unit, bool isCenter);

// A team player's units of one kind: a general steps and its followers take its place;
// otherwise the kind's group steps together, from the stance and centre flag of its first
// unit not standing alone (the given ones when every unit stands alone).
void StepKindStance(std::int32_t step, UnitType kind, Team::Stance stance, bool isCenter, Team& team,
                    std::int32_t playerId);

}  // namespace ardenfall
