#pragma once
// The base of every showcase clip: a step machine that drives the clip's actors from the
// player's Init until it reports its end back. Steps are parameterless operations kept in
// `state` and run once a frame; delayed steps go through InvokeStep so that a stop or a
// restart of the clip cancels them (a hidden clip never acts on a later clip's actors).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vec3.h"
#include "startup/sound/sound_manager.h"

namespace platform {
class SkeletonRenderer;
struct AnimationEvent;
}

namespace ardenfall {

class BaseAnimation;

class DemoAnimation : public engine::Component {
public:
    using State = std::function<void()>;

    State state;
    float changeTime = 0;
    std::int32_t attackTimes = 0;
    float scale = 1;
    BaseAnimation* baseAnimation = nullptr;

    DemoAnimation() = default;
    DemoAnimation(const DemoAnimation& o) : Component(o), scale(o.scale), baseAnimation(o.baseAnimation) {}

    // Places the actors and starts the first step; the player calls it at every start.
    virtual void Init() {}
    // The closing step: 5 s after `changeTime` the clip restarts (REPEAT) or reports its end.
    virtual void WaitInit();

    // The player's way to (re)start the clip: pending delayed steps of the last run are dropped.
    void Restart();
    // Drops the clip's pending delayed steps and its current step.
    void Halt();
    // Runs `step` after `delay` seconds unless the clip is stopped or restarted first.
    void InvokeStep(std::string_view name, float delay, std::function<void()> step);

    void AddEvent(platform::SkeletonRenderer& figure);
    void MoveSkel(engine::Object& object, engine::Vec3 speed, bool islocal);
    void MoveToTarget(engine::Object& object, const engine::Object& target, float speed, bool islocal);

    // One play of the shared sound handler.
    struct SoundPlay {
        std::string sound;
        float volume = 1;
        bool spatial = true;
        int priority = 80;
        SoundManager::MIXER_GROUP group = SoundManager::MIXER_GROUP::DEFAULT;
        bool operator==(const SoundPlay&) const = default;
    };
    // What the shared sound handler plays for an animation event (nothing for most events).
    static std::vector<SoundPlay> SoundPlaysOf(const platform::AnimationEvent& e);
    // Plays them at the clip object's place.
    void PlaySoundEvent(const platform::AnimationEvent& e);
    void PlaySoundAt(const std::string& sound, engine::Vec3 at, float volume, bool spatial, int priority,
                     SoundManager::MIXER_GROUP group);

    static float Now();

    // The clip's scripted moments in order (starts, sounds, closing waits), kept only while
    // a reader has set it: the showcase's own record of what a run did.
    std::vector<std::string>* trace = nullptr;
    void Trace(std::string what) {
        if (trace) trace->push_back(std::move(what));
    }
    // One sound of the script at an actor, as the clip's wording gives it.
    void PlayClipSound(const std::string& sound, const engine::Object& at, float volume, bool spatial, int priority,
                       SoundManager::MIXER_GROUP group);
    // The clip drives the figure from its first Init on: the figure's own start animation,
    // which would run after that Init on the first showing, is dropped.
    static void TakeOver(platform::SkeletonRenderer& figure);
    // Plays `first` once on track 0, then loops `then`.
    static void PlayThenLoop(platform::SkeletonRenderer& figure, const std::string& first, const std::string& then);

    void update() override;

    static void registerComponent();
};

}  // namespace ardenfall
