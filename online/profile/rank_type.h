#pragma once
// Ladder tiers and the kinds of claimable rewards and match achievements. The numbers are
// stored in "RankConfig" and in reward tables: never renumber.
#include <cstdint>
#include <string_view>

namespace ardenfall {

enum class Rank : std::int32_t {
    BRONZE = 0,
    SILVER = 1,
    ELITE = 2,
    MASTER = 3,
    KING = 4,
    LEGEND = 5,
};
inline constexpr std::int32_t kRankCount = 6;

constexpr std::string_view to_string(Rank rank) {
    constexpr std::string_view names[kRankCount] = {"BRONZE", "SILVER", "ELITE", "MASTER", "KING", "LEGEND"};
    const auto i = static_cast<std::int32_t>(rank);
    return i >= 0 && i < kRankCount ? names[i] : std::string_view();
}

// Keys of a reward map.
enum class RankReward : std::int32_t {
    GEM = 0,
    UPGRADE_POINT = 1,
    SKIN = 2,
    ROLE = 3,
    SPELL = 4,
    LOOTBOX = 5,
};

}  // namespace ardenfall
