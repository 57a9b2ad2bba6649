/*
 * Keeps one process-wide set of callbacks and fills each empty one with a fixed answer, both on
 * first use and on every install, so the callbacks can be called without a test for empty.
 */
#include "battle/core/tables/unit_table_services.h"

#include "texts/lang_special.h"

namespace ardenfall {
namespace {

void FillDefaults(UnitTableServices& s) {
  if (!s.channel) s.channel = [] { return std::string(); };
  if (!s.isDeveloperBuild) s.isDeveloperBuild = [] { return false; };
  if (!s.getUnitUnlockedState) s.getUnitUnlockedState = [](UnitType) { return 0; };
  if (!s.updateUnitUnlockedState) s.updateUnitUnlockedState = [](UnitType, int) {};
  if (!s.saveSlotIndex) s.saveSlotIndex = [] { return 0; };
  if (!s.isChinese) s.isChinese = [] { return LangSpecial::IsChinese(); };
}

UnitTableServices MakeDefaults() {
  UnitTableServices s;
  FillDefaults(s);
  return s;
}

}  // namespace

UnitTableServices& UnitTableServices::Current() {
  static UnitTableServices current = MakeDefaults();
  return current;
}

void UnitTableServices::Install(UnitTableServices services) {
  // An empty callback gets the default here, not the one installed before.
  FillDefaults(services);
  Current() = std::move(services);
}

}  // namespace ardenfall
