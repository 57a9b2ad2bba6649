#pragma once
// A general's target chooser.
#include <cstdint>
#include <vector>

namespace ardenfall {

class Unit;

class SelectedUnit {
public:
    Unit* genreralUnit = nullptr;
    std::vector<Unit*> units;
};

}  // namespace ardenfall
