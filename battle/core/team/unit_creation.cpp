// Making a unit for a side now (levels, spawn groups, spells, the build queue) and taking
// one out of the side again.
#include <algorithm>
#include <string>

#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/engine_clock.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/tower.h"
#include "battle/core/team/team.h"
#include "battle/core/team/team_ai.h"
#include "battle/core/team/team_detail.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_skeleton.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace ardenfall {

using namespace team_detail;

namespace {

void EraseOne(std::vector<Unit*>& list, const Unit* unit) {
    auto it = std::find(list.begin(), list.end(), unit);
    if (it != list.end()) list.erase(it);
}

void RemoveFromFormation(std::map<Formation::Group, std::unique_ptr<Formation>>& formations, Unit* unit) {
    auto it = formations.find(unit->formationGroup);
    if (it != formations.end() && it->second) it->second->Remove(unit);
}

void AddToFormation(std::map<Formation::Group, std::unique_ptr<Formation>>& formations, Unit* unit) {
    auto it = formations.find(unit->formationGroup);
    if (it != formations.end() && it->second) it->second->Add(unit);
}

std::string NamedById(std::string name, std::int32_t id) {
    const std::string clone = "Clone";
    for (std::size_t at = name.find(clone); at != std::string::npos; at = name.find(clone, at)) {
        const std::string number = std::to_string(id);
        name.replace(at, clone.size(), number);
        at += number.size();
    }
    return name;
}

// A general exists once per side: building it again brings the same unit back, whole.
Unit* BringGeneralBack(Team& side, UnitType unitType) {
    auto it = std::find_if(side.units.begin(), side.units.end(),
                           [unitType](const Unit* u) { return u && u->type == unitType; });
    if (it == side.units.end()) return nullptr;
    Unit* existing = *it;
    existing->health = existing->MaxHealth();
    existing->SettAllCollider(true);
    AddToFormation(side.formations, existing);
    return existing;
}

// The new unit takes the side's stance, unless units of its kind were given their own.
void TakeStance(Team& side, Unit& unit, UnitType unitType, std::int32_t id) {
    const float playerLastPosition = id == 1 ? side.lastPosition : side.lastPosition2;
    unit.stance = side.stance;
    unit.isCenter = side.tower != nullptr && playerLastPosition == side.tower->Position().x;
    unit.lastPosition(playerLastPosition);
    for (const Unit* other : PlayerUnits(side, id)) {
        if (other == &unit || !other || other->type != unitType || other->isAlone) continue;
        unit.stance = other->stance;
        unit.isCenter = other->isCenter;
        unit.lastPosition(other->lastPosition());
    }
}

// Spawn point: at the tower for its holder's lucky draws, else up to 2 units ahead of the
// spawn line and up to 2 units above the middle of the field (two match draws).
engine::Vec3 SpawnPoint(Team& side, UnitType unitType) {
    Tower* tower = side.tower;
    if (tower && unitType != UnitType::MINER && tower->captrueTeam == &side && tower->UseCreateUnitByTower())
        return tower->Position();
    const std::int64_t c = MatchHandle::Range(0, 4096);
    const std::int64_t e = MatchHandle::Range(0, 4096);
    const float spawnXOffset = Battle::CurrentLevel() ? Battle::CurrentLevel()->spawnXOffset : 0.0f;
    const std::int64_t x = static_cast<std::int64_t>(Q12(X(side.castle))) + side.direction * Q12(spawnXOffset) +
                           2 * c - side.direction * 2048;
    const std::int64_t y = (BattlefieldPresenter::top + BattlefieldPresenter::bot) / 2 + 2 * (4096 - e);
    return {FromQ12(x), FromQ12(y), 0.0f};
}

// A spawn group's overrides, else (offline, in a level) the level's own for the kind; the
// player's side never keeps a scale or health multiplier of its own.
void ApplyOverrides(Team& side, Unit& unit, UnitType unitType, const UnitOverrides* fromSpawnGroup) {
    unit.customAttackSpeedModifier = 1.0f;
    unit.scaleModifier = 1.0f;
    unit.runOverrideModifier = 1.0f;
    unit._isBoss = false;
    unit.isAbleToUseAbilities = true;
    unit.shouldTeamLoseIfThisUnitDies = false;

    Battle* gc = Battle::Controlled();
    if (const UnitOverrides* o = fromSpawnGroup) {
        unit.scaleModifier = o->scaleModifier;
        unit.runOverrideModifier = o->runOverrideModifier;
        unit.SetMultipliers(o);
        unit.SetCustomSlots(unit.skeletonRenderer, *o);
        unit.isAbleToUseAbilities = o->isAbleToUseAbilities;
        unit._isBoss = o->isBoss;
        unit.shouldTeamLoseIfThisUnitDies = o->teamLosesIfThisOverrideTypeDies;
        unit.customAttackSpeedModifier = o->attackSpeedModifier;
        if (o->skin) unit.SetSkin(o->skin, Team::DetermineSkinLevel(o));
        unit.SetMiningOverrides(o->minerBagSizeMultiplier, o->minerMiningRateMultiplier);
        unit.canNotBeStunned = o->canNotBeStunned;
    } else if (!MatchManager::instance().isOnMatch && gc) {
        const bool enemySide = gc->EnemyTeam == &side;
        if (!enemySide) {
            unit.scaleModifier = 1.0f;
            unit.healthMutliplier = 1.0f;
            unit.health = unit.MaxHealth();
        }
        if (const BattleLevel* level = Battle::CurrentLevel()) {
            const TeamVariables* vars = enemySide ? level->enemyTeam : level->friendlyTeam;
            if (vars) {
                for (const UnitOverrides& entry : vars->customUnits) {
                    if (entry.unit == unitType) side.SetOverridesForUnit(&unit, &entry);
                }
            }
        }
    }
}

// The unit joins the side and its team player's list under the next unit id.
void Enlist(Team& side, Unit& unit, std::int32_t id) {
    unit.teamPlayerId = id;
    unit.team = &side;
    unit.SetSkin(nullptr, -1);
    unit.id = Team::UnitId()++;
    side.units.push_back(&unit);
    PlayerUnits(side, id).push_back(&unit);
}

// A unit that always attacks, the element scorpion and a king on its tower keep out of the
// formations.
void JoinFormations(Team& side, Unit& unit, UnitType unitType, std::int32_t id, bool alwaysAttacks) {
    if (alwaysAttacks || unitType == UnitType::ELEMENT_SCORPION || (unitType == UnitType::KING && side.tower)) return;
    AddToFormation(side.formations, &unit);
    AddToFormation(PlayerFormations(side, id), &unit);
}

// The unit goes to its spawn point (a king to just below its tower) and the position is returned.
engine::Vec3 Place(Team& side, Unit& unit, UnitType unitType) {
    engine::Vec3 position = SpawnPoint(side, unitType);
    unit.Position(position);
    unit.SyncPositionToPhysics(true);
    if (unitType == UnitType::KING && side.tower) {
        const engine::Vec3 t = side.tower->Position();
        position = {t.x, FromQ12(static_cast<std::int64_t>(Q12(t.y)) - 1024), t.z};
        unit.Position(position);
    }
    return position;
}

// A pooled figure may come back posed from its last life: it starts from its setup pose.
void PoseFromSetup(Unit& unit) {
    if (!unit.skeletonAnimation || !unit.skeletonAnimation->hasSkeleton()) return;
    platform::Skeleton& skeleton = unit.skeletonAnimation->skeleton();
    skeleton.setToSetupPose();
    if (!unit.skin.empty()) skeleton.setSkin(unit.skin);
}

// A queued unit paid its team player's population when it was queued; the side's military
// count is of units on the field, so every built unit joins it, as RemoveUnit takes every
// removed one off it again.
void CountPopulation(Team& side, const Unit& unit, UnitType unitType, std::int32_t id, bool includePopulation) {
    if (includePopulation) PlayerPopulation(side, id) += unit.population();
    if (side.ShouldCountAsMilitaryPopulation(unitType)) side.militaryPopulation += unit.population();
}

void UnlockBuildAchievements(const Team& side, UnitType unitType, std::int32_t id) {
    const auto unlockAt = [&](UnitType kind, std::int32_t count, BattleAchievement achievement) {
        if (unitType == kind && side.NumberOfUnitsOfType(kind, id) == count) Hooks().UnlockAchievement(achievement);
    };
    unlockAt(UnitType::ARCHER, 12, BattleAchievement::ARCHER_CLAN);
    unlockAt(UnitType::RARUZEZE, 8, BattleAchievement::PHALANX);
    unlockAt(UnitType::MINER, 8, BattleAchievement::EIGHT_MINERS);
}

// The enemy's AI paces its builds from the last one.
void NoteEnemyBuild(const Team& side) {
    const Battle* gc = Battle::Controlled();
    if (gc && gc->EnemyTeam == &side && !side.isAiDisabled && Battle::CurrentLevel() && Battle::CurrentLevel()->enemyAi) {
        Battle::CurrentLevel()->enemyAi->lastBuildUnitTime = engine_clock::Time();
    }
}

}  // namespace

