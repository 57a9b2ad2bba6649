#pragma once
// Base of every battle level, registered as Level::Instance while a battle runs: its
// settings per side, the level kind and the hooks the battle core calls (BattleLevel).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/ai/team_ai.h"
#include "battle/control/fwd.h"
#include "battle/core/fwd.h"
#include "battle/core/level/battle_level.h"
#include "battle/ports/store_items.h"
#include "engine/core/component.h"
#include "engine/core/fwd.h"
#include "engine/core/ref.h"
#include "engine/render/vec2.h"

namespace ardenfall {

class Level : public engine::Component, public BattleLevel, public TeamAiLevel {
public:
    // The settings types live with the battle core; these names are the level's own.
    using GAME_TYPE = ardenfall::GameType;
    using LEVEL_TYPE = ardenfall::LevelType;
    using GOLD_DISTRIBUTION_TYPE = ardenfall::GoldDistributionType;
    using MultiplierOverrides = ardenfall::MultiplierOverrides;
    using UnitOverrides = ardenfall::UnitOverrides;
    using TeamVariables = ardenfall::TeamVariables;
    using SpawnGroup = ardenfall::SpawnGroup;
    using AiBuildTarget = ardenfall::AiBuildTarget;
    using DifficultyModifiers = ardenfall::DifficultyModifiers;

    // The level being played: set when a level wakes and by LoadLevel, cleared when it goes.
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
    // Offline, the frame step; a match's level kinds run its pieces from their own frame logic.
    void update() override;
    // The parallax, once the battle is set up.
    void lateUpdate() override;

    // --- the frame step (level_frame.cpp)
    // Nothing before the battle controller is set up; once a side has won only the
    // end-of-battle camera; else the spawn clock (unless paused), the side AIs (once the
    // battle started), the win condition, the spawn groups and the stance tips.
    virtual void FrameStep();
    // The plain rule: a last-man-standing level is decided by the sides' populations (not
    // in its first second), every other kind by a side that has lost.
    virtual void UpdateWinCondition();
    // Timed friendly and enemy groups (with their warnings), then the enemy's and the
    // player's desperation groups once their statue is below the health share.
    virtual void UpdateSpawnGroups();
    // Steers the camera to the losing side (zooming onto a fallen VIP).
    virtual void EndOfGameCheeringAndStatueFall();
    // The attack and defend tips, once each per profile.
    void CheckForStanceTips();
    void ShowAttackTip();
    void ShowDefendTip();
    void ShowReinforcementsTip();
    // Tips are for normal difficulty outside the sandbox.
    bool ShouldShowTip() const;
    // A message the player may suppress for good; the message is its own key.
    void ShowTutorialMessageThatUserCanElectToNotShowAgain(const std::string& message, bool doesHaveBlockImage);
    void HideTutorialMessage();
    void DelayedHideMessage() { HideTutorialMessage(); }
    // The tip arrow goes, then the message.
    void HideTips();
    // One riser for the enemy, somewhere in its army or (about a third of the time) inside ours.
    Unit* DelayedRiserSpawn();
    // The camera closes a tenth of the gap to x (FixCameraToPosition with a rate of 0.1).
    void TweenCameraToPosition(float targetX);
    void FixCameraToPosition(float targetX, float lerpRate);
    // The spawn texts: translated, shown as a tutorial message and hidden 4 s later.
    void ShowSpawnText(const std::string& text);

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
    // Whether the build buttons may queue units now: only while the battle runs at full
    // speed (not frozen by the start scroll, the pause menu or the shop).
    virtual bool IsUnitBuildHudEnabled() const;

    // Replaces a level still alive from before, sets how physics is stepped, takes the
    // campaign's unit lists and difficulty (Progress()), puts up the background layers
    // (the screen edges move to the foreground's ends), both statues (7 units inside the
    // screen edges; the player's statue skin and the tournament opponent's statue apply)
    // and both walls (1.7 units inside, the enemy's mirrored) and hands them to
    // `callback`. A missing statue or wall template fails the load: false, nothing handed
    // over, `loadError` names the template.
    bool LoadLevel(const std::function<void(const TeamBuildings&)>& callback);
    // The level kind's own start: once loaded, before the sides are built from its settings.
    virtual void LevelStart() {}

    // The three layers from the level's templates: the background rides on the main
    // camera, the foreground's renderers (but those tagged "NotInBounds", animated or
    // particles) give the battlefield's width, and the middleground gets the range it
    // slides over. A layer replaces the one standing under its tag. Their still renderers
    // are backdrop ones (kept as a picture while the camera stands).
    virtual void LoadBackground();
    // Destroys at once whatever is tagged "Background", "Middleground" or "Foreground".
    virtual void DestroyBackground();
    // Slides the middleground across its moving area as the camera crosses the
    // foreground; nothing before the battle is set up, without camera or layers, or when
    // the foreground is no wider than the screen.
    void UpdateBackgroundParallax();
    // The player's own desperation group grows by the campaign's statue and castle
    // upgrades: a RARUZEZE per statue-income level, a ZAZEVOVARO per statue-health level,
    // a MINER per castle-archer level.
    void AddToFriendlySpawnGroupBasedOnCampaignUpgrades();
    // The first of the group's overrides for the kind; null for no group or no match.
    static const UnitOverrides* GetOverridesFromSpawnGroup(const SpawnGroup* group, UnitType type);

