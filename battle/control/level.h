#pragma once
// Base of every battle level, registered as Level::Instance while a battle runs: its
// settings per side, the level kind and the hooks the battle core calls (BattleLevel).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "battle/core/fwd.h"
#include "battle/core/level/battle_level.h"
#include "engine/core/component.h"
#include "engine/core/fwd.h"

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

    // What loading hands the battle controller to build the two sides from.
    struct TeamBuildings {
        Statue* FriendlyStatue = nullptr;
        Statue* EnemyStatue = nullptr;
        engine::Object* EnemyWall = nullptr;
        engine::Object* FriendlyWall = nullptr;
        StatueSkin* FriendlyStatueSkin = nullptr;
        StatueSkin* EnemyStatueSkin = nullptr;
    };
    using TemplateSource = std::function<std::shared_ptr<const engine::Template>(const std::string& address)>;

    // Where "Wall" comes from; unset, the asset loader.
    static TemplateSource wallSource;

    // Belongs to the battle running when it is made; that battle reads it while it is awake.
    Level();
    // A template's copy: its own sides' set-up, not the template's.
    Level(const Level& other);
    Level& operator=(const Level&) = delete;

    // The template fields ("Level"); idempotent.
    static void registerComponents();

    void awake() override;
    void onDestroy() override;

    bool ShouldRunHome(const Unit* unit) const override;
    bool ShouldUnitCheer(const Unit* unit) const override;
    bool ShouldUnitStandStill(const Unit* unit) const override;
    void ShowTutorialMessage(const std::string& message, bool doesHaveBlockImage) override;
    void DelayedHideTips() override;
    Unit* RiserSpawn(Team* team, bool insideFriendlyArmy, Unit* unitToSpawnAround, bool includePopulation,
                     std::int32_t id) override;

    // By level kind: the text the start-of-battle scroll shows as the goal.
    virtual std::string Objective() const;
    // The statue template of a side (1 friendly, else enemy).
    virtual std::shared_ptr<const engine::Template> GetStatue(std::int32_t teamId) const;
    virtual float FriendlyStatueOffset() const { return 0.0f; }

    // Puts up both statues (7 units inside the screen edges) and both walls (1.7 units
    // inside, the enemy's mirrored) and hands them to `callback`. A missing statue or wall
    // template fails the load: false, nothing handed over, `loadError` names the template.
    bool LoadLevel(const std::function<void(const TeamBuildings&)>& callback);

    // Once both sides exist: their starting gold, the statues the level kind plays
    // without removed, and offline the enemy sent to attack. The sides' AIs are made by
    // their own owner.
    virtual void LoadAi();

    std::string title;
    std::int32_t additionalMaxPopulation = 0;
    // The sides' set-up from the template; friendlyTeam / enemyTeam point here unless a
    // battle hands its own.
    TeamVariables friendlyTeamVariables;
    TeamVariables enemyTeamVariables;
    // Why the last LoadLevel failed ("" when it did not).
    std::string loadError;

    // The message currently shown ("" when hidden).
    std::string tutorialMessage;

private:
    Battle* battle_;
};

}  // namespace ardenfall
