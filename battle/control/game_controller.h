#pragma once
// The battle scene's controller: the two sides, the battle's start, its per-frame hooks
// and its fixed step.
#include <cstdint>
#include <memory>

#include "engine/core/component.h"

namespace engine {
class Object;
}

namespace ardenfall {

class Team;

// The timed battle challenge of the first campaign levels; kill achievements and the
// castle archers raise its count.
class GameBattleReward {
public:
    float CurNum = 0.0f;
};
class Barricades;
class MemoryManager;
class GameCamera;

class GameController : public engine::Component {
public:
    static GameController* Instance;

    GameController();
    ~GameController() override;

    Team* FriendlyTeam = nullptr;
    Team* EnemyTeam = nullptr;
    Team* WinningTeam = nullptr;
    Barricades* barricades = nullptr;
    // Objects with colliders at the battlefield's left and right edges.
    engine::Object* screenEdgeLeft = nullptr;
    engine::Object* screenEdgeRight = nullptr;
    // The screen-space canvas that floating gold texts are placed under.
    engine::Object* screenSpaceCanvas = nullptr;
    GameBattleReward* BattleReward = nullptr;
    std::unique_ptr<MemoryManager> memoryManager;
    GameCamera* gameCamera = nullptr;  // the battle camera
    std::int32_t extraPopulation = 0;
    bool canStart = false;
    std::int32_t frameid = 0;
    std::int32_t totalFrames = 0;
    float totalTime = 0.0f;
    bool hasSetup = false;
    bool isGameStarted = false;

    void awake() override;
    void onDestroy() override;
    // Offline the engine drives the controller's frame logic and fixed step; in a match the
    // match passes call them.
    void update() override;
    void fixedUpdate() override;

    // Set up: own flag, both sides and the level, and the statues the level kind needs.
    bool inited() const;
    // Resets the frame counters and marks the battle started; the pre-start runs once.
    void StartGame();
    // Once per battle. Offline: time scale 1 and each side's starting units (the enemy's
    // extra miners of a standard level after them). A match builds nothing here and
    // keeps time still until its frames run.
    void PreStartGame();
    // Per-frame logic: nothing before the battle can start; then the frame counter.
    void UpdateLogic();
    // The fixed step: nothing until set up; then both sides' update, the order
    // alternating with the parity of the frame counter.
    void FixedUpdateLogic();

private:
    bool preStartDone_ = false;
};

}  // namespace ardenfall
