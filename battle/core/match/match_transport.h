#pragma once
// What the match loop needs of the multiplayer layer above it, declared here so the core never
// names it. Relay frames come in through the core's own cache (FromServer::instance(), which
// the service's receiver fills); everything else goes through this interface. The game installs
// its implementation at start-up; until then (and in tests that install nothing) the inert
// default below sends nothing and reads a fresh room: the match still runs in loop-back.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/core/fwd.h"
#include "battle/core/match/game_mode_type.h"

namespace ardenfall {

// The match achievements this device keeps the best values of (the ladder's numbering).
enum class MatchAchievement : std::int32_t {
    CAPTRUE_TOWER_TIME = 2,        // seconds the local side held towers
    CONTROL_ROLE_KILL_NUM = 3,     // kills of the local player's steered unit
    CONTROL_ROLE_KILL_REPEAT = 4,  // its longest run of kills
};

// The side a relay seat plays: its team (1 or -1), team player (1 or 2) and player id. Every
// device of a room holds the same table, so a stamped command lands on the same side on all.
struct SeatSide {
    std::int32_t team = 1;
    std::int32_t teamPlayerId = 1;
    std::string playerId;
};

class MatchTransport {
public:
    virtual ~MatchTransport() = default;

    // --- out: frame commands and room texts ---
    // Local input for the next relay frame.
    virtual void SendFrame(const std::vector<std::string>& texts) {}
    // A control text to the other clients ("END" when the local side ends the match).
    virtual void SendMessage(const std::string& text) {}
    // Leaves the room (dismisses it when we own it).
    virtual void CancelRoom() {}

    // --- the room's set-up ---
    // The local player's id in the room (the "playerid" of its frame commands).
    virtual const std::string& PlayerId() const;
    virtual GameMode RoomGameMode() const { return GameMode::MATCH_PLAYER; }
    virtual LevelMode RoomLevelMode() const { return LevelMode::NORMAL; }
    // The local loadout's strength (0..5) for matchmaking.
    virtual void SetPointLevel(std::int32_t level) {}
    // The side of the room's seat `seat` in this match, or null when the seat plays none.
    virtual const SeatSide* SideOfSeat(std::int32_t seat) const { return nullptr; }

    // --- when a match is reset ---
    // The room's go-back, go-game, custom-properties and frame-started flags.
    virtual void ResetRoomFlags() {}
    // Forgets which players' "start" texts arrived.
    virtual void ClearStartedPlayers() {}

    // --- the match achievements' best values ---
    virtual void AddToAchievement(MatchAchievement kind, float amount) {}
    // Keeps the larger of the stored value and `value`.
    virtual void RaiseAchievement(MatchAchievement kind, float value) {}

    // Whether this build's channel prints the match's debug lines.
    virtual bool IsDebugChannel() const { return false; }

    // --- the local player's loadout ---
    // Where the local loadout is read from. The default is an empty one: no unit team, no
    // skins, no upgrades, no name.
    virtual const LoadoutSource& LocalLoadout() const;
    // Runs `write`, which publishes the local loadout; the game reads upgrades from its online
    // save slot meanwhile and puts the previous slot back after, however `write` ends.
    virtual void WritingLocalLoadout(const std::function<void()>& write) const { write(); }
};

// The installed transport, or the inert default.
MatchTransport& Transport();
// Installs `transport` (not owned; it must outlive its use); null puts the default back.
void InstallMatchTransport(MatchTransport* transport);

}  // namespace ardenfall
