/*
 * Runs a shield in one of two forms, chosen by which SetType is called after Init. The timed form
 * hangs on a unit and counts down in UpdateLogic until it calls Kill; the other has its own health
 * and is recorded as its unit's shield. UpdateLogic also sizes the image from the length, and
 * Damage weakens hits before the common Unit handling. Kill undoes the link to the unit, plays the
 * burst and runs the end action.
 */
#include "battle/core/structures/shield.h"

#include <algorithm>

#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/field/render_layer.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "startup/cache/pools.h"

namespace ardenfall {

namespace {
using FixedPoint::FloatToQ12;
}  // namespace

Shield::Shield() {
    type = Type::SHIELD;
    prefabType = Type::SHIELD;
}

// Resets the carrier, length and time, so it must run before SetType, whose values it would
// otherwise wipe out.
void Shield::Init(Team* team_) {
    team = team_;
    type = Type::SHIELD;
    length = 10.0f;
    time = 10.0f;
    if (team && team->statue) {
        const engine::Vec3 p = team->statue->Position();
        Position({p.x, p.y, 0.0f});
    } else {
        const engine::Vec3 castle = team && team->castle ? team->castle->transform().position() : engine::Vec3{};
        const std::int32_t dir = team ? team->direction : 1;
        // Without a statue the shield stands ten units ahead of the castle: a castle at -30 with
        // direction 1 gives x = -20.
        const FixedPoint::VInt3 at = FixedPoint::VInt3(castle) + FixedPoint::VInt3(10 * 4096 * dir, 0, 0);
        Position({at.fx(), at.fy(), 0.0f});
    }
    unit = nullptr;
}

// The timed form. It is parented to the unit's skeleton, or to the unit itself when it has none,
// so it moves along without further work. The action is kept until Kill.
void Shield::SetType(float time_, Unit* unit_, float length_, std::function<void()> action) {
    unit = unit_;
    isOnlyProjectiles = true;
    if (unit && unit->skeletonAnimation) {
        transform().setParent(&unit->skeletonAnimation->transform(), false);
    } else if (unit) {
        transform().setParent(&unit->transform(), false);
    }
    const std::int32_t L = FloatToQ12(length_);
    // About 0.7 × length above the unit's root (2867/4096 ≈ 0.7), the product in 32 bits.
    const std::int32_t y = static_cast<std::int32_t>(static_cast<std::uint32_t>(L) * 2867u);
    transform().setLocalPosition({0.0f, static_cast<float>(y) / 16777216.0f, 0.0f});
    // The root stays at scale 1, as UpdateLogic puts the size on the image alone.
    transform().setLocalScale({1.0f, 1.0f, 1.0f});
    time = time_;
    length = length_;
    endAction = std::move(action);
}

// The form with health. It has no time limit, because UpdateLogic counts down only while
// isOnlyProjectiles is set.
void Shield::SetType(float maxHealth_, float length_, Unit* unit_) {
    isOnlyProjectiles = false;
    length = length_;
    maxHealth = maxHealth_;
    health = maxHealth_;
    unit = unit_;
    if (unit) unit->shield = this;
}

void Shield::UpdateLogic() {
    // An extraLength below 1 counts as 1, so it can enlarge the image but not shrink it. The scale
    // is twice the length times this factor: length 2.5 gives 4096 × 20480 / 16777216 = 5. The
    // 32-bit product wraps from a scale of 128 upwards.
    const std::int32_t E = FloatToQ12(std::max(extraLength, 1.0f));
    const std::int32_t L = FloatToQ12(length);
    const std::int32_t product = static_cast<std::int32_t>(static_cast<std::uint32_t>(E) * static_cast<std::uint32_t>(2 * L));
    const float s = static_cast<float>(product) / 16777216.0f;
    if (image) image->transform().setLocalScale({s, s, 1.0f});

    if (isOnlyProjectiles) {
        // The countdown is done in whole Q12 steps: 10 seconds less a frame of 1/60 is 40960 - 68
        // = 40892, or about 9.983.
        time = static_cast<float>(FloatToQ12(time) - FloatToQ12(MatchHandle::deltaTime())) / 4096.0f;
        if (time <= 0.0f) {
            Kill(false, 1.0f, false, nullptr);
            // Kill has switched the object off, so the layer is not updated any more.
            return;
        }
    }
    if (unit) {
        RenderLayer::SetRenderLayer(&gameObject(), unit->Position().y - 0.2f);
    } else {
        RenderLayer::SetRenderLayer(&gameObject(), BattlefieldPresenter::BattlefieldBottom);
    }
}

void Shield::Damage(float amount, float direction, Unit* inflictor, bool isHeadShot, bool isBlockable,
                    DamageType damageType, bool isCrit, std::optional<engine::Vec3> arrowHitLocation,
                    bool canApplyDamageToBack) {
    // extraShield divides the damage: 10 with an extraShield of 4 goes on as 2.5, while a value
    // below 1 raises it. One too small to survive the conversion becomes zero and leaves the
    // amount as it is.
    if (extraShield > 0.0f) {
        const std::int64_t A = FixedPoint::TruncToInt64(static_cast<double>(amount) * 16777216.0);
        const std::int64_t S = FixedPoint::FloatToFix64(extraShield);
        if (S != 0) amount = static_cast<float>(A / S) / 4096.0f;
    }
    Unit::Damage(amount, direction, inflictor, isHeadShot, isBlockable, damageType, isCrit, arrowHitLocation,
                 canApplyDamageToBack);
}

void Shield::Kill(bool, float, bool, Unit*) {
    const char* effectName = "ShieldBurst";
    if (unit) {
        // Cleared only if the unit still points at this shield, so that a newer one put on it
        // meanwhile is kept.
        if (unit->shield == this) unit->shield = nullptr;
        effectName = "ShieldBurstMini";
    }
    if (engine::Object* effect = Pools::GetEffect(effectName)) effect->transform().setPosition(Position());
    if (endAction) {
        // The action is taken out of the member before it runs, so a callback that leads back into
        // Kill cannot run it twice. The object is switched off only after it returns.
        auto action = std::move(endAction);
        endAction = nullptr;
        action();
    }
    gameObject().setActive(false);
}

void Shield::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<Shield>("Shield")
        .base<Unit>()
        .field("image", &Shield::image)
        .field("isOnlyProjectiles", &Shield::isOnlyProjectiles)
        .field("extraShield", &Shield::extraShield)
        .field("extraLength", &Shield::extraLength);
}

}  // namespace ardenfall
