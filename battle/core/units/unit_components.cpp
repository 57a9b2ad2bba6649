/*
 * Teaches the component registry to read and write a unit template. Two codecs turn JSON arrays
 * into colours and boxes, and one function registers the component types and ties each template
 * key to a member of Unit. The codecs stand before that function because a template specialisation
 * must be declared before the code that first uses it, here the field calls for members of those
 * types. Reading reports bad data through the returned Status, and the target value is assigned
 * after the whole array has been checked.
 */
#include "battle/core/units/unit_components.h"

#include "battle/core/match/analog_physics.h"
#include "battle/core/units/health_bar.h"
#include "battle/core/units/health_tick.h"
#include "battle/core/units/unit.h"
#include "engine/core/component_registry.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_components.h"

namespace engine {

// Unit colours as [r, g, b, a] (alpha optional).
template <>
struct FieldCodec<ardenfall::Color> {
    static constexpr const char* name = "rgba";
    // Fills a local array first and assigns out at the end, so a failed read leaves the old colour
    // untouched. For example [1, 0.5, 0] becomes {1, 0.5, 0, 1}.
    static Status read(const nlohmann::json& j, ardenfall::Color& out, FieldContext&) {
        // The array test comes first because size() on a JSON object counts its members, so an
        // object with three keys would otherwise pass. The upper bound protects v, which holds
        // four numbers.
        if (!j.is_array() || j.size() < 3 || j.size() > 4) return fail("expected [r, g, b] or [r, g, b, a]");
        // The last element starts at 1, so a colour given without alpha is opaque.
        float v[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < j.size(); ++i)
            if (!detail::readFloat(j[i], v[i])) return fail("expected numbers");
        // The numbers are taken as they come: values below 0 or above 1 are neither refused nor
        // clamped.
        out = {v[0], v[1], v[2], v[3]};
        return {};
    }
    // Writes four numbers even when the colour was read from three, and read accepts that longer
    // form again.
    static nlohmann::json write(const ardenfall::Color& c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }
};

// Match body and head boxes as [x, y, width, height] about the unit's feet.
template <>
struct FieldCodec<ardenfall::Rect> {
    static constexpr const char* name = "rect";
    // Unlike a colour, a box has no optional part: an array of three or five numbers is refused,
    // and out keeps its old value on failure.
    static Status read(const nlohmann::json& j, ardenfall::Rect& out, FieldContext&) {
        if (!j.is_array() || j.size() != 4) return fail("expected [x, y, width, height]");
        float v[4];
        for (std::size_t i = 0; i < 4; ++i)
            if (!detail::readFloat(j[i], v[i])) return fail("expected numbers");
        // A size of zero passes, and x and y may be negative, since the box lies about the feet:
        // [-0.5, 0, 1, 2] spans -0.5 to 0.5 across.
        if (v[2] < 0 || v[3] < 0) return fail("negative size");
        out = {v[0], v[1], v[2], v[3]};
        return {};
    }
    // Keeps the order that read expects, so a written box reads back into the same members.
    static nlohmann::json write(const ardenfall::Rect& r) { return nlohmann::json::array({r.x, r.y, r.width, r.height}); }
};

}  // namespace engine

