#pragma once
// The store's inventory items; spells are cast by their item. The numbers travel in frame
// commands ("SpellType") and saves: never renumber.
#include <cstdint>

namespace ardenfall {

enum class Item : std::int32_t {
    MINER_GOLD_RUSH = 0,
    ZAZEVOVARO_RAGE = 1,
    RODURIVU_RAIN = 2,
    RARUZEZE_MADNESS = 3,
    SPAWN_LUSEMI = 4,
    STATUE_TURRET = 5,
    GOLDEN_RARUZEZE = 6,
    THE_ELITE = 7,
    THE_ANCIENT_GIANT = 8,
    BASIC_LOOT_BOX = 9,
    LIGHTNING_STORM = 10,
    TRAINING_HASTE = 11,
    RAISE_GOLD = 12,
    SUMMON_DEAD_THROWER = 13,
    SUMMON_POUNCER = 14,
    SUMMON_STONE_GIANT = 15,
    SUMMON_GOLDEN_RODURIVU = 16,
    SUMMON_TUL = 17,
    HEAL = 18,
    ACID_RAIN = 19,
    TESLA = 20,
    SNOW_STORM = 21,
    SHIED = 22,
};

}  // namespace ardenfall
