#pragma once
// The stance controls' memory of the local player's last stance order: the kind it went to,
// the stance and whether the units were sent to the centre. The stance orders write it; the
// battle interface keeps it.
#include "battle/core/team/team.h"
#include "battle/core/units/unit_type.h"

namespace ardenfall {

struct StanceMemory {
    UnitType lastUnitStanceType = UnitType::NONE;
    Team::Stance lastUnitStance = Team::Stance::DEFEND;
    bool lastIsCenter = false;
};

}  // namespace ardenfall
