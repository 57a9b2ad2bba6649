/*
 * Runs two clips in which zombies rise, each as a chain of steps held in `state`, with
 * `changeTime` marking the moment the closing wait counts from. The single zombie goes from Init
 * straight to its closing step. The rider's clip plays the summon, then has no step at all until
 * an animation event calls Summon, which arms WaitEnd. At the end both look at the player's
 * `playMode` to choose between another round and EndPlay.
 */
#include "frontend/showcase/undead_clips.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "frontend/showcase/base_animation.h"
#include "platform/skeleton/animation.h"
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
    // The wait must be exceeded: with `changeTime` at 10, the clip still waits at 15.0 and closes
    // just after.
    if (Now() - changeTime <= kClosingWait) return;
    Trace("closed");
    // Cleared before Restart, since clearing it afterwards would wipe a step set by the new round.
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

// ------------------------------------------------------------------- giant rider

void TulGiantSpawnZombie::FindActors() {
    // Looks paths up only while a list is empty, so the calls from both onEnable and Init don't
    // add the same actor twice. A missing dirt path leaves a null in its list, which is why the
    // loops test each entry.
    if (zombies.empty())
        for (const std::string& path : zombiePaths)
            if (engine::Object* o = gameObject().findChild(path)) zombies.push_back(o->getComponent<platform::SkeletonRenderer>());
    if (DirtRises.empty())
        for (const std::string& path : dirtPaths) DirtRises.push_back(gameObject().findChild(path));
}

void TulGiantSpawnZombie::onEnable() {
    FindActors();
    state = [this] { WaitSummon(); };
}

void TulGiantSpawnZombie::start() {
    // Without `subscribed_` a second call would wrap our own handler as `earlier`, and one cast
    // would summon twice. With no skeleton yet nothing is marked, so WaitSummon can try again.
    if (subscribed_ || !TulGiant || !TulGiant->hasSkeleton()) return;
    subscribed_ = true;
    // Our rider's summon marks its moment with "Hit" (the battle reads that one); the clip
    // takes either.
    platform::AnimationState& tracks = TulGiant->state();
    auto earlier = std::move(tracks.onEvent);
    auto life = lifeToken();
    // The handler sits in the rider's animation state and may outlast this clip, so `life` is
    // tested before any member is touched. The earlier handler runs first and keeps working either
    // way.
    tracks.onEvent = [this, life, earlier = std::move(earlier)](platform::TrackEntry& entry, const platform::AnimationEvent& e) {
        if (earlier) earlier(entry, e);
        if (!*life) return;
        // A "Hit" from any other animation of the rider doesn't summon; it goes to the sound
        // branch.
        if (e.name == "Cast" || (e.name == "Hit" && entry.name() == "Giant-Rider-Summon")) Summon();
        else PlaySoundEvent(e);
    };
}

void TulGiantSpawnZombie::Init() {
    FindActors();
    attackTimes = 0;
    Trace("Init");
    for (auto* z : zombies)
        if (z) {
            TakeOver(*z);
            z->gameObject().setActive(false);
        }
    for (auto* d : DirtRises)
        if (d) d->setActive(false);
    if (TulGiant) TakeOver(*TulGiant);
    // The player's restart drops the step that showing the object set: set it again.
    state = [this] { WaitSummon(); };
}

void TulGiantSpawnZombie::WaitSummon() {
    // Returning leaves `state` as it is, so this step is tried again until the skeleton is there.
    if (!TulGiant || !TulGiant->hasSkeleton()) return;
    start();  // the handlers, also when the first Init came before the object's start
    Trace("summon");
    PlayThenLoop(*TulGiant, "Giant-Rider-Summon", "Giant-Rider-Stand");
    // From here only the rider's event moves the clip on.
    state = nullptr;
}

void TulGiantSpawnZombie::Summon() {
    Trace("cast");
    for (auto* z : zombies) {
        if (!z) continue;
        z->gameObject().setActive(true);
        if (z->hasSkeleton()) PlayThenLoop(*z, "Zombie-Rise-Up", "Zombie-Stand");
    }
    for (auto* d : DirtRises) {
        if (!d) continue;
        // In a repeated cast the burst is still active from the last one, so it is switched off
        // first to show anew.
        d->setActive(false);
        d->setActive(true);
    }
    changeTime = Now();
    PlayClipSound("GhoulsRiseDirt", gameObject(), 1, false, 128, SoundManager::MIXER_GROUP::DEFAULT);
    state = [this] { WaitEnd(); };
}

void TulGiantSpawnZombie::WaitEnd() {
    // Unlike ZombieRiser's wait, exactly `kWait` seconds is enough here.
    if (Now() - changeTime < kWait) return;
    Trace("closed");
    if (baseAnimation && baseAnimation->playMode == BaseAnimation::AnimationPlayMode::REPEAT) {
        changeTime = Now();
        state = [this] { WaitSummon(); };
        return;
    }
    state = nullptr;
    if (baseAnimation) baseAnimation->EndPlay();
}

void TulGiantSpawnZombie::registerComponent() {
    // The scene fields "zombies" and "DirtRises" fill the path lists, not the pointer lists of the
    // same names; FindActors resolves them.
    engine::ComponentRegistry::instance()
        .add<TulGiantSpawnZombie>("TulGiantSpawnZombie")
        .base<DemoAnimation>()
        .field("TulGiant", &TulGiantSpawnZombie::TulGiant)
        .field("zombies", &TulGiantSpawnZombie::zombiePaths)
        .field("DirtRises", &TulGiantSpawnZombie::dirtPaths);
}

void RegisterUndeadClips() {
    ZombieRiser::registerComponent();
    TulGiantSpawnZombie::registerComponent();
}

}  // namespace ardenfall
