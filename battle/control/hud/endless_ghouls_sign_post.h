#pragma once
// Marks the sign of the endless-ghouls foreground: that level finds it and writes the night
// number into the text on the same object.
#include "engine/core/component.h"

namespace ardenfall {

class EndlessGhoulsSignPost : public engine::Component {
public:
    static void registerComponents();
};

}  // namespace ardenfall
