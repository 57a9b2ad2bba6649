#pragma once
// Sword rage and spear madness: while the spell lives, the side's sword fighters (rage) or
// spear bearers (madness) hit harder and attack faster. The spells only hold the factors;
// the fighters read them through SwordRage and RaruzezeMadnessBoost. The cast's work (extra
// fighters, the granted spear throw) runs at a logic frame in a match (CastStep).
#include "battle/kinds/spells/cast_step.h"
#include "battle/kinds/raruzeze/raruzeze.h"
#include "battle/kinds/zazevovaro/zazevovaro.h"

namespace ardenfall {

// Shared by both: the side attacks, it has a living fighter of `kind` (team player 1) and
// its front unit's target is within 10 units in x.
bool FighterBoostWanted(const Team* side, UnitType kind);

class ZazevovaroRage : public CastStep, public SwordRage {
public:
    ZazevovaroRage() {
        zazevovaroDamageIncrease = 1.2f;
        zazevovaroAttackSpeedIncrease = 1.5f;
    }

    float Cooldown() const override;
    bool AiShouldCast(Team* side) const override;

    static void registerComponents();

protected:
    // The rage sounds, and the statue-skin's extra fighter.
    void Cast() override;
};

class RaruzezeMadness : public CastStep, public RaruzezeMadnessBoost {
public:
    RaruzezeMadness() {
        raruzezeDamageIncrease = 1.2f;
        raruzezeAttackSpeedIncrease = 1.5f;
    }

    float Cooldown() const override;
    bool AiShouldCast(Team* side) const override;

    static void registerComponents();

protected:
    // The sounds, one spear throw for every spear bearer, and the statue-skin's extra one.
    void Cast() override;
};

void RegisterRageMadness();

}  // namespace ardenfall
