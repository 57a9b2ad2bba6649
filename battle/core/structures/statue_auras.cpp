#include "battle/core/structures/statue_auras.h"

#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "startup/cache/pools.h"

namespace ardenfall {

namespace {
// Calls hit(unit) for every enemy unit closer than range (1/4096) to the aura's object,
// in list order; the walk ends at an empty entry.
template <class Hit>
void ForEnemiesInRange(const engine::Component& aura, Team* team, std::int64_t range, Hit hit) {
    if (!team || !team->enemyTeam) return;
    const FixedPoint::VInt3 centre(aura.transform().position());
    // A unit's burn or slow may change the list (a death): walk a copy.
    const std::vector<Unit*> units = team->enemyTeam->units;
    for (Unit* unit : units) {
        if (!unit) break;
        const FixedPoint::VInt3 d = FixedPoint::VInt3(unit->Position()) - centre;
        if (d.magnitude() < range) hit(*unit);
    }
}
}  // namespace

void BurnDamageStatueRadius::Init(Team* team) {
    _team = team;
    invokeRepeating([this] { ApplyBurn(); }, 1.0f, 1.0f, "ApplyBurn");
}

void BurnDamageStatueRadius::ApplyBurn() {
    ForEnemiesInRange(*this, _team, kRange, [](Unit& u) { u.Burn(kBurn); });
}

void GlacialStatueRadius::Init(Team* team) {
    _team = team;
    invokeRepeating([this] { ApplySlow(); }, 1.0f, timeBetweenSlows, "ApplySlow");
}

void GlacialStatueRadius::ApplySlow() {
    if (engine::Object* effect = Pools::GetEffect("GlacialStatueSlow")) {
        const FixedPoint::VInt3 at(transform().position());
        effect->transform().setPosition(at.vec3());
    }
    ForEnemiesInRange(*this, _team, kRange, [](Unit& u) { u.Slow(true, 1.0f); });
}

}  // namespace ardenfall
