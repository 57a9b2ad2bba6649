#pragma once
// The player's saved campaign progress as the battle and the online loadout read it: the
// active save slot (one per game mode), each slot's upgrade levels and the unit ownership
// digits of the global record ("gdata").
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "battle/core/battle_hooks.h"
#include "battle/core/units/unit_type.h"

namespace ardenfall {

class CampaignData {
public:
    using DIFFICULTY = Difficulty;

    static constexpr std::int32_t kSaveSlotCount = 15;
    static constexpr std::int32_t TOURNAMENT_SLOT = 10;
    static constexpr std::int32_t ENDLESS_GHOULS_SLOT = 11;
    static constexpr std::int32_t SAGA_SLOT = 12;
    static constexpr std::int32_t TOWER_SLOT = 13;
    static constexpr std::int32_t MATCH_SLOT = 14;  // the online loadout

    using UpgradeMap = std::map<std::string, std::int32_t, std::less<>>;

    // The active save slot; change it only through SetSaveSlot.
    static inline std::int32_t saveSlotIndex = 0;
    // The level the player chose on the campaign map.
    static inline std::int32_t campaignMapLevelSelected = 0;
    // Upgrade key -> level of the active save slot.
    static inline UpgradeMap upgrades;
    // Upgrade key -> maximum level.
    static inline UpgradeMap upgradeMaxLevels;

    // Makes another slot active; the active slot's upgrades are kept with it. A slot number
    // outside 0..14 is refused (logged) and the active slot stays.
    static bool SetSaveSlot(std::int32_t slot);

    // 0 when the key is absent.
    static std::int32_t GetUpgradeLevel(std::string_view key);
    // None when the active slot has no level under the key.
    static std::optional<std::int32_t> FindUpgradeLevel(std::string_view key);
    static void SetUpgradeLevel(std::string_view key, std::int32_t level);

    static DIFFICULTY difficulty() { return difficulties_[static_cast<std::size_t>(saveSlotIndex)]; }
    static void difficulty(DIFFICULTY d) { difficulties_[static_cast<std::size_t>(saveSlotIndex)] = d; }

    static bool IsInTournamentMode() { return saveSlotIndex == TOURNAMENT_SLOT; }
    static bool IsInEndlessGhoulsMode() { return saveSlotIndex == ENDLESS_GHOULS_SLOT; }
    static bool IsInSagaMode() { return saveSlotIndex == SAGA_SLOT; }
    static bool IsInTowerMode() { return saveSlotIndex == TOWER_SLOT; }
    static bool IsInMatchMode() { return saveSlotIndex == MATCH_SLOT; }
    static bool IsInCampaignMode() { return saveSlotIndex < 4; }

    // Unit ownership, one digit per kind in the global record: 9 owned, 1 to 8 trial battles
    // left, 0 locked. Every kind reads 9 in a developer build.
    static std::int32_t GetUnitUnlockedState(UnitType unittype);
    // Ignored unless num is 0..9. Stores the digit (lengthening the text as needed), copies
    // it into the kind's unit-table record (not the tower's) and saves the record.
    static void UpdateUnitUnlockedState(UnitType unittype, std::int32_t num);
    // The digits as stored, read from the preferences on first use.
    static const std::string& UnitUnlockedState();
    // Writes the global record to the preferences and commits them.
    static void Save();

    // Gives the unit tables their unlock digits and active save slot from here. Called
    // where the game starts, after the preferences store is set: the record is read afresh
    // from that store.
    static void InstallUnitTableServices();

    // Slot 0 active, every slot empty, the global record not yet read (between tests).
    static void Reset();

private:
    static inline std::array<UpgradeMap, kSaveSlotCount> slots_;  // inactive slots' upgrades
    static inline std::array<DIFFICULTY, kSaveSlotCount> difficulties_{};
};

}  // namespace ardenfall
