#pragma once
// The endless run between its nights, one preferences key per value ("endlessGhouls_…"),
// and the copy of the start of the next night taken after each won night ("pre_…") from
// which a lost run is resumed for gems. Getters read the store each time; setters change
// the store in memory, and the callers commit (a won night, a new run, the kill batches).
#include <cstdint>

#include "battle/core/battle_hooks.h"
#include "modes/endless_ghouls_controller.h"

namespace ardenfall {

class EndlessGhoulsData {
public:
    static constexpr std::int32_t kSlot = 11;
    // The run's keys the menus read and tests set.
    static constexpr const char* kCurrentDayKey = "endlessGhouls_currentDay";
    static constexpr const char* kDifficultyKey = "endlessGhouls_difficulty";
    static constexpr const char* kTotalZombiesKilledKey = "endlessGhouls_totalZombiesKilled";
    static constexpr const char* kBestDaysSurvivedKey = "endlessGhouls_bestDaysSurvived";
    static constexpr const char* kHasBarricadeKey = "endlessGhouls_hasBarricade";
    static constexpr const char* kPreCurrentDayKey = "pre_endlessGhouls_currentDay";

    static std::int32_t CurrentDay();
    // Also unlocks the 1-, 5-, 10- and 20-night achievements it reaches.
    static void CurrentDay(std::int32_t day);
    // An unknown stored value reads as NORMAL (logged).
    static Difficulty GetDifficulty();
    static void SetDifficulty(Difficulty difficulty);
    static std::int32_t Gold();
    static void Gold(std::int32_t gold);
    static float StatueHealthLost();
    static void StatueHealthLost(float lost);
    static bool HasBarricade();
    static void HasBarricade(bool has);
    static std::int32_t ZombiesKilled();
    static void ZombiesKilled(std::int32_t n);
    static std::int32_t TotalZombiesKilled();
    // Also unlocks the 100- and 1000-kill achievements it reaches.
    static void TotalZombiesKilled(std::int32_t n);
    static std::int32_t BestDaysSurvived();
    static void BestDaysSurvived(std::int32_t n);
    // The list getters write the empty record under a missing key.
    static EndlessGhoulsController::Units Units();
    static void Units(const EndlessGhoulsController::Units& units);
    static EndlessGhoulsController::UnitsSeen UnitsSeen();
    static void UnitsSeen(const EndlessGhoulsController::UnitsSeen& seen);

    static EndlessGhoulsController::Units PreUnits();
    static EndlessGhoulsController::UnitsSeen PreUnitsSeen();
    static float PreStatueHealthLost();
    static std::int32_t PreGold();
    static std::int32_t PreCurrentDay();
    static void PreCurrentDay(std::int32_t day);

    // The run's state after a won night becomes the snapshot, and slot 11 is backed up.
    static void SaveHisWinData();
    // Puts the run back to its snapshot (and its difficulty) and slot 11 to its backup;
    // false, nothing changed, before the third night or when the backup does not restore.
    static bool LoadFromHisWinData();
    static bool CanReplay() { return PreCurrentDay() > 1; }
    static std::int32_t GetReplayGemnum();
    static void HealAllUnits() {}

    // Shown by the end-of-run screen.
    static inline std::int32_t DaysSurvivedInLastRun = 0;

    // One kill of an enemy undead, in this run's and the lifetime count. The store changes at
    // once; it is committed at most once a second of `nowSeconds` (and by CommitKills at the
    // night's end), never per kill.
    static void CountKill(double nowSeconds);
    static void CommitKills();
    // Commits made by CountKill so far (for the batching's tests and benchmark).
    static inline std::int64_t killCommits = 0;

private:
    static inline double lastKillCommit_ = -1.0e9;
};

}  // namespace ardenfall
