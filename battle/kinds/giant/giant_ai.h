#pragma once
// The giants' AI: the base melee step, and the earthquake once the giant has been hit since
// its last third damage event and its target's attack spot is under 2.5 units away.
#include <cstdint>

#include "battle/ai/melee_ai.h"

namespace ardenfall {

class Giant;

class GiantAi : public MeleeAi {
public:
    // The attack spot must lie at most this far away in x (1/4096 units): under 2.5 units.
    static constexpr std::int32_t kQuakeReach = 10239;

    explicit GiantAi(Unit* unit) : MeleeAi(unit) {}
    // Takes over the plain AI the unit was initialised with, without drawing again.
    explicit GiantAi(const Ai& plain) : MeleeAi(plain) {}

    void Update() override;
    // Whether the giant would quake now: it has been hit (hitNumber != 0), has a target and
    // the target's attack spot is within kQuakeReach in x.
    bool ShouldQuake();

private:
    Giant* AsGiant() const;
};

}  // namespace ardenfall
