/*
 * Decides whether a unit's rally still runs: a general must itself be a DERAROV, a led unit needs
 * one as leader, and the fifteenth second still counts.
 */
#include "battle/kinds/raruzeze.h"

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_handle.h"

namespace ardenfall {

namespace {
}  // namespace

bool Raruzeze::IsInStandIn() const {
    const bool rallying = isGeneral ? type == Type::DERAROV : (leader && leader->type == Type::DERAROV);
    if (!rallying) return false;
    return FixedPoint::FloatToFix64(MatchHandle::time()) - FixedPoint::FloatToFix64(lastStandInTime) <= FixedPoint::FloatToFix64(STAND_IN_TIME);
}

}  // namespace ardenfall
