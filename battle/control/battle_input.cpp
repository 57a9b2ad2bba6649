#include "battle/control/battle_input.h"

#include <cmath>
#include <limits>

#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace ardenfall::battle_input {

bool CanBePicked(const Unit& unit) { return dynamic_cast<const Statue*>(&unit) == nullptr && !unit.IsDead(); }

engine::Vec2 DrawnOrigin(const Unit& unit) {
    engine::Vec3 at = unit.transform().position();
    if (unit.skeletonAnimation) at = at + unit.skeletonAnimation->transform().localPosition();
    return {at.x, at.y};
}

Unit* NearestCandidate(std::span<Unit* const> candidates, engine::Vec2 worldPoint) {
    Unit* choice = nullptr;
    float best = std::numeric_limits<float>::max();
    for (Unit* u : candidates) {
        if (!u || !CanBePicked(*u)) continue;
        const engine::Vec2 d = worldPoint - DrawnOrigin(*u);
        const float distance = std::sqrt(d.x * d.x + d.y * d.y);
        // Strictly nearer only: on a tie the earlier unit keeps the pick.
        if (distance < kPickRadius && distance < best) {
            best = distance;
            choice = u;
        }
    }
    return choice;
}

const std::vector<Unit*>& Candidates(const Team& side, std::int32_t playerId) {
    return playerId == 2 ? side.unitsTeam2 : side.unitsTeam1;
}

bool IsSwipe(float worldDeltaX, float deltaTime) {
    if (deltaTime == 0.0f || worldDeltaX == 0.0f) return false;
    return std::fabs(worldDeltaX / deltaTime) > kSwipeSpeed;
}

bool IsDoubleTap(float now, float lastTapTime) {
    // Frame times are sums of float steps: a gap of 0.6 s may read a hair short of it, and
    // that still is no double tap.
    constexpr float kClockSlack = 1e-4f;
    return now - lastTapTime < kDoubleTapSeconds - kClockSlack;
}

bool IsOnStancePanel(engine::Vec2 worldPoint, engine::Vec2 panelPosition) {
    return std::fabs(worldPoint.x - panelPosition.x) < kStancePanelHalfWidth &&
           std::fabs(worldPoint.y - panelPosition.y) < kStancePanelHalfHeight;
}

}  // namespace ardenfall::battle_input
