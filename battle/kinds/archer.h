#pragma once
// The archer kind (and the wall's castle archers).
#include "battle/core/match/unit_status.h"
#include "battle/core/units/unit.h"

namespace ardenfall {

class Archer : public Unit {
public:
    Archer() { type = Type::ARCHER; prefabType = Type::ARCHER; }

    float currentAim = 0.0f;  // degrees
    float targetAim = 0.0f;
    float drawPower = 0.0f;
    bool userControllerAim = false;
    bool hasReleased = false;
    bool isCastleArcher = false;
    bool isCastleArcherActivated = false;
    float castleArcherAttackDamage = 0.0f;
    float castleArcherUpgradePercentagePerLevel = 0.3f;
    float castleArcherRange = 20.0f;

    // A castle archer takes part in the match logic only while activated.
    bool IsMatchController() const override {
        if (isCastleArcher) return isCastleArcherActivated;
        return Unit::IsMatchController();
    }
    bool CanUseFrameMove() const override { return !isCastleArcher; }

    // Updates the drawn-back pose while the shot is held.
    virtual void UpdateDrawBack() {}

    // The animation pass: the draw first, so that its pose does not put the bow back to the
    // animation's angle.
    void PoseDrawAndAim(std::int32_t drawLayer) override {
        if (!hasReleased && unitStatus && unitStatus->GetState(drawLayer) == UnitStatus::ATTACK) UpdateDrawBack();
        PoseBowBone(currentAim);
    }
};

}  // namespace ardenfall
