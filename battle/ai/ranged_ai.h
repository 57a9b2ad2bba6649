#pragma once
// What the AIs of the shooters share on top of the base unit AI (the bowmen, the flyer and the
// catapult giant): the aiming state, the weighed distance and the nearness test of their runs,
// the two stance reads, the wall that stops kiting, the aim-and-draw and bow-lowering steps and
// the tail of their step (hold the post, else march on the enemy statue). Every test reads
// positions on the 1/4096 grid, so devices of a match agree.
#include <cstdint>

#include "battle/ai/unit_ai.h"

namespace ardenfall {

class Archer;

class RangedAi : public UnitAi {
public:
    explicit RangedAi(Unit* unit) : UnitAi(unit) {}
    // Takes over the plain AI a unit was initialised with (no new draws).
    explicit RangedAi(const Ai& plain) : UnitAi(plain) {}

    bool isAiming = false;
    float lastNotAimingTime = 0.0f;
    // Fraction of the target's body height the next shot aims at.
    float currentShotBodyRandomness = 0.5f;

    // sqrt(dx² + 100·dy²) on the 1/4096 grid; while the unit keeps to its formation, dy is
    // taken from its formation row.
    float AiDistance(const Unit* target, const Unit* u) override;
    // Within 8 units in x a shooter starts matching the spot's height.
    bool IsCloseEnoughToAdjustYTowardsTarget(const Unit* u, AiPoint p) override;

    // The unit's own stance is GARRISON (its kind or the unit itself may be ordered apart
    // from its side).
    bool UnitGarrisoned() const;
    // The side's stance of the unit's team player is GARRISON, whatever the unit's own.
    bool SideGarrisoned() const;
    // Within 3 units of its own wall a shooter never kites: it would back into the wall.
    bool TooNearOwnWallToKite() const;

protected:
    // The launch angle of this shooter's next shot over `distance` at the target; able false
    // (and 0) when out of reach.
    virtual float ShotAngle(float distance, bool& able) = 0;
    // Aims at the target, leading it, and turns and draws: true when it drew this step.
    bool AimAndDraw(Archer& bow);
    // Not aiming: the aim is forgotten and the bow lowered.
    void LowerBow(Archer& bow);
    // The end of the step with nothing to shoot or chase: a unit that does not always attack
    // goes back to its post and there faces the target (or its front); one that does marches on
    // the enemy statue, or the enemy wall without one. `ux` is the unit's x at the step's start.
    void HoldPostElseMarch(float ux);
    // At the post: face the target, else the side's front; the unit has made its formation.
    void FaceFromPost(float ux);
    // Just before the unit runs back to its post.
    virtual void LeavingForPost() {}
};

}  // namespace ardenfall
