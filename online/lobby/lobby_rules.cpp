/*
 * Computes what the lobby displays from counts, scores and unit lists, and leaves the drawing to
 * the caller. The score functions lean on RankConfig: ScoreBarOf splits a score into full stars
 * and a remainder, and StepScore uses that split to tell what one point of movement changes. A
 * caller repeats StepScore with the returned score until it reaches the ladder score. PlaceCards
 * goes over its list twice, because centring a row needs its size first.
 */
#include "online/lobby/lobby_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "online/profile/rank_config.h"

namespace ardenfall::lobby {

std::string WinPercentText(std::int32_t fights, std::int32_t wins) {
    // Integer hundredths, so 2 of 3 reads 66.66% on every device, as the counters divide.
    const std::int64_t hundredths = fights > 0 ? static_cast<std::int64_t>(wins) * 10000 / fights : 0;
    char text[32];
    // The remainder is padded to two digits: 1 win in 99 fights gives 101 hundredths and reads
    // 1.01%, not 1.1%.
    std::snprintf(text, sizeof text, "%lld.%02lld%%", static_cast<long long>(hundredths / 100),
                  static_cast<long long>(hundredths % 100));
    return text;
}

namespace {
std::string WithSeconds(const char* lead, float seconds) {
    // The cast cuts the fraction off; zero, negative and NaN times fail the comparison and read 0.
    const long whole = seconds > 0.0f ? static_cast<long>(seconds) : 0;
    return std::string(lead) + std::to_string(whole) + "s";
}

std::int32_t RankStart(Rank rank) {
    const auto& table = RankConfig::Instance().RankScore;
    const auto at = table.find(rank);
    return at == table.end() ? 0 : at->second;
}

std::int32_t RankDen(Rank rank) {
    const auto& table = RankConfig::Instance().RankDen;
    const auto at = table.find(rank);
    // A table without the rank must not divide by zero.
    return at == table.end() || at->second <= 0 ? 1 : at->second;
}
}  // namespace

std::string MatchingText(float seconds) { return WithSeconds("正在匹配中....", seconds); }
std::string InitingText(float seconds) { return WithSeconds("正在初始化中....", seconds); }

RankBadge BadgeOf(std::int32_t score) {
    const auto rank = static_cast<std::int32_t>(RankConfig::ScoreToRank(score));
    // A rank outside 1 to 5 falls back to image 0, while the stars are still those of the score.
    return {rank >= 1 && rank <= 5 ? rank : 0, RankConfig::StarNum(score)};
}

ScoreBar ScoreBarOf(std::int32_t score) {
    const Rank rank = RankConfig::ScoreToRank(score);
    const std::int32_t start = RankStart(rank);
    const std::int32_t den = RankDen(rank);
    // For a rank that starts at 100 with a den of 20, a score of 147 gives k = 2 and a remainder
    // of 7: the text is "7/20" and the bar is filled to 0.35.
    const std::int32_t k = (score - start) / den;
    const std::int32_t numerator = score - start - k * den;
    return {static_cast<float>(numerator) / static_cast<float>(den),
            std::to_string(numerator) + "/" + std::to_string(den), k};
}

ScoreStep StepScore(std::int32_t shown, std::int32_t ladder) {
    ScoreStep step;
    step.shown = shown;
    if (shown == ladder) return step;
    const Rank oldRank = RankConfig::ScoreToRank(shown);
    const std::int32_t oldStars = RankConfig::StarNum(shown);
    const std::int32_t s = shown + (ladder > shown ? 1 : -1);
    step.shown = s;
    // Across a rank border the star numbers belong to different ranks and cannot be compared, so
    // the whole badge is redrawn and no single star is reported.
    if (RankConfig::ScoreToRank(s) != oldRank) {
        step.redrawBadge = true;
        return step;
    }
    // Star indices count from 0, so k + 1 is compared with the old number of stars. Rising with 2
    // stars lit to k = 2 lights index 2; falling with 3 lit to k = 1 puts out index 2. When both
    // numbers agree, no star changes.
    const std::int32_t k = ScoreBarOf(s).star;
    if (k + 1 > oldStars) step.showStar = k;
    if (k + 1 < oldStars) step.hideStar = k + 1;
    return step;
}

StatueChoice ChooseStatue(const std::vector<std::int32_t>& kinds, std::int32_t current, std::int32_t step,
                          bool backShown, bool forwardShown) {
    StatueChoice choice{0, backShown, forwardShown};
    if (kinds.empty()) return choice;
    const auto found = std::find(kinds.begin(), kinds.end(), current);
    // A kind that is not in the list counts as the first entry. The position is 64 bits wide, so
    // adding any step cannot overflow before the clamp.
    const std::int64_t p = found == kinds.end() ? 0 : found - kinds.begin();
    const std::int64_t last = static_cast<std::int64_t>(kinds.size()) - 1;
    choice.position = static_cast<std::size_t>(std::clamp<std::int64_t>(p + step, 0, last));
    // At an end only the arrow pointing outward is hidden, and the other keeps the state passed
    // in. A list of one entry is both ends at once and hides both.
    if (choice.position == 0) choice.backShown = false;
    if (static_cast<std::int64_t>(choice.position) == last) choice.forwardShown = false;
    if (choice.position != 0 && static_cast<std::int64_t>(choice.position) != last)
        choice.backShown = choice.forwardShown = true;
    return choice;
}

bool IsBigKind(UnitType kind) {
    switch (kind) {
        case UnitType::GIANT:
        case UnitType::GIANT_BOSS:
        case UnitType::GIANT_LEADER:
        case UnitType::ZOMBIE_TANK_LEADER:
        case UnitType::ZOMBIE_TUL_GIANT:
        case UnitType::ZOMBIE_STONE_GIANT: return true;
        default: return false;
    }
}

std::vector<CardPlace> PlaceCards(const std::vector<UnitType>& kinds) {
    std::int32_t big = 0, small = 0;
    for (UnitType k : kinds) {
        if (k == UnitType::NONE) continue;
        if (IsBigKind(k)) ++big;
        // The fire storm stands in the back row but is left out of its centring.
        else if (k != UnitType::ELEMENT_FIRE_STORM) ++small;
    }
    // The middle index of the front row: 1 for three cards, 1.5 for four, where the centre falls
    // between two cards.
    const float c = static_cast<float>(small - 1) * 0.5f;
    std::vector<CardPlace> places;
    std::int32_t back = 0, front = 0;
    for (UnitType k : kinds) {
        if (k == UnitType::NONE) continue;
        CardPlace place;
        place.kind = k;
        if (IsBigKind(k) || k == UnitType::ELEMENT_FIRE_STORM) {
            place.backRow = true;
            // Two big cards stand at x 0 and 100, evenly around 50. A fire storm still uses up a
            // slot here: listed after a single big card at 50, it stands at 150.
            place.x = (static_cast<float>(back) - static_cast<float>(big - 1) * 0.5f) * 100.0f + 50.0f;
            place.y = 40.0f;
            place.scaleX = k == UnitType::ELEMENT_FIRE_STORM ? -0.8f : 0.8f;
            place.sibling = 0;
            ++back;
        } else {
            const float i = static_cast<float>(front);
            // Cards left of the centre are mirrored; the middle card and those to its right are
            // not.
            const float h = c > i ? -1.0f : 1.0f;
            // The front row forms a V around x 50: three cards stand at x -5, 50 and 105 with y
            // -20, -50 and -20.
            place.x = (i - c) * 55.0f + 50.0f;
            place.y = 30.0f * std::fabs(i - c) - 50.0f;
            place.scaleX = 0.8f * h;
            // The number grows toward the centre: three cards get 0, 1 and 0. Added to it are the
            // back-row cards placed so far, so the list order of the two rows matters here.
            place.sibling = static_cast<std::int32_t>(std::floor(c - std::fabs(c - i))) + back;
            ++front;
        }
        places.push_back(place);
    }
    return places;
}

const std::vector<UnitType>& ClassicUnits() {
    // Built once at the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<UnitType> units{UnitType::MINER,    UnitType::ZAZEVOVARO, UnitType::ARCHER,
                                             UnitType::RARUZEZE, UnitType::DORURURU,   UnitType::GIANT};
    return units;
}

}  // namespace ardenfall::lobby
