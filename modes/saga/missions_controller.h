#pragma once
// The keeper of the saga: two new levels every week from the data's start date, this and
// last week's playable, older ones opened with gems or the infinity pack, replays at a
// higher difficulty for more stars. It answers the saga screens (which level is open,
// done, where it lies on the map), keeps "sagaSaveData" and tells the battle what a won
// level pays. One per process; main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/date_time.h"
#include "engine/core/fwd.h"
#include "engine/render/vec2.h"
#include "modes/saga/missions_data.h"

namespace ardenfall {

class MissionsController {
public:
    struct MissionLevelCompletionStatus {
        bool HasBeenCompleted = false;
        Difficulty HighestDifficultyCompletedAt = Difficulty::NORMAL;
    };
    struct LevelCompletedReturnData {
        bool ShouldGiveLevelReward = false;
        std::int32_t NumStarsToGive = 0;
    };

    static constexpr std::int32_t kMapPositions = 400;

    // Made on first use over the stored record, with a new session.
    static MissionsController& Instance();
    // Forgets the controller (tests, a new start): the next Instance reads the store again.
    static void Reset();

    // The saga's present time source; unset, the local clock. Tests inject a calendar.
    static inline std::function<engine::DateTime()> clock;
    // Whether the network is usable (the official date then follows the clock); unset, no.
    static inline std::function<bool()> networkUsable;
    // Where templates come from ("levels/saga/3", the data asset); unset, the asset loader.
    static inline std::function<std::shared_ptr<const engine::Template>(const std::string& address)> templateSource;

    // Loads the data asset once (later calls return at once); false when it is missing.
    bool Init();
    // Takes a data asset and refreshes the session.
    void initData(std::shared_ptr<MissionsData> data);
    bool IsLoadEnd() const;
    MissionsData* missionsData() const { return missionsData_.get(); }
    MissionsSessionState& SessionState() { return sessionState_; }
    SagaSaveData& saveData() { return saveData_; }

    // --- the calendar
    engine::DateTime GetOfficialDateNow() const;
    // start + ((levelidx / 2) × 7 + 0.7) days.
    engine::DateTime GetUnlockTime(std::int32_t levelidx) const;
    // The current week's first index; 0 before the first levels open, numLevels + 1 past
    // the last week.
    std::int32_t GetUnlcokMinLevelidx() const;
    // Takes the week of the present time into the session (the map's open levels follow it).
    void RefreshWeek();
    bool IsExpired();
    std::int32_t GetNumLevelsHaveNotPlayedButCan();
    bool LevelIdxIsUnlocked(std::int32_t levelidx) const;
    void UpdateOfficialDate(const std::string&) {}
    // The map position of a level (index clamped to the last level).
    engine::Vec2 GetSagaMissionpos(std::int32_t levelidx) const;
    static const std::array<engine::Vec2, kMapPositions>& SaguMissionPos();

    // The Friday (English "6 August 2021") of the week of now + multdays, Sunday
    // counting to the week before.
    static std::string GetWeeklyBegindate(const engine::DateTime& now, std::int32_t multdays);
    static std::string DefaultBeginstr() { return "6 August 2021"; }
    // The play menu's lock: open past the campaign level the saga's unlock asks for, or
    // with the infinity pack.
    static bool IsLocked();

    // --- the session and the record
    void StartLevel(std::int32_t levelNumber, Difficulty difficulty);
    std::int32_t GetCurrentLevel() const;
    Difficulty GetCurrentDifficulty() const;
    std::int32_t LevelLastCompletedWithAnUnlockedCrown() const { return sessionState_.LvlJustUnlockedACrownAt; }
    void SetHasShownUnlockCrownAnimation() { sessionState_.LvlJustUnlockedACrownAt = -1; }
    MissionLevelCompletionStatus GetMissionCompletion(std::int32_t levelNumber) const;
    // Records the session's level as won at its difficulty and saves. The reward is due
    // for a first clear or a higher difficulty than the best, never for a lower replay.
    LevelCompletedReturnData LevelCompleted();
    static std::int32_t CalculateNumberOfStarsToGive(Difficulty difficulty, std::int32_t difficultyBefore);
    bool GetMissionGiftGiven() const;
    // Records the start gift; with `stageOnly` the caller's commit saves it (it gives the
    // items in the same commit).
    void SetMissionGiftGiven(bool stageOnly = false);
    bool IsLevelUnlockedWithGems(std::int32_t levelidx) const;
    // Spends the price and records the unlock in one commit; false, nothing changed, when
    // the gems do not suffice or the save fails.
    bool UnlockLevelWithGems(std::int32_t levelidx);
    static std::int32_t gemCostToUnlockMission();
    std::int32_t GetFinishedLevelnum() const { return saveData_.GetFinishedLevelnum(); }

private:
    MissionsController() = default;
    void setSessionState();
    std::int32_t NumLevels() const;

    std::shared_ptr<MissionsData> missionsData_;
    SagaSaveData saveData_;
    MissionsSessionState sessionState_;
    bool inited = false;
    bool hasSession_ = true;

    static inline std::unique_ptr<MissionsController> instance_;
};

}  // namespace ardenfall
