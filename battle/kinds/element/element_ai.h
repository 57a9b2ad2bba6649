#pragma once
// The elementals' AI: while merging, run to the partner and do nothing else; otherwise the base
// melee step.
#include "battle/ai/melee_ai.h"

namespace ardenfall {

class Element;

class ElementAi : public MeleeAi {
public:
    explicit ElementAi(Unit* unit) : MeleeAi(unit) {}
    // Takes over the plain AI the unit was initialised with, without drawing again.
    explicit ElementAi(const Ai& plain) : MeleeAi(plain) {}

    void Update() override;
    // The merge step: true (and the elemental runs to its partner) while it is merging.
    bool RunToFitPartner();

protected:
    Element* AsElement() const;
};

}  // namespace ardenfall
