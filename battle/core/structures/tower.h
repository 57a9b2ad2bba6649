#pragma once
// The capturable centre tower of tower levels and of the online tower rule set.
#include <cstdint>

#include "battle/core/match/match_handle.h"
#include "battle/core/units/unit.h"

namespace ardenfall {

class Tower : public Unit {
public:
    Tower() { type = Type::Tower; prefabType = Type::Tower; }

    // 0 held by the friendly side, 600 neutral, 1200 held by the enemy side.
    std::int32_t bar = 600;
    Unit* captrue = nullptr;
    Team* captrueTeam = nullptr;  // the capturer's side; stays set while the tower is owned
    // Percent by which a tower-holding king lowers its side's damage taken and raises the other's.
    std::int32_t kingDamageCoefficient = 1;
    std::int32_t useCreateUnitByTower = 20;  // percent chance a new unit of the holder spawns here

    // False while contested; otherwise one draw of 0..99 from the match source at most
    // useCreateUnitByTower.
    bool UseCreateUnitByTower() const {
        if (bar >= 1 && bar <= 1199) return false;
        return MatchHandle::Range(0, 100) <= useCreateUnitByTower;
    }
};

}  // namespace ardenfall
