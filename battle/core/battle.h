#pragma once
// One battle: its two sides and structures, what the battle code reads of the controller
// and the level, the lists and counters of the match loop, and the match manager with its
// clock, timed actions and random state. A new battle is a new object, so nothing of one
// battle is left for the next to reset.
//
// Battle code reaches the running battle through Battle::Current(). A BattleScope switches
// it, so two battles can live in one process and be advanced in turn; outside every scope
// the process's own battle runs.
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/core/fwd.h"
#include "engine/core/fwd.h"
#include "startup/fwd.h"

namespace ardenfall {

// The timed battle challenge of the first campaign levels; kill achievements and the
// castle archers raise its count.
class GameBattleReward {
public:
    float CurNum = 0.0f;
};

// What the battle calls on the scene's controller.
class BattleController {
public:
    virtual ~BattleController() = default;
    // Resets the frame counters and marks the battle started.
    virtual void StartGame() = 0;
    // Per-frame logic and the fixed step of both sides.
    virtual void UpdateLogic() = 0;
    virtual void FixedUpdateLogic() = 0;
    // Whether a point of the battlefield is in the battle camera's view; false without one.
    virtual bool IsOnScreen(float x, float y, float z) const { return false; }
};

class Battle {
public:
    Battle();
    ~Battle();
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    // The running battle: the innermost scope's, else the process's own.
    static Battle& Current() { return current_ ? *current_ : Process(); }
    // The running battle while a controller drives it, else null.
    static Battle* Controlled() {
        Battle& b = Current();
        return b.controller ? &b : nullptr;
    }
    // The running battle's level, null without one.
    static BattleLevel* CurrentLevel() { return Current().level; }

    // --- the scene's controller and level (registered while awake)
    BattleController* controller = nullptr;
    BattleLevel* level = nullptr;

    // --- the sides and what the controller keeps of the battlefield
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
    // Counts of pooled objects in play; made with the controller.
    std::unique_ptr<MemoryManager> memoryManager;
    std::int32_t extraPopulation = 0;
    bool canStart = false;
    std::int32_t frameid = 0;
    std::int32_t totalFrames = 0;
    float totalTime = 0.0f;
    bool hasSetup = false;
    bool isGameStarted = false;
    bool preStartDone = false;

    // --- lists of the match loop (MatchHandle's)
    std::vector<Unit*> dieUnit;
    std::vector<LogicFrameListener*> hudUnitButtons;  // the HUD's build buttons
    std::vector<AnalogPhysics*> analogPhysics;
    std::vector<Spell*> spells;
    // Non-zero while the physics pass steps the units, a new value each pass.
    std::uint64_t unitFixedPass = 0;

    // --- counters
    std::int32_t RandomTimes = 0;  // match draws so far, 0 to 4095
    std::int32_t UnitId = 0;       // the next unit's id
    std::int32_t arrowsShot = 0;
    // Arrow objects enabled in this battle, all sides together (stuck arrows go sooner when many).
    std::int32_t arrowsEnabled = 0;
    // The steered unit's regeneration timer, shared by every unit and compared with the
    // battle's clock.
    float lastHealthRegenTime = 0.0f;

    // The match loop's state: clock, relay frames, timed actions and the players' loadouts.
    MatchManager& match() { return *match_; }
    const MatchManager& match() const { return *match_; }
    // The side snapshots of this battle: the collector of snapshots sent in parts and how a
    // side is rebuilt from one.
    StatusSynchronization& sync() { return *sync_; }

    // Set up: the controller's own flag, both sides and the level, and the statues the
    // level kind needs.
    bool inited() const;
    // A battle scene starting on a battle that an earlier scene used (the process's own):
    // everything of that battle goes but the controller, the level and the match manager,
    // which the new scene registers or the room has set up before it.
    void ClearForNextScene();
    void StartGame();
    void UpdateLogic();
    void FixedUpdateLogic();

private:
    friend class BattleScope;
    static Battle& Process();
    static inline Battle* current_ = nullptr;

    std::unique_ptr<MatchManager> match_;
    std::unique_ptr<StatusSynchronization> sync_;
};

// Makes a battle the running one until the scope ends; scopes nest.
class BattleScope {
public:
    explicit BattleScope(Battle& battle) : previous_(Battle::current_) { Battle::current_ = &battle; }
    ~BattleScope() { Battle::current_ = previous_; }
    BattleScope(const BattleScope&) = delete;
    BattleScope& operator=(const BattleScope&) = delete;

private:
    Battle* previous_;
};

}  // namespace ardenfall
