#pragma once
// Watching a stored match again. The replay level re-runs the match from its record: the
// two players' loadouts, and each logic frame's commands fed to the match loop as the relay
// frame that logic frame applies. The battle is deterministic, so the same commands in the
// same frames give the same match. Playback runs at `speed` (0.5, 1 or 2; 0 while paused).
//
// A loop-back match (this device against the computer side, the app's --match) runs on the
// same loop and is recorded like any match; its record notes the computer side, so that
// the replay puts the same side AI on that side.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/control/level.h"
#include "battle/control/match_layout.h"
#include "battle/core/match/fight_back.h"
#include "engine/core/component.h"

namespace ardenfall {

class MatchManager;
class FightBackController;

// The key a loadout carries when the computer played that side.
inline constexpr const char* kComputerSideKey = "computer";

// Runs the match loop for one rendered frame of `dt` seconds at `speed`: the loop is fed
// in steps it does not drop (at most 0.05 s), and with a record each logic frame's commands
// are cached as its relay frame first.
// `onLogicFrame` (optional) runs after each logic frame; false from it stops the step there.
void StepMatchLoop(MatchManager& match, float dt, float speed, const FightBack* record,
                   const std::function<bool()>& onLogicFrame = {});
// Whether the loop has reached the record's surrender frame (never, unless surrendered).
bool ReachedSurrender(const MatchManager& match, const FightBack& record);
// Caches the record's commands for the logic frame the loop runs next (nothing when it
// holds none for that frame).
void FeedRecordedFrame(MatchManager& match, const FightBack& record);
// Puts a side AI on each side whose loadout says the computer played it; once, as the
// match starts.
void PutComputerSides(Level& level, const FightBack& record);

class FightBackMatchLevel : public Level {
public:
    // The record to play, set before the battle scene loads.
    static inline std::optional<FightBack> fightBack;
    // The replay level being played, or null.
    static FightBackMatchLevel* Playing();

    // The replay level of a record's rule set ("levels/" + name), or "" for a rule set whose
    // replays have no level yet.
    static std::string LevelFor(std::int32_t levelMode);

    float speed = 1.0f;
    // The match level's layout, the record's map choosing the background set.
    std::vector<MatchLevelBack> levelBacks;
    std::vector<MatchStatueByType> statues;
    engine::TemplateRef towerPrefab;
    MatchLayout Layout() const { return {levelBacks, statues, towerPrefab, nullptr}; }
    std::shared_ptr<const engine::Template> GetStatue(std::int32_t teamId) const override;
    void LoadBackground() override;

    // The "FightBackMatchLevel" level component (the level's own fields); idempotent.
    static void registerComponents();

    GameType GetGameType() const override { return GameType::FIGHT_BACK; }
    // The match state of a replay: on a match, loop-back (nothing to wait for), playing a
    // replay, the local side of the record and both loadouts.
    void awake() override;
    // The replay ends with its scene: the match state and the record go.
    void onDestroy() override;
    // The replay interface once the battle is set up, then the loop at `speed`.
    void update() override;
    void LoadAi() override;

    // What awake sets up, for a battle made without the scene.
    static void PrepareMatch(MatchManager& match, const FightBack& record);

private:
    bool interfaceShown_ = false;
    bool sidesPut_ = false;
    bool takenOver_ = false;
    bool ended_ = false;
    // Brings the computer onto a departed player's side once the record's frame is played.
    void TakeOverWhenDue();
};

struct LoopBackRules {
    std::int32_t map = 0;
    bool shouldOpenTimeController = false;
    std::int32_t timeControllerGold = 0;
    std::int32_t timeControllerTime = 0;
};

// Drives a loop-back match in the battle scene (the app's --match): sets the match up as
// the scene wakes, puts the computer on the other side as it starts, runs the loop each
// frame and commits the store once the match's replay is kept.
class LoopBackMatch : public engine::Component {
public:
    // Set by the app before the battle scene loads; the component does nothing otherwise.
    static inline bool requested = false;
    // The rules the match plays by (the app chooses them as a room's owner would).
    static inline LoopBackRules rules;

    // The "LoopBackMatch" scene component; idempotent.
    static void registerComponents();

    void awake() override;
    void update() override;
    // The match ends with its scene: the next battle is an offline one again.
    void onDestroy() override;
    // A match the window closes on is kept as far as it went.
    void onApplicationQuit() override;

private:
    void CommitStore();
    bool active_ = false;
    bool sidesPut_ = false;
    bool saved_ = false;
};

}  // namespace ardenfall
