#pragma once
// The lobby's rules that decide what a player reads, apart from the widgets that show them:
// the statistics texts, the waiting texts, one step of the score bar, the statue choice and
// the cards' places. Pure functions, so each rule is tested by a table.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/core/units/unit_type.h"

namespace ardenfall::lobby {

// Wins as a percentage of fights with two decimals and "%"; "0.00%" before any fight.
std::string WinPercentText(std::int32_t fights, std::int32_t wins);

// "正在匹配中...." + whole seconds + "s" (3.7 s reads 3).
std::string MatchingText(float seconds);
std::string InitingText(float seconds);
inline constexpr const char* kFoundText = "匹配成功,正在加载游戏....";
inline constexpr const char* kNoAnswerTip = "对方长时间无响应,退出匹配";
inline constexpr const char* kOtherCancelledTip = "对方取消了匹配";
inline constexpr const char* kMatchFailedTip = "匹配失败,请重新匹配";
// Seconds a found room may make no progress before the wait ends.
inline constexpr float kNoProgressSeconds = 12.0f;
// Seconds a cancelled matchmaking's room is kept before it is left.
inline constexpr float kCancelRoomSeconds = 6.0f;

// The rank badge for a score: the rank image shown (0 to 5) and the stars lit.
struct RankBadge {
    std::int32_t rank = 0;
    std::int32_t stars = 0;
    bool operator==(const RankBadge&) const = default;
};
RankBadge BadgeOf(std::int32_t score);

// The score bar for a displayed score: the part filled and its "numerator/den" text.
struct ScoreBar {
    float fill = 0.0f;
    std::string text;
    std::int32_t star = 0;  // k: full stars below the score within its rank
};
ScoreBar ScoreBarOf(std::int32_t score);

// One frame of the score animation: the displayed score moves one point toward the ladder
// score. What the badge must do for the move.
struct ScoreStep {
    std::int32_t shown = 0;      // the new displayed score
    bool redrawBadge = false;    // the rank changed
    std::int32_t showStar = -1;  // a star to light (its index), -1 for none
    std::int32_t hideStar = -1;  // a star to put out, -1 for none
};
ScoreStep StepScore(std::int32_t shown, std::int32_t ladder);

// The statue choice: the position shown after `step` from the team's kind in `kinds`, and
// which arrows show (an arrow keeps its state where the rule leaves it alone).
struct StatueChoice {
    std::size_t position = 0;
    bool backShown = true;
    bool forwardShown = true;
};
StatueChoice ChooseStatue(const std::vector<std::int32_t>& kinds, std::int32_t current, std::int32_t step,
                          bool backShown, bool forwardShown);

// Where a team card goes: in the back row (the big kinds) or the front row, its local
// position, its scale (x negated for a mirrored card) and its place among its siblings.
struct CardPlace {
    UnitType kind = UnitType::NONE;
    bool backRow = false;
    float x = 0.0f, y = 0.0f;
    float scaleX = 0.8f, scaleY = 0.8f;
    std::int32_t sibling = 0;  // front row only; the back row goes first
};
bool IsBigKind(UnitType kind);
// The cards of a team's list (NONE entries make none), in list order.
std::vector<CardPlace> PlaceCards(const std::vector<UnitType>& kinds);
// The list a classic team shows.
const std::vector<UnitType>& ClassicUnits();

}  // namespace ardenfall::lobby
