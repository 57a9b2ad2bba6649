#pragma once
// The AI of a side's king. On a tower it stands behind the tower with up to four spear
// fighters as guards, as many as the side's strength against the enemy calls for; without a
// tower it fights as any unit.
#include <cstdint>
#include <vector>

#include "battle/ai/melee_ai.h"
#include "battle/core/fwd.h"

namespace ardenfall {

class Tower;

class KingAi : public MeleeAi {
public:
    static constexpr std::int32_t kMostGuards = 4;

    // Remembers the side's tower and makes the king its capturer when there is one.
    explicit KingAi(Unit* unit);
    // Takes over the plain AI the unit was initialised with, without drawing again.
    explicit KingAi(const Ai& plain);

    Tower* tower = nullptr;
    // In order of recruiting; a dying guard leaves the list.
    std::vector<Unit*> guards;

    void Update() override;
    void GuardDied(Unit* guard) override { std::erase(guards, guard); }

    // Guards wanted now: fewer the stronger the side is than the enemy while its line stands
    // beyond the tower, else four.
    std::int32_t WantedGuards() const;
    // Where the king stands: 3 units behind the tower and a little below it.
    AiPoint KingWaypoint() const;
    // A guard's place by its number 1..4: in front of, below, above and behind the king.
    void setGuardsWayPoint(Unit* unit, std::int32_t guardPoint);
    // Dresses a spear fighter as a king's guard, or back in its own looks.
    static void SetSkin(Unit* unit, bool becomeGuards);
    // Hands a guard back to its side's formation in its own looks.
    static void ReleaseGuard(Unit* guard);
    // The side's formation step toward its line, a little past the tower when the line
    // stands right at it.
    void MoveInFormation();

private:
    void Recruit();
};

}  // namespace ardenfall
