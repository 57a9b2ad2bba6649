#pragma once
// What the battle keeps of a computer-controlled side's AI: the side it plays for and
// when that side last built a unit (the enemy side's build step writes it). The level
// holds one per side and steps it each frame; the base makes no decisions.
#include "battle/core/fwd.h"

namespace ardenfall {

class TeamAi {
public:
    explicit TeamAi(Team* team_) : team(team_) {}
    virtual ~TeamAi() = default;
    // One think of the side's AI, run by the level each frame once the battle started; the
    // base makes no decisions.
    virtual void Update() {}

    Team* team;
    float lastBuildUnitTime = 0.0f;  // engine time of the side's last build
};

}  // namespace ardenfall
