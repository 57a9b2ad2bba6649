#pragma once
// The fixed tables of what the online lobby lets a player claim: one rank reward per ladder
// score reached, and one reward per threshold of each match achievement counter. Filled by
// RankConfig::Instance() before the claim records are read.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "online/profile/rank_type.h"

namespace ardenfall {

using RewardMap = std::map<RankReward, std::int32_t>;

class RankRewardList {
public:
    // Ladder score -> its reward, in ascending score order.
    static std::map<std::int32_t, RewardMap> rewardLists;
    // The scores that open spell slots, in the order they are counted.
    static std::vector<std::int32_t> spellNum;

    // GEM and UPGRADE_POINT always; the others only when above 0.
    static RewardMap SetReward(std::int32_t Gems, std::int32_t upgradePoints, std::int32_t skin, std::int32_t role,
                               std::int32_t spell, std::int32_t box);
    // The reward of exactly that score.
    static std::optional<RewardMap> GetRankRewardList(std::int32_t score);
    static void Init();
};

class MatchAchievementReward {
public:
    enum class AchievementType : std::int32_t {
        FIGHT = 0,
        WIN = 1,
        CAPTRUE_TOWER_TIME = 2,
        CONTROL_ROLE_KILL_NUM = 3,
        CONTROL_ROLE_KILL_REPEAT = 4,
    };
    static constexpr std::int32_t kTypeCount = 5;
    static constexpr AchievementType kTypes[kTypeCount] = {
        AchievementType::FIGHT, AchievementType::WIN, AchievementType::CAPTRUE_TOWER_TIME,
        AchievementType::CONTROL_ROLE_KILL_NUM, AchievementType::CONTROL_ROLE_KILL_REPEAT};
    static std::optional<AchievementType> TypeFromInt(std::int64_t value) {
        if (value < 0 || value >= kTypeCount) return std::nullopt;
        return static_cast<AchievementType>(value);
    }

    struct AchievementReward {
        std::int32_t num = 0;  // the progress threshold
        RewardMap reward;
    };

    // Per type, its thresholds ascending.
    static std::map<AchievementType, std::vector<AchievementReward>> rewardLists;

    static void SetReward(AchievementType type, std::int32_t num, std::int32_t Gems, std::int32_t upgradePoints,
                          std::int32_t skin, std::int32_t role, std::int32_t spell, std::int32_t box);
    static void Init();
};

}  // namespace ardenfall
