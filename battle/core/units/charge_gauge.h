#pragma once
// A gauge of a unit's voltaic charges, among the children of the unit's object. The charges
// only ask it to refresh; how it shows them is the gauge's own.
#include "engine/core/component.h"

namespace ardenfall {

class ChargeGauge : public engine::Component {
public:
    // Reads the charges of the unit it belongs to again.
    virtual void Setup() {}
};

}  // namespace ardenfall
