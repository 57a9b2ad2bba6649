#pragma once
// The archers on a side's castle wall.
#include <cstdint>
#include <vector>

namespace ardenfall {

class Team;
class Archer;

class CastleArchers {
public:
    explicit CastleArchers(Team* team_) : team(team_) {}
    Team* team;
    std::vector<Archer*> archers;

    // One step for team player id (1 or 2); the wall archers' rules fill it in.
    void Update(std::int32_t /*id*/) {}
};

}  // namespace ardenfall
