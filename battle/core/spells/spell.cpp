#include "battle/core/spells/spell.h"

#include <algorithm>

#include "battle/core/match/match_handle.h"
#include "battle/core/team/team.h"

namespace ardenfall {

void Spell::Init(Team* team_, std::int32_t player_, float /*positionx*/) {
    team = team_;
    player = player_;
    if (team) team->spells[item] = this;
    auto& list = MatchHandle::spells();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Spell::onDestroy() {
    if (team) {
        auto it = team->spells.find(item);
        if (it != team->spells.end() && it->second == this) team->spells.erase(it);
    }
    auto& list = MatchHandle::spells();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace ardenfall
