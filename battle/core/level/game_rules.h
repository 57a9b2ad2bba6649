#pragma once
// What each kind of battle does around its fight, one row per GameType: how a win and a loss
// end, where leaving goes, what it pays and reports, which panels it shows, what is lost by
// quitting, and the few traits the battle's own rules ask. A new kind of battle is a new row
// here, not a branch in every file that cares. Code above the modes port reads the rows
// through it (Modes().Rules); the core, below that port, reads them here.
#include <cstdint>
#include <limits>

#include "battle/core/level/level_type.h"

namespace ardenfall {

struct GameRules {
    // --- results: the result step of a win and of a loss
    enum class WinStep : std::int32_t { NONE, CAMPAIGN, MISSION, TOURNAMENT, ENDLESS_GHOULS, TOWER, MATCH };
    enum class LossStep : std::int32_t {
        NONE,
        DEFEAT,
        BACK_TO_LADDER,
        CAMPAIGN_DEFEAT,
        ENDLESS_DEFEAT,
        TOWER_DEFEAT,
        MATCH_DEFEAT
    };
    // --- leaving: how the battle scene is left offline (a match always goes to its lobby)
    enum class LeaveRoute : std::int32_t { STAY, SCENE, CAMPAIGN, ENDLESS_NIGHT, TOURNAMENT_LADDER };
    // The number the reports and the restart use for the level.
    enum class LevelNumber : std::int32_t { BY_TYPE, MAP_LEVEL, ENDLESS_DAY };
    // The win caption of the best-moment picture.
    enum class WinCaption : std::int32_t { PLAIN, CAMPAIGN, ENDLESS_NIGHTS, TOURNAMENT_OPPONENT, TOWER, MATCH };
    // The advertisement funnel's report of an early player: its tag ("" none), whether a
    // loss reports too, what it reports and the bound it keeps to.
    enum class FunnelValue : std::int32_t { MAP_LEVEL, STATE, DAY };
    enum class FunnelBound : std::int32_t { NONE, MAP_LEVEL, DAY, LOGINS };
    struct Funnel {
        const char* tag = "";
        bool onLoss = false;
        FunnelValue value = FunnelValue::STATE;
        FunnelBound bound = FunnelBound::NONE;
        std::int32_t atMost = 0;
    };
    // Battle points of a won level: `flatPoints` below level `flatBelow`, else a base (below
    // `midBelow` the middle one, else the top one) plus the difficulty when it counts.
    struct BattlePoints {
        static constexpr std::int32_t kNever = std::numeric_limits<std::int32_t>::min();
        std::int32_t flatBelow = kNever;
        std::int32_t flatPoints = 0;
        std::int32_t midBelow = kNever;
        std::int32_t midBase = 0;
        std::int32_t topBase = 0;
        bool addsDifficulty = false;
        std::int32_t For(std::int32_t level, std::int32_t difficulty) const {
            if (level < flatBelow) return flatPoints;
            return (level < midBelow ? midBase : topBase) + (addsDifficulty ? difficulty : 0);
        }
    };

    WinStep win = WinStep::NONE;
    LossStep loss = LossStep::NONE;
    // The tournament opponent has its word when the battle ends: a victory line when the
    // player loses, a defeat line when the player wins.
    bool opponentSpeaksOnLoss = false;
    // The player's statue stays up when the enemy wins (an endless night just ends).
    bool playerStatueStandsOnLoss = false;
    // The winning side cheers only when it is the player's.
    bool onlyPlayerCheers = false;
    // A restart gives the battle up and goes back to where leaving goes.
    bool restartGivesUp = false;
    LeaveRoute leave = LeaveRoute::STAY;
    const char* leaveScene = "";
    LevelNumber levelNumber = LevelNumber::BY_TYPE;
    BattlePoints points;
    Funnel funnel;
    // Odd nights up to the seventh are the run's checkpoints: their wins are not counted again.
    bool checkpointNights = false;
    // The match reports of its start, win and surrender.
    bool reportsMatchStates = false;

    // --- which panels: the single-unit and the per-kind stance panels from map levels past
    // these (a match always shows both), the "waiting for the other side" panel, the night's
    // survivors on the start scroll, the best-moment caption
    static constexpr std::int32_t kAlways = std::numeric_limits<std::int32_t>::min();
    static constexpr std::int32_t kNever = std::numeric_limits<std::int32_t>::max();
    std::int32_t unitPanelPastLevel = kNever;
    std::int32_t kindPanelPastLevel = kNever;
    bool showsMatchLoading = false;
    bool showsSurvivorsOnScroll = false;
    WinCaption caption = WinCaption::PLAIN;

    // --- what is saved: quitting the app in the middle of the battle loses the night
    bool quitLosesNight = false;

    // --- the mode panel: when the mode opens and how its button shows it. A mode opens past
    // the best campaign level `unlockLevel` (on channels that sell modes for gems,
    // `gemChannelUnlockLevel`); the saga opens with its missions instead. A mode with a gem key
    // is sold there for `gems` (`gemsHigh` on the dearer channels), its answer kept under the key.
    enum class LockMark : std::int32_t { NONE, LOCK, LOCK_OR_COUNT };
    struct ModeEntry {
        std::int32_t unlockLevel = 0;
        std::int32_t gemChannelUnlockLevel = 0;
        bool opensWithMissions = false;
        const char* gemUnlockKey = "";
        std::int32_t gems = 0;
        std::int32_t gemsHigh = 0;
        // What the button wears while the mode is closed: nothing, a lock, or a lock that
        // gives way to the mission count.
        LockMark lockMark = LockMark::NONE;
    };
    ModeEntry mode;

    // --- what the battle's rules ask of the kind of battle
    // A tower to capture: the tower giant, the AIs' tower moves, the undead's tower march.
    bool towerCapture = false;
    // A tournament opponent with a personality and its skill.
    bool opponentPersonality = false;
    // Undead nights: kills counted, barricades carried over, castle archers on the wall.
    bool undeadNights = false;
    // The replay of a fought-back match.
    bool fightBack = false;
};

// The row of a kind of battle. A number that is no GameType (broken level data) reads as a
// row that does nothing around the fight, as no kind of battle.
const GameRules& GameRulesOf(GameType type);

}  // namespace ardenfall
