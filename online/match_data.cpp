#include "online/match_data.h"

#include <algorithm>

#include "battle/core/tables/unit_lock_data.h"
#include "online/match_config.h"

namespace ardenfall {

namespace {
constexpr std::size_t kFightUnitSlots = 6;
}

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
    auto cost = [](UnitType kind) {
        const UnitLockData* record = UnitLockData::GetUnitConfData(kind);
        return record ? record->buildMinenum : 0;
    };
    std::vector<UnitType> others;
    for (UnitType kind : types) {
        if (kind != UnitType::MINER && kind != UnitType::NONE) others.push_back(kind);
    }
    std::stable_sort(others.begin(), others.end(), [&](UnitType a, UnitType b) { return cost(a) < cost(b); });
    std::vector<UnitType> sorted{UnitType::MINER};
    sorted.insert(sorted.end(), others.begin(), others.end());
    if (addNone) {
        while (sorted.size() < kFightUnitSlots) sorted.push_back(UnitType::NONE);
    }
    return sorted;
}

void MatchData::Reset() {
    auto& p = Instance();
    p.name.clear();
    p.score = 0;
    p.unitTeams.clear();
}

}  // namespace ardenfall
