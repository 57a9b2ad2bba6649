/*
 * Runs the two blood effects on pooled objects, which end by deactivating themselves and so become
 * free again. Because instances are reused, colour and age are reset for each use: Blood does it
 * in onEnable, DirectionalBlood in Setup, which the spawner calls after activation. Enabling and
 * disabling a directional splash keeps the battle's active count, and that count feeds back into
 * how long splashes live.
 */
#include "startup/effects/blood.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/core/battle.h"
#include "battle/core/field/game_constants.h"
#include "battle/core/match/match_handle.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "engine/render/material.h"
#include "engine/render/shape_renderer.h"
#include "startup/cache/memory_manager.h"

namespace ardenfall {

namespace {

// Null without a battle or without counters; callers then skip the counting.
MemoryManager* battleCounters() {
    Battle* battle = Battle::Controlled();
    return battle ? battle->memoryManager.get() : nullptr;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// --- Blood ---

void Blood::awake() {
    if (!spriteRenderer) spriteRenderer = getComponent<engine::Renderer>();
}

void Blood::onEnable() {
    // A random starting point keeps neighbouring stains from animating in step.
    if (auto* animator = getComponent<engine::Animator>()) animator->Play("Blood", 0, world().random().value());
    // The previous use left the colour faded to clear.
    if (spriteRenderer) spriteRenderer->color = engine::Color::white();
    t = 0.0f;
}

void Blood::update() {
    if (t > timeToStartFadingOut) {
        // With the defaults, t = 8.5 gives a = 0.5 and a blend of 0.25 towards clear. The blend
        // starts from the colour already faded in the frame before, so the fade builds up faster
        // than a * a alone.
        const float a = (t - timeToStartFadingOut) / timeToFadeOutOver;
        if (spriteRenderer)
            spriteRenderer->color = engine::lerp(spriteRenderer->color, engine::Color::clear(), std::min(a * a, 1.0f));
        if (a > 1.0f) {
            gameObject().setActive(false);
            return;
        }
    }
    // Unscaled time: stains age in real time, while directional splashes follow the match clock.
    t += world().time().unscaledDeltaTime();
}

// --- DirectionalBlood ---

float DirectionalBloodTimeToLive(int created, int active) {
    constexpr float general = 15.0f;
    // While fewer than 10 exist, the splash gets the full time even if none is free. Beyond that,
    // 20 created with 14 active leaves 6 free, which gives 3 seconds.
    if (created < 10) return general;
    const int free = created - active;
    if (free > 9) return 5.0f;
    if (free >= 5) return 3.0f;
    if (free < 3) return 0.1f;
    return general;
}

// A field missing from this list falls back to its default in the copy, so a new template setting
// must be added here.
DirectionalBlood::DirectionalBlood(const DirectionalBlood& o)
    : Component(o),
      blood(o.blood),
      bloodSprites(o.bloodSprites),
      bigBloodSprites(o.bigBloodSprites),
      _timeToAnimateOver(o._timeToAnimateOver),
      timeToAnimateOverSmallBlood(o.timeToAnimateOverSmallBlood),
      timeToAnimateOverBigBlood(o.timeToAnimateOverBigBlood),
      timeToFadeOver(o.timeToFadeOver),
      xOffsetDueToHeight(o.xOffsetDueToHeight),
      t(o.t) {}  // the property block belongs to each copy's own renderer (made in awake)

void DirectionalBlood::awake() {
    if (!blood) blood = getComponent<engine::ShapeRenderer>();
    b = blood ? &blood->properties : nullptr;
}

void DirectionalBlood::onEnable() {
    UpdateShaderValue();
    // Paired with the decrement in onDisable, so the count follows activation whichever code
    // switches the object.
    if (MemoryManager* m = battleCounters()) ++m->directionalBloodActives;
}

void DirectionalBlood::onDisable() {
    if (MemoryManager* m = battleCounters()) --m->directionalBloodActives;
}

void DirectionalBlood::Setup(bool isCrit, engine::Color colour, float hitHeight, int dir) {
    const auto& choices = isCrit ? bigBloodSprites : bloodSprites;
    if (blood && !choices.empty())
        blood->setShapes(choices[std::size_t(world().random().range(0, int(choices.size())))]);
    _timeToAnimateOver = isCrit ? timeToAnimateOverBigBlood : timeToAnimateOverSmallBlood;
    // Also restores the alpha that update faded during the previous use.
    if (blood) blood->color = colour;
    // The time to fall from a height is the square root of 2h/g, here scaled by 0.18. If 2h/g is
    // 4, landing is 0.36 and t starts at -0.36, so t reaches 0 at the moment of landing.
    const float landing = std::sqrt(std::fabs(2.0f * hitHeight / GameConstants::FakeGravity)) * 0.18f;
    t = -landing;
    // The push is capped at one unit before the direction is applied: an offset of 0.5 at height
    // 1.2 moves it 0.6, at height 4 it moves 1, not 2.
    transform().translate(engine::Vec3{1, 0, 0} * (float(dir) * clamp01(xOffsetDueToHeight * hitHeight)));
    UpdateShaderValue();
}

float DirectionalBlood::AdjustedTimeToLive() const {
    if (const MemoryManager* m = battleCounters())
        return DirectionalBloodTimeToLive(m->directionalBloods, m->directionalBloodActives);
    return DirectionalBloodTimeToLive(0, 0);
}

void DirectionalBlood::update() {
    UpdateShaderValue();
    // Asked anew each frame, so splashes already on the ground also end sooner when the pool gets
    // busy: one aged 4 seconds ends at once if the limit drops from 5 to 3.
    const float ttl = AdjustedTimeToLive();
    // With a lifetime of 5 and a fade of 1, fading starts at t = 4.
    const float a = t - (ttl - timeToFadeOver);
    if (a > 0.0f && blood) {
        const float alpha = blood->color.a;
        blood->color.a = alpha + (0.0f - alpha) * clamp01(timeToFadeOver > 0.0f ? a / timeToFadeOver : 1.0f);
    }
    if (t > ttl) {
        gameObject().setActive(false);
        return;
    }
    t += MatchHandle::deltaTime();
}

void DirectionalBlood::UpdateShaderValue() {
    if (!blood || !b) return;
    // Ease-out sine of the landing progress; 0 while the drop is still falling.
    const float progress = _timeToAnimateOver > 0.0f ? clamp01(t / _timeToAnimateOver) : (t >= 0.0f ? 1.0f : 0.0f);
    // Halfway through the landing the sine gives about 0.71, so the splash spreads fast at first
    // and then settles.
    b->setFloat(T, std::sin(progress * std::numbers::pi_v<float> / 2.0f));
}

}  // namespace ardenfall
