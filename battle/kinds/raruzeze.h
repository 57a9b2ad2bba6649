#pragma once
// The spear bearers; the DERAROV general among them can rally its troops (stand in).
#include "battle/core/units/unit.h"

namespace ardenfall {

class Raruzeze : public Unit {
public:
    static constexpr float STAND_IN_TIME = 15.0f;

    // Set when the unit stands in; long ago by default.
    float lastStandInTime = -524288.0f;

    // A DERAROV general, or a unit led by one, within STAND_IN_TIME of its own stand-in.
    bool IsInStandIn() const override;
    // A rallying unit is hardly pushed back by its own blows.
    float AttackAddForceScale() const override { return IsInStandIn() ? 0.1f : 1.0f; }
};

}  // namespace ardenfall
