#include "frontend/showcase/undead_clips.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "frontend/showcase/base_animation.h"
#include "platform/skeleton/skeleton_renderer.h"

namespace ardenfall {

void ZombieRiser::Init() {
    attackTimes = 0;
    if (zombie && !zombie->hasSkeleton()) {
        // The figure sets itself up when it starts, which may come after the first Init.
        state = [this] {
            if (zombie->hasSkeleton()) Init();
        };
        return;
    }
    Trace("Init");
    if (effect) {
        // Shown anew, so its burst plays from the start each rising.
        effect->setActive(false);
        effect->setActive(true);
    }
    if (zombie) {
        TakeOver(*zombie);
        zombie->gameObject().setActive(true);
        PlayClipSound("GhoulsRiseDirt", zombie->gameObject(), 1, false, 128, SoundManager::MIXER_GROUP::DEFAULT);
        PlayThenLoop(*zombie, "Zombie-Rise-Up", "Zombie-Stand");
    }
    changeTime = Now();
    state = [this] { WaitInit(); };
}

void ZombieRiser::WaitInit() {
    if (Now() - changeTime <= kClosingWait) return;
    Trace("closed");
    state = nullptr;
    if (!baseAnimation) return;
    if (baseAnimation->playMode == BaseAnimation::AnimationPlayMode::REPEAT) Restart();
    else baseAnimation->EndPlay();
}

void ZombieRiser::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<ZombieRiser>("ZombieRiser")
        .base<DemoAnimation>()
        .field("zombie", &ZombieRiser::zombie)
        .field("effect", &ZombieRiser::effect);
}

void RegisterUndeadClips() { ZombieRiser::registerComponent(); }

}  // namespace ardenfall
