#pragma once
// The mounted raider: strikes from the saddle while the horse keeps running. The blow plays
// on the upper-body track (2) over the legs' run or stand on track 0, reaches up to three
// enemies at once (the nearest at full damage, the next two at half) and one barricade.
// A rider is never stunned and only a freeze stops its horse.
//
// Offline the kind runs on engine frames with the figure's tracks; in a match on the match
// loop, the blow timed by the unit status of layer 2, every rule on the 1/4096 grid.
#include <cstdint>
#include <vector>

#include "battle/core/units/unit.h"

namespace ardenfall {

class Ripprider : public Unit {
public:
    Ripprider() {
        type = Type::RIPPRIDER;
        prefabType = Type::RIPPRIDER;
    }

    // The upper body carries the blow, so the legs keep their own track.
    static constexpr int ATTACK_TRACK = 2;
    // The blow's state lasts 85 % of its animation and lands at 7/12 of it.
    static constexpr std::int32_t ATTACK_STATE_PERCENT = 85;

    static void registerComponents();

    void UpdateLogic() override;
    void RunUpdate() override;
    void DirectionFacingUpdate() override;
    bool CanAttack() const override;
    void Attack() override;
    // One blow on everything in reach; returns none (nothing asks for a single target).
    Unit* HitWithDamage(float damage, DamageType damageType) override;
    bool IsAttacking(bool checkIfCloseToFinishing) const override;
    bool CanRun() const override;
    void Stun(float t, bool shouldFall) override {}

    // The enemies one blow strikes, nearest first; at most three take damage.
    std::vector<Unit*> UnitsInReach() const;
    // The barricade one blow strikes; null when none is in reach ahead.
    Unit* BarricadeInReach() const;
    // Reach of a blow in 1/4096 units (the second line's when standing in column 1).
    std::int32_t Reach() const;

private:
    // The rider is the selected unit of its own team player.
    bool IsSelectedOfItsSide() const;
};

}  // namespace ardenfall
