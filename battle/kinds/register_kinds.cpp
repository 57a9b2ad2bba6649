#include "battle/kinds/register_kinds.h"

#include "battle/core/units/unit_components.h"
#include "battle/kinds/archer.h"
#include "battle/kinds/charge_indicator.h"
#include "battle/kinds/mine.h"
#include "engine/core/component_registry.h"

namespace ardenfall {

void RegisterKindUnitComponents() {
    registerUnitComponents();
    engine::ComponentRegistry::instance().add<Archer>("Archer").base<Unit>();
}

void RegisterKindComponents() {
    RegisterKindUnitComponents();
    ChargeIndicator::registerComponents();
    Mine::registerComponents();
}

}  // namespace ardenfall
