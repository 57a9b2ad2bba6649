#pragma once
// The player's saved campaign progress: numbered save slots (one per game mode, "campaign"
// + index with a "_bk" copy), the active slot, the campaign's rules (levels, points,
// upgrades, grades, difficulties, unit unlocks) and the unit ownership digits of the global
// record ("gdata", progress/global_record.h).
//
// A slot is held as typed fields beside its JSON tree: a setter changes both and marks the
// slot dirty; nothing reaches the store until a save. Save() writes the slot and the
// global record and commits them in one transaction with the sealed store.
//
// A stored text that does not read is never written over: it is kept aside (key +
// "_broken"), the slot's "_bk" copy is used when it reads, else the defaults.
// Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "battle/core/battle_hooks.h"
#include "battle/core/level/level_settings.h"
#include "battle/core/units/unit_type.h"

namespace ardenfall {

class CampaignData {
public:
    using DIFFICULTY = Difficulty;
    using UpgradeMap = std::map<std::string, std::int32_t, std::less<>>;
    using Json = nlohmann::ordered_json;

    // Slot cache size: indexes 0..19 are valid, the modes use 0..3 and 10..14.
    static constexpr std::int32_t kSaveSlotCount = 20;
    static constexpr std::int32_t TOURNAMENT_SLOT = 10;
    static constexpr std::int32_t ENDLESS_GHOULS_SLOT = 11;
    static constexpr std::int32_t SAGA_SLOT = 12;
    static constexpr std::int32_t TOWER_SLOT = 13;
    static constexpr std::int32_t MATCH_SLOT = 14;  // the online loadout
    static constexpr std::int32_t TOURNAMENT_SAVE_SLOT = TOURNAMENT_SLOT;
    static constexpr std::int32_t ENDLESS_GHOULS_SAVE_SLOT = ENDLESS_GHOULS_SLOT;
    static constexpr std::int32_t SAGA_SAVE_SLOT = SAGA_SLOT;

    static constexpr std::int32_t CAMPAIGN_FINISHED_LEVEL = 12;
    static constexpr std::int32_t NUM_BONUS_LEVELS = 6;
    static constexpr std::int32_t NUM_LEVELS_TOTAL = 18;
    static constexpr std::int32_t MAX_UPGRADE_POINTS = 99;

    // One save slot's record.
    struct SoltData {
        explicit SoltData(std::int32_t index);

        std::int32_t level = 1;
        std::int32_t campaignMapLevelSelected = 1;
        bool isTrackingTotalPlayTime = false;
        float totalTime = 0.0f;
        DIFFICULTY difficulty = DIFFICULTY::NORMAL;
        std::int32_t upgradePoints = 0;
        float time = 0.0f;
        bool isCampaignFinished = false;
        bool hasShownAttackTip = false;
        bool hasShownDefendTip = false;
        std::string notificationText;
        std::map<std::int32_t, bool> bonusLevelsComplete;
        UpgradeMap upgrades;
        std::int32_t slotIndex = 0;
        bool _shouldShowBonusUnlocksBecauseJustFinishedALevel = false;  // never saved
        // Some point of this run went into an upgrade ("hasSpentUpgradePoint", written once spent).
        bool hasSpentUpgradePoint = false;
        Json json;  // members "upgrades" and "bonusLevelsComplete" are the two maps' trees
        bool isDirty = false;

        // Takes the stored tree's members over the defaults (not dirty afterwards).
        void Load(Json stored);
        // Writes the text under its key when dirty (no commit).
        void SaveCurSlot();
        std::string ToString() const { return json.dump(); }
        std::string Key() const;
    };

    // The active save slot; change it only through SetSaveSlot.
    static inline std::int32_t saveSlotIndex = 0;
    // The level chosen on the campaign map for the coming battle, as the battle reads it: the
    // active slot's, copied when a slot is made active, reloaded or reset and at start-up;
    // SetCampaignMapLevelSelected writes it here and into the slot.
    static inline std::int32_t campaignMapLevelSelected = 0;
    // Upgrade key -> maximum level (filled by InitUpgrades).
    static inline UpgradeMap upgradeMaxLevels;

    // Makes another slot active, first writing and committing the active slot when it has
    // unsaved changes. A slot number outside 0..19 is refused (logged) and nothing changes.
    static bool SetSaveSlot(std::int32_t slot);

    // The active slot's record, read from the store on first use.
    static SoltData& CSD();
    // Any slot's record (first use reads it) without changing the active slot; none for an
    // index outside 0..19 (logged).
    static SoltData* GetData(std::int32_t slotIndex);
    static std::string GetSaveChoicedSlotName(std::int32_t slot) { return "campaign" + std::to_string(slot); }
    static std::string GetSaveSlotFromIndex() { return GetSaveChoicedSlotName(saveSlotIndex); }

