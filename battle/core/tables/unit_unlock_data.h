#pragma once
// The unit unlock table: the armory's preview animation of a kind and the gold figure the
// computer side and the centre-tower level compare with a side's gold. These figures are not
// what a side is charged (that is UnitLockData). Filled once per process at start-up.

#include <cstdint>
#include <map>
#include <string>

#include "battle/core/tables/unit_table_files.h"
#include "battle/core/units/unit_type.h"

namespace ardenfall {

class UnitUnlockData {
 public:
  UnitUnlockData(UnitType unitype, std::string animationname, std::int32_t buildMinenum)
      : unitype(unitype), animationname(std::move(animationname)), buildMinenum(buildMinenum) {}

  UnitType unitype = UnitType::NONE;
  std::string animationname;  // "" for none
  std::int32_t buildMinenum = 0;

  static std::map<UnitType, UnitUnlockData> UnitConfdataDic;

  // Fills the table from its file; returns at once once filled. A missing or bad file is a
  // start-up failure (std::runtime_error).
  static void InitUnitUnlockData();
  static void InitUnitUnlockData(const UnitUnlockFileData& data);
  static void ClearForReload();  // tests and tools only

  // nullptr for kinds not in the table.
  static const UnitUnlockData* GetUnitConfData(UnitType unittype);
};

}  // namespace ardenfall
