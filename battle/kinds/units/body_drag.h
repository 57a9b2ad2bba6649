#pragma once
// A unit's body drag as the kinds set and read it: in a match the integer drag of its match
// body, offline its rigid body's. A unit without the body of the mode has none.
namespace ardenfall {

class Unit;

void SetBodyDrag(Unit& unit, float drag);
float BodyDrag(const Unit& unit);

}  // namespace ardenfall