    // --- fields of the active slot; each setter marks the slot dirty
    static std::int32_t level() { return CSD().level; }
    static void level(std::int32_t v);
    // A level number below 1 is refused (logged), nothing changed.
    static bool SetCampaignMapLevelSelected(std::int32_t v);
    static bool isTrackingTotalPlayTime() { return CSD().isTrackingTotalPlayTime; }
    static void isTrackingTotalPlayTime(bool v);
    static float totalTime() { return CSD().totalTime; }
    static void totalTime(float v);
    static DIFFICULTY difficulty() { return CSD().difficulty; }
    static void difficulty(DIFFICULTY d);
    static void SetDifficulty(DIFFICULTY d) { difficulty(d); }
    static std::int32_t upgradePoints() { return CSD().upgradePoints; }
    static void upgradePoints(std::int32_t v);
    static float time() { return CSD().time; }
    static void time(float v);
    static bool isCampaignFinished() { return CSD().isCampaignFinished; }
    static void isCampaignFinished(bool v);
    static bool hasShownAttackTip() { return CSD().hasShownAttackTip; }
    static void hasShownAttackTip(bool v);
    static bool hasShownDefendTip() { return CSD().hasShownDefendTip; }
    static void hasShownDefendTip(bool v);
    static const std::string& notificationText() { return CSD().notificationText; }
    static void notificationText(std::string v);
    static const std::map<std::int32_t, bool>& bonusLevelsComplete() { return CSD().bonusLevelsComplete; }
    // Only the bonus levels 13..18; any other level is refused (logged), nothing changed.
    static bool SetBonusLevelComplete(std::int32_t level, bool done);

    // 0 when the key is absent.
    static std::int32_t GetUpgradeLevel(std::string_view key);
    static std::int32_t GetCurUpgradeLevel(std::string_view key) { return GetUpgradeLevel(key); }
    // None when the active slot has no level under the key.
    static std::optional<std::int32_t> FindUpgradeLevel(std::string_view key);
    static void SetUpgradeLevel(std::string_view key, std::int32_t level);

    static bool IsInTournamentMode() { return saveSlotIndex == TOURNAMENT_SLOT; }
    static bool IsInEndlessGhoulsMode() { return saveSlotIndex == ENDLESS_GHOULS_SLOT; }
    static bool IsInSagaMode() { return saveSlotIndex == SAGA_SLOT; }
    static bool IsInTowerMode() { return saveSlotIndex == TOWER_SLOT; }
    static bool IsInMatchMode() { return saveSlotIndex == MATCH_SLOT; }
    static bool IsInCampaignMode() { return saveSlotIndex < 4; }

    // --- writing, resetting, backups
    // Writes the active slot when dirty; commits when `save`. Nothing at all for a clean slot.
    static void SaveCurSlot(bool save);
    // Writes the active slot and the global record when dirty, then commits both with the
    // sealed store in one transaction (always).
    static void Save();
    // Forgets a slot's cached record; the next use reads the store again.
    static void LoadSlot(std::int32_t slot);
    // Empties the active slot: its key is deleted and committed, a default record replaces it.
    static void ResetActiveSlot();
    // Deletes a slot's key (committed) and forgets its record; the backup stays.
    static void ResetSlot(std::int32_t slot);
    // The save-slot screen's delete: nothing when the slot is not stored.
    static void DeleteSaveSlot(std::int32_t slot);
    // Copies a stored slot's text to its "_bk" key (no commit).
    static void BackSlotData(std::int32_t slot);
    // Copies the backup back (no commit) and, when `syncurslot`, forgets the cached record.
    static void RecoverSlotFromBack(std::int32_t slot, bool syncurslot);

    // --- slot queries; none changes the active slot
    static bool DoesACampaignSaveExist();
    static std::int32_t GetSaveSlotProgress(std::int32_t slot);  // -1 when not stored
    static bool GetSaveSlotIsFinished(std::int32_t slot);
    static float GetSaveSlotTime(std::int32_t slot);
    static DIFFICULTY GetSaveSlotDifficulty(std::int32_t slot);
    static std::int32_t BestCampaignProgressOverSaveFiles();  // -1 when no campaign slot is stored

