/*
 * Drives small animation effects from component callbacks. The two replay components stop playback
 * when enabled and then keep one named timer going, each replay booking the next. The sunset
 * interpolates texture values on the match clock. The pose setter loads a skeleton, dresses it,
 * moves it to a fraction of an animation and stops its time there.
 */
#include "startup/effects/animation_helpers.h"

#include <algorithm>

#include "battle/core/match/match_handle.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "platform/skeleton/skeleton_renderer.h"

namespace ardenfall {

void AnimationAction::InvokeAnimationAction() { actionEvent.invoke(gameObject()); }

// --- random replays ---

void AnimationTimeOffsetForAnimations::onEnable() {
    if (auto* animation = getComponent<engine::Animation>()) animation->Stop();
    scheduleNext();
}

void AnimationTimeOffsetForAnimations::scheduleNext() {
    // One chain of replays at a time, however often the object is shown again.
    cancelInvoke("SetAnimation");
    // With a constant of 2, a random period of 3 and a draw of 0.5, the wait is 3.5 seconds. The
    // name must match the one given to cancelInvoke, or chains would pile up.
    invoke([this] { SetAnimation(); }, constantPeriodToWaitFor + world().random().value() * randomPeriodToWaitFor,
           "SetAnimation");
}

void AnimationTimeOffsetForAnimations::SetAnimation() {
    if (auto* animation = getComponent<engine::Animation>()) animation->Play();
    // The next wait counts from the start of this replay, not from its end.
    scheduleNext();
}

void AnimationTimeOffset::onEnable() {
    if (auto* animator = getComponent<engine::Animator>()) animator->StopPlayback();
    scheduleNext();
}

void AnimationTimeOffset::scheduleNext() {
    // Showing the object again drops the pending replay, so a second chain cannot start beside it.
    cancelInvoke("SetAnimation");
    invoke([this] { SetAnimation(); }, constantPeriodToWaitFor + world().random().value() * randomPeriodToWaitFor,
           "SetAnimation");
}

void AnimationTimeOffset::SetAnimation() {
    if (auto* animator = getComponent<engine::Animator>()) animator->Play(animation, 0, 0.0f);
    scheduleNext();
}

// --- sunset ---

void SunSetAnimator::start() { material = getComponent<engine::Renderer>(); }

void SunSetAnimator::update() {
    timePassed += MatchHandle::deltaTime();
    if (!material) return;
    // A length of 10 seconds gives 0.25 after 2.5 seconds, and the clamp holds the goal once the
    // length has passed. A length of zero goes straight to the goal instead of dividing by it.
    const float f = animationLengthInSeconds > 0.0f ? std::clamp(timePassed / animationLengthInSeconds, 0.0f, 1.0f)
                                                    : 1.0f;
    // The horizontal values are fixed; only the vertical offset and scale move.
    material->properties.setVector(engine::material_property::kMainTexOffset,
                                   {0.2f, initialOffsetY + f * (goalOffsetY - initialOffsetY)});
    material->properties.setVector(kMainTexScale, {0.5f, initialYScale + f * (goalYScale - initialYScale)});
}

// --- pose setter ---

void AnimationPoseSetter::start() {
    // Must be set before Setup, which ends by posing at this time.
    _animationTimeToShow = animationTime;
    Setup();
}

void AnimationPoseSetter::Setup() {
    if (!skeletonAnimation) skeletonAnimation = getComponent<platform::SkeletonRenderer>();
    if (!skeletonAnimation) return;
    platform::SkeletonRenderer& s = *skeletonAnimation;
    // Setting its own address again gives the renderer a chance to build the skeleton now; if
    // there is still none, nothing is posed.
    if (!s.hasSkeleton() && !s.skeletonAddress().empty()) s.setSkeletonAddress(s.skeletonAddress());
    if (!s.hasSkeleton()) return;
    s.state().setAnimation(0, animationToPlay, s.startLoop);
    // Applies the animation before the slots are changed, so the chosen equipment replaces what
    // this step left in them.
    s.step(0.01f);
    const std::pair<const char*, const std::string*> slots[] = {
        {"Arrow1", &slot_arrow}, {"helm", &slot_helm}, {"weapon", &slot_weapon}, {"bag", &slot_bag},
        {"Quiver1", &slot_quiver}};
    // An empty name leaves the slot as the skeleton has it.
    for (const auto& [slot, attachment] : slots)
        if (!attachment->empty()) SetSlot(s, slot, *attachment);
    SetAnimationPosition(_animationTimeToShow);
}

void AnimationPoseSetter::SetSlot(platform::SkeletonRenderer& skeleton, const std::string& slot,
                                  const std::string& attachment) {
    skeleton.skeleton().setAttachment(slot, attachment);
}

void AnimationPoseSetter::SetAnimationPosition(float t) {
    // Stored even when the skeleton is hidden or absent, so a later Setup poses at the latest
    // requested time.
    _animationTimeToShow = t;
    platform::SkeletonRenderer* s = skeletonAnimation;
    if (!s || !s->isVisible() || !s->hasSkeleton()) return;
    platform::TrackEntry* entry = s->state().setAnimation(0, animationToPlay, false);
    if (!entry) return;
    // Without this the pose could be a blend with the previous animation.
    entry->mixDuration = 0.0f;
    // Turns the fraction into seconds: 0.25 of a 2-second animation is 0.5.
    entry->setTrackTime(entry->duration() * t);
    s->step(0.01f);
    // The short step above applies the pose; a time scale of zero then keeps later steps from
    // moving it on.
    s->state().timeScale = 0.0f;
}

void AnimationPoseSetter::update() {
    // Our skeleton renderer is its own animation driver: stop driving it while nobody
    // sees it, and keep it drawn so visibility is still known.
    if (skeletonAnimation) skeletonAnimation->drivenByEngine = skeletonAnimation->isVisible();
}

}  // namespace ardenfall
