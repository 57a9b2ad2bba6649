/*
 * Counts arrows in and out of play: Init enters a launched arrow in its side's and the battle's
 * tallies and SetInActive takes it out, while a separate enabled count follows the object's enable
 * and disable.
 */
#include "battle/core/projectiles/arrow.h"

#include <algorithm>

#include "battle/core/battle.h"
#include "battle/core/team/team.h"
#include "engine/core/object.h"
#include "startup/cache/memory_manager.h"

namespace ardenfall {

engine::Vec3 Arrow::Position() const { return transform().position(); }

void Arrow::Init(engine::Vec3, float, Unit* shooter, ArrowType, bool mark) {
    hasStopped = false;
    isRebouned = false;
    ++useCount;
    if (team) ++team->numActiveArrows;
    damageUnit = nullptr;
    markEnemy = mark;
    inflictor = shooter;
    id = shot()++;
    init = true;
    if (team) team->arrows.push_back(this);
    if (Battle* gc = Battle::Controlled(); gc && gc->memoryManager) ++gc->memoryManager->arrowsActives;
}

void Arrow::SetInActive() {
    // Tested before the object is deactivated below, so a repeated call finds it inactive and
    // lowers neither count twice.
    if (gameObject().activeSelf()) {
        // The side's count goes here rather than on disable: a pooled arrow can outlive its
        // side when the battle's objects are torn down.
        if (team) --team->numActiveArrows;
        if (Battle* gc = Battle::Controlled(); gc && gc->memoryManager) --gc->memoryManager->arrowsActives;
    }
    gameObject().setActive(false);
    transform().setParent(nullptr);
    cancelInvoke();
    if (team) std::erase(team->arrows, this);
}

void Arrow::onEnable() {
    if (enabledIn_.battle) return;
    enabledIn_.battle = &Battle::Current();
    ++enabledIn_.battle->arrowsEnabled;
}

void Arrow::onDisable() {
    // Lowers the count of the battle stored by onEnable, since the current battle may be another
    // one by now.
    if (enabledIn_.battle) --enabledIn_.battle->arrowsEnabled;
    enabledIn_.battle = nullptr;
}

}  // namespace ardenfall
