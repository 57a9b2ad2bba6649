/*
 * Holds a saga in memory: a list of missions, a clock that opens two of them a week, and the
 * record of wins and gem unlocks. Dates flow from the clock through GetUnlockTime into
 * RefreshCurrentWeek, whose result decides which missions are open. Build must run before
 * SetSagaLevelInfo, which refuses an index outside the list.
 */
#include "modes/screens/saga/pending_missions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/date_time.h"
#include "engine/core/reset_registry.h"
#include "progress/gem_controller.h"
#include "progress/iap.h"

namespace ardenfall {
namespace {

constexpr std::int64_t kDay = 24 * 3600;

// Hands the reset to the registry while statics are being initialised; the lambda's body runs
// later, when the registry calls it.
const engine::ResetRegistrar resetEntry("PendingMissionsController",
                                        [] { PendingMissionsController::ResetForTests(); });

std::int64_t DefaultStart() {
    const engine::DateTime start{2026, 12, 3, 0, 0, 0};
    return start.secondsSinceEpoch();
}

// Three kinds of mission text, in turn.
const char* const kDescriptions[] = {
    "Hold the ridge until the sun sets'- Keep your statue standing.'Reinforcements",
    "Break the enemy statue before the moon rises'- Miners start with extra gold.",
    "Win the field'- The enemy archers are many.'Spells",
};

}  // namespace

void MissionsData::Build() {
    Levels.clear();
    for (std::int32_t i = 0; i < numLevels; ++i) {
        MissionLevelDataCache entry;
        entry.index = i;
        entry.levelName = std::to_string(i + 1);
        Levels.push_back(std::move(entry));
    }
}

bool MissionsData::SetSagaLevelInfo(std::int32_t levelidx, const std::string& levelname) {
    if (levelidx < 0 || levelidx >= static_cast<std::int32_t>(Levels.size())) return false;
    MissionLevelDataCache& e = Levels[static_cast<std::size_t>(levelidx)];
    e.index = levelidx;
    e.levelName = levelname;
    // The index picks the variant: 5 % 3 is 2, so index 5 gets the third text, a survival
    // objective and 2 upgrade points, while index 4 gets the statue objective and, as 4 % 5 is 4,
    // the NOKTARIS rule.
    e.description = kDescriptions[levelidx % 3];
    e.title = "Mission " + levelname;
    e.objective = levelidx % 3 == 1 ? "Destroy the enemy statue" : "Survive until sunset";
    e.upgradePoints = levelidx % 3 == 2 ? 2 : 0;
    e.shouldUseNoktaris = levelidx % 5 == 4;
    return true;
}

PendingMissionsController& PendingMissionsController::Instance() {
    static PendingMissionsController instance = [] {
        PendingMissionsController c;
        c.missionsData.startDate = DefaultStart();
        c.missionsData.Build();
        return c;
    }();
    return instance;
}

void PendingMissionsController::ResetForTests() {
    PendingMissionsController& c = Instance();
    // Assigns into the same object, so references from Instance stay valid; wins, unlocks and a
    // clock that was set are dropped.
    c = PendingMissionsController{};
    c.missionsData.startDate = DefaultStart();
    c.missionsData.Build();
}

std::int64_t PendingMissionsController::GetOfficialDateNow() const {
    return clock ? clock() : engine::localNow().secondsSinceEpoch();
}

std::int64_t PendingMissionsController::GetUnlockTime(std::int32_t levelidx) const {
    // 0.7 of a day after the week's start.
    return missionsData.startDate + static_cast<std::int64_t>(levelidx / 2) * 7 * kDay + kDay * 7 / 10;
}

// Returns the even index that leads the current week's pair: 0 before the first unlock, 6 three
// full weeks after it. A week after the last pair opened it becomes n + 1, which puts the whole
// list in the past.
std::int32_t PendingMissionsController::RefreshCurrentWeek() {
    const std::int64_t now = GetOfficialDateNow();
    const std::int32_t n = missionsData.numLevels;
    std::int32_t c = 0;
    if (n > 0 && now >= GetUnlockTime(0)) {
        const std::int32_t lastEven = (n - 1) / 2 * 2;
        if (now >= GetUnlockTime(lastEven) + 7 * kDay) {
            c = n + 1;
        } else {
            const auto weeks = (now - GetUnlockTime(0)) / (7 * kDay);
            c = std::min<std::int32_t>(static_cast<std::int32_t>(weeks) * 2, lastEven);
        }
    }
    sessionState.CurWeeklevelIdx = c;
    return c;
}

engine::Vec2 PendingMissionsController::GetSagaMissionpos(std::int32_t levelidx) const {
    // An index outside the list takes the nearest end; the inner max keeps the bounds in order for
    // an empty list.
    const std::int32_t i = std::clamp(levelidx, 0, std::max(missionsData.numLevels - 1, 0));
    // A road winding up the map, one card every 190 units.
    return {std::round(260.0f * std::sin(static_cast<float>(i) * 0.8f)), -700.0f + 190.0f * static_cast<float>(i)};
}

MissionLevelCompletionStatus PendingMissionsController::GetMissionCompletion(std::int32_t level) const {
    const auto it = completions.find(level);
    return it == completions.end() ? MissionLevelCompletionStatus{} : it->second;
}

bool PendingMissionsController::LevelIdxIsUnlocked(std::int32_t levelidx) {
    const std::int32_t c = RefreshCurrentWeek();
    if (levelidx > c + 1) return false;
    // With c = 10, indexes 8 to 11 are open to everyone, 12 and up are shut, and 7 and below need
    // the pack or a gem unlock.
    if (levelidx > c - 3) return true;
    return InAppBilling::HasInfinityPack || gemUnlocked.count(levelidx) > 0;
}

std::int32_t PendingMissionsController::LevelLastCompletedWithAnUnlockedCrown() const {
    return sessionState.CurrentLevel < 0 ? -1 : sessionState.LvlJustUnlockedACrownAt;
}

void PendingMissionsController::StartLevel(std::int32_t level, CampaignData::DIFFICULTY difficulty) {
    sessionState.CurrentLevel = level;
    sessionState.CurrentDifficulty = difficulty;
}

bool PendingMissionsController::UnlockLevelWithGems(std::int32_t levelidx) {
    // A mission already unlocked costs nothing more, and the index is stored after the gems are
    // spent, so a failed payment unlocks nothing.
    if (gemUnlocked.count(levelidx)) return true;
    if (GemController::Gems() < gemCostToUnlockMission) return false;
    if (!GemController::SpendGems(gemCostToUnlockMission)) return false;
    gemUnlocked.insert(levelidx);
    return true;
}

std::int32_t PendingMissionsController::GetNumLevelsHaveNotPlayedButCan() {
    const std::int32_t c = RefreshCurrentWeek();
    const std::int32_t n = missionsData.numLevels;
    if (n <= 0 || c > n) return 0;
    std::int32_t count = 0;
    // Walks mission numbers, one above the index: c = 10 checks numbers 9 to 12, which are indexes
    // 8 to 11.
    for (std::int32_t level = std::max(c - 2, 0) + 1; level <= std::min(c + 1, n - 1) + 1; ++level)
        if (!GetMissionCompletion(level).HasBeenCompleted) ++count;
    return count;
}

void PendingMissionsController::WinMission(std::int32_t level, CampaignData::DIFFICULTY difficulty) {
    MissionLevelCompletionStatus& s = completions[level];
    // A later win on a lower difficulty keeps the higher crown.
    if (!s.HasBeenCompleted || static_cast<int>(difficulty) > static_cast<int>(s.HighestDifficultyCompletedAt))
        s.HighestDifficultyCompletedAt = difficulty;
    s.HasBeenCompleted = true;
    sessionState.LvlJustUnlockedACrownAt = level;
}

}  // namespace ardenfall
