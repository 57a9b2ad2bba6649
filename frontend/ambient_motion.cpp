/*
 * Drives small idle effects on scene objects: skeleton animations are offset, swapped at random,
 * frozen or stepped by hand, glows move a colour's alpha, and spins turn a transform. Most
 * components look up their target in start() and keep a raw pointer, then do nothing when it is
 * missing. Random choices share one generator, so the order in which components draw from it
 * affects what each gets. RegisterAmbientMotion ties the classes and their fields to the names
 * used in scene data.
 */
#include "frontend/ambient_motion.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/widget.h"
#include "frontend/interface_animation.h"
#include "platform/skeleton/skeleton_renderer.h"

namespace ardenfall {

// Built on first use, so callers do not depend on the initialisation order of statics in other
// files.
engine::Random& AmbientRandom() {
    static engine::Random random(0x5EEDA11u);
    return random;
}

namespace {
// A reset seeds with the same number as the constructor above; keep the two equal, or runs after a
// reset will draw from a different seed than the first.
const engine::ResetRegistrar kResetAmbient("ambient motion random", [] { AmbientRandom().setSeed(0x5EEDA11u); });

platform::SkeletonRenderer* FigureOf(engine::Component& c) { return c.gameObject().getComponent<platform::SkeletonRenderer>(); }
}  // namespace

// ------------------------------------------------------------------- offset

void SkeletalAnimationOffset::start() {
    auto* figure = FigureOf(*this);
    if (!figure || !figure->hasSkeleton()) return;
    if (auto* entry = figure->state().getCurrent(0)) entry->setTrackTime(offset);
}

// ------------------------------------------------------------------- randomator

std::int32_t SkeletalAnimationRandomator::Pick(float r) const {
    // With weights 1 and 3 the total is 4: r = 0.2 gives 0.8 and picks entry 0, while r = 0.25
    // gives 1, which the first sum does not exceed, so entry 1 is picked. The strict comparison
    // means a zero weight is never picked, and r = 1 or an all-zero list returns -1.
    float sum = 0;
    for (std::size_t i = 0; i < animations.size(); ++i) {
        sum += animations[i].weight;
        if (sum > r * total) return static_cast<std::int32_t>(i);
    }
    return -1;
}

void SkeletalAnimationRandomator::OnComplete() {
    if (!skeletonAnimation) return;
    const std::int32_t chosen = Pick(AmbientRandom().value());
    // Without a pick, the current animation and its time scale stay as they are.
    if (chosen < 0) return;
    // Played as a loop, so each completed pass brings another completion and a new choice.
    skeletonAnimation->state().setAnimation(0, animations[static_cast<std::size_t>(chosen)].animation, true);
    skeletonAnimation->state().timeScale = AmbientRandom().range(0.8f, 1.05f);
}

// Plays nothing itself: the first choice comes when the animation already on track 0 completes.
void SkeletalAnimationRandomator::start() {
    // The columns count only when no entries were set in code. A name without a matching weight
    // gets 0 and so is never chosen.
    if (animations.empty())
        for (std::size_t i = 0; i < animationNames.size(); ++i)
            animations.push_back({animationNames[i], i < weights.size() ? weights[i] : 0.0f});
    // Pick relies on this sum, so changing the entries or weights later needs it computed again.
    total = 0;
    for (const auto& a : animations) total += a.weight;
    skeletonAnimation = FigureOf(*this);
    if (!skeletonAnimation || !skeletonAnimation->hasSkeleton()) {
        skeletonAnimation = nullptr;
        return;
    }
    // The choice runs from the state's own completion notice, so it also follows loops.
    skeletonAnimation->state().onComplete = [this](platform::TrackEntry& entry) {
        // Completions on other tracks must not replace the animation on track 0.
        if (entry.trackIndex() == 0) OnComplete();
    };
    subscribed_ = true;
}

void SkeletalAnimationRandomator::onDestroy() {
    // The handler captures this, so it must be removed before the component goes away. The flag
    // limits that to a handler installed here.
    if (subscribed_ && skeletonAnimation && skeletonAnimation->hasSkeleton()) skeletonAnimation->state().onComplete = nullptr;
    subscribed_ = false;
}

// ------------------------------------------------------------------- paused figure

void SkeletalAnimatorWhenGamePaused::start() { skeletonAnimation = FigureOf(*this); }

// Steps by unscaled time, so the figure advances even when the game's time scale is zero.
void SkeletalAnimatorWhenGamePaused::update() {
    if (skeletonAnimation && skeletonAnimation->hasSkeleton()) skeletonAnimation->step(world().time().unscaledDeltaTime());
}

// ------------------------------------------------------------------- slots

void SkeletalSlots::start() {
    // Pairs stop at the shorter column: three slots with two attachments make two pairs.
    if (skeletalSlots.empty())
        for (std::size_t i = 0; i < slots.size() && i < attachments.size(); ++i) skeletalSlots.push_back({slots[i], attachments[i]});
    auto* figure = FigureOf(*this);
    if (!figure || !figure->hasSkeleton()) return;
    for (const auto& s : skeletalSlots) figure->skeleton().setAttachment(s.slot, s.attachment);
}

// ------------------------------------------------------------------- pose setters

bool SkeletalAnimationPoseSetter::FigureInView() const {
    if (!skeletonAnimation || !skeletonAnimation->enabled() || !skeletonAnimation->visible) return false;
    if (!skeletonAnimation->gameObject().activeInHierarchy()) return false;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    // Tests the object's position alone, edges included, not the figure's extent: a figure whose
    // position lies just outside the view counts as out of view even if part of it would show.
    const auto p = skeletonAnimation->transform().position();
    const auto view = camera->visibleBounds();
    return p.x >= view.min.x && p.x <= view.max.x && p.y >= view.min.y && p.y <= view.max.y;
}

void SkeletalAnimationPoseSetter::Setup() {
    if (!skeletonAnimation) skeletonAnimation = FigureOf(*this);
    if (!skeletonAnimation || !skeletonAnimation->hasSkeleton()) return;
    // Starts a loop first, so a figure outside the view, where SetAnimationPosition returns early,
    // is left playing instead of frozen.
    skeletonAnimation->state().setAnimation(0, animationToPlay, true);
    skeletonAnimation->step(0.01f);
    SetAnimationPosition(_animationTimeToShow);
}

void SkeletalAnimationPoseSetter::SetAnimationPosition(float t) {
    // Stored before the checks, so a later Setup shows this fraction even if it could not be shown
    // now.
    _animationTimeToShow = t;
    if (!skeletonAnimation || !skeletonAnimation->hasSkeleton() || !FigureInView()) return;
    auto& state = skeletonAnimation->state();
    platform::TrackEntry* entry = state.setAnimation(0, animationToPlay, false);
    if (!entry) return;
    // No blending from the previous animation, which would otherwise mix into the frozen pose.
    entry->mixDuration = 0;
    // t is a fraction of the length: 0.5 of a 2 second animation sets the track to 1 second.
    entry->setTrackTime(entry->duration() * t);
    skeletonAnimation->step(0.01f);
    // Set after the step, which has to run at the earlier scale to bring the new pose in. The zero
    // belongs to the whole state and stays until something changes it.
    state.timeScale = 0;
}

void SkeletalAnimationPoseSetter::start() { Setup(); }

// ------------------------------------------------------------------- glows

void RandomGlow::start() { elapsedTime = AmbientRandom().range(0.0f, maxTimeBetween); }

// State 0 brightens and state 1 dims while the wait runs down. The limits are tested before alpha
// moves, so it can pass either by up to one step. Without a target, state 1 still counts down,
// then state 0 idles.
void RandomGlow::Step(float dt) {
    float* a = alpha();
    if (state == 0) {
        if (!a) return;
        if (*a >= maxOpacity) {
            elapsedTime = AmbientRandom().range(0.0f, maxTimeBetween);
            state = 1;
        } else {
            *a += glowSpeed * dt;
        }
        return;
    }
    elapsedTime -= dt;
    if (a && *a > minOpacity) *a -= glowSpeed * 0.8f * dt;
    // The wait alone ends the dimming, wherever alpha is: from 1, with glowSpeed 1 and a wait of
    // 0.5 seconds, it falls by about 0.4 and brightens again from near 0.6.
    if (elapsedTime <= 0) state = 0;
}

void RandomGlow::update() { Step(world().time().deltaTime()); }

void RandomGlowForImage::start() {
    // A widget that is not a Graphic gives null here, which alpha() passes on as nothing to glow.
    glow = dynamic_cast<engine::ui::Graphic*>(FindTargetWidget(*this, target));
    RandomGlow::start();
}

float* RandomGlowForImage::alpha() { return glow ? &glow->color.a : nullptr; }

void RandomGlowForSprite::start() {
    glow = gameObject().getComponent<engine::Renderer>();
    RandomGlow::start();
}

float* RandomGlowForSprite::alpha() { return glow ? &glow->color.a : nullptr; }

// ------------------------------------------------------------------- spin and still

void SimpleSpinRandomized::start() {
    // The roll spans 0 to 100, so the default of 10 flips about one spin in ten. Negating the
    // bounds, not the speed, keeps the flip for the redraws in update().
    if (randomizeDirectionOnStart && AmbientRandom().range(0.0f, 100.0f) < static_cast<float>(percentChanceOfRandom)) {
        minSpeed = -minSpeed;
        maxSpeed = -maxSpeed;
    }
    speed = AmbientRandom().range(minSpeed, maxSpeed);
}

void SimpleSpinRandomized::update() {
    if (constantlyRandom) speed = AmbientRandom().range(minSpeed, maxSpeed);
    // The speed is an angle added per update, not per second.
    transform().setLocalAngleZ(transform().localAngleZ() + speed);
}

void GotoRandomAndStop::start() {
    auto* animator = gameObject().getComponent<engine::Animator>();
    if (!animator || animator->currentState().empty()) return;
    // Holds its own copy of the name while Play changes the animator's state.
    const std::string current = animator->currentState();
    animator->Play(current, 0, AmbientRandom().value());
    // Stopped only after the jump, so the randomly chosen frame is what stays on show.
    animator->speed = 0;
}

// ------------------------------------------------------------------- registration

void RegisterAmbientMotion() {
    auto& registry = engine::ComponentRegistry::instance();
    registry.add<SkeletalAnimationOffset>("SkeletalAnimationOffset").field("offset", &SkeletalAnimationOffset::offset);
    // In data "animations" is the column of names, which start() joins with "weights" into the
    // entries.
    registry.add<SkeletalAnimationRandomator>("SkeletalAnimationRandomator")
        .field("animations", &SkeletalAnimationRandomator::animationNames)
        .field("weights", &SkeletalAnimationRandomator::weights);
    registry.add<SkeletalAnimatorWhenGamePaused>("SkeletalAnimatorWhenGamePaused");
    registry.add<SkeletalSlots>("SkeletalSlots")
        .field("slots", &SkeletalSlots::slots)
        .field("attachments", &SkeletalSlots::attachments);
    // The fields live in the shared base, but each twin registers them itself; a new one has to be
    // added to both lists.
    registry.add<GiantSkeletalAnimationPoseSetter>("GiantSkeletalAnimationPoseSetter")
        .field("animationToPlay", &SkeletalAnimationPoseSetter::animationToPlay)
        .field("animationTime", &SkeletalAnimationPoseSetter::animationTime)
        .field("animationTimeToShow", &SkeletalAnimationPoseSetter::_animationTimeToShow);
    registry.add<ZombieSkeletalAnimationPoseSetter>("ZombieSkeletalAnimationPoseSetter")
        .field("animationToPlay", &SkeletalAnimationPoseSetter::animationToPlay)
        .field("animationTime", &SkeletalAnimationPoseSetter::animationTime)
        .field("animationTimeToShow", &SkeletalAnimationPoseSetter::_animationTimeToShow);
    registry.add<RandomGlowForImage>("RandomGlowForImage")
        .field("target", &RandomGlowForImage::target)
        .field("minOpacity", &RandomGlow::minOpacity)
        .field("maxOpacity", &RandomGlow::maxOpacity)
        .field("maxTimeBetween", &RandomGlow::maxTimeBetween)
        .field("glowSpeed", &RandomGlow::glowSpeed);
    registry.add<RandomGlowForSprite>("RandomGlowForSprite")
        .field("minOpacity", &RandomGlow::minOpacity)
        .field("maxOpacity", &RandomGlow::maxOpacity)
        .field("maxTimeBetween", &RandomGlow::maxTimeBetween)
        .field("glowSpeed", &RandomGlow::glowSpeed);
    registry.add<SimpleSpinRandomized>("SimpleSpinRandomized")
        .field("minSpeed", &SimpleSpinRandomized::minSpeed)
        .field("maxSpeed", &SimpleSpinRandomized::maxSpeed)
        .field("constantlyRandom", &SimpleSpinRandomized::constantlyRandom)
        .field("randomizeDirectionOnStart", &SimpleSpinRandomized::randomizeDirectionOnStart)
        .field("percentChanceOfRandom", &SimpleSpinRandomized::percentChanceOfRandom);
    registry.add<GotoRandomAndStop>("GotoRandomAndStop");
}

}  // namespace ardenfall
