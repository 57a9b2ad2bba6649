// Writing the local player's loadout and its matchmaking strength.

#include "battle/core/match/loadout_io.h"
#include "battle/core/tables/unit_lock_data.h"

namespace ardenfall {
namespace {

constexpr int kSkinPoints = 2;
constexpr std::int32_t kUnlistedMaxLevel = 3;
constexpr std::int32_t kBaseMaxPoints = 9;  // castle archer, statue income and statue health
constexpr std::int32_t kUnlockedDigit = 9;

}  // namespace

// Gathers units, skins and upgrades while keeping two sums: points for what the player has, max
// for what the same units could reach. Their ratio, scaled to 5, becomes the matchmaking level.
WrittenLoadout WriteLoadout(const LoadoutSource& source) {
  UnitLockData::InitUnitUnlockData();

  std::vector<UnitType> units = source.UnitTeamTypes();
  if (const auto* noktaris = UnitLockData::GetUnitConfData(UnitType::NOKTARIS);
      noktaris && noktaris->isUnlock == kUnlockedDigit) {
    // Joining the list here makes this kind count for skins and upgrades below as well.
    units.push_back(UnitType::NOKTARIS);
  }

  // ordered_json keeps the keys in the order peers and replays have always seen.
  nlohmann::ordered_json upgrades = nlohmann::ordered_json::object();
  nlohmann::ordered_json skins = nlohmann::ordered_json::object();
  nlohmann::ordered_json unitTypes = nlohmann::ordered_json::array();
  std::int32_t points = 0;
  std::int32_t max = 0;

  for (UnitType kind : units) {
    if (kind == UnitType::NONE) continue;
    const std::string name(to_string(kind));
    if (auto skin = source.CurrentSkinName(kind)) {
      skins[name] = *skin;
      max += kSkinPoints;
      // A name containing "Defau" raises only max, by 2; other names raise both sums. A kind
      // without a current skin changes neither.
      if (skin->find("Defau") == std::string::npos) points += kSkinPoints;
    }
    unitTypes.push_back(name);
  }

  for (const char* key : {"castle_archer", "statue_income"}) {
    if (auto level = source.UpgradeLevel(key)) {
      upgrades[key] = *level;
      points += *level;
    }
  }
  // Unlike the two keys above, this one is written even when nothing is saved.
  if (auto level = source.UpgradeLevel("statue_health")) {
    upgrades["statue_health"] = *level;
    points += *level;
  } else {
    upgrades["statue_health"] = 0;
  }

  max += kBaseMaxPoints;
  for (UnitType kind : units) {
    if (kind == UnitType::NONE) continue;
    auto row = UnitLockData::upgradesByUnit.find(kind);
    if (row == UnitLockData::upgradesByUnit.end()) continue;
    for (const auto& key : row->second) {
      if (auto level = source.UpgradeLevel(key)) {
        upgrades[key] = *level;
        points += *level;
      }
      // Added even when no level is saved, so a missing upgrade lowers the ratio.
      max += source.UpgradeMaxLevel(key).value_or(kUnlistedMaxLevel);
    }
  }

  nlohmann::ordered_json loadout = nlohmann::ordered_json::object();
  loadout["upgrades"] = std::move(upgrades);
  loadout["skins"] = std::move(skins);
  loadout["unitTypes"] = std::move(unitTypes);
  loadout["username"] = source.ProfileName();
  loadout["score"] = source.ProfileScore();
  loadout["statueType"] = source.UnitTeamStatueType();
  loadout["headImg"] = source.HeadImage();
  loadout["headFrameImg"] = source.HeadFrameImage();

  WrittenLoadout out;
  // With the replace handler, invalid UTF-8 in a name is substituted; the default handler would
  // throw.
  out.text = loadout.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // Multiplying first keeps the fraction through integer division: 20 of 36 points gives 100 / 36
  // = 2, while 20 / 36 * 5 would give 0.
  out.pointLevel = max > 0 ? points * 5 / max : 0;
  return out;
}

}  // namespace ardenfall
