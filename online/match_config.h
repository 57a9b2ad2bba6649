#pragma once
// The process-wide multiplayer configuration and room logic.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/match/game_mode_type.h"
#include "online/multiplayer_client.h"

namespace ardenfall {

// State of matchmaking and room.
enum class MatchState : std::int32_t {
    NO_MATCH = 0,
    MATCHING = 1,
    CANCEL_MATCHING = 2,
    MATCH_SUSSCES = 3,
    IN_ROOM = 4,
    MATCH_GAME = 5,
    CANCEL_WAIT_MATCH = 6,
};

class MatchConfig {
public:
    static MatchConfig& instance();

    std::string playerId;
    GameMode gameMode = GameMode::MATCH_PLAYER;
    LevelMode levelMode = LevelMode::TOWER;
    std::int32_t pointLevel = 0;
    bool shouldGoBack = false;
    bool isGoGame = false;
    bool isGetRoomCustomRoomProperties = false;
    bool isSatrtFrame = false;
    bool isInitSuccess = false;
    MatchState matchState = MatchState::NO_MATCH;
    std::unique_ptr<MultiplayerClient> client;

    // Local input for the next relay frame; nothing without an initialised client or while
    // a replay plays.
    void SendFrame(const std::vector<std::string>& texts);
    // A control text to the other clients; same conditions.
    void SendMessage(const std::string& text);
    // Leaves the room (dismisses it when we own it) and resets the matchmaking state.
    void CancelRoom();

private:
    bool CanSend() const;
};

}  // namespace ardenfall
