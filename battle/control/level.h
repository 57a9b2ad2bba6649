#pragma once
// Base of every battle level, registered as Level::Instance while a battle runs: its
// settings per side, the level kind and the hooks the battle core calls.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/core/units/unit_type.h"
#include "engine/core/component.h"

namespace ardenfall {

class Tower;
class Fog;
class TeamAi;
class Skin;
class Team;
class Unit;

class Level : public engine::Component {
public:
    enum class GAME_TYPE : std::int32_t {
        CAMPAIGN = 0, TOURNAMENT = 1, ENDLESS_GHOULS = 2, SAGA = 3, TOWER = 4, MATCH = 5, FIGHT_BACK = 6,
    };
    enum class LEVEL_TYPE : std::int32_t { STANDARD = 0, SANDBOX = 1, ATTACK = 2, DEFENCE = 3 };
    enum class GOLD_DISTRIBUTION_TYPE : std::int32_t {
        STANDARD = 0, NONE = 1, GOLD_RUSH = 2, LIMITED = 3, BASE_BARRICADES = 4, STANDARD_PLUS = 5,
    };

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
        std::string slot_arrow, slot_helm, slot_weapon, slot_bag, slot_quiver;
    };

    struct TeamVariables {
        std::vector<UnitOverrides> customUnits;
        std::string sash;
        bool hasCastleArchers = false;
        std::int32_t startingGold = 500;
        float statueHealth = 0.0f;
        // Built for the side when the battle starts offline, in this order.
        std::vector<UnitType> startingUnits;
    };

    struct SpawnGroup {
        bool doesAlwaysAttack = false;
        bool doesAlwaysAttackStatue = false;
    };

    // The campaign difficulty's factors for this battle (offline).
    struct DifficultyModifiers {
        float health = 1.0f;    // maximum health of enemy units
        float damage = 1.0f;    // damage to the friendly side
        float unitCost = 1.0f;  // the enemy side's unit cost
        std::int32_t extraMiners = 0;  // more enemy miners at the start of a standard level
    };

    static Level* Instance;

    DifficultyModifiers difficultyModifiers;

    GOLD_DISTRIBUTION_TYPE goldDistrubtionType = GOLD_DISTRIBUTION_TYPE::STANDARD;
    LEVEL_TYPE levelType = LEVEL_TYPE::STANDARD;
    bool isDebugLevel = false;
    bool hasInstantBuild = false;
    bool hasReallyImmediateNoWaitBuildTime = false;
    float spawnXOffset = 0.0f;
    TeamVariables* friendlyTeam = nullptr;
    TeamVariables* enemyTeam = nullptr;
    TeamAi* friendlyAi = nullptr;
    TeamAi* enemyAi = nullptr;
    bool hasBarricades = false;
    Tower* towers = nullptr;
    Fog* fogs = nullptr;

    void awake() override;
    void onDestroy() override;

    virtual GAME_TYPE GetGameType() const { return GAME_TYPE::CAMPAIGN; }

    // End of battle: whether the unit runs back to its base, cheers or stands still.
    // False for no unit.
    virtual bool ShouldRunHome(const Unit* unit) const;
    virtual bool ShouldUnitCheer(const Unit* unit) const;
    virtual bool ShouldUnitStandStill(const Unit* unit) const;

    // Shows the tutorial message box with the text key (the HUD draws it).
    virtual void ShowTutorialMessage(const std::string& message, bool doesHaveBlockImage);
    // Hides the level's tips 4 seconds later.
    virtual void DelayedHideTips();

    // Spawns a ZOMBIE_RISER for the side within 4 units of the given unit (else of the enemy's
    // defend line when insideFriendlyArmy, else of the side's average military position),
    // between the two walls, at a random height; null when the spawn failed.
    virtual Unit* RiserSpawn(Team* team, bool insideFriendlyArmy, Unit* unitToSpawnAround, bool includePopulation,
                             std::int32_t id);

    // The message currently shown ("" when hidden).
    std::string tutorialMessage;
};

}  // namespace ardenfall
