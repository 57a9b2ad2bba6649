/*
 * Runs a showcase clip as a chain of callables: once a frame `update` calls what `state` holds,
 * and a step hands over by assigning the next one. Delayed calls and animation events enter the
 * same chain from outside, so stopping a clip means dropping both the pending calls and the
 * current step. Closing waits are measured from `changeTime` on the world clock. Sounds, whether
 * from a figure's events or from a script, meet in `PlaySoundAt`, which records them while `trace`
 * is set and then plays them.
 */
#include "frontend/showcase/demo_animation.h"

#include <cmath>
#include <cstdio>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "frontend/showcase/base_animation.h"
#include "platform/skeleton/animation.h"
#include "platform/skeleton/skeleton_renderer.h"

namespace ardenfall {

namespace {
// In seconds. `FightClip` writes the same 5.0f into its own closing tests, so the two must change
// together.
constexpr float kClosingWait = 5.0f;
// Every delayed step of a clip carries this prefix, so a stop can find them all.
constexpr std::string_view kStepPrefix = "demo-step:";
}  // namespace

float DemoAnimation::Now() { return engine::World::current().time().time(); }

void DemoAnimation::update() {
    // An empty `state` is a normal condition: the clip idles until an event or a delayed step sets
    // the next one.
    if (state) {
        // A step may replace itself: run a copy.
        State step = state;
        step();
    }
}

void DemoAnimation::WaitInit() {
    if (Now() - changeTime <= kClosingWait) return;
    // Cleared before the restart, because `Init` may set a first step that a later clear would
    // wipe out.
    state = nullptr;
    if (baseAnimation && baseAnimation->playMode == BaseAnimation::AnimationPlayMode::REPEAT) Restart();
    else if (baseAnimation) baseAnimation->EndPlay();
}

void DemoAnimation::Halt() {
    cancelInvoke();
    state = nullptr;
}

void DemoAnimation::Restart() {
    Halt();
    Init();
}

void DemoAnimation::InvokeStep(std::string_view name, float delay, std::function<void()> step) {
    invoke(std::move(step), delay, std::string(kStepPrefix) + std::string(name));
}

std::vector<DemoAnimation::SoundPlay> DemoAnimation::SoundPlaysOf(const platform::AnimationEvent& e) {
    if (e.name != "Sound" || e.stringValue.empty()) return {};
    std::string sound;
    for (char c : e.stringValue)
        if (c != '\n' && c != '\r') sound += c;
    // Zero counts as "no volume given" and plays at full volume, so an event cannot ask for
    // silence.
    const float volume = e.floatValue == 0 ? 1.0f : e.floatValue;
    // An event volume of 0.8 gives one play at 0.6 with priority 200 and one at 0.8 with priority
    // 80.
    if (sound.find("Swoosh") != std::string::npos) {
        // A swoosh sounds twice: a softer, more urgent one, then the full one.
        return {SoundPlay{sound, volume * 0.75f, true, 200}, SoundPlay{sound, volume, true, 80}};
    }
    if (sound.find("Grunt") != std::string::npos || sound.find("Sound-Stomp") != std::string::npos)
        sound = "GiantThump";
    return {SoundPlay{sound, volume, true, 80}};
}

void DemoAnimation::PlaySoundEvent(const platform::AnimationEvent& e) {
    const engine::Vec3 at = transform().position();
    for (const SoundPlay& play : SoundPlaysOf(e)) PlaySoundAt(play.sound, at, play.volume, play.spatial, play.priority, play.group);
}

void DemoAnimation::PlaySoundAt(const std::string& sound, engine::Vec3 at, float volume, bool spatial, int priority,
                                SoundManager::MIXER_GROUP group) {
    if (trace) {
        // Indexed by the enum's value, so the order here must match `MIXER_GROUP`, and a new group
        // needs its name added.
        static constexpr const char* kGroups[] = {"UI", "DEFAULT", "DUCK1", "DUCK2", "DUCK3"};
        // Room for 159 characters and the terminator; a longer line is cut in the record, while
        // the sound still plays under its full name.
        char line[160];
        std::snprintf(line, sizeof line, "sound %s %g %s %d %s", sound.c_str(), double(volume), spatial ? "spatial" : "flat",
                      priority, kGroups[static_cast<int>(group)]);
        trace->push_back(line);
    }
    SoundManager::PlayRandomSound(sound, at, volume, spatial, priority, group);
}

void DemoAnimation::PlayClipSound(const std::string& sound, const engine::Object& at, float volume, bool spatial,
                                  int priority, SoundManager::MIXER_GROUP group) {
    PlaySoundAt(sound, at.transform().position(), volume, spatial, priority, group);
}

void DemoAnimation::TakeOver(platform::SkeletonRenderer& figure) { figure.startAnimation.clear(); }

void DemoAnimation::PlayThenLoop(platform::SkeletonRenderer& figure, const std::string& first, const std::string& then) {
    platform::TrackEntry* entry = figure.state().setAnimation(0, first, false);
    // The loop is queued with the first animation's duration as its delay, or with 0 when no entry
    // came back.
    figure.state().addAnimation(0, then, true, entry ? entry->duration() : 0.0f);
}

void DemoAnimation::AddEvent(platform::SkeletonRenderer& figure) {
    if (!figure.hasSkeleton()) return;
    platform::AnimationState& animations = figure.state();
    // The handler already there is kept and runs first. Every call adds a layer, so subscribing a
    // figure twice would play its sounds twice.
    auto earlier = std::move(animations.onEvent);
    auto life = lifeToken();
    animations.onEvent = [this, life, earlier = std::move(earlier)](platform::TrackEntry& entry,
                                                                   const platform::AnimationEvent& e) {
        if (earlier) earlier(entry, e);
        if (*life) PlaySoundEvent(e);
    };
}

void DemoAnimation::MoveSkel(engine::Object& object, engine::Vec3 speed, bool islocal) {
    const float dt = engine::World::current().time().deltaTime();
    engine::Transform& t = object.transform();
    if (islocal) {
        engine::Vec3 p = t.localPosition();
        t.setLocalPosition({p.x + speed.x * dt, p.y + speed.y * dt, p.z});
    } else {
        engine::Vec3 p = t.position();
        t.setPosition({p.x + speed.x * dt, p.y + speed.y * dt, p.z});
    }
}

void DemoAnimation::MoveToTarget(engine::Object& object, const engine::Object& target, float speed, bool islocal) {
    const engine::Vec3 from = islocal ? object.transform().localPosition() : object.transform().position();
    const engine::Vec3 to = islocal ? target.transform().localPosition() : target.transform().position();
    // The direction is normalised over x, y and z, but just x and y are moved: with an offset of
    // (3, 0, 4) and speed 5, x advances at 3 units per second.
    const engine::Vec3 d{to.x - from.x, to.y - from.y, to.z - from.z};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Coinciding points have no direction, and dividing by their distance would give NaN
    // positions.
    if (length <= 0.00001f) return;
    MoveSkel(object, {d.x / length * speed, d.y / length * speed, 0}, islocal);
}

void DemoAnimation::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<DemoAnimation>("DemoAnimation")
        .field("scale", &DemoAnimation::scale)
        .field("baseAnimation", &DemoAnimation::baseAnimation);
}

}  // namespace ardenfall
