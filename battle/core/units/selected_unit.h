#pragma once
// A general's target chooser: a short list of enemy candidates ordered by preference, one
// of which is the general's commanded target.
#include <array>
#include <cstdint>
#include <vector>

#include "battle/core/fwd.h"
#include "battle/core/team/formation.h"
#include "battle/core/units/unit_type.h"

namespace ardenfall {

class SelectedUnit {
public:
    // Kind priority for the third candidate.
    std::array<UnitType, 7> prior{UnitType::DORURURU, UnitType::ARCHER, UnitType::STATUE, UnitType::MINER,
                                  UnitType::GIANT,    UnitType::ZAZEVOVARO, UnitType::RARUZEZE};
    std::vector<Unit*> units;
    std::int32_t index = 0;
    Unit* genreralUnit = nullptr;

    // The enemy statues, then the front-most archer, caster and unit of the most
    // preferred kind of the rest.
    std::vector<Unit*> GetUnits(const Unit* unit) const;
    // Every unit of the first kind of `prior` found among them, in list order.
    std::vector<Unit*> GetPriorUnits(const std::vector<Unit*>& list) const;
    // Lower is preferred.
    static std::int32_t GetWeight(Formation::Group group);
    void Init();
    // Free mode starts a command on the lightest candidate; otherwise only the target
    // follows the commanded kind.
    void Init(std::vector<Unit*> list, bool free, std::int32_t at);
    void UpdateUnitAttack(std::int32_t at, bool shouldInit);
    void up();
    void down();
    // Rebuilds the list while the command runs and a candidate is gone or dead.
    void Update();
};

}  // namespace ardenfall
