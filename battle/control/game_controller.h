#pragma once
// The battle scene's controller: the two sides, the battle's start, its per-frame hooks
// and its fixed step. Its battle state lives in the battle it belongs to (the one running
// when it is made); the members below are that battle's.
//
// The scene's controller prepares the battle itself when it starts (runStartUp): the level,
// both sides, mines and barricades, the AIs and the HUD, then the battle starts offline at
// once and online when the other device is ready. A controller made by code (headless
// battles, tests) is handed its sides by its maker instead.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "battle/control/fwd.h"
#include "battle/control/level.h"
#include "battle/core/battle.h"
#include "battle/core/fwd.h"
#include "engine/core/component.h"
#include "engine/core/fwd.h"
#include "startup/fwd.h"

namespace ardenfall {

class BattleChallenge;
class GameBackgroundMusic;
class Hud;
class InGameShop;
class Mines;
class WinMenu;

class GameController : public engine::Component, public BattleController {
public:
    static GameController* Instance;
    // What the running battle plays (before a battle scene, what the next one will): the
    // level template's Level and the tournament opponent (none elsewhere), left by the
    // level loader.
    static Level*& LevelPrefabToLoad();
    static Personality*& PersonalityToLoad();
    // Gems granted by the running battle's result screen and its "Summon Tul" progress.
    static std::int32_t& rewardgems() { return Battle::Current().rewardGems; }
    static float& tulprocess() { return Battle::Current().tulProgress; }
    // Whether the running battle is a first clear (IsFirstTime at the start-up).
    static bool& _isfirst() { return Battle::Current().isFirstClear; }
    // A screen recording of the "tt" host is running (the host's, not the battle's).
    static inline bool BTRecordFlag = false;

    GameController();
    ~GameController() override;
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    // The template fields ("GameController"); idempotent.
    static void registerComponents();

    // The battle this controller drives.
    Battle& battle() const { return *battle_; }

private:
    // A controller made outside every BattleScope (the battle scene's) makes its own battle,
    // which runs from the controller's wake to its end; one made inside a scope drives that
    // scope's battle.
    std::unique_ptr<Battle> ownBattle_;
    Battle* battle_;

public:
    Team*& FriendlyTeam = battle_->FriendlyTeam;
    Team*& EnemyTeam = battle_->EnemyTeam;
    Team*& WinningTeam = battle_->WinningTeam;
    Barricades*& barricades = battle_->barricades;
    // Objects with colliders at the battlefield's left and right edges.
    engine::Object*& screenEdgeLeft = battle_->screenEdgeLeft;
    engine::Object*& screenEdgeRight = battle_->screenEdgeRight;
    // The screen-space canvas that floating gold texts are placed under.
    engine::Object*& screenSpaceCanvas = battle_->screenSpaceCanvas;
    GameBattleReward*& BattleReward = battle_->BattleReward;
    std::unique_ptr<MemoryManager>& memoryManager = battle_->memoryManager;
    GameCamera* gameCamera = nullptr;  // the battle camera
    Hud* hud = nullptr;
    std::int32_t& extraPopulation = battle_->extraPopulation;
    bool& canStart = battle_->canStart;
    std::int32_t& frameid = battle_->frameid;
    std::int32_t& totalFrames = battle_->totalFrames;
    float& totalTime = battle_->totalTime;
    // The start-up is complete (the readiness test's own flag).
    bool& hasSetup = battle_->hasSetup;
    bool& isGameStarted = battle_->isGameStarted;
    // A win or loss has been taken.
    bool hasEnded = false;
    // Online: a win or loss waiting for the result step, and the frame it was taken at.
    bool win = false;
    bool lose = false;
    std::int32_t startFrameid = 0;
    // Set by the battle scene: this controller prepares its battle when it starts.
    bool runStartUp = false;
    // What the level's loading handed back, for building the sides.
    Level::TeamBuildings teamBuildings;
    // The gold-mine layout of the battle, made by the start-up.
    std::unique_ptr<ardenfall::Mines> mines;
    ardenfall::Mines* Mines() const { return mines.get(); }

