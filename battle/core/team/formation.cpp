#include "battle/core/team/formation.h"

#include <algorithm>

#include "battle/core/units/bow_state.h"
#include "battle/core/units/unit.h"

namespace ardenfall {

const std::vector<Formation::Group> Formation::formationOrder = {
    Group::GHOULS, Group::GENERALS, Group::GIANTS, Group::MEELEE, Group::CASTERS, Group::ARCHERS, Group::MINERS,
    Group::HEALERS,
};

namespace {
// A kind outside the table ranks -1: it stands before every listed kind.
std::ptrdiff_t RankOf(UnitType type) {
    const auto& order = Unit::formationOrder;
    auto it = std::find(order.begin(), order.end(), type);
    return it == order.end() ? -1 : it - order.begin();
}
}  // namespace

void Formation::Add(Unit* unit) {
    if (!unit || std::find(units.begin(), units.end(), unit) != units.end()) return;
    const std::ptrdiff_t rank = RankOf(unit->type);
    auto at = std::find_if(units.begin(), units.end(), [rank](const Unit* u) { return u && RankOf(u->type) > rank; });
    if (at == units.end()) {
        units.push_back(unit);
        return;
    }
    // The new unit takes that place; the displaced units move back one column each
    // (same row), the last of them going to the end.
    std::size_t index = static_cast<std::size_t>(at - units.begin());
    Unit* moving = unit;
    while (index < units.size()) {
        std::swap(moving, units[index]);
        index += UNITS_PER_COLUMN;
    }
    units.push_back(moving);
}

void Formation::Remove(Unit* unit) {
    auto it = std::find(units.begin(), units.end(), unit);
    if (it == units.end()) return;
    // The units behind it in its row move one column forward; the row's last place closes.
    std::size_t index = static_cast<std::size_t>(it - units.begin());
    while (index + UNITS_PER_COLUMN < units.size()) {
        units[index] = units[index + UNITS_PER_COLUMN];
        index += UNITS_PER_COLUMN;
    }
    units.erase(units.begin() + static_cast<std::ptrdiff_t>(index));
}

void Formation::Update() { generalUpdateTimes = 0; }

std::int32_t Formation::FormationCols() const {
    const auto n = static_cast<std::int32_t>(units.size());
    return (n + UNITS_PER_COLUMN - 1) / UNITS_PER_COLUMN;
}

float Formation::GetFormationXOffset(const Unit* unit) {
    if (unit && unit->type == UnitType::ARCHER) {
        if (const BowState* bow = unit->Bow(); bow && bow->isCastleArcher) return BOTTOM_X_OFFSET_CASTLE_ARCHER;
    }
    return BOTTOM_X_OFFSET;
}

}  // namespace ardenfall
