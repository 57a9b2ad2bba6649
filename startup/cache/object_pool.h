#pragma once
// Pooled instances of one template. An instance is free while it is inactive in the
// hierarchy; users give one back by deactivating it.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/fwd.h"

namespace ardenfall {

class ObjectPool {
public:
    // Makes `initialSize` deactivated instances of the template.
    ObjectPool(const engine::Object* prefab, std::int32_t initialSize);

    std::vector<engine::Object*> pool;  // in creation order
    const engine::Object* prefab;

    // One more copy of the template, in the template's own active state.
    engine::Object& Grow();
    // The oldest free instance, activated; else a new one (counted by the battle's memory
    // manager under `effect`).
    engine::Object* Get(std::string_view effect);
};

}  // namespace ardenfall
