#pragma once
// The unit tables' figures live in assets/tables/*.json. These loaders read and validate
// them once at start-up; a bad file yields a message naming the file and the field.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "battle/core/units/unit_type.h"
#include "platform/fwd.h"
#include "platform/result.h"

namespace ardenfall {

// Ways to unlock a kind, as the armory's unlock panel lists them.
enum class UnlockCondition : std::int32_t {
  LEVELS = 0,
  FIGHTS = 1,
  UNIT_UNLOCK = 2,
  GEMS = 3,
  MATCH_SCORE = 4,
  MONEY = 5,
};

enum class UnitCategray : std::int32_t {
  ORDER = 0,
  CHAOS = 1,
  LIGHT = 2,
  DEAD = 3,
  HEAVY = 4,
  FLYING = 5,
  GIANT = 6,
  MAGIC = 7,
  GENERAL = 8,
  BUILDING = 9,
  ELEMENT = 10,
};

using UnlockWay = std::map<UnlockCondition, std::int32_t>;

struct UnitRecordFigures {
  UnitType kind = UnitType::NONE;
  std::int32_t buildTime = 0;
  std::int32_t gold = 0;
  std::int32_t population = 0;
  std::int32_t health = 0;
  std::int32_t attack = 0;
  float attackInterval = 0;
  std::vector<UnitCategray> categories;
  std::optional<std::vector<UnlockWay>> unlockConditions;  // none: the kind has no unlock panel
  std::vector<std::string> info;                            // always 3 entries
  std::vector<std::string> skills;
};

struct ArmoryRowFigures {
  std::string name;
  float baseNum = 0;
  float ratioNum = 0;
  std::string upgrade;
};

struct ArmoryFactorFigures {
  UnitType kind = UnitType::NONE;
  float healthFactor = 0;
  std::string healthKey;
  float attackFactor = 0;
  std::string attackKey;
};

struct UnitLockFileData {
  std::vector<UnitRecordFigures> units;  // in fill order

  // Test records of the developer build.
  std::vector<UnitType> developerKinds;
  UnitRecordFigures developerRecord;  // kind, info, skills and unlock conditions unused
  std::map<UnitType, float> developerAttackIntervalByKind;

  std::vector<UnitType> modeUnits;
  std::vector<std::pair<UnitType, std::vector<std::string>>> upgradesByUnit;  // in fill order

  std::string healthCaption, attackCaption, attackSpeedCaption;
  std::vector<std::pair<UnitType, std::vector<ArmoryRowFigures>>> ownRows;
  std::vector<ArmoryFactorFigures> factors;
  std::vector<ArmoryRowFigures> statueRows;
};

struct UnitUnlockFigures {
  UnitType kind = UnitType::NONE;
  std::string animationname;
  std::int32_t buildMinenum = 0;
};

struct UnitUnlockFileData {
  std::vector<UnitUnlockFigures> units;  // in fill order
};

// `source` names the text in messages (a file path). Errors read "<source>: <field>: <fault>".
platform::Result<UnitLockFileData> ParseUnitLockFile(std::string_view text, std::string_view source);
platform::Result<UnitUnlockFileData> ParseUnitUnlockFile(std::string_view text, std::string_view source);

platform::Result<UnitLockFileData> LoadUnitLockFile(const std::filesystem::path& path);
platform::Result<UnitUnlockFileData> LoadUnitUnlockFile(const std::filesystem::path& path);

// Where the table files are read from: the setting if one was given, else the
// source tree's assets/tables.
std::filesystem::path UnitTablesDirectory();
void SetUnitTablesDirectory(std::filesystem::path dir);
// The tables folder below the settings' assets folder.
void SetUnitTablesDirectory(const platform::Settings& settings);

inline constexpr const char* kUnitLockFileName = "unit_lock_data.json";
inline constexpr const char* kUnitUnlockFileName = "unit_unlock_data.json";

std::string_view to_string(UnlockCondition condition);
std::string_view to_string(UnitCategray category);
std::optional<UnlockCondition> ParseUnlockCondition(std::string_view name);
std::optional<UnitCategray> ParseUnitCategray(std::string_view name);

}  // namespace ardenfall
