/*
 * Makes the structure types known to the component registry and then fills in the kind descriptors
 * of the statue and the tower. It is meant to run before templates or scenes that use these types
 * are built.
 */
#include "battle/core/structures/structure_components.h"

#include "battle/core/structures/barricade.h"
#include "battle/core/structures/shield.h"
#include "battle/core/structures/statue.h"
#include "battle/core/structures/statue_auras.h"
#include "battle/core/structures/statue_sash_view.h"
#include "battle/core/structures/statue_shield_view.h"
#include "battle/core/structures/statue_skin.h"
#include "battle/core/structures/tower.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/unit_components.h"
#include "engine/core/component_registry.h"

namespace ardenfall {

void registerStructureComponents() {
    // Units come first because Tower registers with Unit as its base.
    registerUnitComponents();
    Statue::registerComponents();
    Barricade::registerComponents();
    Shield::registerComponents();
    Tower::registerComponents();
    StatueSkin::registerComponents();
    // The sash, shield and aura types have their fields listed here rather than in a register
    // function of their own.
    auto& reg = engine::ComponentRegistry::instance();
    reg.add<StatueSashView>("StatueSashView")
        .field("passiveSashIncomeAwardPeriod", &StatueSashView::passiveSashIncomeAwardPeriod)
        .field("sashHealPeriod", &StatueSashView::sashHealPeriod)
        .field("voltaicDefence", &StatueSashView::voltaicDefence);
    reg.add<StatueShieldView>("StatueShieldView").field("dome", &StatueShieldView::dome);
    reg.add<BurnDamageStatueRadius>("BurnDamageStatueRadius");
    reg.add<GlacialStatueRadius>("GlacialStatueRadius").field("timeBetweenSlows", &GlacialStatueRadius::timeBetweenSlows);
    // Only the statue is given the Structure trait here; the tower just gets its display name.
    Kinds::Describe(UnitType::STATUE).With(KindTrait::Structure).roleName = "雕像";
    Kinds::Describe(UnitType::Tower).roleName = "中心塔";
}

}  // namespace ardenfall
