#include "battle/kinds/element/element_ai.h"

#include "battle/core/units/unit.h"
#include "battle/kinds/element/element.h"

namespace ardenfall {

Element* ElementAi::AsElement() const { return dynamic_cast<Element*>(unit); }

bool ElementAi::RunToFitPartner() {
    const Element* element = AsElement();
    if (!element || element->fitUnits.empty()) return false;
    const Unit* partner = element->FitPartner();
    // The partner's step ends the merge when it is gone; until then, hold still.
    if (!partner) return true;
    const engine::Vec3 at = partner->Position();
    RunToPosition({at.x, at.y}, false, true, true);
    return true;
}

void ElementAi::Update() {
    if (!GuardPasses()) return;
    if (RunToFitPartner()) return;
    UnitAi::Update();
}

}  // namespace ardenfall
