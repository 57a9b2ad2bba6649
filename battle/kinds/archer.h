#pragma once
// The archer kind (and the wall's castle archers).
#include "battle/core/match/unit_status.h"
#include "battle/core/units/bow_state.h"
#include "battle/core/units/unit.h"

namespace ardenfall {

// The bow's aim, draw and castle-archer flags are BowState's, which the battle rules reach
// through Bow().
class Archer : public Unit, public BowState {
public:
    Archer() { type = Type::ARCHER; prefabType = Type::ARCHER; }

    BowState* Bow() override { return this; }
    const BowState* Bow() const override { return this; }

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
