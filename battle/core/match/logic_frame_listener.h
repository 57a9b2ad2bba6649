#pragma once
// Something outside the battle that the match loop steps with it: each logic frame, and each
// rendered frame of a match between two logic frames (the HUD's build buttons).
#include "engine/core/component.h"

namespace ardenfall {

class LogicFrameListener : public engine::Component {
public:
    // Each logic frame (false) and each rendered frame of a match (true).
    virtual void UpdateLogic(bool isInsertFrameAnimation) {}
};

}  // namespace ardenfall
