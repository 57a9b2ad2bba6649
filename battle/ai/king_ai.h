#pragma once
// The AI of a side's king: the units guarding it.
#include <vector>

#include "battle/core/units/ai.h"

namespace ardenfall {

class KingAi : public Ai {
public:
    explicit KingAi(Unit* unit) : Ai(unit) {}

    // A dying guard leaves the list.
    std::vector<Unit*> guards;

    void GuardDied(Unit* guard) override { std::erase(guards, guard); }
};

}  // namespace ardenfall
