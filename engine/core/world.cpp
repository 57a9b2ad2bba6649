/*
 * Runs one world: its frame loop, object creation and destruction, lookups and copying of object
 * trees. step advances the clock, then runs the start pass, fixed steps, updates, routines and
 * rendering, and does its cleanup last. Objects are owned by one list in the implementation;
 * destroy only queues a request that step carries out near the end of the frame. The current world
 * is a global pointer, which step and the destructor set for their duration and put back
 * afterwards.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cassert>

#include "engine/core/delayed_calls.h"
#include "engine/core/main_thread.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/core/world_impl.h"

namespace engine {

namespace {
World* g_current = nullptr;
}  // namespace

World::World()
    : impl_(std::make_unique<Impl>(*this)),
      delayed_(std::make_unique<DelayedCalls>(*this)),
      routines_(std::make_unique<RoutineScheduler>(*this)) {
    // Worlds may nest: the one that was current is remembered and becomes current again when this
    // one is destroyed.
    previous_ = g_current;
    g_current = this;
    // Built last, when this world is already the current one.
    scenes_ = std::make_unique<SceneManager>(*this);
}

World::~World() {
    World* saved = g_current;
    // Callbacks run during teardown must see this world as current, even if another one was.
    g_current = this;
    // Everything still alive gets its disable/destroy callbacks, roots first.
    for (std::size_t i = 0; i < impl_->objects.size(); ++i) {
        Object& o = *impl_->objects[i];
        // Children are skipped here, and objects already destroyed get no second round. The loop
        // reads the size anew each turn, so objects created by a callback are reached too.
        if (!o.destroyed_ && !o.transform_.parent()) impl_->destroyObjectNow(o);
    }
    // Routines and tasks end only after the destroy callbacks, while the object list still exists;
    // that list is purged last.
    routines_->stopAllRoutines();
    routines_->cancelTasks();
    delayed_->purgeDestroyed();
    impl_->purge();
    // If this world was current, the one before it takes over; if another was current, that one
    // stays.
    g_current = saved == this ? previous_ : saved;
    if (g_current == this) g_current = nullptr;
}

// Requires an existing world. Callers that may run without one use currentOrNull.
World& World::current() {
    assert(g_current && "no engine::World exists");
    return *g_current;
}

World* World::currentOrNull() { return g_current; }

void World::makeCurrent() { g_current = this; }

void World::addFrameHooks(FrameHooks* hooks) {
    // Adding the same hook twice has no effect, so it is called once per phase.
    if (std::find(impl_->hooks.begin(), impl_->hooks.end(), hooks) == impl_->hooks.end())
        impl_->hooks.push_back(hooks);
}

void World::removeFrameHooks(FrameHooks* hooks) {
    // During a frame the slot is only emptied, so the hook loop keeps its place.
    if (inFrame_) std::replace(impl_->hooks.begin(), impl_->hooks.end(), hooks, static_cast<FrameHooks*>(nullptr));
    else std::erase(impl_->hooks, hooks);
}

namespace {

template <class F>
void forHooks(std::vector<FrameHooks*>& hooks, F&& f) {
    // Hooks added during the loop wait for the next phase; removed ones are null.
    const std::size_t n = hooks.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Read by index each time, because a hook may add another and make the vector reallocate.
        FrameHooks* h = hooks[i];
        if (!h) continue;
        // A hook that fails is logged and the remaining hooks still run.
        try {
            f(*h);
        } catch (const std::exception& e) {
            logger("engine")->error("frame hook failed: {}", e.what());
        }
    }
}

template <class Hook>
void runPhase(std::vector<Component*>& list, const char* what, Hook&& hook) {
    // The lists only change in the start pass and the purge, never during a phase.
    Component* const* items = list.data();
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = items[i];
        // Asked right before each call, so a change made by an earlier component in the same phase
        // already counts.
        if (!ComponentAccess::runnable(*c)) continue;
        try {
            hook(*c);
        } catch (const std::exception& e) {
            World::Impl::report(*c, what, e.what());
        } catch (...) {
            World::Impl::report(*c, what, "unknown exception");
        }
    }
}

}  // namespace

void World::step(float unscaledDeltaSeconds) {
    World* saved = g_current;
    g_current = this;
    inFrame_ = true;
    // With default settings a first frame of 0.05 s gives two fixed steps of 0.02 and carries 0.01
    // over; a second one then has 0.06 and gives three.
    const int fixedSteps = time_.beginFrame(unscaledDeltaSeconds);

    MainThreadQueue::instance().drain();
    forHooks(impl_->hooks, [&](FrameHooks& h) { h.beginFrame(*this); });
    scenes_->update();

    // Comes before the phases because it may change the component lists, which runPhase walks
    // through a raw pointer.
    impl_->startPass();

    for (int s = 0; s < fixedSteps; ++s) {
        // Until endFixedStep, deltaTime() returns the fixed step length, so both the components
        // and the hooks of this step see it.
        time_.beginFixedStep();
        runPhase(impl_->fixedList, "fixedUpdate", [](Component& c) { c.fixedUpdate(); });
        forHooks(impl_->hooks, [&](FrameHooks& h) { h.fixedStep(*this, time_.fixedDeltaTime()); });
        time_.endFixedStep();
    }

    runPhase(impl_->updateList, "update", [](Component& c) { c.update(); });
    delayed_->run();
    // The normal routine pass, between update and lateUpdate. The call with true after rendering
    // is the end-of-frame pass.
    routines_->run(false);
    runPhase(impl_->lateList, "lateUpdate", [](Component& c) { c.lateUpdate(); });

    forHooks(impl_->hooks, [&](FrameHooks& h) { h.render(*this); });
    routines_->run(true);

    // Due destroys run after rendering, so an object destroyed during update is still there for
    // this frame's render hooks.
    impl_->runDueDestroys();
    forHooks(impl_->hooks, [&](FrameHooks& h) { h.endFrame(*this); });
    // Delayed calls and routines drop what belongs to destroyed objects before the object list
    // itself is purged.
    delayed_->purgeDestroyed();
    routines_->purgeDestroyed();
    impl_->purge();
    // Slots emptied by removeFrameHooks are closed up only here, when no hook loop is running.
    std::erase(impl_->hooks, nullptr);
    inFrame_ = false;
    // Puts back the world that was current, so one world can be stepped from inside another's
    // frame.
    g_current = saved;
}

namespace {
template <class F>
void forEveryComponent(World::Impl& impl, const char* what, F&& f) {
    // The size is read again each turn, so active objects created by a callback get the message in
    // the same pass. Whether an object is active is checked once, before its components.
    for (std::size_t i = 0; i < impl.objects.size(); ++i) {
        Object* o = impl.objects[i].get();
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        for (std::size_t k = 0; k < o->componentCount(); ++k) {
            Component& c = o->componentAt(k);
            if (c.isDestroyed()) continue;
            World::Impl::call(c, what, [&] { f(c); });
        }
    }
}
}  // namespace

void World::sendApplicationFocus(bool hasFocus) {
    forEveryComponent(*impl_, "onApplicationFocus", [&](Component& c) { c.onApplicationFocus(hasFocus); });
}

void World::sendApplicationPause(bool paused) {
    forEveryComponent(*impl_, "onApplicationPause", [&](Component& c) { c.onApplicationPause(paused); });
}

void World::sendApplicationQuit() {
    forEveryComponent(*impl_, "onApplicationQuit", [](Component& c) { c.onApplicationQuit(); });
}

Object& World::createObject(std::string name, Scene* scene) {
    auto owned = std::unique_ptr<Object>(new Object(this, std::move(name)));
    // The reference stays valid when the list grows, since only the owning pointers move.
    Object& o = *owned;
    impl_->objects.push_back(std::move(owned));
    impl_->registerObject(o, scene ? scene : &scenes_->activeScene());
    o.inWorld_ = true;
    // Done last, once the object is listed, registered with its scene and marked as in the world.
    impl_->refreshActive(o);
    return o;
}

// Only queues the request; until the queue is worked off, lookups still find the object. The
// deadline is in scaled time: a delay of 2 at time 5 falls due at 7, and a negative delay counts
// as 0.
void World::destroy(Object& object, float delaySeconds) {
    if (object.destroyed_ || object.isPrototype()) return;
    impl_->destroyQueue.push_back({object.lifeToken(), &object, nullptr, time_.timeAsDouble() + std::max(0.0f, delaySeconds)});
}

void World::destroy(Component& component, float delaySeconds) {
    if (component.destroyed_ || component.gameObject().isPrototype()) return;
    impl_->destroyQueue.push_back(
        {component.lifeToken(), nullptr, &component, time_.timeAsDouble() + std::max(0.0f, delaySeconds)});
}

// Acts at once instead of near the end of the frame, so the caller must not count on the object
// afterwards.
void World::destroyImmediate(Object& object) {
    if (object.isPrototype()) return;
    impl_->destroyObjectNow(object);
}

void World::destroyImmediate(Component& component) {
    if (component.gameObject().isPrototype()) return;
    impl_->destroyComponentNow(component);
}

void World::dontDestroyOnLoad(Object& object) {
    if (object.destroyed_ || object.isPrototype()) return;
    Object& root = object.transform_.root().gameObject();
    if (&root != &object) logger("engine")->warn("keeping {} across scenes keeps its whole root {}", object.path(), root.name());
    Scene* persistent = &scenes_->persistentScene();
    // Walks the whole tree with an explicit stack, because each object stores its own scene and
    // must be switched individually.
    std::vector<Object*> stack{&root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->scene_ = persistent;
        for (Transform* c : o->transform_.children()) stack.push_back(&c->gameObject());
    }
}

namespace {
// Example: for "/A/B" the name B is compared first, then its parent with A, and the slash in front
// requires that A has no parent.
bool pathMatches(const Object& o, std::string_view path) {
    // Matches from the end: "A/B" names B whose parent is A; a leading '/' anchors at a root.
    bool anchored = !path.empty() && path.front() == '/';
    if (anchored) path.remove_prefix(1);
    const Object* at = &o;
    while (true) {
        std::size_t slash = path.rfind('/');
        std::string_view part = slash == std::string_view::npos ? path : path.substr(slash + 1);
        // A null at means the path has more parts than the object has ancestors.
        if (!at || at->name() != part) return false;
        if (slash == std::string_view::npos) return !anchored || at->parent() == nullptr;
        path = path.substr(0, slash);
        at = at->parent();
    }
}
}  // namespace

// Returns the first match in list order and skips inactive objects. Without a slash the name alone
// decides, at whatever depth the object sits.
Object* World::find(std::string_view nameOrPath) const {
    bool isPath = nameOrPath.find('/') != std::string_view::npos;
    for (const auto& o : impl_->objects) {
        if (o->destroyed_ || !o->activeInHierarchy_) continue;
        if (isPath ? pathMatches(*o, nameOrPath) : o->name_ == nameOrPath) return o.get();
    }
    return nullptr;
}

Object* World::findWithTag(std::string_view tag) const {
    for (const auto& o : impl_->objects)
        if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<Object*> World::findGameObjectsWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (const auto& o : impl_->objects)
        if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

// Results follow object order, then component order within an object. With firstOnly the search
// ends at the first hit, so the result holds one entry at most.
std::vector<Component*> World::componentsMatching(bool (*match)(Component&), bool includeInactive,
                                                  bool firstOnly) const {
    std::vector<Component*> out;
    for (const auto& o : impl_->objects) {
        if (o->destroyed_ || !o->inWorld_) continue;
        if (!includeInactive && !o->activeInHierarchy_) continue;
        for (const auto& c : o->components_) {
            if (c->destroyed_ || !match(*c)) continue;
            out.push_back(c.get());
            if (firstOnly) return out;
        }
    }
    return out;
}

// Includes inactive objects, but not those destroyed and still waiting for the purge. objectCount
// applies the same test, so both agree.
std::vector<Object*> World::objects() const {
    std::vector<Object*> out;
    out.reserve(impl_->objects.size());
    for (const auto& o : impl_->objects)
        if (!o->destroyed_ && o->inWorld_) out.push_back(o.get());
    return out;
}

std::size_t World::objectCount() const {
    std::size_t n = 0;
    for (const auto& o : impl_->objects)
        if (!o->destroyed_ && o->inWorld_) ++n;
    return n;
}

}  // namespace engine

#include "engine/core/template_builder.h"

namespace engine {

Object& World::instantiate(const Template& original, Transform* parent) { return instantiate(original.root(), parent); }

Object& World::instantiate(const Object& original, Transform* parent) {
    std::vector<std::unique_ptr<Object>> store;
    ObjectRemap remap;
    Object* root = TemplateBuilder::cloneTree(original, this, store, remap);
    // Needs the finished map: a field may refer to an object copied later than its owner.
    TemplateBuilder::remapReferences(store, 0, remap);
    root->name_ += "(Clone)";
    Scene* scene = parent ? parent->gameObject().scene_ : &scenes_->activeScene();
    if (parent) {
        // Local values stay as copied, so the copy is placed relative to the new parent.
        root->transform_.attachTo(parent, -1);
    } else if (!original.isPrototype() && original.transform_.parent()) {
        // A copy of a child lands at the root where the original stands.
        root->transform_.localPosition_ = original.transform_.position();
        root->transform_.localRotation_ = original.transform_.rotation();
        // Example: a child at local x 3 and scale 1, under an unrotated parent at x 4 with scale
        // 2, gives a root copy at x 10 with scale 2.
        root->transform_.localScale_ = original.transform_.lossyScale();
    }
    // Local fields may have been set directly above; clearing the flag lets markDirty pass on to
    // the children.
    root->transform_.dirty_ = false;
    root->transform_.markDirty();
    for (auto& o : store) {
        impl_->registerObject(*o, scene);
        o->inWorld_ = true;
        // Must come last in the loop, as the move leaves o empty.
        impl_->objects.push_back(std::move(o));
    }
    // Called once on the root after the whole tree is registered, so no part becomes active while
    // other parts are still outside the world.
    impl_->refreshActive(*root);
    return *root;
}

}  // namespace engine
