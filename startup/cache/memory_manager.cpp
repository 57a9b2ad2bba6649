/*
 * Maps effect names to a battle's counters; the match is exact, including case, so a renamed
 * effect template is no longer counted.
 */
#include "startup/cache/memory_manager.h"

namespace ardenfall {

void MemoryManager::AddActive(std::string_view effect) {
    if (effect == "arrow") {
        ++arrows;
    } else if (effect == "DirectionalBlood") {
        ++directionalBloods;
    } else if (effect == "HealthTick") {
        ++healthTicks;
    }
}

void MemoryManager::DeletActive(std::string_view effect) {
    if (effect == "HealthTick") --healthTickActives;
}

}  // namespace ardenfall
