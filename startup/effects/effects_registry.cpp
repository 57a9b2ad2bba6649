/*
 * One guarded function ties component type names, and the fields and methods that data may refer
 * to, to their C++ members. It first runs the registration functions of the render, animation,
 * skeleton and lightning groups, then adds the remaining effect components to the shared registry
 * one chain at a time. A member left out of its chain gets its value from the class's own
 * initialiser or from code at run time.
 */
#include "startup/effects/effects_registry.h"

#include "engine/core/component_registry.h"
#include "engine/render/animation.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_fields.h"
#include "engine/render/shape_renderer.h"
#include "battle/core/units/unit.h"
#include "engine/render/particle_system.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "startup/effects/animation_helpers.h"
#include "startup/effects/blood.h"
#include "startup/effects/tween_helpers.h"
#include "startup/effects/earthquake_effect.h"
#include "startup/effects/effect_markers.h"
#include "startup/effects/keep_on_screen.h"
#include "startup/effects/lightning_on_unit.h"
#include "startup/effects/scene_effects.h"
#include "startup/effects/lightning.h"
#include "startup/effects/set_inactive_after_time.h"

namespace ardenfall {

void registerEffectComponents() {
    // The flag is set before any registration, so a second call, even one made while the first is
    // still running, returns at once and adds nothing twice.
    static bool done = false;
    if (done) return;
    done = true;
    engine::registerRenderComponents();
    engine::registerAnimationComponents();
    platform::registerSkeletonComponents();
    // This function has no guard of its own; on this path the flag above keeps it to a single run.
    registerLightningComponents();
    auto& reg = engine::ComponentRegistry::instance();
    // The quoted names stand apart from the member pointers: renaming a C++ member does not change
    // the registered name, and changing the string changes what data has to use.
    reg.add<SetInActiveAfterTime>("SetInActiveAfterTime")
        .field("secondsToWait", &SetInActiveAfterTime::secondsToWait)
        .field("effect", &SetInActiveAfterTime::effect);
    // Unlike the type above, this one exposes no `effect` field, only the wait.
    reg.add<SetInActiveAfterTimeOnDemand>("SetInActiveAfterTimeOnDemand")
        .field("secondsToWait", &SetInActiveAfterTimeOnDemand::secondsToWait);
    reg.add<KeepOnScreen>("KeepOnScreen").field("margin", &KeepOnScreen::margin);
    reg.add<Blood>("Blood")
        .field("spriteRenderer", &Blood::spriteRenderer)
        .field("timeToStartFadingOut", &Blood::timeToStartFadingOut)
        .field("timeToFadeOutOver", &Blood::timeToFadeOutOver);
    // Small and big blood have separate animation times and separate sprite lists, while
    // timeToFadeOver is a single value.
    reg.add<DirectionalBlood>("DirectionalBlood")
        .field("blood", &DirectionalBlood::blood)
        .field("bloodSprites", &DirectionalBlood::bloodSprites)
        .field("bigBloodSprites", &DirectionalBlood::bigBloodSprites)
        .field("timeToAnimateOverSmallBlood", &DirectionalBlood::timeToAnimateOverSmallBlood)
        .field("timeToAnimateOverBigBlood", &DirectionalBlood::timeToAnimateOverBigBlood)
        .field("timeToFadeOver", &DirectionalBlood::timeToFadeOver)
        .field("xOffsetDueToHeight", &DirectionalBlood::xOffsetDueToHeight);
    // A pure marker: the type name alone is registered, since the class has no members to bind.
    reg.add<ArrowEffect>("ArrowEffect");
    reg.add<ExplosionScorch>("ExplosionScorch");
    // GroundSlam::start overwrites particleSystem with the one found on its own object, so a value
    // given in data lasts only until then. The same holds for StoneParticleSystem below.
    reg.add<GroundSlam>("GroundSlam").field("particleSystem", &GroundSlam::particleSystem);
    reg.add<Rain>("Rain");
    reg.add<StatueDeath>("StatueDeath").field("statueParent", &StatueDeath::statueParent);
    // lastDamagedTime is not bound here, so it keeps the lowest-float start value from the class.
    reg.add<StoneParticleSystem>("StoneParticleSystem").field("particleSystem", &StoneParticleSystem::particleSystem);
    // The method name is the same string that start passes to invoke; keep the two equal when
    // renaming.
    reg.add<ParticleSystemToScaledTimeAfterLoad>("ParticleSystemToScaledTimeAfterLoad")
        .method("SwitchToScaledTime", &ParticleSystemToScaledTimeAfterLoad::SwitchToScaledTime);
    reg.add<Cloud>("Cloud")
        .field("minSpeed", &Cloud::minSpeed)
        .field("maxSpeed", &Cloud::maxSpeed)
        .field("left", &Cloud::left)
        .field("right", &Cloud::right);
    reg.add<CorrectDepth>("CorrectDepth").field("target", &CorrectDepth::target);
    reg.add<FollowUnit>("FollowUnit").field("unit", &FollowUnit::unit).field("offset", &FollowUnit::offset);
    reg.add<TeaTher>("TeaTher").field("line", &TeaTher::line).field("unit", &TeaTher::unit);
    // Only the main line and the height variance are bound; Setup works out points, direction, t
    // and the sub-crack list for each crack. The copy constructor counts on the registry to
    // re-point lineRenderer, so that field has to stay registered.
    reg.add<EarthquakeEffect>("EarthquakeEffect")
        .field("lineRenderer", &EarthquakeEffect::lineRenderer)
        .field("upDownVariance", &EarthquakeEffect::upDownVariance);
    reg.add<LightningOnUnit>("LightningOnUnit")
        .field("lightningPrefab", &LightningOnUnit::lightningPrefab)
        .field("unit", &LightningOnUnit::unit);

    reg.add<TweenScaleHelper>("TweenScaleHelper")
        .field("EaseType", &TweenScaleHelper::EaseType)
        .field("loopType", &TweenScaleHelper::loopType)
        .field("toTransform", &TweenScaleHelper::toTransform)
        .field("EndPoint", &TweenScaleHelper::EndPoint)
        .field("time", &TweenScaleHelper::time)
        .field("delay", &TweenScaleHelper::delay)
        .method("PlayTween", &TweenScaleHelper::PlayTween);
    // Repeats the names of TweenScaleHelper but binds this class's own members, so a field added
    // to one chain does not reach the other.
    reg.add<TweenScaleHelperSplash>("TweenScaleHelperSplash")
        .field("EaseType", &TweenScaleHelperSplash::EaseType)
        .field("loopType", &TweenScaleHelperSplash::loopType)
        .field("toTransform", &TweenScaleHelperSplash::toTransform)
        .field("EndPoint", &TweenScaleHelperSplash::EndPoint)
        .field("time", &TweenScaleHelperSplash::time)
        .field("delay", &TweenScaleHelperSplash::delay)
        .method("PlayTween", &TweenScaleHelperSplash::PlayTween);
    // The target here is EndingRotation where the two scale helpers have EndPoint; the other names
    // match theirs.
    reg.add<TweenRotateHelperSplash>("TweenRotateHelperSplash")
        .field("EaseType", &TweenRotateHelperSplash::EaseType)
        .field("loopType", &TweenRotateHelperSplash::loopType)
        .field("toTransform", &TweenRotateHelperSplash::toTransform)
        .field("EndingRotation", &TweenRotateHelperSplash::EndingRotation)
        .field("time", &TweenRotateHelperSplash::time)
        .field("delay", &TweenRotateHelperSplash::delay)
        .method("PlayTween", &TweenRotateHelperSplash::PlayTween);
    reg.add<AnimationAction>("AnimationAction")
        .field("name", &AnimationAction::name)
        .field("actionEvent", &AnimationAction::actionEvent)
        .method("InvokeAnimationAction", &AnimationAction::InvokeAnimationAction);
    // The two time-offset types share both period fields and SetAnimation; only
    // AnimationTimeOffset below also binds an `animation` field.
    reg.add<AnimationTimeOffsetForAnimations>("AnimationTimeOffsetForAnimations")
        .field("randomPeriodToWaitFor", &AnimationTimeOffsetForAnimations::randomPeriodToWaitFor)
        .field("constantPeriodToWaitFor", &AnimationTimeOffsetForAnimations::constantPeriodToWaitFor)
        .method("SetAnimation", &AnimationTimeOffsetForAnimations::SetAnimation);
    reg.add<AnimationTimeOffset>("AnimationTimeOffset")
        .field("animation", &AnimationTimeOffset::animation)
        .field("randomPeriodToWaitFor", &AnimationTimeOffset::randomPeriodToWaitFor)
        .field("constantPeriodToWaitFor", &AnimationTimeOffset::constantPeriodToWaitFor)
        .method("SetAnimation", &AnimationTimeOffset::SetAnimation);
    // Start and goal values for offset and scale are bound in pairs, along with one length for the
    // animation.
    reg.add<SunSetAnimator>("SunSetAnimator")
        .field("animationLengthInSeconds", &SunSetAnimator::animationLengthInSeconds)
        .field("goalOffsetY", &SunSetAnimator::goalOffsetY)
        .field("goalYScale", &SunSetAnimator::goalYScale)
        .field("initialOffsetY", &SunSetAnimator::initialOffsetY)
        .field("initialYScale", &SunSetAnimator::initialYScale);
    // The five slot fields, the animation choice with its time, and the skeleton it applies to are
    // bound as data; no method is registered for this type.
    reg.add<AnimationPoseSetter>("AnimationPoseSetter")
        .field("slot_helm", &AnimationPoseSetter::slot_helm)
        .field("slot_weapon", &AnimationPoseSetter::slot_weapon)
        .field("slot_quiver", &AnimationPoseSetter::slot_quiver)
        .field("slot_bag", &AnimationPoseSetter::slot_bag)
        .field("slot_arrow", &AnimationPoseSetter::slot_arrow)
        .field("animationToPlay", &AnimationPoseSetter::animationToPlay)
        .field("animationTime", &AnimationPoseSetter::animationTime)
        .field("skeletonAnimation", &AnimationPoseSetter::skeletonAnimation);
}

}  // namespace ardenfall
