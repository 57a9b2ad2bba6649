#pragma once
// The arithmetic of an arrow's hit and of its stay in the ground, apart from the objects so
// that each rule can be checked on its own. Offline rules are floats, match rules Q12.
#include <cstdint>
#include <functional>

#include "engine/core/vec3.h"

namespace ardenfall {

class Unit;
class Arrow;

namespace ArrowRules {

// Depth tolerance in Q12: 0.4 (1638) without a shooter or when the shooter's AI aims at
// someone else, 1.0 when it aims at this unit; plus one unit per arrow after the first that
// an AI-driven plain archer shot without damaging anyone; at most 5 units.
// `missesWithoutDamage` < 0: the shooter is no such archer.
std::int32_t DepthToleranceQ12(bool hasShooter, bool shooterAimsAtUnit, std::int32_t missesWithoutDamage);

// Whether a unit at depth distance |dy| (Q12) is in the arrow's lane.
inline bool InLane(std::int32_t dyQ12, std::int32_t toleranceQ12) {
    return (dyQ12 < 0 ? -static_cast<std::int64_t>(dyQ12) : dyQ12) < toleranceQ12;
}

// A unit behind its own side's wall (not strictly in front of it) is safe from arrows.
inline bool InFrontOfOwnWall(float unitX, float wallX, std::int32_t direction) {
    return unitX * static_cast<float>(direction) > wallX * static_cast<float>(direction);
}

// Head bonus: offline a float, x 0.66 on a massive unit; in a match Q12, x 2703 / 4096.
float HeadBonus(float bonus, bool massive);
std::int32_t HeadBonusQ12(float bonus, bool massive);

// Damage of an arrow with reduced statue damage on a statue: offline x 0.3, in a match
// (trunc(damage x 4096) x 1228) x 2^-24.
float StatueDamage(float damage);
float StatueDamageMatch(float damage);

// Amount of a match hit: (trunc(damage x 4096) + head bonus) / 4096.
float MatchHitAmount(float damage, std::int32_t headBonusQ12, bool isHead);

// Offline waiting time of a stuck arrow with many archers on the field: with 10 or more
// archers and spare = created - active objects, when spare / 2 < archers: 1 s if archers
// exceed spare, else a ninth of the waiting time.
float CrowdWaitingTime(float waiting, std::int32_t archers, std::int32_t created, std::int32_t active);

// The waiting time shrinks linearly to 0 as the enabled arrows approach 60.
float ScaledWaitingTime(float waiting, std::int32_t enabledArrows);

// The velocity of a turned-back arrow: opposite both components of its old direction,
// (-sx x r1, -sy x r2) with sign(0) = +1.
engine::Vec3 ReboundVelocity(engine::Vec3 velocity, float r1, float r2);

}  // namespace ArrowRules

// What the arrow asks of kinds it cannot see from here. Each kind's registration installs
// its answer; the defaults say no.
struct ArrowKindQueries {
    // An archer-family unit in its roll is passed by.
    std::function<bool(const Unit&)> isRolling;
    // A unit turning arrows back (the parry, in both worlds); shields are the arrow's own rule.
    std::function<bool(const Unit&, bool inMatch)> turnsArrowBack;
    // For an AI-driven plain archer, the arrows it shot without damaging anyone; else -1.
    std::function<std::int32_t(const Unit&)> missesWithoutDamage;
    // Undead kinds that arrows never stick in, in a match.
    std::function<bool(const Unit&)> arrowsDoNotStick;
    // A mark shot stops: the general hands the arrow to the units it leads.
    std::function<void(Unit& shooter, Arrow& arrow)> markLedUnits;
};
ArrowKindQueries& ArrowQueries();

}  // namespace ardenfall