Unit* Team::BuildUnit(UnitType unitType, bool includePopulation, const SpawnGroup* group,
                      const UnitOverrides* unitOverridesFromSpawnGroup, std::int32_t id) {
    if (unitType == UnitType::CASTLE_ARCHER) return nullptr;
    if (!AcceptKind(unitType, "BuildUnit")) return nullptr;

    const bool general = IsGeneralKind(unitType);
    if (general)
        if (Unit* existing = BringGeneralBack(*this, unitType)) return existing;

    engine::Object* object = Unit::CreateUnit(unitType);
    Unit* unit = object ? object->getComponent<Unit>() : nullptr;
    if (!unit) {
        engine::logger("battle")->warn("BuildUnit: no pooled unit of kind {}", to_string(unitType));
        return nullptr;
    }
    if (!general) ++buildUnitNums[unitType];

    // The steps keep this order: the spawn point draws from the match's random source and
    // the sort below fixes every device's unit order.
    Enlist(*this, *unit, id);
    TakeStance(*this, *unit, unitType, id);
    const bool alwaysAttacks = group && group->doesAlwaysAttack;
    JoinFormations(*this, *unit, unitType, id, alwaysAttacks);
    const engine::Vec3 position = Place(*this, *unit, unitType);
    PoseFromSetup(*unit);

    ApplyRiserOverrideForZombies(unitOverridesFromSpawnGroup, unit);
    unit->Init(this);
    unit->doesAlwaysAttack(alwaysAttacks);
    unit->doesAlwaysAttackStatue = group && group->doesAlwaysAttackStatue;

    if (unit->ai) {
        unit->ai->SetWaypoint(FromQ12(static_cast<std::int64_t>(Q12(position.x)) + direction * 12288), position.y);
    }
    unit->gameObject().setName(NamedById(unit->gameObject().name(), unit->id));

    // The same order on every device: ascending kind, a stable sort. The list was in order
    // before the new unit joined, so an insertion pass settles it (and, unlike the library's
    // stable sort, needs no merge buffer from the heap).
    for (std::size_t i = 1; i < units.size(); ++i) {
        Unit* const moving = units[i];
        std::size_t j = i;
        for (; j > 0 && moving->type < units[j - 1]->type; --j) units[j] = units[j - 1];
        units[j] = moving;
    }

    UpdateFormation(false, id);
    CountPopulation(*this, *unit, unitType, id, includePopulation);

    ApplyOverrides(*this, *unit, unitType, unitOverridesFromSpawnGroup);
    unit->UpdateBattleFieldScale();

    if (OwnSide()) UnlockBuildAchievements(*this, unitType, id);
    NoteEnemyBuild(*this);
    return unit;
}

