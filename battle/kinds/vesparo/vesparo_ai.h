#pragma once
// The stealth swordsman's AI: the base fight behind the common guard. Parry and stealth are
// the player's alone.
#include "battle/ai/melee_ai.h"

namespace ardenfall {

class VesparoAi : public MeleeAi {
public:
    explicit VesparoAi(Unit* unit) : MeleeAi(unit) {}
    // Takes over the plain AI the unit was initialised with, without drawing again.
    explicit VesparoAi(const Ai& plain) : MeleeAi(plain) {}

    void Update() override;
};

}  // namespace ardenfall
