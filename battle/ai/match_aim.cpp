/*
 * Turns a bowman's situation into an aim in Q12 integers, where 4096 is one unit, one second or
 * 1.0. The functions form a chain for the caller: ShotBodyRandomness picks a point on the body,
 * LaunchDrop turns it into a height difference, LeadDistance corrects the distance for movement,
 * LaunchAngle solves the arc and TurnAndDraw applies it to the bow. AttackSpot stands apart and
 * decides where to shoot from. Nothing is stored here, so the caller carries each result to the
 * next step.
 */
#include "battle/ai/match_aim.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "battle/kinds/archer/archer_ai.h"
#include "battle/core/fixedpoint/int_math.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vfactor.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_place.h"
#include "engine/physics/rigidbody_2d.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/kinds/archer/archer.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace ardenfall::match_aim {

using FixedPoint::FloatToFix64;
using FixedPoint::FloatToQ12;
using FixedPoint::IntMath;

namespace {

using FixedPoint::Q64;
std::int64_t Abs(std::int64_t v) { return v < 0 ? -v : v; }

constexpr std::int64_t kDrawHeight = 4096;    // 1 unit
constexpr std::int64_t kHoldMinimum = 3687;   // 0.9 unit
constexpr float kApproachOffset = 3.0f;

}  // namespace

// In a match only the match body counts: without one the answer is false, even if a rigidbody
// exists. A speed of exactly 1 unit/s does not count as moving.
bool MovesVertically(const Unit* t) {
    if (MatchManager::instance().isOnMatch) {
        if (!t->analogPhysics) return false;
        const std::int64_t vy = t->analogPhysics->Velocity().y;
        return (vy < 0 ? -vy : vy) > 4096;
    }
    return t->rigidbody2d && std::fabs(t->rigidbody2d->velocity().y) > 1.0f;
}

float ShotBodyRandomness(const Unit* target, const Unit* shooter, float range, const ShotSpread& s) {
    const bool large = target && target->GetHeight() > 4.0f;
    const std::int64_t dx = target && shooter ? Abs(Q64(PlaceOf(target).x) - Q64(PlaceOf(shooter).x)) : 0;
    if (!MatchManager::instance().isOnMatch) {
        float c = s.spread;
        if (target) {
            if (large) {
                c = s.largeSpread;
            } else {
                // The fifth power keeps near shots tight: at half range the spread shrinks to 1/32
                // of its full value. A range of 0 gives no spread instead of a division by zero.
                const float r = range > 0.0f ? std::clamp(static_cast<float>(dx) / 4096.0f / range, 0.0f, 1.0f) : 0.0f;
                c = s.spread * r * r * r * r * r;
            }
        }
        float b = s.centre;
        // The draw stays inside [0.05, 0.95]; about every second draw lands there.
        for (int tries = 0; tries < 1000; ++tries) {
            b = c * ArcherAi::NextGaussian() + s.centre;
            if (b >= 0.05f && b <= 0.95f) break;
            // Resets a rejected draw, so running out of tries returns the centre and not an
            // outlier.
            b = s.centre;
        }
        return b;
    }
    std::int64_t C = s.spreadQ12;
    if (target) {
        if (large) {
            C = s.largeSpreadQ12;
        } else {
            const std::int64_t R = Q64(range);
            std::int64_t r = R == 0 ? 0 : IntMath::Clamp01(dx * 4096 / R);
            // Four squarings in Q12. At half range r goes 2048, 1024, 256, 16, 0, so the spread
            // vanishes and the shot aims at the centre exactly.
            for (int i = 0; i < 4; ++i) r = r * r / 4096;
            C = r * s.spreadTenths / 10;
        }
    }
    // One call per shot whatever the target or spread, even when C is 0.
    const std::int64_t g = ArcherAi::NextGaussianMatch();
    std::int64_t value = s.centreQ12 + g * C / 4096;
    // 204 and 3891 are 0.05 and 0.95 in Q12. Unlike offline, a draw outside them is not repeated
    // but replaced by a constant.
    if (value < 204 || value > 3891) value = ArcherAi::MATCH_FALLBACK_RANDOMNESS;
    return static_cast<float>(value) / 4096.0f;
}

std::int32_t LaunchDrop(std::int32_t launchHeight, const Unit* target, float shotRandomness) {
    const std::int32_t L = launchHeight;
    const std::int32_t H = FloatToQ12(target->GetHeight());
    // K lifts the lowest point that can be aimed at: a randomness of 0 picks the target's y plus
    // K, and 1 picks its y plus the full height.
    const std::int32_t K =
        target->skeletonAnimation ? FloatToQ12(target->skeletonAnimation->transform().localPosition().y) : 0;
    const std::int32_t Yt = FloatToQ12(PlaceOf(target).y);
    const std::int32_t R = FloatToQ12(shotRandomness);
    // Example: launch at 6144 (1.5 units), target at y 0, K 0, height 8192, randomness 0.5. The
    // point lies at 4096, and the result is 2 * 2048 = 4096. A target above the launch point gives
    // a negative value.
    return 2 * (L - Yt - K - static_cast<std::int32_t>(std::int64_t{R} * (H - K) / 4096));
}

