#pragma once
// The unit configuration table: what each kind costs, what the armory shows about it,
// its unlock state and ways, and the unit lists that several screens and the battle read.
// Filled once per process at start-up from assets/tables/unit_lock_data.json.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "battle/core/tables/unit_table_files.h"
#include "battle/core/tables/unit_table_services.h"
#include "battle/core/units/unit_type.h"

namespace ardenfall {

class UnitLockData {
 public:
  using UnlockCondition = ardenfall::UnlockCondition;
  using UnitCategray = ardenfall::UnitCategray;

  // One row of a kind's upgrade panel: shows baseNum + ratioNum × level of `upgrade`.
  class ShowUnitUpgrade {
   public:
    ShowUnitUpgrade(std::string name, float baseNum, bool canUpgrade, std::string upgrade, float ratioNum)
        : name(std::move(name)), ratioNum(ratioNum), baseNum(baseNum), canUpgrade(canUpgrade),
          upgrade(std::move(upgrade)) {}

    std::string name;
    float ratioNum = 0;
    float baseNum = 0;
    bool canUpgrade = false;
    std::string upgrade;
  };

  // Applies the record rules: saved unlock digit, the "demo" channel's free units and the
  // centre tower that is always unlocked (saving digit 9 for it when it was not yet).
  UnitLockData(UnitType kind, std::optional<std::vector<UnlockWay>> unlockCondition, std::int32_t buildTime,
               std::int32_t buildMinenum, std::int32_t pupolationnum, std::int32_t maxHealth, std::int32_t attack,
               float attackspeed, std::vector<UnitCategray> categrays, std::vector<std::string> skills,
               std::vector<std::string> info, const UnitTableServices& services);

  UnitType unitype = UnitType::NONE;
  std::int32_t buildTime = 0;
  std::int32_t buildMinenum = 0;
  std::int32_t pupolationnum = 0;
  std::vector<UnitCategray> categrays;
  std::int32_t maxHealth = 0;
  std::int32_t attack = 0;
  float attackspeed = 0;
  std::vector<std::string> skills;
  std::vector<std::string> info;  // [0] name, [1] description, [2] points term or ""
  std::int32_t isUnlock = 0;      // saved unlock digit: 0 locked .. 9 unlocked
  std::optional<std::vector<UnlockWay>> unlockCondition;

  bool CanShow() const { return true; }
  bool CanUnlock() const { return true; }

  // Process-wide tables (std::map: iteration is by kind value, never by hash order).
  static std::map<UnitType, UnitLockData> UnitConfdataDic;
  static std::vector<UnitType> MatchLockUnit, EndLessLockUnit, TowerLockUnit, CampaginLockUnit, SagaLockUnit,
      TournamentLockUnit;
  static std::map<UnitType, std::vector<std::string>> upgradesByUnit;
  static std::map<UnitType, std::vector<ShowUnitUpgrade>> showUnitUpgrade;
  static std::vector<UnitType> generals;

  // Fills every table from the table file with the installed services. Returns at once once
  // filled. A missing or bad table file is a start-up failure (std::runtime_error).
  static void InitUnitUnlockData();
  // Same, from given figures and services (tools, tests).
  static void InitUnitUnlockData(const UnitLockFileData& data, const UnitTableServices& services);
  // Empties every table so it can be filled again (tests and tools only).
  static void ClearForReload();

  // The record of a kind; nullptr when it has none. Writable: the saved progress and some
  // interface code update `isUnlock`.
  static UnitLockData* GetUnitConfData(UnitType unittype);

  // Unit list of the game mode of the active save slot.
  static const std::vector<UnitType>& GetCurLockUnits();
  static const std::vector<UnitType>& GetCurLockUnits(int saveSlotIndex);

  static bool TeamCanUseClassic(const std::string& team) { return false; }

  // Display names in the interface language.
  static std::string GetRoleName(UnitType type, bool isCastle);
  static std::string GetRoleName(const std::string& rolename, bool isCastle);
  static std::string GetCategrayName(UnitCategray type);
  // The same with the language given, for callers that already know it.
  static std::string GetRoleName(UnitType type, bool isCastle, bool chinese);
  static std::string GetRoleName(const std::string& rolename, bool isCastle, bool chinese);
  static std::string GetCategrayName(UnitCategray type, bool chinese);
};

// Everything InitUnitUnlockData stores, built without touching the process-wide tables.
struct UnitLockTables {
  std::map<UnitType, UnitLockData> records;
  std::vector<UnitType> fillOrder;  // kinds in the order their records were stored
  std::vector<UnitType> matchLockUnit, endLessLockUnit, towerLockUnit, campaginLockUnit, sagaLockUnit,
      tournamentLockUnit;
  std::map<UnitType, std::vector<std::string>> upgradesByUnit;
  std::map<UnitType, std::vector<UnitLockData::ShowUnitUpgrade>> showUnitUpgrade;
  std::vector<UnitType> generals;
};

UnitLockTables BuildUnitLockTables(const UnitLockFileData& data, const UnitTableServices& services);

// The armory's attack-speed figure for an attack interval: round(10 / interval) / 10 in single
// precision, ties to even; 0 when the interval is 0 (the figure would not be finite).
float ArmoryAttackSpeed(float attackspeed);

}  // namespace ardenfall
