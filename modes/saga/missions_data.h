#pragma once
// The saga's data: the calendar asset (start date, the 400 levels and what each level's
// template says about itself), the player's saved progress "sagaSaveData" and the session
// of this process. The controller (missions_controller.h) keeps one of each.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/core/battle_hooks.h"
#include "battle/ports/store_items.h"
#include "engine/core/date_time.h"

namespace ardenfall {

// One level as the saga screens describe it: the calendar gives the name and index, the
// level's template the rest (SetSagaLevelInfo).
struct MissionLevelDataCache {
    std::string levelName;  // "1" .. numLevels
    std::int32_t upgradePoints = 0;
    std::string title, description, objective;
    std::vector<LevelReward> rewards;
    std::int32_t index = 0;  // 0-based
    bool shouldUseNoktaris = false;
};

class MissionsData {
public:
    static constexpr const char* kAddress = "Assets/Resources_moved/mainmenu/behavior/MissionsData.asset";
    // The template the game's asset is written as.
    static constexpr const char* kTemplate = "mainmenu/MissionsData";

    std::string startDate = "6 August 2021";
    std::int32_t numLevels = 400;
    std::vector<MissionLevelDataCache> levels;

    std::int32_t NumLevels() const { return numLevels; }
    // The caches, built on first use (one per level, named by number) and kept.
    std::vector<MissionLevelDataCache>& Levels();
    // Fills the cache of `levelidx` from the translations and the template
    // "levels/saga/" + levelname. False when the index is out of range or the template is
    // missing (the cache keeps its name and description then).
    bool SetSagaLevelInfo(std::int32_t levelidx, const std::string& levelname);

    // `startDate` read ("6 August 2021", or the engine's date forms); an unreadable text
    // reads as the default start so the calendar never runs from year 1.
    engine::DateTime GetStartDate() const;
    // The start date + (numLevels × 7 + 1) days.
    engine::DateTime GetDateDesignedTo() const;
};

// "6 August 2021" (day, English month, year) or the engine's forms; nothing for any other text.
std::optional<engine::DateTime> ParseSagaDate(const std::string& text);
// `t` plus fractional days, on the same unzoned calendar.
engine::DateTime AddDays(const engine::DateTime& t, double days);

// The saved progress, as JSON under "sagaSaveData".
class SagaSaveData {
public:
    static constexpr const char* kKey = "sagaSaveData";

    struct SagaLevelComplete {
        std::int32_t levelNumber = 0;
        std::int32_t highestDifficulty = 0;  // a Difficulty value
    };
    struct SagaLevelGiftGiven {
        std::int32_t levelNumber = 0;
        std::string difficulty;  // the difficulty's value as decimal text ("0")
    };
    struct SagaLevelUnlocked {
        std::int32_t levelNumber = 0;  // the level INDEX, as stored
    };

    std::vector<SagaLevelComplete> sagaLevelsCompleted;
    std::vector<SagaLevelGiftGiven> sagaLevelsGiftsGiven;
    std::vector<SagaLevelUnlocked> sagaLevelsUnlocked;

    std::vector<SagaLevelComplete>& SagaLevelsCompleted() { return sagaLevelsCompleted; }
    std::vector<SagaLevelGiftGiven>& SagaLevelsGiftsGiven() { return sagaLevelsGiftsGiven; }
    std::vector<SagaLevelUnlocked>& SagaLevelUnlocks() { return sagaLevelsUnlocked; }

    // Takes the stored record over the empty lists. A text that does not read is moved
    // aside (key + "_broken") and never written over; the lists start empty.
    void Load();
    // Writes the record and commits the store (joins an open GamePrefs::OneCommit).
    bool Save() const;
    // Writes the record without committing: the caller's commit takes it.
    void Stage() const;

    std::string ToJson() const;
    // False (nothing changed) when the text is not a JSON object. Entries of the wrong
    // shape are skipped; a second entry for a completed level merges into the first.
    bool FromJson(const std::string& text);

    // Merges repeated completions (the best kept) and repeated unlocks.
    void Tidy();

    // Different level numbers among the completions.
    std::int32_t GetFinishedLevelnum() const;
};

// The saga session of this process (memory only).
struct MissionsSessionState {
    std::int32_t CurrentLevel = -1;            // level number
    std::int32_t LvlJustUnlockedACrownAt = -1;  // -1: none
    Difficulty CurrentDifficulty = Difficulty::NORMAL;
    std::int32_t CurWeeklevelIdx = 0;
    float CurWeekY = 0.0f;
    engine::DateTime Curdate;
};

}  // namespace ardenfall
