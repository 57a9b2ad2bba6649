/*
 * Turns plain numbers about an arrow, its shooter and the field into a lane width, a damage
 * amount, a waiting time or a rebound velocity. The rules keep no state, so the order of calls
 * does not matter. ArrowQueries alone holds state: one set of callbacks, built on the first call
 * and shared by its callers.
 */
#include "battle/kinds/projectiles/arrow_rules.h"

#include <algorithm>

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/projectiles/arrow.h"

namespace ardenfall {

namespace ArrowRules {

using FixedPoint::FloatToQ12OrMin;

std::int32_t DepthToleranceQ12(bool hasShooter, bool shooterAimsAtUnit, std::int32_t missesWithoutDamage) {
    if (!hasShooter) return 1638;
    std::int64_t w = shooterAimsAtUnit ? 4096 : 1638;
    // The first miss adds nothing: 3 misses with an aiming shooter give 4096 + 2 * 4096 = 12288,
    // three units. The sum is 64-bit so that a huge count reaches the cap below instead of
    // wrapping.
    if (missesWithoutDamage >= 0) w += static_cast<std::int64_t>(std::max<std::int32_t>(0, missesWithoutDamage - 1)) * 4096;
    return static_cast<std::int32_t>(std::min<std::int64_t>(w, 20480));
}

float HeadBonus(float bonus, bool massive) { return massive ? bonus * Arrow::DAMAGE_REDUCTION_TO_MASSIVE : bonus; }

std::int32_t HeadBonusQ12(float bonus, bool massive) {
    const std::int64_t b = FloatToQ12OrMin(bonus);
    return static_cast<std::int32_t>(massive ? b * Arrow::DAMAGE_REDUCTION_TO_MASSIVE_Q12 / 4096 : b);
}

float StatueDamage(float damage) { return damage * Arrow::DAMAGE_REDUCTION_TO_STATUE; }

float StatueDamageMatch(float damage) {
    // A Q12 value times a Q12 factor is in 2^-24 steps, hence the divisor 4096 * 4096 below.
    // Damage 10 gives 40960 * 1228 = 50298880, about 2.998.
    const std::int64_t d = static_cast<std::int64_t>(FloatToQ12OrMin(damage)) * Arrow::DAMAGE_REDUCTION_TO_STATUE_Q12;
    return static_cast<float>(static_cast<double>(d) / 16777216.0);
}

float MatchHitAmount(float damage, std::int32_t headBonusQ12, bool isHead) {
    const std::int64_t a = static_cast<std::int64_t>(FloatToQ12OrMin(damage)) + (isHead ? headBonusQ12 : 0);
    return static_cast<float>(static_cast<double>(a) / 4096.0);
}

float CrowdWaitingTime(float waiting, std::int32_t archers, std::int32_t created, std::int32_t active) {
    if (archers < 10) return waiting;
    const std::int32_t spare = created - active;
    if (spare / 2 >= archers) return waiting;
    return archers > spare ? 1.0f : waiting / 9.0f;
}

float ScaledWaitingTime(float waiting, std::int32_t enabledArrows) {
    // With 45 arrows enabled a quarter of the time is left; the clamp keeps counts above 60 from
    // giving a negative wait.
    return waiting * std::clamp(1.0f - static_cast<float>(enabledArrows) / 60.0f, 0.0f, 1.0f);
}

engine::Vec3 ReboundVelocity(engine::Vec3 v, float r1, float r2) {
    const float sx = v.x >= 0.0f ? 1.0f : -1.0f;
    const float sy = v.y >= 0.0f ? 1.0f : -1.0f;
    return {-sx * r1, -sy * r2, 0.0f};
}

}  // namespace ArrowRules

ArrowKindQueries& ArrowQueries() {
    static ArrowKindQueries queries;
    return queries;
}

}  // namespace ardenfall
