#pragma once
// The element kinds; some of them are made by merging elements already on the field.
#include <vector>

#include "battle/core/units/unit.h"

namespace ardenfall {

class Element : public Unit {
public:
    std::vector<Unit*> fitUnits;  // the merge under way; empty when none
    Type fitTargetType = Type::NONE;
    bool isFitting = false;

    // True while the element is not already merging.
    bool CanFit() const override { return fitUnits.empty(); }
    // Stores the merge list and target kind; the element's own logic performs the merge.
    void StartFitWith(const std::vector<Unit*>& units, Type targetType) override {
        fitUnits = units;
        fitTargetType = targetType;
        isFitting = true;
    }
    bool ScalesFigureHolder() const override { return true; }
};

}  // namespace ardenfall
