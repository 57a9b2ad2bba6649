#pragma once
// The endless-ghouls run's unit records, which the co-operative online run keeps in the
// player's profile as well: the surviving units and the undead kinds already met.
#include <cstdint>
#include <vector>

#include "battle/core/units/unit_type.h"

namespace ardenfall {

struct EndlessGhoulsController {
    // Parallel arrays: a surviving unit, its lost health and its owner (player 1 or 2).
    struct Units {
        std::vector<UnitType> units;
        std::vector<float> healthLoss;
        std::vector<std::int32_t> playerids;
        bool operator==(const Units&) const = default;
    };
    struct UnitsSeen {
        std::vector<UnitType> units;
        bool operator==(const UnitsSeen&) const = default;
    };
};

}  // namespace ardenfall
