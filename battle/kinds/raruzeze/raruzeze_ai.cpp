/*
 * Steers the spear fighters by putting a few rules of their own ahead of the base AI step.
 * Update() first lets a unit in a DERAROV rally walk to its place in the block, which ends the
 * step, then tries the one granted throw, and then runs UnitAi::Update(). The state kept here is
 * the throw grant and the time enemy arrows were last seen.
 */
#include "battle/kinds/raruzeze/raruzeze_ai.h"

#include <typeinfo>

#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/wrap_int.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/raruzeze/raruzeze.h"

namespace ardenfall {

namespace wrap = FixedPoint::wrap;

RaruzezeAi::RaruzezeAi(Unit* unit) : MeleeAi(unit) {}

std::unique_ptr<Ai> RaruzezeAi::Make(Unit& unit) {
    auto* spear = dynamic_cast<Raruzeze*>(&unit);
    return spear ? std::make_unique<RaruzezeAi>(spear) : nullptr;
}

Raruzeze* RaruzezeAi::AsRaruzeze() const {
    if (unit && typeid(*unit) == typeid(Raruzeze)) return static_cast<Raruzeze*>(unit);
    return dynamic_cast<Raruzeze*>(unit);
}

bool RaruzezeAi::TargetInThrowBand() const { return TargetInBand(target, THROW_MIN_X, THROW_MAX_X, THROW_MAX_DY); }

bool RaruzezeAi::Attack() {
    Raruzeze* r = AsRaruzeze();
    // The number is drawn for spear fighters only, and the result is true even when HeadButt()
    // starts nothing.
    if (r && MatchHandle::Range(0.0f, 1.0f) < HEAD_BUTT_CHANCE) {
        r->HeadButt();
        return true;
    }
    return UnitAi::Attack();
}

bool RaruzezeAi::AlwaysAttacks() {
    const Raruzeze* r = AsRaruzeze();
    if (r && r->IsInStandIn()) return false;
    return UnitAi::AlwaysAttacks();
}

bool RaruzezeAi::ShouldRunToTarget() {
    const Raruzeze* r = AsRaruzeze();
    if (r && r->IsInStandIn()) return false;
    return UnitAi::ShouldRunToTarget();
}

bool RaruzezeAi::IsAnyArrowThreat() {
    const Team* enemy = EnemySide();
    const float now = MatchHandle::time();
    if (enemy && enemy->numActiveArrows > 0) _lastArrowThreatTime = now;
    // With the starting value of -30, a battle at time 0 gives exactly 122880, which the strict
    // comparison rejects, so no threat is reported before the first arrow.
    return FixedPoint::FloatToFix64(now) - FixedPoint::FloatToFix64(_lastArrowThreatTime) < ARROW_THREAT_WINDOW;
}

void RaruzezeAi::UpdateBlock() {
    Raruzeze* r = AsRaruzeze();
    if (!r) return;
    // In a rally the shield goes up without any threat check, except on a DERAROV still playing
    // its rally.
    if (r->IsInStandIn()) {
        if (!r->IsInDerarovStandIn()) r->Block();
        return;
    }
    if (r->IsRunning()) {
        if (!target) return;
        const Unit::Type t = target->type;
        if (t == Unit::Type::ARCHER || t == Unit::Type::GIANT || t == Unit::Type::GIANT_BOSS) return;
    }
    // Unlike the base rule, no wait after the last attack.
    if (IsAnyArrowThreat() && IsUnderThreat() && !NeedsToRunAway()) r->Block();
}

// Only column 0 acts on a target here: soldiers throw, a general blocks. A throw also uses up
// canThrowASpear, so Update() does not try a second one in the same step.
bool RaruzezeAi::HoldStandIn(Raruzeze& r) {
    UpdateTarget();
    if (target && TargetInThrowBand() && r.standinCol == 0) {
        if (r.isGeneral) {
            if (!r.IsInDerarovStandIn()) UpdateBlock();
        } else if (r.ThrowSpear()) {
            canThrowASpear = false;
        }
    }
    const std::int32_t dir = r.team ? r.team->direction : 1;
    if (r.isGeneral) {
        const std::int32_t middle = (BattlefieldPresenter::top + BattlefieldPresenter::bot) / 2;
        SetWaypoint(FixedPoint::Q12ToFloat(r.StandInPoint.x), FixedPoint::Q12ToFloat(middle));
    } else {
        // 1.5 units ahead of the rally point, half a unit back per column, a sixteenth per place.
        const std::int32_t ahead = 6144 - 2048 * r.standinCol - 256 * r.indexInCol;
        // Column 1, place 2 gives 6144 - 2048 - 512 = 3584, or 0.875 units ahead along the side's
        // direction. Soldiers keep their own height, while the general takes the middle of the
        // field.
        SetWaypoint(FixedPoint::Q12ToFloat(wrap::Add(r.StandInPoint.x, wrap::Mul(ahead, dir))), waypointY);
    }
    if (!AtWaypoint()) {
        RunToPosition({waypointX, waypointY}, false, true, true);
        return true;
    }
    return false;
}

void RaruzezeAi::Update() {
    if (!GuardPasses()) return;
    Raruzeze* r = AsRaruzeze();
    if (!r) {
        UnitAi::Update();
        return;
    }
    const bool ledByDerarov = r->type == Unit::Type::DERAROV ||
                              (!r->isGeneral && r->leader && r->leader->type == Unit::Type::DERAROV);
    if (r->IsInStandIn() && ledByDerarov && HoldStandIn(*r)) return;

    // ThrowSpear() stands last because it starts the throw; the grant stays until one succeeds.
    if (canThrowASpear && target && FacesTarget(target) && TargetInThrowBand() && r->ThrowSpear())
        canThrowASpear = false;
    UnitAi::Update();
}

}  // namespace ardenfall
