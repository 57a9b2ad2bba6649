#pragma once
// The bowmen's shared aiming on Q12 integers: where on a target's body the next shot goes,
// how far a shot must lead a moving target, and the low-arc launch angle. The archers, the
// flying archer and the catapult giant all aim with these, each with its own launch height,
// gravity and spread, so a match aims alike on every device.
#include <cstdint>

#include "battle/ai/unit_ai.h"

namespace ardenfall {

class Archer;
class Unit;

namespace match_aim {

// How widely a kind spreads its shots over a target's body: offline as floats, in a match
// as Q12 integers. The aim point is drawn around `centre`, wider the farther the target.
struct ShotSpread {
    float spread;
    float largeSpread;
    float centre;
    std::int64_t spreadQ12;
    std::int64_t largeSpreadQ12;
    // The far-target spread in tenths of the scaled range ratio.
    std::int64_t spreadTenths;
    std::int64_t centreQ12;
};

// The fraction of the target's body height the next shot of `shooter` aims at, for a bow of
// the given range. Offline from the engine's generator, in a match from the match's.
// The target falls or rises faster than 1 unit/s (match body or offline rigidbody).
bool MovesVertically(const Unit* target);

float ShotBodyRandomness(const Unit* target, const Unit* shooter, float range, const ShotSpread& s);

// Twice the height (Q12) a shot from launchHeight must fall to meet the point of the
// target's body that shotRandomness picks.
std::int32_t LaunchDrop(std::int32_t launchHeight, const Unit* target, float shotRandomness);

// 0.6 of the source's height (Q12): the launch height of a source without a bow hand.
std::int32_t BodyLaunchHeight(const Unit* source);

// Minus the elevation (degrees) of the low arc over `distance` at speed v under gravity
// (Q12) with the drop d; able is false (and 0 returned) when the target is out of reach.
float LaunchAngle(float distance, bool& isAbleToHitTarget, float v, std::int64_t gravity, std::int32_t d);

// The distance a shot at 15 units/s must cover to meet a target moving at vx (Q12 per
// second); dx is the target's offset in x (Q12) from the shooter.
float LeadDistance(float shooterX, float targetX, std::int32_t vx, std::int64_t& dx);

// Turns the bow to `angle` and the shooter toward dx, and draws when the shot can land and
// the target stands level with the shooter (a barricade always). True when it drew.
bool TurnAndDraw(Archer& bow, Unit& shooter, const Unit& target, std::int64_t dx, float angle, bool able);

// Where a bowman of the given range goes to shoot: back to 0.9 of its range when kiting,
// else 3 units short of the target when out of range, too near or behind its own wall, else
// where it stands; never behind its own wall.
AiPoint AttackSpot(const Unit& shooter, const Unit& target, float range, bool kite);

}  // namespace match_aim
}  // namespace ardenfall
