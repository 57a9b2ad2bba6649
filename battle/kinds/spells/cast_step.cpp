#include "battle/kinds/spells/cast_step.h"

#include <memory>

#include "battle/core/match/match_manager.h"

namespace ardenfall {

void CastStep::Init(Team* side, std::int32_t player_, float positionx_) {
    Spell::Init(side, player_, positionx_);
    MatchManager& mm = MatchManager::instance();
    if (!mm.isOnMatch || queued_) return;
    queued_ = true;
    std::shared_ptr<bool> alive = lifeToken();
    mm.invokMatches.emplace_back(0, [this, alive] {
        if (*alive) RunCast();
    });
}

void CastStep::start() {
    Spell::start();
    if (!queued_) RunCast();
}

void CastStep::RunCast() {
    if (cast_) return;
    cast_ = true;
    Cast();
}

}  // namespace ardenfall
