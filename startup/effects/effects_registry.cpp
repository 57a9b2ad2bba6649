#include "startup/effects/effects_registry.h"

#include "engine/core/component_registry.h"
#include "engine/render/animation.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_fields.h"
#include "engine/render/shape_renderer.h"
#include "battle/core/units/unit.h"
#include "engine/render/particle_system.h"
#include "startup/effects/blood.h"
#include "startup/effects/earthquake_effect.h"
#include "startup/effects/effect_markers.h"
#include "startup/effects/lightning_on_unit.h"
#include "startup/effects/scene_effects.h"
#include "startup/effects/lightning.h"
#include "startup/effects/set_inactive_after_time.h"

namespace ardenfall {

void registerEffectComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::registerRenderComponents();
    engine::registerAnimationComponents();
    registerLightningComponents();
    auto& reg = engine::ComponentRegistry::instance();
    reg.add<SetInActiveAfterTime>("SetInActiveAfterTime")
        .field("secondsToWait", &SetInActiveAfterTime::secondsToWait)
        .field("effect", &SetInActiveAfterTime::effect);
    reg.add<SetInActiveAfterTimeOnDemand>("SetInActiveAfterTimeOnDemand")
        .field("secondsToWait", &SetInActiveAfterTimeOnDemand::secondsToWait);
    reg.add<Blood>("Blood")
        .field("spriteRenderer", &Blood::spriteRenderer)
        .field("timeToStartFadingOut", &Blood::timeToStartFadingOut)
        .field("timeToFadeOutOver", &Blood::timeToFadeOutOver);
    reg.add<DirectionalBlood>("DirectionalBlood")
        .field("blood", &DirectionalBlood::blood)
        .field("bloodSprites", &DirectionalBlood::bloodSprites)
        .field("bigBloodSprites", &DirectionalBlood::bigBloodSprites)
        .field("timeToAnimateOverSmallBlood", &DirectionalBlood::timeToAnimateOverSmallBlood)
        .field("timeToAnimateOverBigBlood", &DirectionalBlood::timeToAnimateOverBigBlood)
        .field("timeToFadeOver", &DirectionalBlood::timeToFadeOver)
        .field("xOffsetDueToHeight", &DirectionalBlood::xOffsetDueToHeight);
    reg.add<ArrowEffect>("ArrowEffect");
    reg.add<ExplosionScorch>("ExplosionScorch");
    reg.add<GroundSlam>("GroundSlam").field("particleSystem", &GroundSlam::particleSystem);
    reg.add<Rain>("Rain");
    reg.add<StatueDeath>("StatueDeath").field("statueParent", &StatueDeath::statueParent);
    reg.add<StoneParticleSystem>("StoneParticleSystem").field("particleSystem", &StoneParticleSystem::particleSystem);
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
    reg.add<EarthquakeEffect>("EarthquakeEffect")
        .field("lineRenderer", &EarthquakeEffect::lineRenderer)
        .field("upDownVariance", &EarthquakeEffect::upDownVariance);
    reg.add<LightningOnUnit>("LightningOnUnit")
        .field("lightningPrefab", &LightningOnUnit::lightningPrefab)
        .field("unit", &LightningOnUnit::unit);
}

}  // namespace ardenfall