namespace ardenfall {

// Runs the registrations of the skeleton, physics, health bar and health tick first, then adds the
// match body and the unit itself. A new component that unit templates name needs its registration
// here as well.
void registerUnitComponents() {
    platform::registerSkeletonComponents();
    engine::registerPhysicsComponents();
    HealthBar::registerComponents();
    HealthTick::registerComponents();
    // The reference matters: the entries must go into the shared registry, not into a copy of it.
    auto& reg = engine::ComponentRegistry::instance();
    // Added without fields, so a template can name this component but sets none of its values
    // through this entry.
    reg.add<AnalogPhysics>("AnalogPhysics");
    // Each key is the text found in templates, and the member pointer beside it picks the type to
    // read. Renaming a member breaks the build, but changing a key still compiles and stops
    // matching existing data, so a key such as healthMutliplier has to keep its spelling. Running
    // state such as hasHit, lastInflictor and lifeStealed is not listed and starts from the
    // class's own defaults.
    reg.add<Unit>("Unit")
        // identity and tuning
        .field("type", &Unit::type)
        .field("prefabType", &Unit::prefabType)
        .field("scaleModifier", &Unit::scaleModifier)
        .field("isFlyer", &Unit::isFlyer)
        .field("canAttackFlyer", &Unit::canAttackFlyer)
        // health and combat
        .field("health", &Unit::health)
        .field("maxHealth", &Unit::maxHealth)
        .field("attackDamage", &Unit::attackDamage)
        .field("attackPushPower", &Unit::attackPushPower)
        .field("attackRange", &Unit::attackRange)
        .field("attackRangeSecondLine", &Unit::attackRangeSecondLine)
        .field("headShotBonusDamage", &Unit::headShotBonusDamage)
        .field("critBonusDamageInflictedToSelf", &Unit::critBonusDamageInflictedToSelf)
        .field("customAttackSpeedModifier", &Unit::customAttackSpeedModifier)
        .field("hasUserControlSpeedBoost", &Unit::hasUserControlSpeedBoost)
        .field("healthPercentageToSkirmishUntil", &Unit::healthPercentageToSkirmishUntil)
        .field("healthMutliplier", &Unit::healthMutliplier)
        .field("damageMultiplier", &Unit::damageMultiplier)
        .field("attackRangeMultiplier", &Unit::attackRangeMultiplier)
        .field("ProtectEndTime", &Unit::ProtectEndTime)
        .field("ProtectPower", &Unit::ProtectPower)
        // status effects
        .field("canNotBeStunned", &Unit::canNotBeStunned)
        .field("poisonTimePeriod", &Unit::poisonTimePeriod)
        // movement
        .field("runModifier", &Unit::runModifier)
        .field("stoppingDrag", &Unit::stoppingDrag)
        .field("runningDrag", &Unit::runningDrag)
        .field("blockingDrag", &Unit::blockingDrag)
        .field("staticDrag", &Unit::staticDrag)
        .field("runPower", &Unit::runPower)
        .field("matchBodyCollider", &Unit::matchBodyCollider)
        .field("matchHeadCollider", &Unit::matchHeadCollider)
        .field("headArrowPos", &Unit::headArrowPos)
        .field("bodyArrowPos", &Unit::bodyArrowPos)
        .field("matchBoxes", &Unit::matchBoxes)
        .field("headShotCollider2d", &Unit::headShotCollider2d)
        .field("critCollider2d", &Unit::critCollider2d)
        // animation
        .field("skeletonAnimation", &Unit::skeletonAnimation)
        .field("runAnimations", &Unit::runAnimations)
        .field("runWhileBlockingAnimations", &Unit::runWhileBlockingAnimations)
        .field("standAnimations", &Unit::standAnimations)
        .field("transitionToStandAnimations", &Unit::transitionToStandAnimations)
        .field("standWhileBlockingAnimations", &Unit::standWhileBlockingAnimations)
        .field("attackAnimations", &Unit::attackAnimations)
        .field("attackAnimationsSecondLine", &Unit::attackAnimationsSecondLine)
        .field("attackWhileBlockingAnimations", &Unit::attackWhileBlockingAnimations)
        .field("deathAnimations", &Unit::deathAnimations)
        .field("cheeringAnimations", &Unit::cheeringAnimations)
        .field("headShotDeathAnimations", &Unit::headShotDeathAnimations)
        .field("blockAnimations", &Unit::blockAnimations)
        .field("idleAnimations", &Unit::idleAnimations)
        .field("fallAnimations", &Unit::fallAnimations)
        .field("fallLongAnimations", &Unit::fallLongAnimations)
        .field("knockdownAnimations", &Unit::knockdownAnimations)
        .field("idleAnimationGapTime", &Unit::idleAnimationGapTime)
        .field("unitSelectedAnimation", &Unit::unitSelectedAnimation)
        .field("hitFrontHeadSmall", &Unit::hitFrontHeadSmall)
        .field("hitFrontHeadBig", &Unit::hitFrontHeadBig)
        .field("hitBackHeadSmall", &Unit::hitBackHeadSmall)
        .field("hitBackHeadBig", &Unit::hitBackHeadBig)
        .field("hitFrontMidSmall", &Unit::hitFrontMidSmall)
        .field("hitFrontMidBig", &Unit::hitFrontMidBig)
        .field("hitBackMidSmall", &Unit::hitBackMidSmall)
        .field("hitBackMidBig", &Unit::hitBackMidBig)
        .field("neutralAnimationAfterBlocking", &Unit::neutralAnimationAfterBlocking)
        .field("hitAnimationAlpha", &Unit::hitAnimationAlpha)
        // appearance, sound and health bar
        .field("bloodColor", &Unit::bloodColor)
        .field("enemyBloodColor", &Unit::enemyBloodColor)
        .field("poisonDamageColor", &Unit::poisonDamageColor)
        .field("replaceColor", &Unit::replaceColor)
        .field("friendlyColor", &Unit::friendlyColor)
        .field("enemyColor", &Unit::enemyColor)
        .field("skin", &Unit::skin)
        .field("enemySkin", &Unit::enemySkin)
        .field("slot_helm", &Unit::slot_helm)
        .field("slot_weapon", &Unit::slot_weapon)
        .field("slot_arrow1", &Unit::slot_arrow1)
        .field("slot_bag", &Unit::slot_bag)
        .field("slot_quiver", &Unit::slot_quiver)
        .field("healthBarHeadOffset", &Unit::healthBarHeadOffset)
        .field("healthBarScalingRatio", &Unit::healthBarScalingRatio)
        .field("spawnSound", &Unit::spawnSound)
        .field("deathSound", &Unit::deathSound)
        .field("headShotDeathSound", &Unit::headShotDeathSound)
        .field("painSound", &Unit::painSound)
        .field("impactSound", &Unit::impactSound)
        .field("strikeSound", &Unit::strikeSound)
        .field("blockSound", &Unit::blockSound)
        // stance and general command
        .field("formationGroup", &Unit::formationGroup)
        .field("isGeneral", &Unit::isGeneral)
        .field("generalType", &Unit::generalType)
        .field("generalLeadNums", &Unit::generalLeadNums)
        // undead spawning
        .field("boneToSpawnDeadFrom", &Unit::boneToSpawnDeadFrom)
        .field("deadToSpawn", &Unit::deadToSpawn)
        .field("deadHealthModifier", &Unit::deadHealthModifier)
        .field("deadScaleModifier", &Unit::deadScaleModifier);
}

}  // namespace ardenfall
