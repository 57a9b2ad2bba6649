#pragma once
// One battle: its two sides and structures, what the battle code reads of the controller
// and the level, the lists and counters of the match loop, what it plays and what its
// result leaves for the result screens.
//
// Every battle scene makes its own battle (the scene's controller does, when it is made
// outside every BattleScope) and it goes when the controller goes, so nothing of one battle
// is there for the next: there is nothing to reset. Before a battle scene exists the menus
// write on the waiting battle (the process's own): the level to play and its opponent,
// which the scene's battle takes over when it wakes. The match manager (the room's state,
// the clock, timed actions and random state) is the waiting battle's: a scene's battle
// drives it while it runs and hands it back when it goes. A battle made by code (headless
// battles, tests) has a match manager of its own.
//
// Battle code reaches the running battle through Battle::Current(): the innermost
// BattleScope's, else the awake battle scene's, else the waiting battle. Scopes let two
// battles live in one process and be advanced in turn.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/fwd.h"
#include "engine/core/fwd.h"
#include "startup/fwd.h"

namespace ardenfall {

// The level and opponent classes of the battle's controller, held here by pointer only.
class Level;
class Personality;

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

    // A battle scene's battle: it drives the waiting battle's match manager. Not running
    // until EnterScene.
    static std::unique_ptr<Battle> ForScene();
    // The scene's battle becomes the running one (outside scopes) and takes what the menus
    // left on the battle running until now: the level to play and its opponent. The last
    // scene's battle, if still there, stops being the running one.
    void EnterScene();

    // The running battle: the innermost scope's, else the scene's, else the waiting one.
    static Battle& Current() { return current_ ? *current_ : scene_ ? *scene_ : Process(); }
    // Whether a BattleScope is open.
    static bool InScope() { return current_ != nullptr; }
    // The battle the menus prepare the next scene on.
    static Battle& Waiting() { return Process(); }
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

    // --- what the battle plays: the level template the loader fetched (its root carries the
    // level) and the tournament opponent (none elsewhere); the loader's last failure
    std::shared_ptr<const engine::Template> levelTemplate;
    Level* levelToLoad = nullptr;
    Personality* personalityToLoad = nullptr;
    std::string levelLoadError;

    // --- what the result leaves for the result screens: gems granted, the "Summon Tul"
    // progress, whether the battle is a first clear, and the unlock popup's queue (its own
    // numbers of the units a win unlocked, first in first out)
    std::int32_t rewardGems = 0;
    float tulProgress = 0.0f;
    bool isFirstClear = true;
    std::deque<std::int32_t> unitsToUnlock;

    // The match loop's state: clock, relay frames, timed actions and the players' loadouts.
    MatchManager& match() { return *match_; }
    const MatchManager& match() const { return *match_; }
    // The side snapshots of this battle: the collector of snapshots sent in parts and how a
    // side is rebuilt from one.
    StatusSynchronization& sync() { return *sync_; }

    // Set up: the controller's own flag, both sides and the level, and the statues the
    // level kind needs.
    bool inited() const;
    void StartGame();
    void UpdateLogic();
    void FixedUpdateLogic();

private:
    friend class BattleScope;
    struct SceneTag {};
    explicit Battle(SceneTag);
    static Battle& Process();
    static inline Battle* current_ = nullptr;
    static inline Battle* scene_ = nullptr;

    // Owned by a battle made by code and by the waiting battle; a scene's borrows the waiting one's.
    std::unique_ptr<MatchManager> ownMatch_;
    MatchManager* match_;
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
