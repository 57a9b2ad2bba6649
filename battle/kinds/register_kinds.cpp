#include "battle/kinds/register_kinds.h"

#include <memory>

#include "battle/ai/miner_ai.h"
#include "battle/ai/unit_ai.h"
#include "battle/core/units/unit_components.h"
#include "battle/kinds/charge_indicator.h"
#include "battle/kinds/mine.h"
#include "battle/kinds/miner.h"
#include "battle/kinds/spells/spell_catalogue.h"
// sword
#include "battle/kinds/units/special_moves.h"
#include "battle/kinds/units/zazevovaro.h"
// spear
#include "battle/ai/raruzeze_ai.h"
#include "battle/kinds/units/raruzeze.h"
// archer
#include "battle/kinds/units/archer_registration.h"
// arrows
#include "battle/kinds/projectiles/arrow_projectile.h"
#include "engine/core/component_registry.h"

namespace ardenfall {

void RegisterKindUnitComponents() {
    registerUnitComponents();
    Miner::registerComponents();
    // A miner made from its template works the mines under its own AI.
    Miner::InstallAiFactory(&MinerAi::Make);
    // The kinds without an AI of their own fight under the base AI.
    Unit::InstallFightingAi(
        [](const Ai& plain) -> std::unique_ptr<Ai> { return std::make_unique<UnitAi>(plain); });
    // sword: the sword fighters, and the special moves that frame commands reach the kinds by.
    Zazevovaro::registerComponents();
    special_moves::Install();
    RegisterSwordMoves();
    // spear: the spear fighters under their own AI, and their head butt and spear throw.
    Raruzeze::registerComponents();
    Raruzeze::InstallAiFactory(&RaruzezeAi::Make);
    RegisterSpearMoves();
    // archer: the bowmen and castle archers under their own AI, and their bow draws from frame commands.
    RegisterArcherKind();
    // arrows: the flying arrow of every bow, spear thrower and volley.
    ArrowProjectile::registerComponents();
}

void RegisterKindComponents() {
    RegisterKindUnitComponents();
    ChargeIndicator::registerComponents();
    Mine::registerComponents();
    RegisterSpellKinds();
}

}  // namespace ardenfall
