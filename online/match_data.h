#pragma once
// The online profile: the player's name and ladder score, and a unit team (battle units and
// statue kind) for each online rule set.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "battle/core/match/game_mode_type.h"
#include "battle/core/units/unit_type.h"

namespace ardenfall {

struct UnitTeam {
    std::vector<UnitType> types;
    std::int32_t statueType = 0;
};

class MatchData {
public:
    static MatchData& Instance();

    std::string name;
    std::int32_t score = 0;
    // By rule set; a rule set without its own team uses the NORMAL one.
    std::map<LevelMode, UnitTeam> unitTeams;

    // The unit team of the current rule set (MatchConfig::levelMode).
    const UnitTeam& GetCurUnitTeam() const;

    // The battle units in the order every device uses (ardenfall::SortFightUnits).
    static std::vector<UnitType> SortFightUnits(const std::vector<UnitType>& types, bool addNone);

    // Empty profile (between tests).
    static void Reset();
};

}  // namespace ardenfall
