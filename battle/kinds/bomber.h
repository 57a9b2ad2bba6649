#pragma once
// The bomber kind: explodes on its target.
#include <cstdint>

#include "battle/core/units/unit.h"

namespace ardenfall {

class Bomber : public Unit {
public:
    Bomber() { type = Type::BOMBER; prefabType = Type::BOMBER; }
    std::int32_t attackTimes = 0;  // explosions so far; 0 = not exploded yet

    bool HasYetToExplode() const override { return attackTimes == 0; }
};

}  // namespace ardenfall
