#pragma once
// The calls a match makes on the multiplayer service: relay-frame input, control texts
// and leaving the room. MatchConfig holds the client; the game ships no implementation and
// sets none, so without one MatchConfig makes no calls (tests install a fake). Every call
// reports the service's integer result code (0 = success).
#include <string>
#include <vector>

namespace ardenfall {

class MultiplayerClient {
public:
    virtual ~MultiplayerClient() = default;
    // One list of texts as the local player's input for the next relay frame.
    virtual int SendFrame(const std::vector<std::string>& texts) = 0;
    // A control text to the other clients of the room.
    virtual int SendToClients(const std::string& text) = 0;
    virtual bool HasRoom() const = 0;
    virtual bool IsRoomOwner() const = 0;
    virtual int LeaveRoom() = 0;
    virtual int DismissRoom() = 0;
};

}  // namespace ardenfall
