#pragma once
// The object pools of one battle: units keyed by kind, effects keyed by template name.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/core/units/unit_type.h"
#include "engine/core/component.h"
#include "startup/cache/object_pool.h"

namespace ardenfall {

class Unit;

class Pools : public engine::Component {
public:
    // The templates the pools are built from: the asset cache's unit list (with each
    // template's prefabType) and effect list, in list order. The asset cache installs it.
    struct Templates {
        std::vector<std::pair<UnitType, const engine::Object*>> units;
        std::vector<const engine::Object*> effects;
    };
    static std::function<Templates()> templateSource;
    // Starts the asset cache's own set-up (nothing once the cache exists).
    static std::function<void()> assetCacheSetup;

    Pools() = default;
    Pools(const Pools&) = delete;  // a pool set belongs to one battle scene

    std::int32_t initialPoolSize = 10;
    std::map<UnitType, std::unique_ptr<ObjectPool>> _unitsPool;
    std::map<std::string, std::unique_ptr<ObjectPool>, std::less<>> _effectsPool;
    static Pools* _instance;
    bool _isSetup = false;

    void awake() override;
    void onDestroy() override;
    void Setup();

    // An activated instance of the kind's unit template, or null.
    static engine::Object* GetUnit(UnitType prefabType);
    // An activated instance of the named effect template, or null.
    static engine::Object* GetEffect(const std::string& effect);
    static void AddUnitPool(const Unit* unit);
    static void AddEffectPool(const engine::Object* effect);
};

}  // namespace ardenfall
