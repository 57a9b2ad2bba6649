#pragma once
// What the AIs of the melee fighters share on top of the base unit AI: the common guard of
// their step (nothing before the battle is set up or while the unit is turned to stone),
// the unit's own speed and the fixed-point range tests their special moves are decided by.
// Every test reads positions and velocities on the 1/4096 grid, so devices of a match agree.
#include <cstdint>

#include "battle/ai/unit_ai.h"

namespace ardenfall {

class MeleeAi : public UnitAi {
public:
    explicit MeleeAi(Unit* unit) : UnitAi(unit) {}
    // Takes over the plain AI the unit was initialised with (no new draws).
    explicit MeleeAi(const Ai& plain) : UnitAi(plain) {}

    // The common guard: the battle is set up and (unless `checkStone` is false) the unit is
    // not turned to stone. A kind AI's Update returns at once when this is false.
    bool GuardPasses(bool checkStone = true) const;
    // Only the first half of the guard: the battle is set up.
    static bool BattleIsSetUp();

    // trunc(v * 4096).
    static std::int32_t Q12(float v);
    // |trunc(x_a * 4096) - trunc(x_b * 4096)|, and the same for y.
    static std::int32_t XDistance(const Unit& a, const Unit& b);
    static std::int32_t YDistance(const Unit& a, const Unit& b);
    // The target lies at an x distance in [minX, maxX] (1/4096 units, both inclusive) and at a
    // height difference strictly below maxDy. False without a unit or a target.
    bool TargetInBand(const Unit* target, std::int32_t minX, std::int32_t maxX, std::int32_t maxDy) const;
    // The unit faces the target: the sign of (x_target - x_unit) is its facing (0 counts as +).
    bool FacesTarget(const Unit* target) const;

    // A unit's own x velocity in 1/4096 units per second: its match body in a match, its
    // rigid body offline; false when it has no body.
    static bool VelocityX(const Unit* u, std::int32_t& vx) { return TargetVelocityX(u, vx); }
    // The enemy side of the unit; null without one.
    Team* EnemySide() const;
};

}  // namespace ardenfall
