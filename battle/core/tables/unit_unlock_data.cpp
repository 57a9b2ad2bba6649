/*
 * Copies the parsed unlock figures into one static map keyed by kind, which lookups then read by
 * pointer; those pointers hold until ClearForReload empties the map.
 */
#include "battle/core/tables/unit_unlock_data.h"

#include <stdexcept>

namespace ardenfall {

std::map<UnitType, UnitUnlockData> UnitUnlockData::UnitConfdataDic;

void UnitUnlockData::InitUnitUnlockData(const UnitUnlockFileData& data) {
  // A map with at most one entry does not count as filled, so it is loaded again; insert_or_assign
  // then overwrites.
  if (UnitConfdataDic.size() > 1) return;
  for (const auto& u : data.units) {
    UnitConfdataDic.insert_or_assign(u.kind, UnitUnlockData(u.kind, u.animationname, u.buildMinenum));
  }
}

void UnitUnlockData::InitUnitUnlockData() {
  if (UnitConfdataDic.size() > 1) return;
  const auto path = UnitTablesDirectory() / kUnitUnlockFileName;
  auto load = LoadUnitUnlockFile(path);
  if (!load.ok()) throw std::runtime_error("unit unlock table: " + load.error());
  InitUnitUnlockData(load.value());
}

void UnitUnlockData::ClearForReload() { UnitConfdataDic.clear(); }

const UnitUnlockData* UnitUnlockData::GetUnitConfData(UnitType unittype) {
  auto it = UnitConfdataDic.find(unittype);
  return it == UnitConfdataDic.end() ? nullptr : &it->second;
}

}  // namespace ardenfall
