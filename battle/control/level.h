#pragma once
// Base of every battle level, registered as Level::Instance while a battle runs: its
// settings per side, the level kind and the hooks the battle core calls (BattleLevel).
#include <cstdint>
#include <string>

#include "battle/core/fwd.h"
#include "battle/core/level/battle_level.h"
#include "engine/core/component.h"

namespace ardenfall {

class Level : public engine::Component, public BattleLevel {
public:
    // The settings types live with the battle core; these names are the level's own.
    using GAME_TYPE = ardenfall::GameType;
    using LEVEL_TYPE = ardenfall::LevelType;
    using GOLD_DISTRIBUTION_TYPE = ardenfall::GoldDistributionType;
    using MultiplierOverrides = ardenfall::MultiplierOverrides;
    using UnitOverrides = ardenfall::UnitOverrides;
    using TeamVariables = ardenfall::TeamVariables;
    using SpawnGroup = ardenfall::SpawnGroup;
    using DifficultyModifiers = ardenfall::DifficultyModifiers;

    static Level* Instance;

    // Belongs to the battle running when it is made; that battle reads it while it is awake.
    Level();

    void awake() override;
    void onDestroy() override;

    bool ShouldRunHome(const Unit* unit) const override;
    bool ShouldUnitCheer(const Unit* unit) const override;
    bool ShouldUnitStandStill(const Unit* unit) const override;
    void ShowTutorialMessage(const std::string& message, bool doesHaveBlockImage) override;
    void DelayedHideTips() override;
    Unit* RiserSpawn(Team* team, bool insideFriendlyArmy, Unit* unitToSpawnAround, bool includePopulation,
                     std::int32_t id) override;

    // The message currently shown ("" when hidden).
    std::string tutorialMessage;

private:
    Battle* battle_;
};

}  // namespace ardenfall
