/*
 * Setup turns the unit's held charges into a share of the maximum and drives the bar, the
 * animator's speed and the panel from it; awake only finds the references and calls it.
 */
#include "battle/kinds/charge_indicator.h"

#include "battle/core/units/health_bar.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/voltaic_charge.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/render/animation.h"

namespace ardenfall {

void ChargeIndicator::awake() {
    _unit = gameObject().getComponentInParent<Unit>(true);
    if (!animator) animator = gameObject().getComponentInChildren<engine::Animator>(true);
    Setup();
}

void ChargeIndicator::Setup() {
    // Hidden first, so each early return below leaves the panel hidden.
    if (panel) panel->setActive(false);
    if (!_unit) _unit = gameObject().getComponentInParent<Unit>(true);
    if (!_unit) return;
    const auto* charge = _unit->gameObject().getComponent<VoltaicCharge>();
    if (!charge) return;
    // Cast before dividing, as whole numbers would give 0 until full: 1 of 4 is 0.25.
    const float fill = static_cast<float>(charge->GetCharge()) / static_cast<float>(charge->GetMaxCharge());
    if (bar) bar->fillAmount = fill;
    // Runs from 1 when empty to 6 when full; half full is 3.5.
    if (animator) animator->speed = fill * 5.0f + 1.0f;
    if (panel) panel->setActive(fill > 0.0f);
}

void ChargeIndicator::registerComponents() {
    engine::registerAnimationComponents();
    HealthBar::registerComponents();
    engine::ComponentRegistry::instance()
        .add<ChargeIndicator>("ChargeIndicator")
        .field("bar", &ChargeIndicator::bar)
        .field("animator", &ChargeIndicator::animator)
        .field("panel", &ChargeIndicator::panel);
}

}  // namespace ardenfall
