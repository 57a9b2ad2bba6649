#include "startup/cache/object_pool.h"

#include "battle/core/battle.h"
#include "engine/core/object.h"
#include "startup/cache/memory_manager.h"

namespace ardenfall {

ObjectPool::ObjectPool(const engine::Object* prefab_, std::int32_t initialSize) : prefab(prefab_) {
    for (std::int32_t i = 0; i < initialSize && prefab; ++i) {
        engine::Object& o = engine::Object::instantiate(*prefab);
        o.setActive(false);
        pool.push_back(&o);
    }
}

engine::Object& ObjectPool::Grow() {
    engine::Object& o = engine::Object::instantiate(*prefab);
    pool.push_back(&o);
    return o;
}

engine::Object* ObjectPool::Get(std::string_view effect) {
    // Free means deactivated itself: users give instances back by deactivating them, and
    // one that sits under an inactive parent (a falling statue's effect) is still in use.
    for (engine::Object* o : pool) {
        if (o && !o->isDestroyed() && !o->activeSelf()) {
            o->setActive(true);
            return o;
        }
    }
    if (!prefab) return nullptr;
    engine::Object& o = Grow();
    o.setActive(true);
    if (Battle* battle = Battle::Controlled(); battle && battle->memoryManager) battle->memoryManager->AddActive(effect);
    return &o;
}

}  // namespace ardenfall
