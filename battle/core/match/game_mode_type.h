#pragma once
// How an online battle was arranged, and its rule set.
#include <cstdint>

namespace ardenfall {

enum class GameMode : std::int32_t {
    MATCH_PLAYER = 0,
    CREATE_ROOM = 1,
    MULTIPLE_MATCH_PLAYER = 2,
    MULTIPLE_CREATE_ROOM = 3,
    DOUBLE_LEVEL = 4,
    WEBSOCKET_CREATE_ROOM = 5,
    MULTIPLE_ENDLESS = 6,
};

enum class LevelMode : std::int32_t {
    TOWER = 0,
    GOLD_RUSH = 1,
    BARRICADE = 2,
    SUPER_DEATH_MATCH = 3,
    NORMAL = 4,
    DEADLESS = 5,
    CORPS = 6,
};

}  // namespace ardenfall
