#pragma once
// A whole battle without a screen, for simulations, tests and benchmarks: a battle of its
// own (BattleSetup), a world with the battle controller, the level and pools filled from the
// game's unit templates, two sides with statues, walls and gold, and a script of frame
// commands: base units queued through the build queues and stance orders, run until a
// statue falls. Each side's first units are miners working the mines of the level's gold
// layout; every unit decides under its kind's AI (the unit AI base for the kinds without
// one of their own). The side AI belongs to another part of the game: the script orders.
//
// Offline the engine clock, Box2D bodies and the skeleton runtime drive it; as a match the
// match loop, the integer bodies and relay frames from the battle's relay-frame cache do.
// Several can live in one process: each call enters its own battle.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "battle/control/fwd.h"
#include "battle/core/battle.h"
#include "battle/core/fwd.h"
#include "battle/core/level/level_settings.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/unit_type.h"
#include "engine/core/fwd.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/physics/fwd.h"
#include "startup/fwd.h"

namespace ardenfall {

class FightBack;
class Mine;

// What the two sides do, and when: (logic frame → command texts).
struct BattleScript {
    std::map<int, std::vector<std::string>> commands;
    int lastCommandFrame = 0;
};

// A frame command's text: its "HandType", its side and team player 1, and the given keys.
std::string ScriptCommand(int handType, int team, std::initializer_list<std::pair<const char*, int>> keys);

// The miners each side queues first.
inline constexpr int kScriptMiners = 2;
// The last logic frame at which a side still sends reinforcements (six minutes in).
inline constexpr int kReinforcementsUntil = 20 * 60 * 6;

// Each side garrisons at once and queues its `unitsPerSide` base units in the first seconds
// (kScriptMiners miners, then kinds and gaps from the seed), defends a while later, attacks
// later still, and from then on sends a sword fighter every 5 to 12.5 s.
BattleScript MakeBattleScript(std::uint32_t seed, int unitsPerSide);

struct BattleOutcome {
    std::vector<std::uint64_t> hashes;  // per logic frame (a match only)
    Team* loser = nullptr;              // valid while the battle lives
    int loserDirection = 0;             // +1 or -1 once a statue fell
    int frames = 0;
    float seconds = 0.0f;
};

// The game's template name of a kind with its own unit template, else "".
std::string UnitTemplateName(UnitType kind);

// Turns the sword figure's template into a stand-in for a kind without a template of its own.
void MakeStandInTemplate(nlohmann::json& doc, UnitType kind);

class BattleSimulation {
public:
    static constexpr float kStatueHealth = 1500.0f;

    struct Options {
        bool match = true;  // a lockstep match; else offline
        std::uint32_t seed = 0;
        int unitsPerSide = 12;
        // Relay frames in a cache of this battle's own, for battles run beside others.
        bool ownRelayCache = false;
        // A match keeps the state hash of every logic frame (it costs more than the frame).
        bool hashFrames = true;
        // The statue template both sides stand ("structures/VoltaicStatue"); "" a plain statue.
        std::string statueTemplate;
        // A match draws an engine frame (the scene's start, frame and late steps) after every
        // renderEvery-th logic frame, as a window does; 0 never, as a device without one.
        int renderEvery = 0;
        // Both sides man their walls with castle archers.
        bool castleArchers = false;
        // A match with the physics scene the game's window has (the match never steps it, but
        // colliders and bodies register with it), as a benchmark of the game runs it. Offline
        // battles always have one.
        bool physicsScene = false;
        std::filesystem::path assetsDir = std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets";
    };

    explicit BattleSimulation(const Options& options);
    ~BattleSimulation();
    BattleSimulation(const BattleSimulation&) = delete;
    BattleSimulation& operator=(const BattleSimulation&) = delete;

    // This battle runs (its battle, its world, its health-bar template and synchronous
    // loads) until the scope ends.
    class Scope {
    public:
        explicit Scope(BattleSimulation& battle);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        BattleScope battle_;
        engine::World* world_;
        engine::Object* healthBar_;
        engine::Object* mine_;
        const std::vector<Mine*>* mines_;
        std::int32_t syncLoadType_;
    };

    // One logic frame: the base AI for fresh units, the frame's script commands, then
    // the frame (a match: the loop until its next logic frame, then the state hash into
    // `out` when kept; offline: three engine frames of 1/60 s). True while no statue has
    // fallen.
    bool Step(BattleOutcome& out);
    // Runs until a statue falls or maxLogicFrames more logic frames pass.
    BattleOutcome Run(int maxLogicFrames);
    // Plays a match's replay on this battle (set up as the match was, without a script):
    // rendered frames of 1/60 s at `speed` (> 0) through the replay level's loop, each logic
    // frame's commands from the record, until a statue falls or maxLogicFrames pass.
    BattleOutcome Replay(const FightBack& record, float speed, int maxLogicFrames);

    Battle& battle() const { return *battle_; }
    engine::World& world() { return *world_; }
    bool onMatch() const { return options_.match; }
    // Logic frames stepped so far.
    int framesRun() const { return framesRun_; }
    // The template prototypes the pools are built from, by kind.
    const engine::Object* Prototype(UnitType kind);

    BattleScript script;
    // Called at the start of every logic frame with its number within the run (scripting).
    std::function<void(int frame)> onFrame;
    GameController* controller = nullptr;
    Level* level = nullptr;
    UserInterface* ui = nullptr;
    Pools* pools = nullptr;
    TeamVariables friendlyVars;
    TeamVariables enemyVars;
    std::unique_ptr<Team> friendly;
    std::unique_ptr<Team> enemy;

private:
    std::unique_ptr<Team> MakeSide(int direction, float statueX, TeamVariables& vars);
    void InstallAis();

    Options options_;
    std::unique_ptr<Battle> battle_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::PhysicsScene> physics_;
    engine::TemplateRef healthBarTemplate_;
    engine::TemplateRef mineTemplate_;
    engine::TemplateRef statueTemplate_;
    // The projectiles the kinds shoot and throw; other effects are left out of headless battles.
    std::vector<engine::TemplateRef> effectTemplates_;
    std::map<UnitType, engine::TemplateRef> prototypes_;
    int frameInRun_ = 0;
    int framesRun_ = 0;
};

}  // namespace ardenfall
