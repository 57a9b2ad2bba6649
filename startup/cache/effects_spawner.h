#pragma once
// Places a pooled effect on screen: nothing outside a battle, off screen, or for a name
// without a pool.
#include <string>

#include "engine/core/fwd.h"
#include "engine/core/vec3.h"

namespace ardenfall {

class EffectsSpawner {
public:
    // The placed instance (its renderer on `layer`, its depth from its height), or null.
    // `sortingOrder` is not used.
    static engine::Object* SpawnEffect(const std::string& effectName, float sortingOrder, engine::Vec3 location,
                                       const std::string& layer);
};

}  // namespace ardenfall
