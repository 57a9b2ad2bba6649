#pragma once
// The healer's AI: the base step with a wounded ally as its target. It looks at one ally of its
// side per step and switches when that one is clearly worse off than its current patient.
#include "battle/ai/melee_ai.h"

namespace ardenfall {

class Lusemi;

class LusemiAi : public MeleeAi {
public:
    explicit LusemiAi(Unit* unit) : MeleeAi(unit) {}
    // Takes over the plain AI the unit was initialised with, without drawing again.
    explicit LusemiAi(const Ai& plain) : MeleeAi(plain) {}

    // Waits only for the battle's set-up: a healer turned to stone still chooses.
    void Update() override;
    // Drops a dead, garrisoned, foreign or healed target, then weighs one ally of the side.
    void UpdateTarget() override;
    // The target is a wounded unit of its own side within the heal's reach in x.
    bool CanAttack(const Unit* target, const Unit* u) override;

    // trunc(health * 2^24) / trunc(MaxHealth * 4096): the share of health left in 1/4096.
    static std::int64_t HealthShare(const Unit& u);
    // Whether `candidate` would replace the current target (or fill an empty place).
    bool WouldHeal(const Unit* candidate);

private:
    bool IsWounded(const Unit& u) const;
};

}  // namespace ardenfall
