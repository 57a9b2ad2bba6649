#pragma once
// One group of a side's units in formation: the units in column order, place by place,
// four rows per column.
#include <cstdint>
#include <vector>

#include "battle/core/fwd.h"

namespace ardenfall {

class Formation {
public:
    enum class Group : std::int32_t {
        GIANTS = 0,
        MEELEE = 1,
        CASTERS = 2,
        ARCHERS = 3,
        MINERS = 4,
        GENERALS = 5,
        HEALERS = 6,
        GHOULS = 7,
    };
    static constexpr std::int32_t kGroupCount = 8;

    static constexpr std::int32_t UNITS_PER_COLUMN = 4;
    static constexpr float ROW_GAP = 0.9f;
    static constexpr float BOTTOM_X_OFFSET = 2.0f;
    static constexpr float BOTTOM_X_OFFSET_CASTLE_ARCHER = 1.0f;
    static const std::vector<Group> formationOrder;

    std::vector<Unit*> units;
    std::int32_t generalUpdateTimes = 0;

    // Takes the place of the first unit whose kind comes later in Unit::formationOrder (a kind
    // outside it comes first); each displaced unit moves one column back in its row.
    // Nothing for null or a unit already present.
    void Add(Unit* unit);
    // Removes the unit; the units behind it in its row move one column forward.
    void Remove(Unit* unit);
    // Per-step upkeep. Units are never swapped while per-unit stances are on (always).
    void Update();
    // ceil(unit count / 4).
    std::int32_t FormationCols() const;
    // 1 for a castle archer, else 2.
    static float GetFormationXOffset(const Unit* unit);
};

}  // namespace ardenfall
