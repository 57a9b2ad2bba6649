#pragma once
// What the battle reads of the running level: its settings per side, the level kind, the
// structures it placed, and the hooks the battle calls at the end of a battle, for tips
// and for risers. The level component of the scene implements it.
#include <cstdint>
#include <string>

#include "battle/core/fwd.h"
#include "battle/core/level/level_settings.h"
#include "battle/core/level/level_type.h"

namespace ardenfall {

class BattleLevel {
public:
    virtual ~BattleLevel() = default;

    DifficultyModifiers difficultyModifiers;

    GoldDistributionType goldDistrubtionType = GoldDistributionType::STANDARD;
    LevelType levelType = LevelType::STANDARD;
    bool isDebugLevel = false;
    bool hasInstantBuild = false;
    bool hasReallyImmediateNoWaitBuildTime = false;
    float spawnXOffset = 0.0f;
    TeamVariables* friendlyTeam = nullptr;
    TeamVariables* enemyTeam = nullptr;
    TeamAi* friendlyAi = nullptr;
    TeamAi* enemyAi = nullptr;
    bool hasBarricades = false;
    // A barricade a fixed distance in front of each statue, besides the one in the middle.
    bool hasBarricadesInFrontOfBases = false;
    float barricadeInFrontOfBasesOffsetFromStatue = 6.0f;
    Tower* towers = nullptr;
    Fog* fogs = nullptr;
    // The tower levels' giant Tul boss (the last tower level builds it); none elsewhere.
    Unit* zombieTulGiant = nullptr;

    virtual GameType GetGameType() const { return GameType::CAMPAIGN; }
    // Whether kings are raised for the holder of the level's tower (offline).
    virtual bool RaisesKings() const { return false; }

    // End of battle: whether the unit runs back to its base, cheers or stands still.
    // False for no unit.
    virtual bool ShouldRunHome(const Unit* unit) const = 0;
    virtual bool ShouldUnitCheer(const Unit* unit) const = 0;
    virtual bool ShouldUnitStandStill(const Unit* unit) const = 0;

    // Shows the tutorial message box with the text key (the HUD draws it).
    virtual void ShowTutorialMessage(const std::string& message, bool doesHaveBlockImage) = 0;
    // Hides the level's tips 4 seconds later.
    virtual void DelayedHideTips() = 0;

    // Spawns a ZOMBIE_RISER for the side within 4 units of the given unit (else of the enemy's
    // defend line when insideFriendlyArmy, else of the side's average military position),
    // between the two walls, at a random height; null when the spawn failed.
    virtual Unit* RiserSpawn(Team* team, bool insideFriendlyArmy, Unit* unitToSpawnAround, bool includePopulation,
                             std::int32_t id) = 0;
};

}  // namespace ardenfall
