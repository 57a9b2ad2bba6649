#include "battle/kinds/register_kinds.h"

#include <memory>

#include "battle/ai/miner_ai.h"
#include "battle/ai/unit_ai.h"
#include "battle/core/units/unit_components.h"
#include "battle/kinds/archer.h"
#include "battle/kinds/charge_indicator.h"
#include "battle/kinds/mine.h"
#include "battle/kinds/miner.h"
#include "battle/kinds/spells/spell_catalogue.h"
#include "engine/core/component_registry.h"

namespace ardenfall {

void RegisterKindUnitComponents() {
    registerUnitComponents();
    engine::ComponentRegistry::instance().add<Archer>("Archer").base<Unit>();
    Miner::registerComponents();
    // A miner made from its template works the mines under its own AI.
    Miner::InstallAiFactory(&MinerAi::Make);
    // The kinds without an AI of their own fight under the base AI.
    Unit::InstallFightingAi(
        [](const Ai& plain) -> std::unique_ptr<Ai> { return std::make_unique<UnitAi>(plain); });
}

void RegisterKindComponents() {
    RegisterKindUnitComponents();
    ChargeIndicator::registerComponents();
    Mine::registerComponents();
    RegisterSpellKinds();
}

}  // namespace ardenfall
