#pragma once
// The fire-storm dragon's AI: the elemental's step, then a breath at the first enemy it faces
// between 3 and 7 units away in x whenever the breath is ready.
#include <cstdint>

#include "battle/kinds/element/element_ai.h"

namespace ardenfall {

class ElementFireStorm;

class ElementFireStormAi : public ElementAi {
public:
    // The band of x distances (1/4096 units, both ends included) the breath is aimed into.
    static constexpr std::int64_t kBreathNear = 12288;
    static constexpr std::int64_t kBreathFar = 28672;

    explicit ElementFireStormAi(Unit* unit) : ElementAi(unit) {}
    // Takes over the AI the unit was initialised with, without drawing again.
    explicit ElementFireStormAi(const Ai& plain) : ElementAi(plain) {}

    void Update() override;
    // The enemy lies on the side the dragon faces, 3 to 7 units away in x.
    bool InBreathBand(const Unit& enemy) const;

private:
    ElementFireStorm* Dragon() const;
};

}  // namespace ardenfall
