#include "battle/control/watch_focus.h"

#include <cmath>

#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace ardenfall {
namespace {

struct Front {
    const Unit* unit = nullptr;
    float x = 0.0f;
};

// The side's unit furthest toward the other side among those `take` accepts.
template <class Take>
Front FrontOf(const Team& side, Take take) {
    Front front;
    for (const Unit* u : side.units) {
        if (!u || u->IsDead() || u == side.statue || !take(*u)) continue;
        const float x = u->transform().position().x;
        if (!front.unit || x * static_cast<float>(side.direction) > front.x * static_cast<float>(side.direction))
            front = {u, x};
    }
    return front;
}

// How far the side's front has marched out from its own statue (its castle without one).
float Advance(const Team& side, const Front& front) {
    const float home = side.statue   ? side.statue->transform().position().x
                       : side.castle ? side.castle->transform().position().x
                                     : 0.0f;
    return (front.x - home) * static_cast<float>(side.direction);
}

}  // namespace

std::optional<float> WatchFocus(const Team& friendly, const Team& enemy, float screenWidth, float viewX) {
    // The front of the side that leads, or the one nearer the view while neither does.
    const auto leader = [&](const Front& a, const Front& b) {
        const float lead = Advance(friendly, a) - Advance(enemy, b);
        if (std::fabs(lead) <= kLead) return std::fabs(a.x - viewX) <= std::fabs(b.x - viewX) ? a.x : b.x;
        return lead > 0.0f ? a.x : b.x;
    };
    const auto fighter = [](const Unit& u) { return u.IsMilitaryUnit(); };
    const Front a = FrontOf(friendly, fighter);
    const Front b = FrontOf(enemy, fighter);
    if (a.unit && b.unit) {
        if (std::fabs(a.x - b.x) <= screenWidth) return (a.x + b.x) / 2.0f;
        return leader(a, b);
    }
    if (a.unit) return a.x;
    if (b.unit) return b.x;
    const auto any = [](const Unit&) { return true; };
    const Front ma = FrontOf(friendly, any);
    const Front mb = FrontOf(enemy, any);
    if (ma.unit && mb.unit) return leader(ma, mb);
    if (ma.unit) return ma.x;
    if (mb.unit) return mb.x;
    return std::nullopt;
}

}  // namespace ardenfall
