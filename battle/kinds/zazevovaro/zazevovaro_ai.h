#pragma once
// The sword fighter's AI: the base fight, plus the jump attack when the unit, running in one of
// the two front columns, would land on its target's attack spot.
#include "battle/ai/melee_ai.h"

namespace ardenfall {

class Zazevovaro;

class ZazevovaroAi : public MeleeAi {
public:
    // Faster than this along x (1/4096 units per second) the unit may leap.
    static constexpr std::int32_t kLeapSpeed = 8192;
    // The landing point may miss the attack spot by this much in x, and the target's height by
    // kLeapHeight (both 1/4096 units).
    static constexpr std::int32_t kLeapMiss = 203;
    static constexpr std::int32_t kLeapHeight = 1228;

    explicit ZazevovaroAi(Unit* unit) : MeleeAi(unit) {}
    // Takes over the plain AI the unit was initialised with, without drawing again.
    explicit ZazevovaroAi(const Ai& plain) : MeleeAi(plain) {}

    void Update() override;
    // Whether the unit, running as it does now, lands within reach of the target's attack spot in
    // 1 s (the spot moved 0.8 s ahead with the target's own speed).
    bool ShouldJumpAttack();

private:
    Zazevovaro* Sword() const;
};

}  // namespace ardenfall