    // Once both sides exist: their starting gold, the statues the level kind plays
    // without removed, and offline the enemy sent to attack. The computer takes the enemy
    // side offline and in a loop-back match this device hosts.
    virtual void LoadAi();
    // The battle controller's restart: a tournament battle gives the tournament run up and
    // goes back to the ladder; any other battle adds its time to the campaign's total
    // (unless the campaign is finished) and plays the battle scene again.
    virtual void Restart();

    // --- the side AIs (the level owns them; enemyAi / friendlyAi point at them)
    // Both sides computer-driven (the app's watch mode): LoadAi gives the player's side a
    // side AI of its own too.
    static inline bool computerPlaysBothSides = false;
    // How many of a kind a side's AI builds (the side's own target, else the defaults).
    static std::int32_t GetTeamAiBuildTargetForUnit(const Team* team, UnitType unitType);
    // Gives the side the level's team AI and keeps it as the enemy's or the friendly
    // side's AI (by which side it is); a side that already has one keeps it.
    TeamAi* CreateTeamAi(Team* side);
    // Installs an AI of the caller's making for the side (a scripted plan); null removes it.
    void SetTeamAi(Team* side, std::unique_ptr<TeamAi> ai);
    // In a match whose relay ran out after the other player left: the local side keeps
    // its player, a team AI takes the other side.
    TeamAi* TakeOverOtherSide(std::int32_t localTeamId);
    // A match's side AIs, in the logic pass (every device steps them alike); nothing
    // before the battle started or once a side has won.
    void MatchAiStep();
    bool DesperationGroupHasSpawned() const override {
        return !desperationSpawnGroup.units.empty() && desperationSpawnGroup.hasSpawned;
    }
    float SecondsSinceLoad() const override;
    // A lesson's enemy holds back until the player has learnt it: see enemyWaitsForFriendly.
    bool EnemyAllowedToAttack() const override { return !EnemyIsWaiting(); }
    // True while the player fields none of the kinds of `enemyWaitsForFriendly` and the
    // level's clock has not passed `enemyWaitSeconds`; once false it stays false.
    bool EnemyIsWaiting() const;

    std::string title;
    // Texts of the start-of-battle scroll, the defeat panel and the win message.
    std::string description, toWin, tip, winMessage;
    std::int32_t additionalMaxPopulation = 0;
    // Whether an enemy spawn group is still waiting for its time.
    bool hasMoreSpawnGroupsToSpawn = true;
    // The battle's music (a clip path).
    std::string backgroundMusic;
    std::shared_ptr<const engine::Template> backgroundPrefab, middlegroundPrefab, foregroundPrefab;
    // Level time that drives the spawn groups, and whether it stands still.
    float spawnGroupTimer = 0.0f;
    bool pauseSpawnGroups = false;
    bool isInRailsTutorial = false;
    // The tournament opponent (none elsewhere).
    Personality* personality = nullptr;
    // Statue-health share below which the desperation groups come.
    float castleHealthPercentageToSpawnDesperationSpawnGroup = 0.3f;
    SpawnGroup desperationSpawnGroup, hardAdditionalDesperationSpawnGroup, insaneAdditionalDesperationSpawnGroup,
        userDesperationSpawnGroup;
    bool useLazerOnDesperation = false;
    // The kinds a lesson teaches: until the player has a unit of one of them, the enemy side
    // is not sent out at the start and its AI never attacks (it still builds and defends).
    // `enemyWaitSeconds` of level time end the wait in any case, so a player who never
    // builds one still gets a battle. Empty: no wait.
    std::vector<UnitType> enemyWaitsForFriendly;
    float enemyWaitSeconds = 120.0f;
    // Union of the foreground's / middleground's renderer bounds (they include the origin).
    engine::Bounds foregroundBounds, middlegroundBounds;
    // The x range the middleground slides over (y and height unused).
    engine::Rect middlegroundMovingArea;
    engine::Ref<engine::Object> backgroundObject, middlegroundObject, foregroundObject;
    bool _hasStartedAttacking = false;
    bool shouldUseNoktaris = false;
    bool showbar = false;
    // The level's rewards; the first is paid by its first win (campaign level 3, a bonus
    // level, a saga level whose reward is due).
    std::vector<LevelReward> rewards;
    // The sides' set-up from the template; friendlyTeam / enemyTeam point here unless a
    // battle hands its own.
    TeamVariables friendlyTeamVariables;
    TeamVariables enemyTeamVariables;
    // Why the last LoadLevel failed ("" when it did not).
    std::string loadError;

    // The message currently shown ("" when hidden), whether it carries its blocking image
    // and whether the player may suppress it for good.
    std::string tutorialMessage;
    bool tutorialMessageHasBlockImage = false;
    bool tutorialMessageCanBeSuppressed = false;
    // What the tip arrow points at (null while hidden) and for how long it shows.
    const engine::Object* tipArrowTarget = nullptr;
    float tipArrowSeconds = 0.0f;
    // Engine seconds at which the level woke: its scene's load, for the first-second rule.
    float loadedAt = 0.0f;

private:
    Battle* battle_;
    mutable bool enemyReleased_ = false;
    std::unique_ptr<TeamAi> ownEnemyAi_, ownFriendlyAi_;
};

}  // namespace ardenfall
