/*
 * Builds one pool per template and hands out instances through static calls that go to the current
 * set. Setup runs once per set, from awake or from the first request; the asset cache is started
 * first because the templates come from it.
 */
#include "startup/cache/pools.h"

#include "battle/core/units/unit.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace ardenfall {

Pools* Pools::_instance = nullptr;
std::function<Pools::Templates()> Pools::templateSource;
std::function<void()> Pools::assetCacheSetup;

void Pools::awake() {
    _instance = this;
    Setup();
}

void Pools::onDestroy() {
    // A newer set may already have taken over _instance, and it must not be cleared by the old
    // one.
    if (_instance == this) _instance = nullptr;
}

void Pools::Setup() {
    if (_isSetup) return;
    _instance = this;
    if (assetCacheSetup) assetCacheSetup();
    _isSetup = true;
    // Pools start empty and Get creates instances on demand; this replaces the member's default of
    // 10, also for pools added later.
    initialPoolSize = 0;
    if (!templateSource) return;
    const Templates templates = templateSource();
    // The first template of a key gets the pool; a later one with the same key is skipped.
    for (const auto& [kind, prefab] : templates.units) {
        // The new ObjectPool is built even when the key is taken and then dropped. At size 0 that
        // leaves no stray instances in the world.
        if (prefab) _unitsPool.try_emplace(kind, std::make_unique<ObjectPool>(prefab, initialPoolSize));
    }
    for (const engine::Object* prefab : templates.effects) {
        if (prefab) _effectsPool.try_emplace(prefab->name(), std::make_unique<ObjectPool>(prefab, initialPoolSize));
    }
}

namespace {
bool Ready() {
    if (!Pools::_instance) {
        engine::logger("pools")->error("not init Pools ================");
        return false;
    }
    Pools::_instance->Setup();
    return true;
}
}  // namespace

engine::Object* Pools::GetUnit(UnitType prefabType) {
    if (!Ready()) return nullptr;
    auto it = _instance->_unitsPool.find(prefabType);
    return it == _instance->_unitsPool.end() ? nullptr : it->second->Get("");
}

engine::Object* Pools::GetEffect(const std::string& effect) {
    if (!Ready()) return nullptr;
    auto it = _instance->_effectsPool.find(effect);
    return it == _instance->_effectsPool.end() ? nullptr : it->second->Get(effect);
}

void Pools::AddUnitPool(const Unit* unit) {
    if (!_instance || !unit) return;
    // A kind that already has a pool keeps it, along with its instances.
    _instance->_unitsPool.try_emplace(unit->prefabType,
                                      std::make_unique<ObjectPool>(&unit->gameObject(), _instance->initialPoolSize));
}

void Pools::AddEffectPool(const engine::Object* effect) {
    if (!_instance || !effect) return;
    _instance->_effectsPool.try_emplace(effect->name(),
                                        std::make_unique<ObjectPool>(effect, _instance->initialPoolSize));
}

}  // namespace ardenfall
