#pragma once
// The battle scene's controller: the two sides, the battle's start, its per-frame hooks
// and its fixed step. Its battle state lives in the battle it belongs to (the one running
// when it is made); the members below are that battle's.
#include <cstdint>
#include <memory>

#include "battle/control/fwd.h"
#include "battle/core/battle.h"
#include "battle/core/fwd.h"
#include "engine/core/component.h"
#include "engine/core/fwd.h"
#include "startup/fwd.h"

namespace ardenfall {

class GameController : public engine::Component, public BattleController {
public:
    static GameController* Instance;
    // What the next battle scene plays: the level template's Level and the tournament
    // opponent (none elsewhere), left by the level loader.
    static inline Level* LevelPrefabToLoad = nullptr;
    static inline Personality* PersonalityToLoad = nullptr;

    GameController();
    ~GameController() override;

    // The battle this controller drives.
    Battle& battle() const { return *battle_; }

private:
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
    std::int32_t& extraPopulation = battle_->extraPopulation;
    bool& canStart = battle_->canStart;
    std::int32_t& frameid = battle_->frameid;
    std::int32_t& totalFrames = battle_->totalFrames;
    float& totalTime = battle_->totalTime;
    bool& hasSetup = battle_->hasSetup;
    bool& isGameStarted = battle_->isGameStarted;

    void awake() override;
    void onDestroy() override;
    // Offline the engine drives the controller's frame logic and fixed step; in a match the
    // match passes call them.
    void update() override;
    void fixedUpdate() override;

    // Set up: own flag, both sides and the level, and the statues the level kind needs.
    bool inited() const { return battle_->inited(); }
    // Resets the frame counters and marks the battle started; the pre-start runs once.
    void StartGame() override;
    // Once per battle. Offline: time scale 1 and each side's starting units (the enemy's
    // extra miners of a standard level after them). A match builds nothing here and
    // keeps time still until its frames run.
    void PreStartGame();
    // Per-frame logic: nothing before the battle can start; then the frame counter.
    void UpdateLogic() override;
    // The fixed step: nothing until set up; then both sides' update, the order
    // alternating with the parity of the frame counter.
    void FixedUpdateLogic() override;
    // Through the battle camera; false without one.
    bool IsOnScreen(float x, float y, float z) const override;
};

}  // namespace ardenfall
