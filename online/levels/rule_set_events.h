#pragma once
// The frame events of the rule sets that need a level kind or the structures: the barricade
// waves and the co-operative night's logic frame. The match loop runs them in every logic
// frame, right after its own events for gold rush and super death match.
#include <cstdint>

#include "battle/core/match/game_mode_type.h"

namespace ardenfall {

void RunRuleSetEvents(LevelMode mode, std::int32_t frameid);
// Hands RunRuleSetEvents to the match loop (MatchManager::modeEvents); idempotent.
void InstallRuleSetEvents();

}  // namespace ardenfall
