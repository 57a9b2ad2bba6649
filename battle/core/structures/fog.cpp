/*
 * Moves the local player's fog line and hides what lies beyond it. After start has settled the
 * direction and the two sides, each update either holds the line or sets it ahead of the side's
 * front unit, then switches renderers and health bars to match. DenseFog can push the line out for
 * a time, during which update stops following the front. Multiplying x by the direction lets one
 * comparison serve both sides.
 */
#include "battle/core/structures/fog.h"

#include "battle/core/battle.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/projectiles/arrow.h"
#include "battle/core/structures/castle_archers.h"
#include "battle/core/structures/tower.h"
#include "battle/core/team/team.h"
#include "battle/core/units/health_bar.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"

namespace ardenfall {

void Fog::Init() {
    // Read before the parent is dropped and written back after, so the same numbers become the
    // world position.
    const engine::Vec3 local = transform().localPosition();
    transform().setParent(nullptr, false);
    transform().setLocalPosition(local);
}

bool Fog::CanHide(float x, float /*y*/) const {
    // With direction 1 and the line at 10, x = 12 is hidden; with direction -1 and the line at
    // -10, x = -12 is hidden, as 12 > 10. A point exactly on the line is not hidden.
    return x * static_cast<float>(direction) > transform().position().x * static_cast<float>(direction);
}

void Fog::DenseFog(float x, float durationTime) {
    const engine::Vec3 p = transform().position();
    // Returning here also leaves a hold that is already running with its old end time. An equal x
    // passes and starts the hold afresh.
    if (p.x * static_cast<float>(direction) > x * static_cast<float>(direction)) return;
    transform().setPosition({x, p.y, -4.0f});
    isDensing = true;
    denseDurationTime = durationTime;
    denseTime = MatchHandle::time();
}

// Without a controlled battle both sides stay unset, and update then does nothing.
void Fog::start() {
    direction = MatchManager::instance().teamId;
    if (Battle* gc = Battle::Controlled()) {
        team = direction == 1 ? gc->FriendlyTeam : gc->EnemyTeam;
        enemyTeam = direction == 1 ? gc->EnemyTeam : gc->FriendlyTeam;
    }
    transform().setLocalScale({static_cast<float>(direction), 1.0f, 1.0f});
}

void Fog::update() {
    Battle* gc = Battle::Controlled();
    if (!gc || !gc->canStart || !team) return;

    const engine::Vec3 p = transform().position();
    // The line also stays put when the side has no front unit. The elapsed time is compared in
    // integers: a hold of 5 seconds begun at 12 ends on the first update at 17 or later, and
    // following resumes on the next one.
    if (isDensing || !team->mostForwardUnit) {
        const std::int64_t now = FixedPoint::FloatToFix64(MatchHandle::time());
        const std::int64_t since = now - FixedPoint::FloatToFix64(denseTime);
        if (since >= FixedPoint::FloatToFix64(denseDurationTime)) isDensing = false;
    } else {
        const bool wide = gc->screenEdgeRight && gc->screenEdgeRight->transform().position().x > 50.0f;
        const float d = wide ? 27.0f : 17.0f;
        const float C = team->castle ? team->castle->transform().position().x : 0.0f;
        const float F = team->mostForwardUnit->Position().x;
        // The line runs d - 4 ahead of the front unit but stays at least d ahead of the castle.
        // With direction 1, d = 17 and the castle at -40, a unit at -10 gives max(-23, 3) = 3,
        // while one at -45 gives -23. It also moves back when the front does.
        const float x = direction == 1 ? std::max(C + d, F + d - 4.0f) : std::min(C - d, F - d + 4.0f);
        transform().setPosition({x, p.y, -4.0f});
    }
    // Needed while the line is held too, because units and arrows still cross it.
    ApplyToRenderers();
}

void Fog::ApplyToRenderers() {
    if (enemyTeam) {
        for (Unit* unit : enemyTeam->units) {
            // Stealthed units are left out because the pass below would switch their bodies on
            // whenever they are on the near side.
            if (!unit || unit->type == UnitType::STATUE || unit->isInStealth) continue;
            const engine::Vec3 at = unit->Position();
            const bool hidden = CanHide(at.x, at.y);
            if (unit->meshRenderer) unit->meshRenderer->setEnabled(!hidden);
            // Bars are only switched off here; coming back into view does not bring one back by
            // itself.
            if (hidden && unit->healthBar && unit->healthBar->gameObject().activeSelf()) {
                unit->healthBar->gameObject().setActive(false);
            }
        }
        if (enemyTeam->castleArchers) {
            for (Unit* archer : enemyTeam->castleArchers->archers) {
                if (!archer || archer->type == UnitType::STATUE) continue;
                const engine::Vec3 at = archer->Position();
                const bool hidden = CanHide(at.x, at.y);
                if (archer->meshRenderer) archer->meshRenderer->setEnabled(!hidden);
                if (hidden && archer->healthBar && archer->healthBar->gameObject().activeSelf()) {
                    archer->healthBar->gameObject().setActive(false);
                }
            }
        }
    }
    // Arrows of both sides are hidden, so the local side's own shots vanish past the line as well.
    for (Team* side : {team, enemyTeam}) {
        if (!side) continue;
        for (Arrow* arrow : side->arrows) {
            if (!arrow) continue;
            auto* r = arrow->getComponentInChildren<engine::Renderer>(true);
            const engine::Vec3 at = arrow->transform().position();
            if (r) r->setEnabled(!CanHide(at.x, at.y));
        }
    }
    // Unlike the unit bars, the local tower's bar is switched both on and off here.
    if (team->tower && team->tower->healthBar) {
        const engine::Vec3 at = team->tower->Position();
        team->tower->healthBar->gameObject().setActive(!CanHide(at.x, at.y));
    }
}

}  // namespace ardenfall
