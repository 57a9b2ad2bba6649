#pragma once
// The kinds of battle a level sets up. The numbers are the levels' own data: never renumber.
#include <cstdint>

namespace ardenfall {

enum class GameType : std::int32_t {
    CAMPAIGN = 0,
    TOURNAMENT = 1,
    ENDLESS_GHOULS = 2,
    SAGA = 3,
    TOWER = 4,
    MATCH = 5,
    FIGHT_BACK = 6,
};

// Which statues a battle needs: a sandbox none, an attack only the enemy's, a defence
// only the friendly one, every other kind both.
enum class LevelType : std::int32_t {
    STANDARD = 0,
    DEFENCE = 1,
    ATTACK = 2,
    ARENA = 3,
    LAST_MAN_STANDING = 4,
    SANDBOX = 5,
};

enum class GoldDistributionType : std::int32_t {
    STANDARD = 0,
    NONE = 1,
    GOLD_RUSH = 2,
    LIMITED = 3,
    BASE_BARRICADES = 4,
    STANDARD_PLUS = 5,
};

}  // namespace ardenfall
