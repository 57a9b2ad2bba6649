#pragma once
// The voltaic charge gauge among a voltaic unit's children: a bar filled by the charges
// held, an animator that pulses faster as they build up, and a panel shown while any are.
#include "battle/core/fwd.h"
#include "battle/core/units/charge_gauge.h"
#include "engine/core/fwd.h"
#include "engine/render/fwd.h"

namespace ardenfall {

class ChargeIndicator : public ChargeGauge {
public:
    BarImage* bar = nullptr;
    engine::Animator* animator = nullptr;
    engine::Object* panel = nullptr;

    // Refreshes from the charges of the unit it belongs to (none: an empty gauge).
    void Setup() override;

    static void registerComponents();
};

}  // namespace ardenfall