    // --- campaign rules (campaign_rules.cpp)
    static bool IsLevelUnlocked(std::int32_t levelInQuestion, std::int32_t offset);
    // The win of the level chosen on the map: points, progress, bonus marks, achievements and
    // the save. True while the campaign goes on.
    static bool NextLevel();
    static bool PreviousLevel();
    // Whether winning `level` now earns the running level's first reward.
    static bool ShouldGiveLevelReward(std::int32_t level);
    static bool CanRewardLevel3(std::int32_t windlevel);
    static bool IsBonusLevelCompleted(std::int32_t levelInQuestion);
    static std::int32_t GetNBonusLevelsCompleteNum() { return GetNBonusLevelsCompleteNum(saveSlotIndex); }
    static std::int32_t GetNBonusLevelsCompleteNum(std::int32_t slot);
    static float CompletionPercentage() { return CompletionPercentage(saveSlotIndex); }
    static float CompletionPercentageCampaign() { return CompletionPercentageCampaign(saveSlotIndex); }
    static float CompletionPercentageBonus() { return CompletionPercentageBonus(saveSlotIndex); }
    // Of any slot; the active slot stays.
    static float CompletionPercentage(std::int32_t slot);
    static float CompletionPercentageCampaign(std::int32_t slot);
    static float CompletionPercentageBonus(std::int32_t slot);
    static bool ShouldShowBonusUnlocksBecauseJustFinishedALevel();
    static void HasShownBonusUnlocks();
    // Levels 1..18; any other is refused (logged), nothing stored.
    static bool RegisterLevelAsFinished(std::int32_t level);
    static bool HasFinishedLevelBefore(std::int32_t levelInQuestion);
    static void ReportCampaignCompleteAnalyticsAndLeaderboards();
    static void CampaignCompleteAchievements();
    static void UnlockSagaFinish(std::int32_t finishnum);

    static DifficultyModifiers GetDifficultyModifier();
    static std::string DifficultyToString(DIFFICULTY d);
    static DIFFICULTY GetDifficultyValue(std::int32_t value);
    // 1 to 3. In the campaign a replay grades one lower on NORMAL and one higher on INSANE
    // than a first win; the save slot never matters.
    static std::int32_t GetFinishedGrade(std::int32_t usedtime, bool isfirsttime);

    static std::int32_t GetUpgradeMaxLevel(std::string_view id);
    static std::string GetUpgradeTitle(std::string_view id);
    static std::string GetUpgradeDescription(std::string_view id);
    // Buys one level with one point; the new level (0 without points, nothing changed).
    static std::int32_t Upgrade(std::string_view id);
    static bool SpendUpgradePoint();
    static void InitUpgrades();

    static bool IsUnlockedUnit(UnitType unittype);
    static bool HasUnitUnlocksToShow();
    // The kinds the unlock popup shows after the active slot's level was reached.
    static std::optional<UnitType> UnitUnlockedAtLevel(std::int32_t level);
    static bool ShouldShowRodurivuTutorialOnNextLevelTransition() { return false; }
    // The archer lesson plays once, from the armory of a campaign slot whose newly reached
    // level brought the archer; the mark is kept in the preferences, shared by all slots.
    static constexpr const char* kRodurivuLessonKey = "hasSeenTheRodurivuLesson";
    static bool ShouldStartRodurivuLesson();
    static void MarkRodurivuLessonStarted();

    static inline std::int32_t BattleFailState = -1;
    static void UpdateBattleFailState(std::int32_t addednum);
    static bool CanGetFreeUpgradePoint();

    // Installed by the battle side: whether a battle is running, and giving the running
    // level's first reward. Without them no reward is given.
    static inline std::function<bool()> battleRunning;
    static inline std::function<void()> giveFirstLevelReward;
    // Where the armory's sounds go; the sound manager's interface sounds when unset.
    static inline std::function<void(const std::string&)> playInterfaceSound;
    // Installed by the unlock popup: queue a kind to show.
    static inline std::function<void(UnitType)> queueUnitUnlock;
    static void QueueUnitUnlocks();

    // --- unit ownership digits of the global record (global_record.cpp)
    // 9 owned, 1 to 8 trial battles left, 0 locked. Every kind reads 9 in a developer build.
    static std::int32_t GetUnitUnlockedState(UnitType unittype);
    // Ignored unless num is 0..9. Stores the digit (lengthening the text as needed), copies
    // it into the kind's unit-table record (not the tower's) and saves.
    static void UpdateUnitUnlockedState(UnitType unittype, std::int32_t num);
    static const std::string& UnitUnlockedState();
    static std::int32_t GetStatueUnlockedState(StatueType statuetype);
    static void UpdateStatueUnlockedState(StatueType statuetype, std::int32_t num);

    // Gives the unit tables their unlock digits and active save slot from here. Called
    // where the game starts, after the preferences store is set: the records are read afresh
    // from that store.
    static void InstallUnitTableServices();

    // Slot 0 active, every slot and the global record forgotten (between tests).
    static void Reset();

private:
    static void MarkUpgradePointSpent();
    static void ShowActiveSlotToTheBattle();
    static std::optional<SoltData>& CacheEntry(std::int32_t slot);
    static inline std::array<std::optional<SoltData>, kSaveSlotCount> soltData_;
};

}  // namespace ardenfall