void Team::RemoveUnit(Unit* unit) {
    if (!unit) return;
    const std::int32_t id = unit->teamPlayerId;
    std::vector<Unit*>& playerUnits = PlayerUnits(*this, id);
    const bool inSide = std::find(units.begin(), units.end(), unit) != units.end();
    const bool inPlayerList = std::find(playerUnits.begin(), playerUnits.end(), unit) != playerUnits.end();
    // A second removal of the same unit would take its population off twice.
    if (!inSide && !inPlayerList) {
        engine::logger("battle")->debug("RemoveUnit: unit {} is not on this side", unit->id);
        return;
    }

    EraseOne(units, unit);
    RemoveFromFormation(formations, unit);
    EraseOne(playerUnits, unit);
    RemoveFromFormation(PlayerFormations(*this, id), unit);
    if (Unit* leader = unit->leader) {
        EraseOne(leader->generalLeadList, unit);
        unit->leader = nullptr;
    }
    UpdateFormation(false, id);

    const bool towerKing = unit->type == UnitType::KING && tower;
    if (!towerKing) PlayerPopulation(*this, id) -= unit->population();
    if (ShouldCountAsMilitaryPopulation(unit->type)) militaryPopulation -= unit->population();
    UpdateFormation(false, id);
    ++unitsLost;
}

void Team::ApplyRiserOverrideForZombies(const UnitOverrides* unitOverridesFromSpawnGroup, Unit* unit) {
    if (!unitOverridesFromSpawnGroup || !unit) return;
    unit->SetIsRiser(unitOverridesFromSpawnGroup->shouldRise);
}

std::int32_t Team::DetermineSkinLevel(const UnitOverrides* unitOverridesFromSpawnGroup) {
    if (!unitOverridesFromSpawnGroup) return 1;
    const auto orOne = [](std::int32_t level) { return level == -1 ? 1 : level; };
    switch (Hooks().OfflineDifficulty()) {
        case Difficulty::NORMAL: return unitOverridesFromSpawnGroup->skinUpgradeLevel;
        case Difficulty::HARD: return orOne(unitOverridesFromSpawnGroup->skinUpgradeLevelHard);
        case Difficulty::INSANE: return orOne(unitOverridesFromSpawnGroup->skinUpgradeLevelInsane);
    }
    return 1;
}

void Team::SetOverridesForUnit(Unit* unit, const UnitOverrides* overrides) {
    if (!unit || !overrides) return;
    unit->scaleModifier = overrides->scaleModifier;
    if (overrides->runOverrideModifier != 0.0f) unit->runOverrideModifier = overrides->runOverrideModifier;
    unit->SetMultipliers(overrides);
    unit->isAbleToUseAbilities = overrides->isAbleToUseAbilities;
    unit->_isBoss = overrides->isBoss;
    unit->shouldTeamLoseIfThisUnitDies = overrides->teamLosesIfThisOverrideTypeDies;
    if (overrides->attackSpeedModifier != 0.0f) unit->customAttackSpeedModifier = overrides->attackSpeedModifier;
    unit->canNotBeStunned = overrides->canNotBeStunned;
    if (overrides->skin) unit->SetSkin(overrides->skin, DetermineSkinLevel(overrides));
    unit->SetCustomSlots(unit->skeletonRenderer, *overrides);
    unit->SetMiningOverrides(overrides->minerBagSizeMultiplier, overrides->minerMiningRateMultiplier);
}

}  // namespace ardenfall
