/*
 * Brings units in for the casting side, each spell doing its whole work in Cast. The calls all end
 * in Build, which passes the side, the kind and the owning player to Team::BuildUnit. SpawnUnit
 * takes its kind from the template, while the other spells name theirs in code. A statue skin may
 * add one more unit for SpawnUnit and SummonGoldenRaruzeze.
 */
#include "battle/kinds/spells/summon_spells.h"

#include "battle/core/match/engine_clock.h"
#include "battle/core/structures/statue_skin.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/component_registry.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

namespace {

Unit* Build(Team& side, UnitType kind, const UnitOverrides* overrides, std::int32_t player) {
    return side.BuildUnit(kind, true, nullptr, overrides, player);
}

}  // namespace

// Several kinds share one skin flag, and a kind not listed gets no extra unit, nor does a side
// without a skin.
bool SpawnUnit::HasBonusUnit(const Team& side, UnitType kind) {
    const StatueSkin* skin = side.statueSkin;
    if (!skin) return false;
    switch (kind) {
        case UnitType::ZOMBIE_THROWER:
        case UnitType::ZOMBIE_RUNNER:
        case UnitType::ZOMBIE_TUL_GIANT:
        case UnitType::ZOMBIE_STONE_GIANT: return skin->hasDeadUnitsBonus;
        case UnitType::RARUZEZE_GOLD:
        case UnitType::ARCHER_GOLDEN: return skin->hasGoldenUnitsBonus;
        case UnitType::LUSEMI: return skin->hasLusemiUnitsBonus;
        default: return false;
    }
}

void SpawnUnit::Cast() {
    if (!team) return;
    // The extra unit goes through SpawnOne as well, so it gets the same overrides and plays a
    // sound of its own.
    if (HasBonusUnit(*team, unitToSpawn)) SpawnOne();
    SpawnOne();
}

Unit* SpawnUnit::SpawnOne() {
    // The pointer leads into this spell's own optional; null means no overrides were set.
    Unit* unit = Build(*team, unitToSpawn, overrides ? &*overrides : nullptr, player);
    if (unit) unit->isSelectable = isSelectable;
    // An empty list has no valid index to pick. The sound does not depend on the unit having been
    // built.
    if (!spawnSound.empty()) {
        // Engine random: the pick only changes what is heard.
        const auto i = engine_clock::RandomRange(0, static_cast<std::int32_t>(spawnSound.size()));
        SoundManager::PlaySoundUserInterface(spawnSound[static_cast<std::size_t>(i)], 1.0f);
    }
    return unit;
}

void SummonElite::Cast() {
    if (!team) return;
    SoundManager::PlaySoundUserInterface("SummonElite", 1.0f);
    // All four of the first kind are built before the second; the order is part of the result, as
    // it decides the units' ids.
    for (UnitType kind : {UnitType::RARUZEZE_ELITE, UnitType::ARCHER_ELITE})
        for (int i = 0; i < kEach; ++i) Build(*team, kind, nullptr, player);
}

void SummonGiant::Cast() {
    if (team) Build(*team, UnitType::GIANT_LEADER, nullptr, player);
}

void SummonGoldenRaruzeze::Cast() {
    if (!team) return;
    SoundManager::PlaySoundUserInterface("GoldenRaruzeze", 1.0f);
    // Checks the skin flag directly, the same one HasBonusUnit uses for this kind.
    if (team->statueSkin && team->statueSkin->hasGoldenUnitsBonus) Build(*team, UnitType::RARUZEZE_GOLD, nullptr, player);
    Build(*team, UnitType::RARUZEZE_GOLD, nullptr, player);
}

void SpawnUnit::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<SpawnUnit>("SpawnUnit")
        .base<Spell>()
        .field("unitToSpawn", &SpawnUnit::unitToSpawn)
        .field("isSelectable", &SpawnUnit::isSelectable)
        .field("spawnSound", &SpawnUnit::spawnSound);
}

void SummonElite::registerComponents() {
    engine::ComponentRegistry::instance().add<SummonElite>("SummonElite").base<Spell>();
}

void SummonGiant::registerComponents() {
    engine::ComponentRegistry::instance().add<SummonGiant>("SummonGiant").base<Spell>();
}

void SummonGoldenRaruzeze::registerComponents() {
    engine::ComponentRegistry::instance().add<SummonGoldenRaruzeze>("SummonGoldenRaruzeze").base<Spell>();
}

void RegisterSummonSpells() {
    SpawnUnit::registerComponents();
    SummonElite::registerComponents();
    SummonGiant::registerComponents();
    SummonGoldenRaruzeze::registerComponents();
}

}  // namespace ardenfall
