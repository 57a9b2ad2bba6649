#include "battle/kinds/voltaic_defence.h"

#include <cstdlib>

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/voltaic_charge.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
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
    statue_ = gameObject().getComponentInParent<Statue>(true);
    if (!statue_) return;  // not under a statue: nothing to defend
    _team = statue_->team;
    if (OnMatch()) {
        // The first look half a rest into the match, whenever this object started.
        nextLook_ = RestAfter(false);
        ArmMatchLook();
    } else {
        startRoutine(RepeatFindTargetAndShoot());
    }
}

void VoltaicDefence::update() {
    // A match that starts (again) drops every queued action: queue the look once more, at
    // the match time it was due.
    if (OnMatch() && statue_ && !stopped_ && matchLook_ && matchLook_.use_count() == 1) ArmMatchLook();
}

std::int32_t VoltaicDefence::RestAfter(bool struck) const {
    return FixedPoint::FloatToQ12(struck ? timeBetweenShots : timeBetweenCheckForTarget);
}

std::optional<bool> VoltaicDefence::FindTargetAndShoot() {
    if (statue_ && statue_->team) _team = statue_->team;
    Team* enemy = _team ? _team->enemyTeam : nullptr;
    if (!enemy) return std::nullopt;
    const std::int64_t x = Q12(transform().position().x);
    const std::int64_t reach = Q12(range);
    for (Unit* u : enemy->units) {
        if (!u || std::llabs(Q12(u->Position().x) - x) >= reach) continue;
        if (OnMatch()) {
            VoltaicCharge::MatchSummonLightning(u, statue_, damage, JUMPS);
        } else {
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
        engine::WaitSeconds rest{static_cast<float>(RestAfter(*struck)) / 4096.0f};
        co_await rest;
    }
}

void VoltaicDefence::ArmMatchLook() {
    auto& match = MatchManager::instance();
    matchLook_ = std::make_shared<int>(0);
    const std::int32_t delay = nextLook_ > match.frameTime ? nextLook_ - match.frameTime : 0;
    engine::Ref<VoltaicDefence> self(this);
    match.AddInvok(delay, [self, ticket = matchLook_] {
        VoltaicDefence* d = self.get();
        if (!d || d->matchLook_ != ticket) return;
        const std::optional<bool> struck = d->FindTargetAndShoot();
        if (!struck) {
            d->stopped_ = true;
            d->matchLook_.reset();
            return;
        }
        d->nextLook_ = MatchManager::instance().frameTime + d->RestAfter(*struck);
        d->ArmMatchLook();
    });
}

}  // namespace ardenfall
