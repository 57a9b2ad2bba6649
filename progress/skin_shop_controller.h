#pragma once
// The process-wide skin store: the unit skins of each skinnable kind and the statue
// skins, loaded from the catalog labels "skins" and "statueskins" on the first Init.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/task.h"

namespace ardenfall {

// The store's skin record of a unit (flags are read by the battle rules).
class Skin : public engine::Component {
public:
    std::int32_t unitType = 100;  // Unit::Type of the skinnable kind; 100 = statue or none
    bool isStatueSkin = false;
};

class SkinShopController {
public:
    static SkinShopController& Instance();
    // First call loads both labels, each awaited in turn; later calls complete at once.
    engine::Task<> Init();
    bool IsLoadEnd() const { return !skinsByUnit.empty(); }

    std::map<std::int32_t, std::vector<const Skin*>> skinsByUnit;
    std::vector<const Skin*> statueSkins;

    static void Reset();
    static void registerComponents();

private:
    bool initStarted_ = false;
    static inline std::unique_ptr<SkinShopController> instance_;
};

}  // namespace ardenfall
