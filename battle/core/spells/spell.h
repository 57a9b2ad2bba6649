#pragma once
// Base of every spell template.
#include <cstdint>

#include "battle/core/fwd.h"
#include "engine/core/component.h"

namespace ardenfall {

enum class Item : std::int32_t;

class Spell : public engine::Component {
public:
    Item item{};
    Team* team = nullptr;
    std::int32_t player = 1;

    // Starts the spell for a team player: registers it in its side's spells under its
    // store item and in the match's spell list; both entries go when it is destroyed.
    virtual void Init(Team* team, std::int32_t player, float positionx);
    void onDestroy() override;

    virtual void UpdateLogic() {}
    virtual void LateUpdateLogic() {}
    virtual void FxiedUpdateLogic() {}
};

}  // namespace ardenfall
