#pragma once
// What a level sets for each side of its battle: custom units, starting gold and units,
// the statue, and the campaign difficulty's factors.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/fwd.h"
#include "battle/core/units/unit_type.h"

namespace engine {
class Template;
}

namespace ardenfall {

struct MultiplierOverrides {
    float damageMultiplier = 0.0f;  // 0: the base override applies
    float healthMultiplier = 0.0f;
};

struct UnitOverrides {
    UnitType unit = UnitType::NONE;
    float costModifier = 0.0f;
    float scaleModifier = 0.0f;
    float runOverrideModifier = 0.0f;
    float attackSpeedModifier = 0.0f;
    float minerBagSizeMultiplier = 0.0f;
    float minerMiningRateMultiplier = 0.0f;
    float damageMultiplier = 0.0f;  // 0: not set
    float healthMultiplier = 0.0f;  // 0: not set
    bool isAbleToUseAbilities = true;
    bool isBoss = false;
    bool teamLosesIfThisOverrideTypeDies = false;
    bool canNotBeStunned = false;
    bool shouldRise = false;
    Skin* skin = nullptr;
    std::int32_t skinUpgradeLevel = 0;
    std::int32_t skinUpgradeLevelHard = -1;
    std::int32_t skinUpgradeLevelInsane = -1;
    const MultiplierOverrides* hardOverrides = nullptr;
    const MultiplierOverrides* insaneOverrides = nullptr;
    // Hold the two records above when they were read from level data (copies share them).
    std::shared_ptr<const MultiplierOverrides> hardOverridesStore, insaneOverridesStore;
    std::string slot_arrow, slot_helm, slot_weapon, slot_bag, slot_quiver;
};

// How many of a kind the side's AI builds before it moves on.
struct AiBuildTarget {
    UnitType unitType = UnitType::NONE;
    std::int32_t numberOfUnit = 0;
};

// Units that come for a side once the level's spawn-group clock passes `time`.
struct SpawnGroup {
    bool hasSpawned = false;
    float time = 0.0f;
    bool doesAlwaysAttack = false;
    bool doesAlwaysAttackStatue = false;
    // One unit per entry, in order.
    std::vector<UnitType> units;
    std::vector<UnitOverrides> spawnGroupOverrides;
    std::string message;
    // Played when a friendly group comes (a clip path; "" for none).
    std::string spawnSound;
    bool onlyOnInsane = false;
    bool onlyOnHard = false;
    bool hasWarning = false;
    float warningSeconds = 15.0f;
    std::string warningMessage = "Enemy reinforcements are about to arrive!";
    bool hasGivenWarning = false;
};

struct TeamVariables {
    // The side's statue template (levels give one for each side).
    std::shared_ptr<const engine::Template> statue;
    std::vector<UnitOverrides> customUnits;
    std::string sash;
    bool hasCastleArchers = false;
    std::int32_t startingGold = 500;
    float statueHealth = 0.0f;
    // Built for the side when the battle starts offline, in this order.
    std::vector<UnitType> startingUnits;
    // Military population at which the side's AI attacks.
    std::int32_t aiAttackMilitaryPopulationTarget = 0;
    // The kinds the side may build (the player's build buttons).
    std::vector<UnitType> unitTypes;
    std::vector<AiBuildTarget> buildTargets;
    std::vector<SpawnGroup> spawnGroups;
};

// The campaign difficulty's factors for this battle (offline).
struct DifficultyModifiers {
    float health = 1.0f;           // maximum health of enemy units
    float damage = 1.0f;           // damage to the friendly side
    float unitCost = 1.0f;         // the enemy side's unit cost
    std::int32_t extraMiners = 0;  // more enemy miners at the start of a standard level
};

}  // namespace ardenfall
