#pragma once
// The four archers on a side's castle wall. They shoot only while the side garrisons:
// one steps up onto the wall for every three of the side's units sheltering behind it.
#include <cstdint>
#include <vector>

#include "battle/core/fwd.h"

namespace ardenfall {

class CastleArchers {
public:
    static inline std::int32_t NUM_CASTLE_ARCHERS = 4;
    // Added to a non-zero count of active archers.
    static inline std::int32_t SPECIAL_NUM = 0;

    // Builds the four archers from the unit pool (none when the pool has no archer).
    explicit CastleArchers(Team* team);

    // Units with a bow (Unit::Bow), made from the pool's archer.
    std::vector<Unit*> archers;   // team player 1
    std::vector<Unit*> archers2;  // team player 2
    Team* team;

    // One step for team player id (1 or 2).
    void Update(std::int32_t id);
    // A level's castle-archer override: multipliers and custom slots of team player 1's archers.
    void ApplyCustomLevelOverrides();

    // How many archers stand on the wall for team player id this step.
    std::int32_t ActiveCount(std::int32_t id) const;
};

}  // namespace ardenfall
