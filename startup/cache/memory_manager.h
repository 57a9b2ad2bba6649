#pragma once
// Per-battle counters of pooled objects: how many were created and how many are in use,
// so busy effects can shorten their lifetimes instead of growing the pools.
#include <cstdint>
#include <string_view>

namespace ardenfall {

class MemoryManager {
public:
    std::int32_t arrows = 0;
    std::int32_t arrowsActives = 0;
    std::int32_t directionalBloods = 0;
    std::int32_t directionalBloodActives = 0;
    std::int32_t healthTicks = 0;
    std::int32_t healthTickActives = 0;
    std::int32_t units = 0;
    std::int32_t unitActives = 0;

    // Counts one created instance of "arrow", "DirectionalBlood" or "HealthTick".
    void AddActive(std::string_view effect);
    // "HealthTick" lowers healthTickActives; other names change nothing.
    void DeletActive(std::string_view effect);
};

}  // namespace ardenfall
