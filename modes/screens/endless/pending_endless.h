#pragma once
// The endless run's record and its start, as far as the mode's menus use them. The run
// itself (its record, controller and nights) is built beside these screens; until it is
// merged this is the smallest stand-in with the same keys and the same rules.
#include <cstdint>

namespace ardenfall {

class EndlessGhoulsData {
public:
    static constexpr const char* kCurrentDayKey = "endlessGhouls_currentDay";
    static constexpr const char* kDifficultyKey = "endlessGhouls_difficulty";
    static constexpr const char* kTotalZombiesKilledKey = "endlessGhouls_totalZombiesKilled";
    static constexpr const char* kBestDaysSurvivedKey = "endlessGhouls_bestDaysSurvived";
    static constexpr const char* kHasBarricadeKey = "endlessGhouls_hasBarricade";
    static constexpr const char* kPreCurrentDayKey = "pre_endlessGhouls_currentDay";

    static std::int32_t CurrentDay();
    static void CurrentDay(std::int32_t v);
    static std::int32_t Difficulty();
    static void Difficulty(std::int32_t v);
    static std::int32_t TotalZombiesKilled();
    static std::int32_t BestDaysSurvived();
    static void BestDaysSurvived(std::int32_t v);
    static bool HasBarricade();
    static std::int32_t PreCurrentDay();
    static void PreCurrentDay(std::int32_t v);
    // A lost run can be resumed from the third night on.
    static bool CanReplay() { return PreCurrentDay() > 1; }
    static std::int32_t GetReplayGemnum() {
        const std::int32_t d = PreCurrentDay();
        return d < 5 || d > 17 ? 30 : 40;
    }
    // Puts the run back to the start of its last won night and slot 11 from its backup;
    // false, nothing changed, when there is no such night or no backup.
    static bool LoadFromHisWinData();
    static inline std::int32_t DaysSurvivedInLastRun = 0;
};

struct EndlessGhoulsRun {
    // Selects the endless mode's save slot.
    static void SwitchToEndlessGhoulsMode();
    // Closes the last run (its length, the best) and opens a fresh one at `difficulty`.
    static void StartNewEndlessGhoulsCampaign(std::int32_t difficulty);
};

}  // namespace ardenfall
