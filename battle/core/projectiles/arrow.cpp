#include "battle/core/projectiles/arrow.h"

#include <algorithm>

#include "battle/core/battle.h"
#include "battle/core/team/team.h"
#include "engine/core/object.h"
#include "startup/cache/memory_manager.h"

namespace ardenfall {


void Arrow::SetInActive() {
    if (gameObject().activeSelf()) {
        if (team) --team->numActiveArrows;
        if (Battle* gc = Battle::Controlled(); gc && gc->memoryManager) --gc->memoryManager->arrowsActives;
    }
    gameObject().setActive(false);
    transform().setParent(nullptr);
    cancelInvoke();
    if (team) std::erase(team->arrows, this);
}

}  // namespace ardenfall
