#pragma once
// The base tactical AI of a unit, one per unit.
#include <cstdint>

#include "battle/core/fwd.h"

namespace ardenfall {

class Ai {
public:
    // Draws three values from the match random source, in this order: the safety
    // offset, then the x and y of the move-to-middle offset.
    explicit Ai(Unit* unit);
    virtual ~Ai() = default;

    Unit* unit;
    Unit* target = nullptr;
    float safetyOffset = 0.0f;    // [0, 3)
    float middleOffsetX = 0.0f;   // [-1, 1)
    float middleOffsetY = 0.0f;   // [-1, 1)
    float waypointX = 0.0f;
    float waypointY = 0.0f;
    bool hasReachedWaypoint = false;
    bool hasReachedFormation = false;
    bool alwaysAttacks = false;

    Unit* unitToFollowInFormation = nullptr;
    Unit* unitToStayBehind = nullptr;
    std::int32_t rowInFormation = 0;
    std::int32_t colInFormation = 0;
    std::int32_t unitsInColumn = 0;
    float formationY = 0.0f;
    bool isAtFrontOfFormation = false;

    // One decision step.
    virtual void Update() {}
    // A unit guarding this AI's unit has died (a king's AI lets it go).
    virtual void GuardDied(Unit* guard) {}
    void SetWaypoint(float x, float y);
    // False for an AI that always attacks; true once the unit reached its formation;
    // otherwise true while its side's military population is below 10.
    bool IsInTheFormation() const;
};

}  // namespace ardenfall
