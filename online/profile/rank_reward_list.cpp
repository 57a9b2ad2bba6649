/*
 * Builds two static lookup tables of claimable rewards, one keyed by ladder score and one grouped
 * by achievement type. Both stay empty until their Init has run, and both build their bundles
 * through RankRewardList::SetReward, so the rules for leaving a reward out are the same in each.
 */
#include "online/profile/rank_reward_list.h"

namespace ardenfall {

std::map<std::int32_t, RewardMap> RankRewardList::rewardLists;
std::vector<std::int32_t> RankRewardList::spellNum;
std::map<MatchAchievementReward::AchievementType, std::vector<MatchAchievementReward::AchievementReward>>
    MatchAchievementReward::rewardLists;

RewardMap RankRewardList::SetReward(std::int32_t Gems, std::int32_t upgradePoints, std::int32_t skin, std::int32_t role,
                                    std::int32_t spell, std::int32_t box) {
    // These two keys are present even at 0: the row for score 60 gives 15 gems and an explicit 0
    // upgrade points.
    RewardMap reward{{RankReward::GEM, Gems}, {RankReward::UPGRADE_POINT, upgradePoints}};
    if (skin > 0) reward[RankReward::SKIN] = skin;
    if (role > 0) reward[RankReward::ROLE] = role;
    if (spell > 0) reward[RankReward::SPELL] = spell;
    if (box > 0) reward[RankReward::LOOTBOX] = box;
    return reward;
}

std::optional<RewardMap> RankRewardList::GetRankRewardList(std::int32_t score) {
    // Only an exact score matches: 300 has a reward, 310 has none.
    auto it = rewardLists.find(score);
    if (it == rewardLists.end()) return std::nullopt;
    return it->second;
}

void RankRewardList::Init() {
    rewardLists.clear();
    spellNum.clear();
    struct Row {
        std::int32_t score, gems, points;
    };
    static constexpr Row kRows[] = {
        {60, 15, 0},    {120, 15, 1},   {180, 20, 0},   {240, 20, 1},   {300, 30, 2},   {400, 20, 1},
        {500, 20, 1},   {600, 30, 1},   {700, 30, 1},   {800, 40, 2},   {900, 20, 1},   {1000, 20, 2},
        {1100, 30, 1},  {1200, 30, 2},  {1300, 40, 2},  {1400, 20, 2},  {1500, 20, 2},  {1600, 30, 1},
        {1700, 30, 2},  {1800, 40, 2},  {1880, 40, 2},  {1960, 40, 2},  {2040, 60, 2},  {2120, 60, 2},
        {2200, 100, 2}, {2260, 50, 2},  {2320, 50, 2},  {2380, 100, 2}, {2440, 100, 2}, {2500, 200, 2},
    };
    // The -1 values keep skin, role, spell and box out of the map.
    for (const Row& r : kRows) rewardLists[r.score] = SetReward(r.gems, r.points, -1, -1, -1, -1);
    // Must stay ascending, because RankConfig::SpellSlotsOf stops at the first threshold above the
    // score.
    spellNum = {500, 800, 1800};
}

void MatchAchievementReward::SetReward(AchievementType type, std::int32_t num, std::int32_t Gems,
                                       std::int32_t upgradePoints, std::int32_t skin, std::int32_t role,
                                       std::int32_t spell, std::int32_t box) {
    // Appends without looking for an equal threshold, so the ascending order comes from the order
    // of the calls.
    rewardLists[type].push_back({num, RankRewardList::SetReward(Gems, upgradePoints, skin, role, spell, box)});
}

void MatchAchievementReward::Init() {
    // Needed because SetReward appends: without it a second Init would list every threshold twice.
    rewardLists.clear();
    const std::vector<std::int32_t> counts = {1, 2, 5, 10, 15, 20, 30, 40, 60, 80, 100};
    const std::pair<AchievementType, std::vector<std::int32_t>> table[] = {
        {AchievementType::FIGHT, counts},
        {AchievementType::WIN, counts},
        {AchievementType::CAPTRUE_TOWER_TIME, {30, 60, 120, 240, 480, 960}},
        {AchievementType::CONTROL_ROLE_KILL_NUM, counts},
        {AchievementType::CONTROL_ROLE_KILL_REPEAT, {1, 2, 3, 4, 5, 6, 8, 10, 12, 14, 16}},
    };
    // Every threshold of every type pays the same, 10 gems and 1 upgrade point.
    for (const auto& [type, thresholds] : table)
        for (std::int32_t num : thresholds) SetReward(type, num, 10, 1, -1, -1, -1, -1);
}

}  // namespace ardenfall
