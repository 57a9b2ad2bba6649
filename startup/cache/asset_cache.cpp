/*
 * Loads sprites and the templates of units, effects and spells, then answers lookups by type, name
 * or item. Init or Setup produces the object, start makes it the single instance, and postAwake
 * fills the collections one after another, raising flags as it goes. Most lookups go through that
 * instance and find nothing until it exists and the matching load is over. Armory units, the
 * health bar canvas and the mine sit in static storage and can also be loaded on demand.
 */
#include "startup/cache/asset_cache.h"

#include <filesystem>

#include "battle/core/units/unit.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "services/errtools.h"
#include "startup/aa.h"
#include "startup/cache/pools.h"

namespace ardenfall {

namespace {

std::shared_ptr<spdlog::logger> log() { return engine::logger("assets"); }

void trace(const std::string& message) {
    if (!AA::DebugFlag) return;
    // Tolerates having no current world, in which case the time is printed as 0.
    auto* world = engine::World::currentOrNull();
    log()->info("{}{}", world ? world->time().unscaledTime() : 0.0f, message);
}

// Starts (or makes) the template's load; an instance only when asked and present.
engine::Object* requestTemplate(engine::Object*& field, const char* address, bool instantiate = true) {
    if (!field) {
        // With a nonzero SyncLoadType the template arrives through a callback, which may run after
        // this call has returned. Capturing field by reference works because callers pass static
        // members, which outlive the call.
        if (AA::SyncLoadType != 0) AA::loadAddress([&field](engine::Object* t) { if (t) field = t; }, address);
        else field = AA::Resources::Load<engine::Object>(address);
    }
    // Gives null while the template is pending or after a failed load. A failure leaves field
    // null, so the next request starts another load.
    return field && instantiate ? &engine::Object::instantiate(*field) : nullptr;
}

}  // namespace

// Only creates the object; _instance is set later, in start, so it can still be null when this
// returns.
void AssetCache::Init() {
    if (_instance) return;
    engine::Object& go = engine::Object::create("AssetCache");
    go.addComponent<AssetCache>();
    engine::Object::dontDestroyOnLoad(&go);
}

void AssetCache::Setup() {
    if (_instance) return;
    AA::LoadAssetWait<engine::Object>("AssetCache", [](engine::Object* tmpl) {
        // Tested again because another instance may have taken the place while the template was
        // loading.
        if (tmpl && !_instance) engine::Object::instantiate(*tmpl);
    }).detach();
}

// The first object to get here becomes the instance. A later one destroys itself and returns
// before postAwake, so the loads are not run twice.
void AssetCache::start() {
    if (_instance && _instance != this) {
        engine::Object::destroy(&gameObject());
        return;
    }
    _instance = this;
    engine::Object::dontDestroyOnLoad(&gameObject());
    postAwake().detach();
}

void AssetCache::onDestroy() {
    // The comparison matters for a rejected duplicate: its destruction must not clear the pointer
    // to the surviving instance.
    if (_instance == this) _instance = nullptr;
}

// The object can be destroyed while this coroutine is suspended, so it holds its own copy of the
// life token and tests it after each wait before touching members. Any new co_await needs the same
// test. The order is sprites, units, effects, spells.
engine::Task<> AssetCache::postAwake() {
    auto alive = lifeToken();
    _weaponsAndArmorList.clear();
    for (const char* sheet : {"Assets/Resources_moved/skeletal/giant/giant.png",
                              "Assets/Resources_moved/skeletal/universal/universal.png"}) {
        auto handle = AA::LoadAssetAsync<platform::Asset>(sheet);
        if (!handle->isDone()) co_await handle;
        if (!*alive) co_return;
        if (handle->succeeded())
            for (const auto& sprite : handle->results()) _weaponsAndArmorList.push_back(sprite->asset);
    }
    // The key is the file name without folder or extension: a sprite at "icons/axe.png" is found
    // as "axe". If two share a name, the later one wins.
    for (const auto& sprite : _weaponsAndArmorList)
        if (sprite) _weaponsAndArmor[std::filesystem::path(sprite->address).stem().string()] = sprite;

    using Templates = std::function<void(std::vector<engine::Object*>)>;
    // Tests the token itself, since the loader calls it separately from the coroutine's own check
    // after the wait.
    Templates onUnits = [this, alive](std::vector<engine::Object*> units) {
        if (!*alive) return;
        _unitPrefabsList.clear();
        for (engine::Object* tmpl : units) {
            if (!tmpl) continue;
            const Unit* unit = tmpl->getComponent<Unit>();
            if (unit) _unitPrefabsList.push_back(unit);
            // Templates without a Unit component are still recorded by name, so
            // GetUnitPrefabForArmory finds them although the typed lookups do not.
            unitsMaps[tmpl->name()] = tmpl;
        }
        for (const Unit* unit : _unitPrefabsList) {
            // When two units share a type the later one wins here, while _unitPrefabsList keeps
            // both.
            _unitPrefabs[unit->prefabType] = unit;
            trace(" AssetCache Init " + std::string(to_string(unit->prefabType)) + " " + unit->gameObject().name());
        }
        unitsInited1 = true;
        unitsInited = true;
        trace(" AssetCache.unitsInited1 = true");
    };
    auto unitsLoad = AA::LoadAssetsWait<engine::Object>(onUnits, "units1");
    co_await unitsLoad;
    if (!*alive) co_return;
    // Only the loads start here: an instance made now would be a stray object.
    requestTemplate(HealthBarCanvas, "HealthBarCanvas", false);
    requestTemplate(mine, "Mine", false);
    Templates onEffects = [this, alive](std::vector<engine::Object*> effects) {
        if (!*alive) return;
        _effectPrefabsList.clear();
        for (engine::Object* tmpl : effects) {
            if (!tmpl) continue;
            _effectPrefabsList.push_back(tmpl);
            _effectPrefabs[tmpl->name()] = tmpl;
        }
    };
    auto effectsLoad = AA::LoadAssetsWait<engine::Object>(onEffects, "effects");
    co_await effectsLoad;
    if (!*alive) co_return;
    Templates onSpells = [this, alive](std::vector<engine::Object*> spells) {
        if (!*alive) return;
        // Null entries are kept here, unlike with units and effects, which is why GetSpellPrefab
        // tests each pointer.
        _spells.assign(spells.begin(), spells.end());
        spellsLoaded = true;
        effectsInited = true;
    };
    auto spellsLoad = AA::LoadAssetsWait<engine::Object>(onSpells, "spells");
    co_await spellsLoad;
    if (!*alive) co_return;
    Show();
    // Set last, so it means that all the loads have been gone through, not that each of them found
    // something.
    inited = true;
    trace(" AssetCache.Inited = true");
}

// Hands out the instance's own vector, not a copy: it is empty until the units arrive and must not
// be used after the instance is destroyed.
const std::vector<const Unit*>* AssetCache::UnitPrefabsList() { return _instance ? &_instance->_unitPrefabsList : nullptr; }

const std::vector<engine::Object*>* AssetCache::EffectsPrefabsList() {
    return _instance ? &_instance->_effectPrefabsList : nullptr;
}

const engine::Object* AssetCache::GetUnitPrefab(UnitType prefabType) {
    if (!_instance) return nullptr;
    auto it = _instance->_unitPrefabs.find(prefabType);
    if (it == _instance->_unitPrefabs.end()) return nullptr;
    if (!it->second) {
        log()->error("GetUnitPrefab {} is null", to_string(prefabType));
        return nullptr;
    }
    return &it->second->gameObject();
}

// Asks the static map first and loads "units/" plus the name only on a miss, so it works without
// an instance.
engine::Object* AssetCache::GetUnitPrefabForArmory(const std::string& unit) {
    if (auto it = unitsMaps.find(unit); it != unitsMaps.end()) return it->second;
    if (AA::SyncLoadType != 0) {
        engine::Object* got = nullptr;
        // The callback may come after this function has returned, when got no longer exists. Once
        // alive is false it only fills unitsMaps: the present call reports an error and returns
        // null, but a later call finds the template.
        auto alive = std::make_shared<bool>(true);
        AA::loadAddress([unit, alive, &got](engine::Object* t) {
            if (!t) return;
            unitsMaps[unit] = t;
            if (*alive) got = t;
        }, "units/" + unit);
        *alive = false;
        if (!got) {
            log()->error("GetUnitPrefabForArmory {} is null", unit);
            Errtools::ShowErrImportant("GetUnitPrefabForArmory unit: " + unit + " is null");
        }
        return got;
    }
    engine::Object* loaded = AA::Resources::Load<engine::Object>("units/" + unit);
    // A miss is not remembered: the next request asks the loader again.
    if (loaded) unitsMaps[unit] = loaded;
    return loaded;
}

engine::Object* AssetCache::GetSpellPrefab(std::int32_t item) {
    // Needs the spellItemOf hook as well as loaded spells, since the hook supplies the item number
    // that is compared.
    if (!_instance || !_instance->spellsLoaded || !spellItemOf) return nullptr;
    for (engine::Object* spell : _instance->_spells)
        if (spell && spellItemOf(*spell) == item) return spell;
    return nullptr;
}

AssetCache::Sprite AssetCache::GetWeaponAndArmorSprite(const std::string& n) {
    if (!_instance) return nullptr;
    auto it = _instance->_weaponsAndArmor.find(n);
    return it == _instance->_weaponsAndArmor.end() ? nullptr : it->second;
}

// Once the template is loaded, each call creates another instance, which is returned to the
// caller.
engine::Object* AssetCache::GetHealthBarCanvas() { return requestTemplate(HealthBarCanvas, "HealthBarCanvas"); }

engine::Object* AssetCache::GetMine() { return requestTemplate(mine, "Mine"); }

void AssetCache::Show() const {
    trace(" _unitPrefabs org:30 count=" + std::to_string(_unitPrefabs.size()));
    trace(" _effectPrefabs  org:51 count=" + std::to_string(_effectPrefabs.size()));
    trace(" _weaponsAndArmorList org:461 count=" + std::to_string(_weaponsAndArmorList.size()));
    trace(" _spells org:18 count=" + std::to_string(_spells.size()));
}

void AssetCache::installPoolSources() {
    Pools::assetCacheSetup = [] { Setup(); };
    // The source looks up _instance each time it is called, so it can be installed before the
    // cache exists; until then it yields empty lists.
    Pools::templateSource = [] {
        Pools::Templates out;
        if (!_instance) return out;
        for (const Unit* unit : _instance->_unitPrefabsList) out.units.emplace_back(unit->prefabType, &unit->gameObject());
        for (const engine::Object* effect : _instance->_effectPrefabsList) out.effects.push_back(effect);
        return out;
    };
}

namespace {
const engine::ResetRegistrar resetEntry("AssetCache", &AssetCache::Reset);
}  // namespace

// Only forgets pointers and flags; no object is destroyed here. Clearing the static templates
// makes later requests load them afresh.
void AssetCache::Reset() {
    _instance = nullptr;
    unitsMaps.clear();
    HealthBarCanvas = nullptr;
    mine = nullptr;
    inited = unitsInited1 = unitsInited = effectsInited = false;
}

}  // namespace ardenfall
