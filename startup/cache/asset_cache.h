#pragma once
// The persistent cache of templates and sprites that battles, menus and the store look up
// by key: unit templates by kind, spell templates by store item, effect templates by name,
// weapon and armour sprites by name, armory unit templates by name, and the health-bar
// canvas and gold mine made on request. It fills itself from catalog labels in a fixed
// order of steps; a lookup whose label has not arrived yet answers null.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/core/units/unit_type.h"
#include "engine/core/component.h"
#include "engine/core/task.h"
#include "platform/catalog/asset.h"

namespace ardenfall {

class Unit;

class AssetCache : public engine::Component {
public:
    using Sprite = std::shared_ptr<const platform::Asset>;

    std::vector<const Unit*> _unitPrefabsList;
    std::vector<engine::Object*> _effectPrefabsList;
    std::vector<Sprite> _weaponsAndArmorList;
    std::vector<engine::Object*> _spells;
    bool spellsLoaded = false;
    std::map<UnitType, const Unit*> _unitPrefabs;
    std::map<std::string, engine::Object*> _effectPrefabs;
    std::map<std::string, Sprite> _weaponsAndArmor;

    static inline AssetCache* _instance = nullptr;
    static inline std::map<std::string, engine::Object*> unitsMaps;
    static inline engine::Object* HealthBarCanvas = nullptr;
    static inline engine::Object* mine = nullptr;
    static inline bool inited = false;
    static inline bool unitsInited1 = false;
    static inline bool unitsInited = false;
    static inline bool effectsInited = false;
    // The store item a spell template casts (the spells subsystem installs it).
    static inline std::function<std::int32_t(const engine::Object& spellTemplate)> spellItemOf;

    static void Init();
    static void Setup();
    static const std::vector<const Unit*>* UnitPrefabsList();
    static const std::vector<engine::Object*>* EffectsPrefabsList();
    static const engine::Object* GetUnitPrefab(UnitType prefabType);
    static engine::Object* GetUnitPrefabForArmory(const std::string& unit);
    static engine::Object* GetSpellPrefab(std::int32_t item);
    static Sprite GetWeaponAndArmorSprite(const std::string& n);
    static engine::Object* GetHealthBarCanvas();
    static engine::Object* GetMine();
    void Show() const;

    // Lets the battle pools build from this cache.
    static void installPoolSources();
    static void Reset();

    void start() override;
    void onDestroy() override;

private:
    engine::Task<> postAwake();
};

}  // namespace ardenfall
