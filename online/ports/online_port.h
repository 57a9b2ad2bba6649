#pragma once
// What battle code asks of the online layer beyond the match transport: the publisher's
// WebSocket and the player's online profile. (The room's rule set, its game mode and control
// texts go through the match transport, Transport(); a replay saves itself.) The online layer
// installs its answers; until then, and after InstallOnlinePort(nullptr), there is no socket
// and no profile.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/core/match/item_type.h"

namespace ardenfall {

// The player's online profile as the battle reads and counts it (MatchData).
struct OnlineProfile {
    std::string userId;
    std::int32_t fightTimes = 0;     // matches played, ever
    std::int32_t todayTimes = 0;     // matches played today
    std::int32_t winTimes = 0;
    std::int32_t winRepeatedly = 0;  // the current run of wins
    std::int32_t score = 0;          // ladder score
    std::vector<Item> spells;        // the spells the player takes into a match
};

class OnlinePort {
public:
    OnlinePort() = default;
    OnlinePort(const OnlinePort&) = delete;
    OnlinePort& operator=(const OnlinePort&) = delete;
    virtual ~OnlinePort() = default;

    // --- the publisher WebSocket (WebSocketClient)
    virtual bool HasOpenWebSocket() const { return false; }
    // Closes the open socket and drops it.
    virtual void CloseWebSocket() {}

    // --- the online profile (MatchData)
    // Null without a profile.
    virtual OnlineProfile* Profile() { return nullptr; }
    // Writes the profile to the preferences store.
    virtual void SaveProfile() {}
};

// The installed answers, else the inert base.
OnlinePort& Online();
// Null puts the inert base back. The port must outlive its installation.
void InstallOnlinePort(OnlinePort* port);

}  // namespace ardenfall
