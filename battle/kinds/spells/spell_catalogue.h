#pragma once
// The spell catalogue: which spell kind each store item casts, and the lookup from a spell
// template to the store item it serves (what the asset cache scans its spell templates by).
#include <cstdint>
#include <span>
#include <string_view>

#include "battle/core/match/item_type.h"

namespace engine {
class Object;
}

namespace ardenfall {

enum class SpellKind : std::int32_t {
    None,  // not a spell (the loot box)
    MinerGoldRush,
    ZazevovaroRage,
    ArrowVolley,
    RaruzezeMadness,
    SpawnUnit,
    TurretPower,
    SummonGoldenRaruzeze,
    SummonElite,
    SummonGiant,
    LightningStorm,
    TrainingHaste,
    RaiseGold,
    HealSpell,
    TemplateOnly,  // a template with the plain spell base
    AcidRain,
    Tesla,
    SnowStorm,
    Shield,
};

struct SpellCatalogueEntry {
    Item item;
    SpellKind kind;
    std::string_view kindName;  // the component the item's template carries
    bool aimed = false;         // cast at a target x
};

// Every spell item of the store, by item value; the loot box is not among them.
std::span<const SpellCatalogueEntry> SpellCatalogue();
// The item's entry; null for an item that is no spell.
const SpellCatalogueEntry* SpellOfItem(Item item);
inline bool IsSpellItem(Item item) { return SpellOfItem(item) != nullptr; }

// The store item a spell template serves; -1 for an object without a spell.
std::int32_t SpellItemOfTemplate(const engine::Object& spellTemplate);

// The spell components, and the asset cache's spell lookup.
void RegisterSpellKinds();

}  // namespace ardenfall