    void awake() override;
    void start() override;
    void onDestroy() override;
    // Offline the engine drives the controller's frame logic and fixed step; in a match the
    // match passes call them.
    void update() override;
    void fixedUpdate() override;

    // --- start-up
    // Closes the publisher socket, takes the camera and HUD, makes the mine and barricade
    // layouts, stops time and hands StartLoad to the loading overlay.
    void StartUp();
    // Prepares the battle: the level (by the room's rule set online), both sides, statues,
    // mines, barricades, AIs and HUD; then ready, and started offline unless the scroll
    // waits. A level that does not load ends it there (inited stays false).
    void StartLoad();
    // The level in the scene, else an instance of the template, else of the default level;
    // its loading hands the statues and walls to `callback`. False when no level loads.
    bool LoadLevel(Level* levelPrefabToLoad, const std::function<void(const Level::TeamBuildings&)>& callback);
    // A last-man-standing level hides both statues; other kinds are left alone.
    void SetStatueVisibilityForGameModes();
    // The start-of-battle presentation: the scroll, or the simplified start (saga's objective).
    void StartOfGameSetup();
    bool ShouldSetUpScroll() const;
    void SetupScroll();
    void SimplifiedGameStartForSomeGameModes();
    // Campaign: whether this battle would be a first clear; always true elsewhere.
    bool IsFirstTime() const;
    // "mm:ss"; minutes are not wrapped into hours.
    static std::string FormatTime(std::int32_t seconds);

    // Set up: own flag, both sides and the level, and the statues the level kind needs.
    bool inited() const { return battle_->inited(); }
    bool HasStarted() const { return isGameStarted; }
    bool HasEnded() const { return hasEnded; }
    // Resets the frame counters and marks the battle started; the pre-start runs once.
    void StartGame() override;
    // Once per battle. Offline: time scale 1 and each side's starting units (the enemy's
    // extra miners of a standard level after them). A match builds nothing here and
    // keeps time still until its frames run.
    void PreStartGame();

    // --- frame hooks
    // Per-frame logic: nothing before the battle can start; then the frame counter, the
    // pause gesture and, online, the result step 60 frames after the end was taken.
    void UpdateLogic() override;
    // The fixed step: nothing until set up; online the one-off actions of the first frames
    // and the opening camera pan; then both sides' update, the order alternating with the
    // parity of the frame counter.
    void FixedUpdateLogic() override;
    // The back key opens or closes the pause menu while nobody has won and no shop is open.
    void PauseMenuGestureUpdate();
    // Unless the HUD forbids it: stops the camera's drift and shows the pause menu.
    void OpenPauseMenu();
    // The engine's time stands still.
    bool IsPaused() const;

    // --- battle end and results (game_controller_end.cpp)
    // Win: the friendly side has won; Lose: the enemy side has. The first of them per
    // battle fixes the winner and topples the losing statue; the result step follows
    // offline 3 s later, online 60 logic frames later.
    void Win();
    void Lose();
    // Topples the losing side's statue under a "StatueDeath" effect.
    void StatueFall();
    // The result steps of a won and a lost battle (virtual: tests and replays watch them).
    virtual void DelayedWin();
    virtual void DelayedLose();
    // The win panel, reset for a result; null without HUD or panel.
    WinMenu* PrepareWinMenu();
    // The HUD's result screens (found by name in the scene when the HUD does not name them).
    enum class ResultScreenKind { Win, Defeat, EndlessDefeat };
    engine::Object* ResultScreen(ResultScreenKind kind) const;
    void WinCampaign(WinMenu* panel);
    void WinMission(WinMenu* panel);
    void WinTournament(WinMenu* panel);
    void WinEndlessGhouls(WinMenu* panel);
    void WinTower(WinMenu* panel);
    void WinMatch(WinMenu* panel);
    // One of the tournament opponent's defeat lines; "" without one.
    std::string PersonalityLostMessage() const;
    // The tournament opponent that has its word when the battle ends; null elsewhere.
    Personality* SpeakingOpponent() const;
    std::string TournamentLevelTime() const;
    // The level number the reports and the restart use.
    std::int32_t GetCurLevelnum() const;
    void DisableAllHudElementsFromCanvases();
    void StartFadeOut();
    // Seconds since the battle scene loaded (the finish time of a result), counted from
    // the scaled engine time when the controller woke.
    float SceneTime() const;
    float sceneLoadedAt = 0.0f;
    // The term's text in the interface language; the term itself without one.
    static std::string Localize(const std::string& term);

