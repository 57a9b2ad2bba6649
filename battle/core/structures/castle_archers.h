#pragma once
// The archers on a side's castle wall.
#include <vector>

namespace ardenfall {

class Team;
class Archer;

class CastleArchers {
public:
    explicit CastleArchers(Team* team_) : team(team_) {}
    Team* team;
    std::vector<Archer*> archers;
};

}  // namespace ardenfall
