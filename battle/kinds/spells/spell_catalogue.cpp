/*
 * Ties store items to spell components through one constant table, which the lookups here scan
 * from the top. Battle code goes from an item to its row with SpellOfItem, while the asset cache
 * goes the other way, from a template object to its item, through SpellItemOfTemplate.
 * RegisterSpellKinds installs that second lookup along with the spell components.
 */
#include "battle/kinds/spells/spell_catalogue.h"

#include <array>

#include "battle/core/spells/spell.h"
#include "battle/kinds/spells/designed_spells.h"
#include "battle/kinds/spells/gold_spells.h"
#include "battle/kinds/spells/marker_spell.h"
#include "battle/kinds/spells/rage_madness.h"
#include "battle/kinds/spells/statue_turret.h"
#include "battle/kinds/spells/summon_spells.h"
#include "battle/kinds/spells/volley_heal_storm.h"
#include "engine/core/object.h"
#include "startup/cache/asset_cache.h"

namespace ardenfall {

namespace {

using K = SpellKind;

// The size must equal the number of rows: a row too few still compiles and leaves a zeroed entry
// that could match item 0. Six items share SpawnUnit, so a kind does not lead back to one item;
// the template's own fields tell them apart.
constexpr std::array<SpellCatalogueEntry, 22> kCatalogue{{
    {Item::MINER_GOLD_RUSH, K::MinerGoldRush, "MinerGoldRush"},
    {Item::ZAZEVOVARO_RAGE, K::ZazevovaroRage, "ZazevovaroRage"},
    {Item::RODURIVU_RAIN, K::ArrowVolley, "ArrowVolley"},
    {Item::RARUZEZE_MADNESS, K::RaruzezeMadness, "RaruzezeMadness"},
    {Item::SPAWN_LUSEMI, K::SpawnUnit, "SpawnUnit"},
    {Item::STATUE_TURRET, K::TurretPower, "TurretPower"},
    {Item::GOLDEN_RARUZEZE, K::SummonGoldenRaruzeze, "SummonGoldenRaruzeze"},
    {Item::THE_ELITE, K::SummonElite, "SummonElite"},
    {Item::THE_ANCIENT_GIANT, K::SummonGiant, "SummonGiant"},
    {Item::LIGHTNING_STORM, K::LightningStorm, "LightningStorm"},
    {Item::TRAINING_HASTE, K::TrainingHaste, "TrainingHaste"},
    {Item::RAISE_GOLD, K::RaiseGold, "RaiseGold"},
    {Item::SUMMON_DEAD_THROWER, K::SpawnUnit, "SpawnUnit"},
    {Item::SUMMON_POUNCER, K::SpawnUnit, "SpawnUnit"},
    {Item::SUMMON_STONE_GIANT, K::SpawnUnit, "SpawnUnit"},
    {Item::SUMMON_GOLDEN_RODURIVU, K::SpawnUnit, "SpawnUnit"},
    {Item::SUMMON_TUL, K::SpawnUnit, "SpawnUnit"},
    {Item::HEAL, K::HealSpell, "HealSpell"},
    {Item::ACID_RAIN, K::AcidRain, "AcidRain", true},
    {Item::TESLA, K::Tesla, "TeslaSpell"},
    {Item::SNOW_STORM, K::SnowStorm, "SnowStorm", true},
    {Item::SHIED, K::Shield, "ShieldSpell", true},
}};

}  // namespace

std::span<const SpellCatalogueEntry> SpellCatalogue() { return kCatalogue; }

const SpellCatalogueEntry* SpellOfItem(Item item) {
    // The first match wins, so an item listed twice would only ever give its upper row.
    for (const SpellCatalogueEntry& e : kCatalogue)
        if (e.item == item) return &e;
    return nullptr;
}

std::int32_t SpellItemOfTemplate(const engine::Object& spellTemplate) {
    const Spell* spell = spellTemplate.getComponent<Spell>();
    // The item's raw enum value; -1 must stay outside the range of real items.
    return spell ? static_cast<std::int32_t>(spell->item) : -1;
}

void RegisterSpellKinds() {
    MarkerSpell::registerComponents();
    RegisterSummonSpells();  // summon
    RegisterGoldSpells();    // summon
    RegisterRageMadness();   // turret
    RegisterStatueTurret();  // turret
    RegisterDesignedSpells();  // turret
    RegisterVolleyHealStorm();  // storm
    AssetCache::spellItemOf = &SpellItemOfTemplate;
}

}  // namespace ardenfall
