#pragma once
// A side's base statue: a unit of kind STATUE built by its side.
#include "battle/core/units/unit.h"

namespace ardenfall {

class Statue : public Unit {
public:
    Statue() { type = Type::STATUE; prefabType = Type::STATUE; }
};

}  // namespace ardenfall
