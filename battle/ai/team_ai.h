#pragma once
// The strategic AI of a computer-controlled side: what to build, when to garrison,
// defend or attack. The level runs it.

namespace ardenfall {

class Team;

class TeamAi {
public:
    explicit TeamAi(Team* team_) : team(team_) {}
    virtual ~TeamAi() = default;

    Team* team;
    float lastBuildUnitTime = 0.0f;  // engine time of the side's last build
};

}  // namespace ardenfall
