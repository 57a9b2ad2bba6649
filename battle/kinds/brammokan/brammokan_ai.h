#pragma once
// The charging knight's AI: the base fight, and a charge whenever it runs to a target with
// its charge ready.
#include "battle/ai/melee_ai.h"

namespace ardenfall {

class Brammokan;

class BrammokanAi : public MeleeAi {
public:
    explicit BrammokanAi(Unit* unit) : MeleeAi(unit) {}
    // Takes over the plain AI the unit was initialised with, without drawing again.
    explicit BrammokanAi(const Ai& plain) : MeleeAi(plain) {}

    void Update() override;

private:
    Brammokan* Knight() const;
};

}  // namespace ardenfall
