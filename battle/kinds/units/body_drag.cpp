/*
 * Sets and reads a unit's drag on whichever body is in use: the analog physics in a match, the
 * engine's rigid body otherwise.
 */
#include "battle/kinds/units/body_drag.h"

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/units/unit.h"
#include "engine/physics/rigidbody_2d.h"

namespace ardenfall {

void SetBodyDrag(Unit& unit, float drag) {
    if (MatchManager::instance().isOnMatch) {
        // Match drag is a whole number: 2.7 is stored as 2, and BodyDrag then reads 2.
        if (unit.analogPhysics) unit.analogPhysics->linearDrag = FixedPoint::TruncToInt32(drag);
    } else if (unit.rigidbody2d) {
        unit.rigidbody2d->setDrag(drag);
    }
}

// A unit without the body in use reads as 0, the same as one with no drag.
float BodyDrag(const Unit& unit) {
    if (MatchManager::instance().isOnMatch)
        return unit.analogPhysics ? static_cast<float>(unit.analogPhysics->linearDrag) : 0.0f;
    return unit.rigidbody2d ? unit.rigidbody2d->drag() : 0.0f;
}

}  // namespace ardenfall
