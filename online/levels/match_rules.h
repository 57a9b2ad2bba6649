#pragma once
// The rule set a room's owner chooses for a match from its own fight count n: the tower
// rules and the normal rules in turn (the developer channel always plays the tower), map
// n mod 3, and for the normal rules a time controller, a gold gift to both sides and a
// period without attacks, drawn from fixed tables by n.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "battle/core/match/game_mode_type.h"

namespace ardenfall {

struct MatchRules {
    LevelMode levelMode = LevelMode::TOWER;
    std::int32_t map = 0;
    bool shouldOpenTimeController = false;
    std::int32_t timeControllerGold = 0;
    std::int32_t timeControllerTime = 0;  // seconds
    bool operator==(const MatchRules&) const = default;
};

// The time controller's periods and the weights they are drawn with.
inline constexpr std::array<std::int32_t, 9> kTimeControllerWeights{2, 3, 4, 6, 8, 4, 3, 2, 1};
inline constexpr std::array<std::int32_t, 9> kTimeControllerTimes{60, 75, 90, 105, 120, 135, 150, 165, 180};
// The gold gifts: 1000 to 7000 in steps of 500.
inline constexpr std::int32_t TimeControllerGold(std::int32_t index) { return 1000 + 500 * index; }

MatchRules ChooseMatchRules(std::int32_t fightTimes, bool developerChannel);
// The rules of a given rule set for fight count n: its map and, for the normal rules, the
// time controller of n (a loop-back match played on a chosen level).
MatchRules MatchRulesFor(LevelMode mode, std::int32_t fightTimes);
// The room properties text of a rule set ({"map":…,"levelMode":…,…}, keys in that order).
std::string MatchRulesText(const MatchRules& rules);
// Rules read back from another device: none unless every value is one the owner could have
// chosen (a map past the three backgrounds or an unknown rule set must not reach the level).
std::optional<MatchRules> ReadMatchRules(const std::string& text);

}  // namespace ardenfall
