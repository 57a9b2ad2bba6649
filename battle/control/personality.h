#pragma once
// The tournament opponent as the battle sees it: who it is and the statue it fights
// behind (its statue skin, else its own statue template, else the level's). The side's AI
// reads the rest of its behaviour.
#include <memory>
#include <string>
#include <vector>

#include "battle/core/fwd.h"
#include "engine/core/component.h"
#include "engine/core/fwd.h"

namespace ardenfall {

class Personality : public engine::Component {
public:
    std::string name;
    StatueSkin* statueSkin = nullptr;
    std::shared_ptr<const engine::Template> statue;
    // Its lines when it loses.
    std::vector<std::string> aiLost;
};

}  // namespace ardenfall
