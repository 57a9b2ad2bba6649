#pragma once
// Shared pieces of the scripted showcase clips: figures named by path below the clip object,
// the once-per-object subscription of their event handlers, and the small moves a script
// makes on a figure (play, queue, place, read how far an animation has played).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/vec3.h"
#include "frontend/showcase/demo_animation.h"

namespace engine {
class Object;
}
namespace platform {
class TrackEntry;
}

namespace ardenfall {

using Figure = platform::SkeletonRenderer;

// A 2-vector velocity in units per second.
struct Velocity {
    float x = 0, y = 0;
};

class FightClip : public DemoAnimation {
public:
    // Scene data: attachments that dress a figure as its kind, "Figure/Path:slot=attachment"
    // (a koruves's helm on a zazevovaro's skeleton, say); put on once, at the first start.
    std::vector<std::string> dress;

    FightClip() = default;
    FightClip(const FightClip& o) : DemoAnimation(o), dress(o.dress) {}

    // Waits (as its step) until every figure has its skeleton, subscribes the handlers once
    // per object, then runs the clip's own start.
    void Init() final;
    // The base closing wait, with its moment in the clip's record.
    void WaitInit() override;

    // --- figure helpers; all accept an absent figure and then do nothing or say "no".
    static const platform::TrackEntry* Current(const Figure* f, int track = 0);
    static std::string CurrentName(const Figure* f, int track = 0);
    static bool Is(const Figure* f, const std::string& animation) { return CurrentName(f) == animation; }
    // The current track-0 animation is `animation` and has played more than `fraction` of its end.
    static bool PlayedPast(const Figure* f, const std::string& animation, float fraction);
    static void Play(Figure* f, const std::string& animation, bool loop, int track = 0);
    // Queues `animation` after the current one: after one play of it (`delay` < 0) or at `delay`.
    static void Queue(Figure* f, const std::string& animation, bool loop, float delay = -1, int track = 0);
    static void Show(Figure* f, bool shown);
    static void Show(engine::Object* o, bool shown);
    static void Place(Figure* f, float x, float y, float z);
    static void Place(engine::Object* o, float x, float y, float z);
    static float X(const Figure* f);
    static engine::Vec3 LocalOf(const Figure* f);
    // Local position += velocity × the frame's duration; z := 0 (the clips' own frame move).
    static void Step(Figure* f, Velocity v);
    static void SetScale(Figure* f, float x, float y);
    // World distance over x, y and z.
    static float WorldDistance(const Figure* a, const Figure* b);

protected:
    // Every figure the clip drives (absent ones are skipped).
    virtual std::vector<Figure*> Figures() = 0;
    // The figures whose own start animation the clip replaces (the others keep theirs).
    virtual std::vector<Figure*> Driven() { return Figures(); }
    // The first-start step: the clip's hit handlers and sound handlers.
    virtual void Subscribe() = 0;
    // The clip's own Init, once its figures are ready.
    virtual void Begin() = 0;

    // Adds `handler` to the figure's animation events for as long as this clip lives.
    void OnEvent(Figure* f, std::function<void(platform::TrackEntry&, const platform::AnimationEvent&)> handler);
    // A handler for hit events (names given) that also plays the figure's sound events.
    void OnHit(Figure* f, std::vector<std::string> names, std::function<void()> hit);
    // The figures below the clip object at these paths (missing ones left out).
    std::vector<Figure*> FindFigures(const std::vector<std::string>& paths);
    void Sound(const std::string& sound, const Figure* at, float volume, bool spatial, int priority,
               SoundManager::MIXER_GROUP group);
    void Sound(const std::string& sound, const engine::Object* at, float volume, bool spatial, int priority,
               SoundManager::MIXER_GROUP group);
    // The closing wait from now on (`changeTime` := now).
    void Close();
    // The closing wait as a delayed call that does not set `changeTime`. Should the clock not
    // yet be 5 s past it, the wait keeps polling instead of leaving the clip on its last frame.
    void CloseAfter(float delay);

private:
    bool Ready();
    void Dress();
    bool subscribed_ = false;
};

}  // namespace ardenfall
