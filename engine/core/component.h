#pragma once
// Base of every behaviour attached to an object. Override the lifecycle hooks you need
// (they must be public so the engine can see which frame calls a class takes part in):
//
//   awake        once, when the object is first active (also for disabled components)
//   onEnable     each time the component becomes enabled and its object active
//   start        once, in the frame after creation, before the first update
//   fixedUpdate  each fixed step (none at time scale 0)
//   update       each frame (also at time scale 0, with deltaTime 0)
//   lateUpdate   each frame after every update
//   onDisable    each time it stops being enabled-and-active, and before onDestroy
//   onDestroy    when destroyed, if awake ran
//   onApplicationFocus / onApplicationPause / onApplicationQuit  from the backend
//
// Within a phase, components run by execution-order key (a class may declare
// `static constexpr int executionOrderKey = N;`, lower first), then in creation order.
//
// Delayed calls (invoke*) run on scaled time in the frame's delayed-call pass, after
// update. They keep firing while the object is inactive or the component disabled (as
// a component engine does) and are dropped when the component is destroyed. Routines,
// by contrast, stop when the object is deactivated or destroyed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/fwd.h"
#include "engine/core/inline_action.h"
#include "engine/core/routine.h"

namespace engine {

// Names one delayed call made with a callable.
struct InvokeHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const InvokeHandle&) const = default;
};

class Component {
public:
    virtual ~Component();
    Component(Component&&) = delete;
    Component& operator=(const Component&) = delete;

    Object& gameObject() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    // The object's name (for logs).
    const std::string& name() const;
    const ComponentType& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    // Destroyed (the memory stays valid until the end of the frame).
    bool isDestroyed() const { return destroyed_; }
    // Weak-reference token (ref.h): true until destroyed.
    std::shared_ptr<bool> lifeToken();

    // --- lifecycle hooks ---
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationFocus(bool hasFocus) {}
    virtual void onApplicationPause(bool paused) {}
    virtual void onApplicationQuit() {}

    // --- components of the same object and its relatives (see Object) ---
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent(bool includeInactive = false) const;
    template <class T, class... Args> T& addComponent(Args&&... args);

    // --- delayed calls (scaled time) ---
    // By method name: the method must be registered for this class (ComponentRegistry).
    // An unknown name logs an error and schedules nothing. Delay 0 runs in the next
    // delayed-call pass; a call made from inside that pass waits for the next frame's.
    void invoke(std::string_view method, float delaySeconds);
    void invokeRepeating(std::string_view method, float delaySeconds, float periodSeconds);
    // By callable; `name` (optional) lets cancelInvoke(name)/isInvoking(name) find it.
    InvokeHandle invoke(InlineAction call, float delaySeconds, std::string_view name = {});
    InvokeHandle invokeRepeating(InlineAction call, float delaySeconds, float periodSeconds,
                                 std::string_view name = {});
    void cancelInvoke();                      // every pending call of this component
    void cancelInvoke(std::string_view method);
    void cancelInvoke(InvokeHandle handle);
    bool isInvoking() const;
    bool isInvoking(std::string_view method) const;
    bool isInvoking(InvokeHandle handle) const;

    // --- routines ---
    // Runs the routine at once up to its first wait. On an inactive object nothing runs
    // and the returned handle is empty.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

protected:
    Component() = default;
    // Copies of a component (clones, template instances) start fresh: only the enabled
    // flag is copied from the base; the derived class copies its own fields.
    Component(const Component& other) : enabled_(other.enabled_) {}

private:
    friend class Object;
    friend class World;
    friend class ComponentRegistry;
    friend class TemplateBuilder;
    friend struct ComponentAccess;

    Object* object_ = nullptr;
    std::shared_ptr<bool> life_;
    const ComponentType* type_ = nullptr;
    std::uint64_t sequence_ = 0;  // creation order within the world
    int pendingInvokes_ = 0;
    int routines_ = 0;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;  // onEnable ran without a matching onDisable
    bool runnable_ = false;       // started, enabled and active: takes frame calls
    bool destroyed_ = false;
    bool destroyQueued_ = false;
};

// A component pointer that still names a live component.
template <class T>
bool Present(const T* component) {
    return component != nullptr && !component->isDestroyed();
}

}  // namespace engine

// Templates of Component that need Object.
#include "engine/core/object.h"
