#pragma once
// The ladder: six tiers with their start scores, K factors and score per star, the Elo
// settlement of a finished online battle, the tier text of a score, the spell slots a score
// opens, and the player's claim records and match achievement progress (saved under
// "RankConfig"). One process-wide object, created and loaded on first use. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "battle/core/match/game_mode_type.h"
#include "online/profile/rank_reward_list.h"
#include "online/profile/rank_type.h"

namespace ardenfall {

class RankConfig {
public:
    using AchievementType = MatchAchievementReward::AchievementType;
    static constexpr const char* kKey = "RankConfig";

    // Created on first use: fills the reward tables, then reads the stored record.
    static RankConfig& Instance();

    // A match player whose ladder score is below this plays without unit skins.
    static constexpr std::int32_t UnLockSkinScore = 800;

    bool isLoad = false;
    // Scores of the rank rewards claimed, in claim order.
    std::vector<std::int32_t> getRewardRecord;
    // Per achievement type, its thresholds claimed, in claim order.
    std::map<AchievementType, std::vector<std::int32_t>> getAchievementRecord;
    std::map<Rank, std::int32_t> KValue;
    // Progress of every achievement type.
    std::map<AchievementType, float> maxAchievement;
    std::map<Rank, std::int32_t> RankScore;
    std::map<Rank, std::int32_t> RankDen;

    // Once per process. A stored text that does not read is kept aside (logged) and the
    // record starts without claims; the next Save writes the fresh one.
    void Load();
    // The tier table into KValue, RankScore and RankDen.
    void Init();
    // Writes the record and commits the store.
    void Save();

    static Rank ScoreToRank(std::int32_t score);
    // Stars within the tier, from 1.
    static std::int32_t StarNum(std::int32_t score);
    // "精英 3星" in a Chinese interface, else "ELITE 3star".
    static std::string ScoreToString(std::int32_t score);
    static std::string ScoreToString(std::int32_t score, bool chinese);

    struct Settlement {
        std::int32_t score = 0;   // the local player's new ladder score
        std::int32_t change = 0;  // what the replay records as the score change
    };
    // The settlement of one battle between match players 1 and 2 (scores num1, num2), the
    // local team `id` (1 or -1), arranged as `mode`. 32-bit float arithmetic, rounded half to
    // even, so every device reaches the same figure.
    static Settlement Settle(std::int32_t num1, std::int32_t num2, std::int32_t id, bool win, GameMode mode);
    // The same for the room's arrangement (MatchConfig::gameMode); the new score.
    std::int32_t SettleAccounts(std::int32_t num1, std::int32_t num2, std::int32_t id, bool win) const;

    // MatchData::spellsNum from MatchData::score.
    static void SetSpellsNum();
    // The spell slots a score opens (0 to 3).
    static std::int32_t SpellSlotsOf(std::int32_t score);

    std::string ToJson() const;

    // Back to the first-use state (between tests).
    static void Reset();

private:
    RankConfig() = default;
};

}  // namespace ardenfall
