/*
 * Adds a leap to the base fight: before each base step the AI predicts where a running unit will
 * be in one second and starts the jump attack if that meets the target. Update runs the base step
 * whether or not it leapt, and JumpAttack itself still checks cooldown and state.
 */
#include "battle/kinds/zazevovaro/zazevovaro_ai.h"

#include <cstdint>
#include <cstdlib>
#include <typeinfo>

#include "battle/core/units/unit.h"
#include "battle/core/units/unit_place.h"
#include "battle/kinds/zazevovaro/zazevovaro.h"

namespace ardenfall {

Zazevovaro* ZazevovaroAi::Sword() const {
    if (unit && typeid(*unit) == typeid(Zazevovaro)) return static_cast<Zazevovaro*>(unit);
    return dynamic_cast<Zazevovaro*>(unit);
}

bool ZazevovaroAi::ShouldJumpAttack() {
    if (!unit || !target || colInFormation > 1) return false;
    std::int32_t vx = 0;
    if (!VelocityX(unit, vx) || std::abs(vx) <= kLeapSpeed) return false;
    std::int64_t a = Q12(GetTargetAttackSpot().x);
    std::int32_t targetVx = 0;
    if (TargetVelocityX(target, targetVx)) a += std::int64_t{targetVx} * 8 / 10;
    // A unit that may not use its abilities never leaps.
    if (!unit->isAbleToUseAbilities) return false;
    // What remains is the miss distance. A unit at 0 running 3 units per second towards a standing
    // target's spot at 3 gets 12288 - 12288 = 0 and leaps.
    a -= std::int64_t{Q12(PlaceOf(unit).x)} + vx;
    return std::llabs(a) <= kLeapMiss && YDistance(*unit, *target) <= kLeapHeight;
}

void ZazevovaroAi::Update() {
    if (!GuardPasses()) return;
    if (ShouldJumpAttack()) {
        if (Zazevovaro* sword = Sword()) sword->JumpAttack();
    }
    UnitAi::Update();
}

}  // namespace ardenfall
