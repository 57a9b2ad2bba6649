#pragma once
// The undead kinds.
#include "battle/core/units/unit.h"

namespace ardenfall {

class Zombie : public Unit {
public:
    Zombie() { type = Type::ZOMBIE; prefabType = Type::ZOMBIE; isZombie = true; }

    bool isController = false;  // made from a player's build queue in a match
    bool isRiser = false;       // rises out of the ground when spawned

    void SetIsController(bool value) override { isController = value; }
    void SetIsRiser(bool value) override { isRiser = value; }
};

}  // namespace ardenfall
