#pragma once
// The AIs of the bodies that never decide anything: a statue and a barricade. They exist
// so every unit has an AI; binding the unit is all they do.
#include "battle/core/units/ai.h"

namespace ardenfall {

class StatueAi : public Ai {
public:
    explicit StatueAi(Unit* unit) : Ai(unit) {}
    void Update() override {}
};

class BarricadeAi : public Ai {
public:
    explicit BarricadeAi(Unit* unit) : Ai(unit) {}
    void Update() override {}
};

}  // namespace ardenfall
