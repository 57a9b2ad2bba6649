/*
 * Retires a projectile. The live counts drop only while its object is still active, so a repeated
 * call cannot count it twice, and it then leaves its team's list either way.
 */
#include "battle/kinds/arrow.h"

#include <algorithm>

#include "battle/control/game_controller.h"
#include "battle/core/team/team.h"
#include "engine/core/object.h"
#include "startup/cache/memory_manager.h"

namespace ardenfall {

std::int32_t Arrow::shot = 0;

void Arrow::SetInActive() {
    if (gameObject().activeSelf()) {
        if (team) --team->numActiveArrows;
        if (GameController* gc = GameController::Instance; gc && gc->memoryManager) --gc->memoryManager->arrowsActives;
    }
    gameObject().setActive(false);
    transform().setParent(nullptr);
    cancelInvoke();
    if (team) std::erase(team->arrows, this);
}

}  // namespace ardenfall
