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
    Unit* _unit = nullptr;  // the unit it belongs to, found among its parents
    BarImage* bar = nullptr;
    engine::Animator* animator = nullptr;
    engine::Object* panel = nullptr;

    // Finds its unit and (unless the template named one) its animator, then refreshes.
    void awake() override;
    // Refreshes from the charges of the unit it belongs to (none: a hidden, unchanged gauge).
    void Setup() override;

    static void registerComponents();
};

}  // namespace ardenfall
