#pragma once
// Road blocks across the field, and the battle's holder of the standing ones.
#include <vector>

#include "battle/core/units/unit.h"

namespace ardenfall {

class Barricade : public Unit {
public:
    Barricade() { type = Type::BARRICADE; prefabType = Type::BARRICADE; }
};

class Barricades {
public:
    // The standing barricades in placement order; a destroyed one leaves the list.
    std::vector<Barricade*> barricades;
};

}  // namespace ardenfall
