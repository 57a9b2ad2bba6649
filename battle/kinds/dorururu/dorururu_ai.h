#pragma once
// The mage's AI: the base fight with the mage's own reach (it blasts from range and needs no
// facing), plus a summon whenever it may summon and its side is not holed up in its garrison.
#include "battle/ai/unit_ai.h"

namespace ardenfall {

class Dorururu;

class DorururuAi : public UnitAi {
public:
    explicit DorururuAi(Unit* unit) : UnitAi(unit) {}
    // Takes over the plain AI the unit was initialised with, without drawing again.
    explicit DorururuAi(const Ai& plain) : UnitAi(plain) {}

    void Update() override;
    // 179/256 of the reach, half of that against a statue.
    float AttackFromRange() override;
    // Two-sided: |x_target - x_unit| under the reach; never while falling back.
    bool InAgroRange(const Unit* target, const Unit* u) override;
    // |x_target - x_unit| under 4/5 of the reach (second-line reach in column 1); neither may
    // stand behind a wall.
    bool CanAttack(const Unit* target, const Unit* u) override;
    // The unit need not fall back and its side is not garrisoned.
    bool ShouldCastSummon();

private:
    Dorururu* Mage() const;
};

}  // namespace ardenfall
