#pragma once
// Inside of World shared by the object-model sources (not for game code).
#include <exception>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

// Reaches the private state of components for the frame loop.
struct ComponentAccess {
    static bool runnable(const Component& c) { return c.runnable_; }
    static int& pendingInvokes(Component& c) { return c.pendingInvokes_; }
    static int& routines(Component& c) { return c.routines_; }
    static std::uint64_t sequence(const Component& c) { return c.sequence_; }
};

struct World::Impl {
    explicit Impl(World& w) : world(w) {}

    World& world;
    std::vector<std::unique_ptr<Object>> objects;
    // Started components that take each frame call, by (execution order, creation).
    std::vector<Component*> updateList;
    std::vector<Component*> lateList;
    std::vector<Component*> fixedList;
    std::vector<Component*> startQueue;
    // The start pass's batch, kept so that the queue and it trade memory instead of allocating.
    std::vector<Component*> startBatch;
    struct PendingDestroy {
        std::shared_ptr<bool> life;
        Object* object;
        Component* component;
        double due;
    };
    std::vector<PendingDestroy> destroyQueue;
    std::vector<Component*> deadComponents;
    std::vector<FrameHooks*> hooks;
    std::uint64_t nextObjectSequence = 1;
    std::uint64_t nextComponentSequence = 1;
    bool deadObjects = false;
    bool listsDirty = false;

    // Runs one callback; an exception is logged with the object's path and swallowed.
    template <class F>
    static void call(Component& c, const char* what, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            report(c, what, e.what());
        } catch (...) {
            report(c, what, "unknown exception");
        }
    }
    static void report(Component& c, const char* what, const char* message);

    void registerObject(Object& o, Scene* scene);
    void activateComponent(Component& c);
    void deactivateComponent(Component& c, bool objectGoingInactive);
    // Recomputes activeInHierarchy of `o` and below, running enable/disable callbacks.
    void refreshActive(Object& o);
    void refreshRunnable(Component& c);
    void queueStart(Component& c);
    void startPass();
    void insertIntoLists(Component& c);
    void destroyObjectNow(Object& o);
    void destroyComponentNow(Component& c);
    void runDueDestroys();
    void purge();
};

}  // namespace engine
