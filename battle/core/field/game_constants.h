#pragma once
// Battle-wide constants and the population limit of the running battle.
#include <cstdint>

namespace ardenfall {

class GameConstants {
public:
    static constexpr std::int32_t StartingGold = 500;
    // The pseudo-height gravity: how fast things fall toward the battlefield plane.
    static constexpr float FakeGravity = -5.0f;
    // The population limit of a battle without extra population.
    static constexpr std::int32_t _PopulationLimit = 50;
    // _PopulationLimit, plus the battle controller's extra population while a battle runs.
    static std::int32_t PopulationLimit();
};

}  // namespace ardenfall
