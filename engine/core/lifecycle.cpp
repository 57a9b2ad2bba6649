// Activation, start and destruction of objects and components: the rules that decide
// when each lifecycle hook runs.
#include <algorithm>
#include <utility>

#include "engine/core/delayed_calls.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/world_impl.h"

namespace engine {

void World::Impl::report(Component& c, const char* what, const char* message) {
    logger("engine")->error("{} of {} on \"{}\" failed: {}", what, c.type().name, c.gameObject().path(), message);
}

void World::Impl::registerObject(Object& o, Scene* scene) {
    o.world_ = &world;
    o.sequence_ = nextObjectSequence++;
    o.scene_ = scene;
    for (auto& c : o.components_) c->sequence_ = nextComponentSequence++;
}

void World::Impl::refreshRunnable(Component& c) {
    c.runnable_ = c.started_ && c.enabled_ && !c.destroyed_ && c.object_->activeInHierarchy_;
}

void World::Impl::queueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue.push_back(&c);
}

void World::Impl::activateComponent(Component& c) {
    Object& o = *c.object_;
    if (c.destroyed_ || !o.activeInHierarchy_) return;
    if (!c.awakened_) {
        c.awakened_ = true;
        call(c, "awake", [&] { c.awake(); });
    }
    if (c.destroyed_ || !o.activeInHierarchy_) return;
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        queueStart(c);
        call(c, "onEnable", [&] { c.onEnable(); });
    }
    refreshRunnable(c);
}

void World::Impl::deactivateComponent(Component& c, bool objectGoingInactive) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.runnable_ = false;
        call(c, "onDisable", [&] { c.onDisable(); });
    }
    // Deactivating the object ends its routines; disabling the component alone does not.
    if (objectGoingInactive && c.routines_ > 0) world.routines().stopAll(c);
    refreshRunnable(c);
}

void World::Impl::refreshActive(Object& o) {
    const bool parentActive = o.transform_.parent() ? o.transform_.parent()->gameObject().activeInHierarchy_ : true;
    const bool now = o.inWorld_ && !o.destroyed_ && o.activeSelf_ && parentActive;
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = now;
    // Index loops: callbacks may add components or children.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        if (o.activeInHierarchy_ != now) return;  // a callback flipped it back; that call finished the job
        Component& c = *o.components_[i];
        if (now) activateComponent(c);
        else deactivateComponent(c, true);
    }
    for (std::size_t i = 0; i < o.transform_.children().size(); ++i) {
        if (o.activeInHierarchy_ != now) return;
        refreshActive(o.transform_.children()[i]->gameObject());
    }
}

void World::Impl::insertIntoLists(Component& c) {
    auto before = [](const Component* a, const Component* b) {
        if (a->type_->executionOrder != b->type_->executionOrder)
            return a->type_->executionOrder < b->type_->executionOrder;
        return a->sequence_ < b->sequence_;
    };
    auto insert = [&](std::vector<Component*>& list) {
        if (list.empty() || before(list.back(), &c)) list.push_back(&c);
        else list.insert(std::upper_bound(list.begin(), list.end(), &c, before), &c);
    };
    if (c.type_->hasFixedUpdate) insert(fixedList);
    if (c.type_->hasUpdate) insert(updateList);
    if (c.type_->hasLateUpdate) insert(lateList);
}

void World::Impl::startPass() {
    if (startQueue.empty()) return;
    // Components created during this pass start next frame.
    // Lent out for the loop: a start pass run from a start() takes fresh memory instead.
    std::vector<Component*> batch = std::exchange(startBatch, {});
    batch.swap(startQueue);
    for (Component* c : batch) {
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_) continue;
        // Disabled or inactive since it was queued: it is queued again when enabled.
        if (!c->enabledCalled_) continue;
        c->started_ = true;
        insertIntoLists(*c);
        refreshRunnable(*c);
        call(*c, "start", [&] { c->start(); });
    }
    batch.clear();
    startBatch = std::move(batch);
}

void World::Impl::destroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.runnable_ = false;
        call(c, "onDisable", [&] { c.onDisable(); });
    }
    if (c.destroyed_) return;
    c.destroyed_ = true;
    c.runnable_ = false;
    if (c.life_) *c.life_ = false;
    if (c.routines_ > 0) world.routines().stopAll(c);
    if (c.awakened_) call(c, "onDestroy", [&] { c.onDestroy(); });
    deadComponents.push_back(&c);
    if (c.started_) listsDirty = true;
}

void World::Impl::destroyObjectNow(Object& o) {
    if (o.destroyed_) return;
    o.destroyed_ = true;
    if (o.life_) *o.life_ = false;
    const bool wasActive = o.activeInHierarchy_;
    o.activeInHierarchy_ = false;
    // Children first go down with the parent (each runs its own callbacks).
    for (std::size_t i = 0; i < o.transform_.children().size(); ++i)
        destroyObjectNow(o.transform_.children()[i]->gameObject());
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (!wasActive && c.enabledCalled_) c.enabledCalled_ = false;
        destroyComponentNow(c);
    }
    deadObjects = true;
}

void World::Impl::runDueDestroys() {
    // Destroy callbacks may ask for more destroys; those due now run in the same pass.
    for (int round = 0; round < 16 && !destroyQueue.empty(); ++round) {
        // Same slack as delayed calls: summed float deltas land a hair short.
        const double now = world.time().timeAsDouble() + 1e-5;
        std::vector<PendingDestroy> due;
        auto split = std::stable_partition(destroyQueue.begin(), destroyQueue.end(),
                                           [&](const PendingDestroy& p) { return p.due > now; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(destroyQueue.end()));
        destroyQueue.erase(split, destroyQueue.end());
        if (due.empty()) break;
        for (auto& p : due) {
            if (!*p.life) continue;
            if (p.object) destroyObjectNow(*p.object);
            else destroyComponentNow(*p.component);
        }
    }
}

void World::Impl::purge() {
    if (deadComponents.empty() && !deadObjects) return;
    if (listsDirty) {
        auto dead = [](Component* c) { return c->destroyed_; };
        std::erase_if(updateList, dead);
        std::erase_if(lateList, dead);
        std::erase_if(fixedList, dead);
        listsDirty = false;
    }
    std::erase_if(startQueue, [](Component* c) { return c->destroyed_; });
    // Components destroyed on their own leave their (living) object's list.
    for (Component* c : deadComponents) {
        Object* o = c->object_;
        if (o->destroyed_) continue;
        std::erase_if(o->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    deadComponents.clear();
    if (deadObjects) {
        // Unhook destroyed objects from living parents before freeing them.
        for (auto& o : objects)
            if (o->destroyed_) {
                Transform* parent = o->transform_.parent();
                if (parent && !parent->gameObject().destroyed_) o->transform_.detachFromParent();
            }
        std::erase_if(objects, [](const std::unique_ptr<Object>& o) { return o->destroyed_; });
        deadObjects = false;
    }
}

}  // namespace engine