    // --- leaving the battle (game_controller_leave.cpp)
    // Leaves the battle for the scene of its game type.
    virtual void Quit();
    void CampaignProgressToNextScreen();
    void ShowUnlockOrQuit();
    void Restart();
    void LoseRestart();
    // The local player leaves an online match (a surrender).
    void MatchQuit();
    // The other device went offline: the staying device wins.
    void MatchEnd();
    static void LostEndlessGhouls();
    bool GameStillInProgress() const;
    void SaveAndQuitForEndlessGhouls();
    void OpenShop();
    void OnApplicationQuit();
    void onApplicationQuit() override { OnApplicationQuit(); }
    // The scene named `name` through the loading screen, after releasing the held handle.
    void LeaveToScene(const std::string& name);

    // --- reports, ad cycle and battle challenge (battle_reports.cpp)
    // 0 start, 1 win, 2 loss, 3 quit.
    void ReportBattleState(std::int32_t state);
    void InitQvdata();
    void InitQv();
    void ForceCancleCycle();
    // The banner timer of the frame logic; offline only.
    void BannerCycleUpdate();
    void ShowBattleEndQvBeforHit(std::int32_t wintype, std::int32_t bannerwaitingtime = 0);
    static void GetRewardOfBattleend(std::int32_t resint, std::int32_t rewardgemsnum);
    void DoCheckServer() {}
    void InitBattleReward();
    static void ShowBattleReward();
    BattleChallenge* Challenge() const { return challenge_.get(); }

    // The banner cycle's wall-clock state; max() means not set.
    using WallTime = std::chrono::system_clock::time_point;
    static WallTime MaxWallTime() { return WallTime::max(); }
    WallTime bannerBegintime = WallTime::max();
    WallTime bannerClosetime = WallTime::max();
    std::int32_t advJudgenum = 60;
    std::int32_t CycleShowid = 143;
    std::int32_t CycleShownum = 0;
    std::int32_t ForceShowSeconds = 30;
    std::int32_t ForceWaitSeconds = 40;
    bool showrewardadv = false;
    // The battle music and the in-battle shop of the scene (set by their components).
    GameBackgroundMusic* music = nullptr;
    InGameShop* inGameShop = nullptr;

    // Through the battle camera; false without one.
    bool IsOnScreen(float x, float y, float z) const override;

private:
    void BuildSides(const Level& level);
    // The scene file's edges and canvas, handed to the battle when the controller wakes.
    engine::Object* sceneEdgeLeft_ = nullptr;
    engine::Object* sceneEdgeRight_ = nullptr;
    engine::Object* sceneCanvas_ = nullptr;
    // Online: the unit pools rebuilt and the id counters zeroed, so every device hands out
    // the same ids.
    void ResetForMatch();
    void OnlineFrameActions();
    void OpeningCameraPan();

    std::unique_ptr<Team> friendlyTeam_;
    std::unique_ptr<Team> enemyTeam_;
    std::unique_ptr<Barricades> barricades_;
    std::unique_ptr<BattleChallenge> challenge_;
    // Online: whether the local player ended the match by surrendering.
    bool localSurrender_ = false;
};

}  // namespace ardenfall
