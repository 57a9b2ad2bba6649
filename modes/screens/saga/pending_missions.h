#pragma once
// A stand-in for the saga missions' controller and data, with only what the saga menu and its
// start panel ask of them, under the names the saga's own code gives them. It keeps its state in
// memory (nothing saved) and its clock can be set; the saga's controller replaces this file.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/render/vec2.h"
#include "progress/campaign_data.h"
#include "progress/loot_box_data.h"

namespace ardenfall {

struct MissionLevelDataCache {
    std::int32_t index = 0;
    std::string levelName;
    std::string title;
    std::string description;
    std::string objective;
    std::vector<LootBoxData::LootBoxItem> rewards;
    std::int32_t upgradePoints = 0;
    bool shouldUseNoktaris = false;
};

struct MissionLevelCompletionStatus {
    bool HasBeenCompleted = false;
    CampaignData::DIFFICULTY HighestDifficultyCompletedAt = CampaignData::DIFFICULTY::NORMAL;
};

class MissionsData {
public:
    std::int32_t numLevels = 400;
    std::vector<MissionLevelDataCache> Levels;
    // Seconds since 1970 of the first week's start (local calendar).
    std::int64_t startDate = 0;
    std::int64_t GetStartDate() const { return startDate; }
    // Fills the entry's details; false for an index outside the list.
    bool SetSagaLevelInfo(std::int32_t levelidx, const std::string& levelname);
    void Build();
};

class PendingMissionsController {
public:
    struct SessionState {
        std::int32_t CurrentLevel = -1;
        CampaignData::DIFFICULTY CurrentDifficulty = CampaignData::DIFFICULTY::NORMAL;
        std::int32_t CurWeeklevelIdx = 0;
        std::int32_t LvlJustUnlockedACrownAt = -1;
    };

    static PendingMissionsController& Instance();
    // Back to a fresh saga: 400 missions from the default start date, the device clock.
    static void ResetForTests();

    MissionsData missionsData;
    SessionState sessionState;
    // The saga clock, seconds since 1970 (local calendar); unset, the device clock.
    std::function<std::int64_t()> clock;
    std::map<std::int32_t, MissionLevelCompletionStatus> completions;  // by mission number
    std::set<std::int32_t> gemUnlocked;                                // by index
    std::int32_t gemCostToUnlockMission = 100;

    std::int64_t GetOfficialDateNow() const;
    void UpdateOfficialDate() {}
    // Re-reads the clock into sessionState.CurWeeklevelIdx.
    std::int32_t RefreshCurrentWeek();
    std::int64_t GetUnlockTime(std::int32_t levelidx) const;
    engine::Vec2 GetSagaMissionpos(std::int32_t levelidx) const;
    MissionLevelCompletionStatus GetMissionCompletion(std::int32_t level) const;
    bool LevelIdxIsUnlocked(std::int32_t levelidx);
    std::int32_t LevelLastCompletedWithAnUnlockedCrown() const;
    void SetHasShownUnlockCrownAnimation() { sessionState.LvlJustUnlockedACrownAt = -1; }
    void StartLevel(std::int32_t level, CampaignData::DIFFICULTY difficulty);
    CampaignData::DIFFICULTY GetCurrentDifficulty() const { return sessionState.CurrentDifficulty; }
    bool UnlockLevelWithGems(std::int32_t levelidx);
    std::int32_t GetNumLevelsHaveNotPlayedButCan();
    // What a saga win records (the battle's side of the saga does it for real).
    void WinMission(std::int32_t level, CampaignData::DIFFICULTY difficulty);
};

inline PendingMissionsController& Missions() { return PendingMissionsController::Instance(); }

}  // namespace ardenfall
