#pragma once
// One running game: objects, scenes, the clock, the random generator, delayed calls and
// routines, and the frame loop. There are no hidden globals: constructing a World makes
// it current (World::current(), what game code reaches through the engine's statics);
// destroying it restores the previous one. Tests make a fresh World per case.
//
// One frame (step):
//   1. the clock advances (deltaTime = min(dt, maximumDeltaTime) x timeScale)
//   2. MainThreadQueue::instance() is drained (work from other threads)
//   3. frame hooks: beginFrame (input), then asynchronous scene loads progress/activate
//   4. start for every component created since the last frame
//   5. fixed steps, 0..n of them (none at time scale 0): fixedUpdate, hooks' fixedStep
//   6. update
//   7. delayed-call pass, then routine and task pass
//   8. lateUpdate
//   9. hooks' render, then end-of-frame waits
//  10. destroys due this frame; memory of destroyed objects is freed
// An exception thrown by one component's callback is logged with its object's path and
// the frame goes on for the others.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fwd.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace engine {

// Systems outside the core (input, physics, rendering, audio) plug into the frame here.
class FrameHooks {
public:
    virtual ~FrameHooks() = default;
    virtual void beginFrame(World&) {}
    // After the components' fixedUpdate of one fixed step (physics steps here).
    virtual void fixedStep(World&, float fixedDeltaTime) {}
    virtual void render(World&) {}
    virtual void endFrame(World&) {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The current world; asserts there is one.
    static World& current();
    static World* currentOrNull();
    // Makes this world current (until another is made current or it is destroyed).
    void makeCurrent();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    SceneManager& scenes() { return *scenes_; }

    // --- frame loop ---
    void step(float unscaledDeltaSeconds);
    bool inFrame() const { return inFrame_; }
    void addFrameHooks(FrameHooks* hooks);
    void removeFrameHooks(FrameHooks* hooks);

    // --- application notifications (from the backend) ---
    void sendApplicationFocus(bool hasFocus);
    void sendApplicationPause(bool paused);
    void sendApplicationQuit();

    // --- objects ---
    // In `scene` (default: the active scene), at the root.
    Object& createObject(std::string name = "New Object", Scene* scene = nullptr);
    Object& instantiate(const Template& original, Transform* parent = nullptr);
    Object& instantiate(const Object& original, Transform* parent = nullptr);
    void destroy(Object& object, float delaySeconds = 0.0f);
    void destroy(Component& component, float delaySeconds = 0.0f);
    void destroyImmediate(Object& object);
    void destroyImmediate(Component& component);
    void dontDestroyOnLoad(Object& object);

    // Active objects only, in creation order.
    Object* find(std::string_view nameOrPath) const;
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findGameObjectsWithTag(std::string_view tag) const;
    template <class T> T* findObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    // Every live (not destroyed) object, in creation order.
    std::vector<Object*> objects() const;
    std::size_t objectCount() const;

    // --- internals shared with the object model ---
    DelayedCalls& delayedCalls() { return *delayed_; }
    RoutineScheduler& routines() { return *routines_; }
    struct Impl;  // the object model's own state (world_impl.h)

private:
    friend class Object;
    friend class Component;
    friend class Transform;
    friend class SceneManager;
    friend class Template;
    friend class TemplateBuilder;

    template <class T>
    static bool matches(Component& c) { return dynamic_cast<T*>(&c) != nullptr; }
    std::vector<Component*> componentsMatching(bool (*match)(Component&), bool includeInactive, bool firstOnly) const;

    Time time_;
    Random random_;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<DelayedCalls> delayed_;
    std::unique_ptr<RoutineScheduler> routines_;
    World* previous_ = nullptr;
    bool inFrame_ = false;
};

// Shorthands for game code, like a component engine's statics.
inline Time& currentTime() { return World::current().time(); }
inline Random& currentRandom() { return World::current().random(); }

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
    auto found = componentsMatching(&World::matches<T>, includeInactive, true);
    return found.empty() ? nullptr : static_cast<T*>(dynamic_cast<T*>(found.front()));
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : componentsMatching(&World::matches<T>, includeInactive, false))
        out.push_back(dynamic_cast<T*>(c));
    return out;
}

}  // namespace engine
