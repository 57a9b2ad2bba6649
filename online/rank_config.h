#pragma once
// The device's ladder configuration: the score from which skins count in matches and the
// best values of the match achievements.
#include <cstdint>
#include <map>

namespace ardenfall {

struct MatchAchievementReward {
    enum class AchievementType : std::int32_t {
        CAPTRUE_TOWER_TIME = 2,
        CONTROL_ROLE_KILL_NUM = 3,
        CONTROL_ROLE_KILL_REPEAT = 4,
    };
};

class RankConfig {
public:
    // Created on first use, with every achievement the battle raises at 0.
    static RankConfig& Instance();

    static constexpr std::int32_t UnLockSkinScore = 800;

    std::map<MatchAchievementReward::AchievementType, float> maxAchievement;

    // Back to the first-use state (between tests).
    static void Reset();

private:
    RankConfig();
};

}  // namespace ardenfall
