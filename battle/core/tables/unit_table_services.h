#pragma once
// What the unit tables need from layers above the battle core (channel layer, saved
// progress, interface language). Those layers install their answers at start-up; until
// then the tables see a plain release build with nothing unlocked.

#include <functional>
#include <string>

#include "battle/core/units/unit_type.h"

namespace ardenfall {

struct UnitTableServices {
  // Channel code of the build; "demo" makes every unit free and instant.
  std::function<std::string()> channel;
  // Developer build (debug channel on device, or the editor): test records for six kinds.
  std::function<bool()> isDeveloperBuild;
  // Saved unlock digit 0..9 of a kind.
  std::function<int(UnitType)> getUnitUnlockedState;
  // Saves an unlock digit (also copies it into the kind's record).
  std::function<void(UnitType, int)> updateUnitUnlockedState;
  // Active save-slot index; picks the current mode's unit list.
  std::function<int()> saveSlotIndex;
  // Interface language test for display names.
  std::function<bool()> isChinese;

  // The answers installed for this process (defaults filled in for missing ones).
  static UnitTableServices& Current();
  // Replaces the installed answers; missing ones keep the release-build defaults.
  static void Install(UnitTableServices services);
};

}  // namespace ardenfall
