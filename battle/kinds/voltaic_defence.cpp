/*
 * Strikes enemies that come near a statue with lightning, resting between looks. Offline start()
 * launches a routine that repeats the look; in a match UpdateLogic compares frameTime with
 * nextLook_ instead. Both use FindTargetAndShoot, whose result selects the rest: a longer or
 * shorter one through RestAfter, or a permanent stop when there is no enemy team.
 */
#include "battle/kinds/voltaic_defence.h"

#include <cstdlib>

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/voltaic_charge.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/wait.h"

namespace ardenfall {

namespace {

bool OnMatch() { return MatchManager::instance().isOnMatch; }

std::int64_t Q12(float v) { return FixedPoint::FloatToFix64(v); }

}  // namespace

void VoltaicDefence::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<VoltaicDefence>("VoltaicDefence")
        .field("range", &VoltaicDefence::range)
        .field("timeBetweenShots", &VoltaicDefence::timeBetweenShots)
        .field("timeBetweenCheckForTarget", &VoltaicDefence::timeBetweenCheckForTarget)
        .field("damage", &VoltaicDefence::damage);
}

void VoltaicDefence::start() {
    // In a match the logic step finds the statue: a device without a window never starts objects.
    if (OnMatch()) return;
    statue_ = gameObject().getComponentInParent<Statue>(true);
    if (!statue_) return;  // not under a statue: nothing to defend
    _team = statue_->team;
    startRoutine(RepeatFindTargetAndShoot());
}

void VoltaicDefence::UpdateLogic(bool isInsertFrameAnimation) {
    if (isInsertFrameAnimation || stopped_ || !OnMatch()) return;
    const std::int32_t now = MatchManager::instance().frameTime;
    if (!matchArmed_) {
        // The statue is looked up once; if none is found, later steps return without looking
        // again.
        matchArmed_ = true;
        statue_ = gameObject().getComponentInParent<Statue>(true);
        if (statue_) _team = statue_->team;
        // The first look half a rest into the match.
        nextLook_ = RestAfter(false);
    }
    if (!statue_ || now < nextLook_) return;
    const std::optional<bool> struck = FindTargetAndShoot();
    if (!struck) {
        stopped_ = true;
        return;
    }
    nextLook_ = now + RestAfter(*struck);
}

std::int32_t VoltaicDefence::RestAfter(bool struck) const {
    return FixedPoint::FloatToQ12(struck ? timeBetweenShots : timeBetweenCheckForTarget);
}

std::optional<bool> VoltaicDefence::FindTargetAndShoot() {
    // Read again on every look, so a statue that changes its team is followed; a null team keeps
    // the last one known.
    if (statue_ && statue_->team) _team = statue_->team;
    Team* enemy = _team ? _team->enemyTeam : nullptr;
    if (!enemy) return std::nullopt;
    const std::int64_t x = Q12(transform().position().x);
    const std::int64_t reach = Q12(range);
    for (Unit* u : enemy->units) {
        // Only the horizontal distance counts and the limit is exclusive: with a range of 5, a
        // unit at exactly 20480 is not struck. The first match in list order is taken, not the
        // nearest.
        if (!u || std::llabs(Q12(u->Position().x) - x) >= reach) continue;
        if (OnMatch()) {
            VoltaicCharge::MatchSummonLightning(u, statue_, damage, JUMPS);
        } else {
            // Started as a routine of its own, so the loop below does not wait for the lightning
            // to end.
            startRoutine(VoltaicCharge::SummonLightning(u, statue_, damage, JUMPS));
        }
        return true;
    }
    return false;
}

engine::Routine VoltaicDefence::RepeatFindTargetAndShoot() {
    for (;;) {
        const std::optional<bool> struck = FindTargetAndShoot();
        if (!struck) {
            stopped_ = true;
            co_return;
        }
        // Going through the 1/4096 grid gives the offline rest the same rounding as the match: 1.5
        // s is 6144 and comes back as 1.5.
        engine::WaitSeconds rest{static_cast<float>(RestAfter(*struck)) / 4096.0f};
        co_await rest;
    }
}

}  // namespace ardenfall