std::int32_t BodyLaunchHeight(const Unit* source) { return FloatToQ12(source->GetHeight()) * 6 / 10; }

// Solves the projectile equation for its flatter root. Gravity has to come in negative for the
// result to be minus the elevation. Example: speed 10, gravity -10, distance 5, no drop: atan2
// gives -75 degrees and the result is -15.
float LaunchAngle(float distance, bool& isAbleToHitTarget, float v, std::int64_t gravity, std::int32_t d) {
    const std::int64_t G = gravity;
    isAbleToHitTarget = true;
    if (distance == 0.0f) return 0.0f;
    const std::int64_t V = Q64(v);
    const std::int64_t X = Q64(distance);
    const std::int64_t V2 = V * V / 4096;
    const std::int64_t P = V2 * V2;
    const std::int64_t D = P - G * ((G * (X * X / 4096) + std::int64_t{d} * V2) / 4096);
    // No real root means that no elevation reaches the point at this speed.
    if (D < 0) {
        isAbleToHitTarget = false;
        return 0.0f;
    }
    const std::int64_t S = IntMath::SqrtLong(D);
    const FixedPoint::VFactor phi =
        IntMath::atan2(static_cast<std::int32_t>(G * X / 4096), static_cast<std::int32_t>((V * V - S * 4096) / 4096));
    const std::int64_t q = phi.den == 0 ? 0 : phi.nom * 4096 / phi.den;
    constexpr std::int64_t kDegreesQ12 = 234683;  // 180/pi x 4096
    constexpr std::int64_t k24 = std::int64_t{1} << 24;
    // Kept to the 1/2^24 degree rather than cut to whole degrees: a whole degree moves the
    // fall of a long shot by more than a body's width. The conversion is exact, so every
    // device still aims alike.
    return static_cast<float>(static_cast<double>(-q * kDegreesQ12 - 90 * k24) / static_cast<double>(k24));
}

float LeadDistance(float shooterX, float targetX, std::int32_t vx, std::int64_t& dx) {
    dx = Q64(targetX) - Q64(shooterX);
    const std::int64_t flight = Abs(dx) / 15;
    const std::int64_t lead = std::int64_t{vx} * flight / 4096;
    // Example: target 15 units to the right moving left at 2 units/s: the flight takes 1 s, the
    // lead is -2 units and the distance 13. The flight time comes from the present distance and is
    // not refined.
    return static_cast<float>(Abs(dx + lead)) / 4096.0f;
}

bool TurnAndDraw(Archer& bow, Unit& shooter, const Unit& target, std::int64_t dx, float angle, bool able) {
    bow.targetAim = -angle;
    // Aim and facing are set even when the bow is then let down, so the shooter keeps following a
    // target it cannot hit yet.
    shooter.directionFacing = dx >= 0 ? 1.0f : -1.0f;
    if (able && (Abs(Q64(PlaceOf(target).y) - Q64(PlaceOf(shooter).y)) < kDrawHeight ||
                 target.type == UnitType::BARRICADE)) {
        bow.DrawBowGradually(1.0f);
        return true;
    }
    bow.UnDrawBow();
    return false;
}

AiPoint AttackSpot(const Unit& shooter, const Unit& target, float range, bool kite) {
    const float tx = PlaceOf(target).x;
    const float ux = PlaceOf(shooter).x;
    float x = ux;
    if (kite) {
        const float s = ux - tx >= 0.0f ? 1.0f : -1.0f;
        x = tx + s * 0.9f * range;
    } else {
        const std::int64_t dx = Abs(Q64(tx) - Q64(ux));
        const Team* side = shooter.team;
        const std::int64_t dir = side ? side->direction : 1;
        // Multiplying by the direction mirrors the field, so one comparison serves both sides:
        // true once the shooter has passed its own wall.
        const bool inFront = !side || !side->wall || Q64(side->wall->transform().position().x) * dir < Q64(ux) * dir;
        if (dx >= Q64(range) || dx < kHoldMinimum || !inFront) x = ux < tx ? tx - kApproachOffset : tx + kApproachOffset;
    }
    const Team* side = shooter.team;
    if (side && side->wall && shooter.IsXBehindWall(x)) {
        // Applies to kiting as well. 36864 / 10 is 3686, about 0.9 unit in front of the wall on
        // the side's forward side.
        x = side->wall->transform().position().x + static_cast<float>(side->direction * 36864 / 10) / 4096.0f;
    }
    return {x, PlaceOf(target).y};
}

}  // namespace match_aim
