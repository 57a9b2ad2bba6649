#include "battle/kinds/raruzeze.h"

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_handle.h"

namespace ardenfall {

namespace {
std::int64_t Fix64(float v) { return FixedPoint::FloatToFix64(v); }
}  // namespace

bool Raruzeze::IsInStandIn() const {
    const bool rallying = isGeneral ? type == Type::DERAROV : (leader && leader->type == Type::DERAROV);
    if (!rallying) return false;
    return Fix64(MatchHandle::time()) - Fix64(lastStandInTime) <= Fix64(STAND_IN_TIME);
}

}  // namespace ardenfall
