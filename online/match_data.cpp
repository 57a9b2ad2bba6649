/*
 * Keeps one profile for the process and picks the current unit team by MatchConfig's levelMode,
 * falling back to the NORMAL team and then to a shared empty one.
 */
#include "online/match_data.h"

#include "battle/core/match/loadout.h"
#include "engine/core/reset_registry.h"
#include "online/match_config.h"

namespace ardenfall {

MatchData& MatchData::Instance() {
    static MatchData profile;
    return profile;
}

const UnitTeam& MatchData::GetCurUnitTeam() const {
    static const UnitTeam kEmpty;
    if (auto it = unitTeams.find(MatchConfig::instance().levelMode); it != unitTeams.end()) return it->second;
    if (auto it = unitTeams.find(LevelMode::NORMAL); it != unitTeams.end()) return it->second;
    return kEmpty;
}

std::vector<UnitType> MatchData::SortFightUnits(const std::vector<UnitType>& types, bool addNone) {
    // The qualifier matters: a bare SortFightUnits would name this member itself and recurse
    // without end.
    return ardenfall::SortFightUnits(types, addNone);
}

namespace {
const engine::ResetRegistrar resetEntry("MatchData", &MatchData::Reset);
}  // namespace

void MatchData::Reset() {
    auto& p = Instance();
    p.name.clear();
    p.score = 0;
    p.unitTeams.clear();
}

}  // namespace ardenfall
