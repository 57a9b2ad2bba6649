#pragma once
// The capturable centre tower of tower levels and of the online tower rule set.
#include "battle/core/units/unit.h"

namespace ardenfall {

class Tower : public Unit {
public:
    Tower() { type = Type::Tower; prefabType = Type::Tower; }
};

}  // namespace ardenfall
