#pragma once
// Unit kinds, cheap to include. `Unit` aliases these as its nested types
// (`Unit::Type`, `Unit::STATUE_TYPE`, `Unit::DAMAGE_TYPE`).

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace ardenfall {

// The numbers travel in frame commands, loadouts and saves: never renumber.
enum class UnitType : std::int32_t {
  MINION = 0,
  ZAZEVOVARO = 1,
  ARCHER = 2,
  RARUZEZE = 3,
  DORURURU = 4,
  GIANT = 5,
  MINER = 6,
  STATUE = 7,
  ZAZEVOVARO_GENERAL = 8,
  GIANT_BOSS = 9,
  GIANT_LEADER = 10,
  RARUZEZE_GOLD = 11,
  RARUZEZE_ELITE = 12,
  ARCHER_ELITE = 13,
  BARRICADE = 14,
  ZOMBIE = 15,
  ZOMBIE_RISER = 16,
  ZOMBIE_TANK = 17,
  ZOMBIE_THROWER = 18,
  ZOMBIE_RUNNER = 19,
  ZOMBIE_RISER_CRAWLER = 20,
  ZOMBIE_TUL = 21,
  LUSEMI = 22,
  ZOMBIE_LEADER = 23,
  ZOMBIE_TANK_LEADER = 24,
  RARUZEZE_DERAROV = 25,
  ZAZEVOVARO_ENDLESS_GHOULS = 26,
  ZOMBIE_TUL_GIANT = 27,
  ZOMBIE_STONE_GIANT = 28,
  KING = 29,
  ARCHER_GOLDEN = 30,
  Tower = 31,
  VESPARO = 32,
  NOKTARIS = 33,
  BOMBER = 34,
  BRAMMOKAN = 35,
  RIPPRIDER = 36,
  ARCHIS = 37,
  ZOZODO = 38,
  KORUVES = 39,
  DERAROV = 40,
  SPEAROS = 41,
  THERA = 42,
  CRAWLER = 43,
  SHIELD = 44,
  ROAD_BLOCK = 45,
  ASHEN_MINER = 46,
  DEAD = 47,
  FESTER_DEAD = 48,
  SELUVARI = 49,
  OSSEN_TUL = 50,
  ASHEN_GIANT = 51,
  MAGIS = 52,
  SICKLE_BEAR = 53,
  TAVRINAR = 54,
  ZILAROS = 55,
  VELSHARA = 56,
  ELEMENT_MINER = 57,
  ELEMENT_EARTH = 58,
  ELEMENT_FIRE = 59,
  ELEMENT_WATER = 60,
  ELEMENT_AIR = 61,
  ELEMENT_TREE = 62,
  ELEMENT_LAVA = 63,
  ELEMENT_FIRE_STORM = 64,
  ELEMENT_HURRICANE = 65,
  ELEMENT_CHROME = 66,
  ELEMENT_SCORPION = 67,
  NONE = 100,
  CASTLE_ARCHER = 999,  // the wall archer; built from the ARCHER template
};

// Statue kinds of a side.
enum class StatueType : std::int32_t {
  MAIN = 0,
  RODURIVU = 1,
  GIANT = 2,
  DORURURU = 3,
  PIKEMAR = 4,
  SWORDS = 5,
  ZAZEVOVARO = 6,
  TUL = 7,
  KING = 8,
  LUSEMI = 9,
  NONE = 100,
};

// Kind of a hit's damage.
enum class DamageType : std::int32_t {
  NORMAL = 0,
  FIRE = 1,
  CRIT = 2,
  POISON = 3,
  VOLTAIC = 4,
};

namespace unit_type_detail {
inline constexpr std::array<std::string_view, 68> kContiguousNames = {
    "MINION", "ZAZEVOVARO", "ARCHER", "RARUZEZE", "DORURURU", "GIANT", "MINER", "STATUE",
    "ZAZEVOVARO_GENERAL", "GIANT_BOSS", "GIANT_LEADER", "RARUZEZE_GOLD", "RARUZEZE_ELITE",
    "ARCHER_ELITE", "BARRICADE", "ZOMBIE", "ZOMBIE_RISER", "ZOMBIE_TANK", "ZOMBIE_THROWER",
    "ZOMBIE_RUNNER", "ZOMBIE_RISER_CRAWLER", "ZOMBIE_TUL", "LUSEMI", "ZOMBIE_LEADER",
    "ZOMBIE_TANK_LEADER", "RARUZEZE_DERAROV", "ZAZEVOVARO_ENDLESS_GHOULS", "ZOMBIE_TUL_GIANT",
    "ZOMBIE_STONE_GIANT", "KING", "ARCHER_GOLDEN", "Tower", "VESPARO", "NOKTARIS", "BOMBER",
    "BRAMMOKAN", "RIPPRIDER", "ARCHIS", "ZOZODO", "KORUVES", "DERAROV", "SPEAROS", "THERA",
    "CRAWLER", "SHIELD", "ROAD_BLOCK", "ASHEN_MINER", "DEAD", "FESTER_DEAD", "SELUVARI",
    "OSSEN_TUL", "ASHEN_GIANT", "MAGIS", "SICKLE_BEAR", "TAVRINAR", "ZILAROS", "VELSHARA",
    "ELEMENT_MINER", "ELEMENT_EARTH", "ELEMENT_FIRE", "ELEMENT_WATER", "ELEMENT_AIR",
    "ELEMENT_TREE", "ELEMENT_LAVA", "ELEMENT_FIRE_STORM", "ELEMENT_HURRICANE", "ELEMENT_CHROME",
    "ELEMENT_SCORPION"};
}  // namespace unit_type_detail

inline constexpr int kUnitTypeContiguousCount = 68;  // values 0..67

// True for exactly the values the enumeration names.
constexpr bool IsValidUnitType(std::int64_t value) {
  return (value >= 0 && value < kUnitTypeContiguousCount) || value == 100 || value == 999;
}

// Checked conversion of an outside integer (commands, loadouts, saves).
constexpr std::optional<UnitType> UnitTypeFromInt(std::int64_t value) {
  if (!IsValidUnitType(value)) return std::nullopt;
  return static_cast<UnitType>(value);
}

// The member's name as written in the enumeration; "" for a value it does not name.
constexpr std::string_view to_string(UnitType type) {
  const auto v = static_cast<std::int32_t>(type);
  if (v >= 0 && v < kUnitTypeContiguousCount) return unit_type_detail::kContiguousNames[v];
  if (v == 100) return "NONE";
  if (v == 999) return "CASTLE_ARCHER";
  return "";
}

// Exact, case-sensitive name lookup (the member `Tower` is mixed case).
constexpr std::optional<UnitType> ParseUnitType(std::string_view name) {
  for (int i = 0; i < kUnitTypeContiguousCount; ++i) {
    if (unit_type_detail::kContiguousNames[i] == name) return static_cast<UnitType>(i);
  }
  if (name == "NONE") return UnitType::NONE;
  if (name == "CASTLE_ARCHER") return UnitType::CASTLE_ARCHER;
  return std::nullopt;
}

constexpr std::int32_t ToInt(UnitType type) { return static_cast<std::int32_t>(type); }

}  // namespace ardenfall
